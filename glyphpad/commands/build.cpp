// build: the font a text describes, alone or over a font it is built onto.
#include <cerrno>

#include "base/destination.h"
#include "commands/commands.h"
#include "commands/files.h"
#include "text/font_text.h"

namespace {

// The font a text is built onto, read whole (it may be the output itself).
bool read_base(const char* name, BaseFont& base, Failure& failure) {
    static unsigned char bytes[kFullFontSize + (1UL << 20)];
    failure.file = name;
    InputFile input;
    if (!open_input(input, name)) return set_failure(failure, 0, "cannot be opened", errno), false;
    const unsigned char* start = nullptr;
    std::size_t ahead = input.peek(&start);
    const char* not_font =
        looks_like_a_text(start, ahead) ? "is a glyphpad text, not a font to build onto" : not_a_font(start, ahead);
    base = {bytes, input.read(bytes, sizeof bytes)};
    bool larger = input.peek(&start) > 0;
    input.close();
    if (input.error != 0) return set_failure(failure, 0, "cannot be read", input.error), false;
    if (not_font != nullptr) return set_failure(failure, 0, not_font), false;
    if (larger)
        return set_failure(failure, 0, "is larger than a font and 1 MiB after it, all that --onto holds"), false;
    failure.file = nullptr;
    return true;
}

bool build(InputFile& text, const char* font_name, const Options& options, Destination& font, Failure& failure) {
    BaseFont base{};
    if (options.onto != nullptr && !read_base(options.onto, base, failure)) return false;
    return build_font(text, font_name, options.onto != nullptr ? &base : nullptr, font, failure);
}

}  // namespace

int run_build(const Operands& operands, const Options& options) {
    return convert(operands.names[0], operands.names[1], false, options, build);
}
