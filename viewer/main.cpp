// skarvel: shows the glyphs of a font file one per press of Enter.
#include <cstdio>

#include "console_output.h"
#include "glyph_view.h"
#include "keys.h"
#include "opening.h"
#include "output_file.h"
#include "console_output.h"

int main() {
    make_write_failures_errors();  // a closed output or a size limit: exit status 1
    // Output reaches the terminal only at the flush before each wait, so nothing
    // shows before the keys are ready to be read.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);

    Opening opening;
    if (!run_opening(ProgramIdentity{"skarvel", Answers::input_only}, opening)) {
        flush_console();
        return 1;
    }
    if (!keys_open()) {
        console_put(stdout, "    [ERREUR] aucune console pour lire les touches\n");
        flush_console();
        return 1;
    }
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!flush_console()) return 1;
        if (read_key() != kEnterKey) {
            drop_keys_that_follow();
            return 0;
        }
        GlyphFrame frame;
        render_glyph(opening.font.read_glyph(), kInkedCell, frame);
        console_write(stdout, frame.bytes, frame.length);
    }
    opening.font.close();
    return flush_console() ? 0 : 1;
}
