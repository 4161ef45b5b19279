/*
 * Renders a font as C source: render_header writes the opening comment and the array declaration,
 * then has append_glyph turn each record into a nested initialiser.
 */
#include "header_text.h"

namespace {

void append_glyph(const GlyphRecord& glyph, HeaderText& header) {
    header.append('{');
    const int numbers[] = {glyph.y_offset, glyph.width, glyph.height};
    for (int number : numbers) {
        header.append_int(number);
        // Offset 2, width 5 and height 7 give "{2,5,7,", so the last comma already separates the
        // rows' list.
        header.append(',');
    }
    header.append('{');
    for (int row = 0; row < kRowCount; ++row) {
        if (row != 0) header.append(',');
        header.append_int(glyph.rows[row]);
    }
    header.append("}}");
}

}  // namespace

void render_header(FontFile& font, HeaderText& header) {
    header.append("/*fichier genere par [brimlet]\nprogramme de la Quenlor\npartie du vasterin project(VSR)\n");
    header.append(kWebAddress);
    header.append("\nHAVE FUN!!!!!!*/\n\nCHAR ");
    header.append(font.name);
    header.append("_font[]={");
    for (int index = 0; index < kGlyphCount; ++index) {
        // Each call takes the next record; index only counts them.
        append_glyph(font.read_glyph(), header);
        if (index != kGlyphCount - 1) header.append(",\n");
    }
    header.append("};");
}
