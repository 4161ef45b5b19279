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
        for (int column = 0; column < kColumnCount; ++column) frame.append(is_inked(row, column) ? inked_cell : "  ");
    }
}
