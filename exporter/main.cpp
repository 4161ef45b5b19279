// brimlet: turns a font file into a C header that declares its 255 glyphs.
#include <cstdio>

#include "console_output.h"
#include "header_text.h"
#include "input_file.h"
#include "opening.h"
#include "output_file.h"

namespace {

// An existing output whose first bytes hold binary data (a font, a picture, a
// program, an archive) is a slip of the answer: only a text, such as an older
// header, is replaced. One that cannot be read cannot be told, and is kept too.
bool holds_binary_data(const char* name) {
    if (names_a_descriptor(name) || !names_a_regular_file(name)) return false;
    InputFile existing;
    if (!existing.open_if_regular(name)) return true;
    unsigned char start[512];
    std::size_t count = existing.read(start, sizeof start);
    existing.close();
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char byte = start[i];
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') || byte == 0x7F) return true;
    }
    return existing.error != 0;
}

bool write_header(const char* name, const HeaderText& header) {
    OutputFile out;
    if (!output_open(out, name, OutputKind::text, Content::known)) return false;
    output_write(out, header.bytes, header.length);
    return output_close(out);
}

}  // namespace

int main() {
    make_write_failures_errors();
    // Buffers of its own for the answers and the console: the exporter allocates
    // nothing, which spares its start-up the heap's set-up.
    static char answers_buffer[BUFSIZ];
    static char console_buffer[BUFSIZ];
    std::setvbuf(stdin, answers_buffer, _IOFBF, sizeof answers_buffer);
    std::setvbuf(stdout, console_buffer, _IOFBF, sizeof console_buffer);
    Opening opening;
    if (!run_opening(ProgramIdentity{"brimlet", Answers::input_and_output}, opening)) {
        flush_console();
        return 1;
    }
    // The whole font is read, and the input closed, before the output is touched.
    // The font itself as the output (a slip: it would be lost) is refused, and
    // so is any other file that holds binary data.
    static HeaderText header;
    render_header(opening.font, header);
    bool output_is_input = is_same_file(opening.output_name, opening.font.input.descriptor);
    opening.font.close();
    // The output may be the console itself (/dev/stdout): what the dialogue showed comes first.
    flush_console();
    if (header.overflowed || output_is_input || holds_binary_data(opening.output_name) ||
        !write_header(opening.output_name, header)) {
        console_put(stdout, "    [ERREUR] impossible d'ecrire le fichier de sortie\n");
        flush_console();
        return 1;
    }
    console_put(stdout, "extraction reussie");
    return flush_console() ? 0 : 1;
}
