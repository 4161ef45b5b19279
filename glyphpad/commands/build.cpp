// build: the font a text describes, alone or over a font it is built onto.
#include <cerrno>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/commands.h"
#include "commands/conversion.h"
#include "output_file.h"
#include "text/font_text.h"
#include "font/font_layout.h"
#include "text/text_lines.h"

namespace {

// The font a text is built onto, read whole (it may be the output itself).
bool read_base(const char* name, BaseFont& base, Failure& failure) {
    static BaseBytes read;
    if (!read_base_font(name, read, failure)) return false;
    base = {read.bytes, read.size};
    return true;
}

// Whether the text is a dump of some glyphs (its first line says so).
bool holds_some_glyphs(InputFile& text) {
    const unsigned char* start = nullptr;
    std::size_t count = text.peek(&start);
    std::size_t mark = count >= 3 && std::memcmp(start, kByteOrderMark, 3) == 0 ? 3 : 0;
    std::size_t length = std::strlen(kDumpOpenings[1]);
    return count >= mark + length + 1 && std::memcmp(start + mark, kDumpOpenings[1], length) == 0 &&
           (start[mark + length] == '\n' || start[mark + length] == '\r');
}

// Whether `name` is a file that holds bytes (the kind of which was told before: a font).
bool holds_a_font(const char* name) {
    if (std::strcmp(name, "-") == 0 || names_a_descriptor(name)) return false;
    InputFile existing;
    if (!existing.open_if_regular(name)) return false;
    const unsigned char* start = nullptr;
    bool holds_bytes = existing.peek(&start) > 0;
    existing.close();
    return holds_bytes;
}

// Some glyphs built alone over a font would leave it those glyphs alone.
bool refuse_some_glyphs_over_a_font(const char* text_name, const char* font_name, Failure& failure) {
    say(shown_input(text_name), 1,
        {"holds some glyphs of a font, which would replace all of ", font_name,
         ": put them back with glyphpad build --onto ", font_name, " ", text_name, " ", font_name,
         "; to make a font of these glyphs alone, name a new file"});
    failure.said = true;
    return false;
}

bool build(InputFile& text, const char* text_name, const char* font_name, const Options& options, Destination& font,
           Failure& failure) {
    if (options.onto == nullptr && holds_some_glyphs(text) && holds_a_font(font_name))
        return refuse_some_glyphs_over_a_font(text_name, font_name, failure);
    BaseFont base{};
    if (options.onto != nullptr && !read_base(options.onto, base, failure)) return false;
    return build_font(text, text_name, font_name, options.onto != nullptr ? &base : nullptr, read_as_another_kind, font,
                      failure);
}

// Whether the font built is written over the font it is built onto: a font
// that was read as one, whatever its structure.
bool over_its_base(const char* onto, const char* font_name) {
    if (onto == nullptr || std::strcmp(onto, "-") == 0 || std::strcmp(font_name, "-") == 0) return false;
    InputFile base;
    if (!base.open_if_regular(onto)) return false;
    bool same = is_same_file(font_name, base.descriptor);
    base.close();
    return same;
}

}  // namespace

int run_build(const Operands& operands, const Options& options) {
    const char* text_name = operands.names[0];
    if (options.onto != nullptr && std::strcmp(options.onto, "-") == 0 && std::strcmp(text_name, "-") == 0) {
        return say(kStandardInput, 0, "is given as both BASE and TEXT, but can be read as one of them only", 2);
    }
    Options taken = options;
    taken.force = options.force || over_its_base(options.onto, operands.names[1]);
    return convert(text_name, Reads::text, operands.names[1], {Kind::calculator_font}, taken, build);
}
