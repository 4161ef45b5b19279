// dump: a font as an editable text.
#include <cstdio>

#include "base/destination.h"
#include "base/messages.h"
#include "files/files.h"
#include "commands/commands.h"
#include "commands/conversion.h"
#include "text/font_text.h"

namespace {

bool dump(InputFile& font, const char* font_name, const char* text_name, const Options& options, Destination& text,
          Failure& failure) {
    note_a_shifted_reading(font, font_name);
    return dump_font(font, text_name, options.glyphs, text, failure);
}

// git's textconv: a file of another kind (a text of another program's that
// ends in .fnt, say) is one line naming it, status 0, so that a log runs on.
int textconv_of_another_kind(const char* name) {
    InputFile input;
    if (!open_input(input, name)) return -1;
    Refusal refusal = why_not(kind_of_input(input), Reads::font);
    input.close();
    if (!refusal.refuses()) return -1;
    std::printf("(glyphpad: %s)\n", refusal.text);
    return finish_standard_output();
}

}  // namespace

int run_dump(const Operands& operands, const Options& options) {
    if (options.textconv && operands.count == 1) {
        if (int status = textconv_of_another_kind(operands.names[0]); status >= 0) return status;
    }
    return convert(operands.names[0], Reads::font, operands.count == 2 ? operands.names[1] : "-", {Kind::glyphpad_text},
                   options, dump);
}
