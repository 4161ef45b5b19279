// dump: a font as an editable text.
#include "base/destination.h"
#include "commands/commands.h"
#include "commands/conversion.h"
#include "text/font_text.h"

namespace {

bool dump(InputFile& font, const char* /*font_name*/, const char* text_name, const Options& options, Destination& text,
          Failure& failure) {
    return dump_font(font, text_name, options.glyphs, text, failure);
}

}  // namespace

int run_dump(const Operands& operands, const Options& options) {
    return convert(operands.names[0], Reads::font, operands.count == 2 ? operands.names[1] : "-", {Kind::glyphpad_text},
                   options, dump);
}
