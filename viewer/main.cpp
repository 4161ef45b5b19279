// skarvel: shows the glyphs of a font file one per press of Enter.
#include <cstdio>

#include "console.h"
#include "fontfile.h"
#include "glyph_view.h"

int main() {
    // Output reaches the terminal only at the flush before each wait, so nothing
    // shows before the console is ready for the next key.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);

    Opening opening;
    if (!run_opening(ProgramIdentity{"skarvel"}, false, opening)) {
        flush_console();
        return 1;
    }
    if (!console_open()) {
        console_put(stdout, "    [ERREUR] aucune console pour lire les touches\n");
        flush_console();
        return 1;
    }
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!flush_console()) return 1;
        if (console_read_key() != kEnterKey) {
            console_drop_what_follows();
            return 0;
        }
        GlyphFrame frame;
        render_glyph(opening.font.read_glyph(), kInkedCell, frame);
        console_write(stdout, frame.bytes, frame.length);
    }
    opening.font.close();
    return flush_console() ? 0 : 1;
}
