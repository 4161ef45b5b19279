#include "glyph_view.h"

void render_glyph(const GlyphRecord& glyph, const char* inked_cell, GlyphFrame& frame) {
    frame.append("\nOffSet Y: ");
    frame.append_int(glyph.y_offset);
    frame.append("\nlargeur:  ");
    frame.append_int(glyph.width);
    frame.append("\nhauteur:  ");
    frame.append_int(glyph.height);
    frame.append("\n");
    // Every record has 12 rows of 8 pixels, whatever its width and height say.
    for (unsigned char row : glyph.rows) {
        frame.append("\n");
        for (unsigned bit = 0x80; bit != 0; bit >>= 1) frame.append((row & bit) != 0 ? inked_cell : "  ");
    }
}
