/*
 * Opens a command's input and turns away slips before the input is processed: a source that is
 * plainly no font, or an output that is the input itself. Both refusals look at the input already
 * open, so they come after open_input and before walk_font or the conversion. A refusal travels
 * back as a nonzero status with its message already said, and an input that was opened is closed
 * before the function returns.
 */
#include "commands/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "formats/foreign_font.h"
#include "output_file.h"
#include "text/font_text.h"

bool open_input(InputFile& input, const char* name) {
    if (std::strcmp(name, "-") != 0) return input.open(name);
    input.open_standard_input();
    return true;
}

const char* not_a_font(const unsigned char* bytes, std::size_t count) {
    if (looks_like_a_text(bytes, count))
        return "is a glyphpad text, not a font (did you mean glyphpad build TEXT FONT?)";
    const char* kind = foreign_font_kind(bytes, count);
    if (kind == nullptr) return nullptr;
    // Static because the caller is handed a pointer into it: the text outlives this call, but the
    // next foreign font overwrites it.
    static char reason[96];
    std::snprintf(reason, sizeof reason, "is %s, not a calculator font (did you mean glyphpad import SOURCE FONT?)",
                  kind);
    return reason;
}

int refuse_what_is_not_a_font(InputFile& font, const char* font_name) {
    const unsigned char* start = nullptr;
    std::size_t count = font.peek(&start);
    const char* reason = not_a_font(start, count);
    if (reason == nullptr) return 0;
    say(shown_input(font_name), 0, reason);
    return end_message(1);
}

int refuse_the_input_as_output(const InputFile& input, const char* output_name) {
    // Descriptor 1 is standard output, so with "-" the comparison is with whatever the shell
    // redirected it to, not with a file of that name.
    bool same = std::strcmp(output_name, "-") == 0 ? is_same_file(1, input.descriptor)
                                                   : is_same_file(output_name, input.descriptor);
    if (!same) return 0;
    say(shown_output(output_name), 0, "is also the input: the output needs a name of its own");
    return end_message(1);
}

int walk_input(const char* font_name, const char* output_name, WalkedFont& glyphs) {
    FontFile font;
    if (!open_input(font.input, font_name)) return cannot(font_name, "cannot be opened");
    int refused = refuse_what_is_not_a_font(font.input, font_name);
    if (refused == 0 && output_name != nullptr) refused = refuse_the_input_as_output(font.input, output_name);
    if (refused == 0) walk_font(font, glyphs);
    font.close();
    if (refused != 0) return refused;
    // The read's own error is put back into errno after the close, so the status rests on the read
    // and not on what closing may have left there.
    errno = font.input.error;
    return errno == 0 ? 0 : cannot(shown_input(font_name), "cannot be read");
}

int convert(const char* input_name, const char* output_name, bool reads_a_font, const Options& options,
            Conversion conversion) {
    InputFile input;
    if (!open_input(input, input_name)) return cannot(input_name, "cannot be opened");
    int refused = reads_a_font ? refuse_what_is_not_a_font(input, input_name) : 0;
    if (refused == 0) refused = refuse_the_input_as_output(input, output_name);
    if (refused != 0) {
        input.close();
        return refused;
    }
    Destination out;
    Failure failure;
    bool converted = conversion(input, output_name, options, out, failure);
    input.close();
    if (!converted) {
        out.abandon();
        return report(failure, input_name, output_name, out);
    }
    return finish(out, output_name);
}
