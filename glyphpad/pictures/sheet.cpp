#include "pictures/sheet.h"

namespace {

// The box its numbers give, as far as it lies within the glyph's cell.
void draw_box(Destination& svg, const GlyphRecord& glyph) {
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.y_offset < 0 || glyph.y_offset >= kRowCount) return;
    svg.put("<rect class=\"box\" y=\"");
    svg.put_number(glyph.y_offset);
    svg.put("\" width=\"");
    svg.put_number(glyph.width > kColumnCount ? kColumnCount : glyph.width);
    svg.put("\" height=\"");
    svg.put_number(glyph.y_offset + glyph.height > kRowCount ? kRowCount - glyph.y_offset : glyph.height);
    svg.put("\"/>");
}

// Its inked pixels.
void draw_ink(Destination& svg, const GlyphRecord& glyph) {
    InkPath path;
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount;) {
            int run = 0;
            while (column + run < kColumnCount && is_inked(glyph.rows[row], column + run)) ++run;
            if (run > 0) path.add(svg, column, row, run);
            column += run > 0 ? run : 1;
        }
    }
    path.end(svg);
}

// One glyph, at `place` in the sheet, in a group whose unit is one glyph
// pixel, with its index (and character) below it.
void draw_glyph(Destination& svg, int place, int index, const GlyphRecord& glyph) {
    svg.put("<g transform=\"translate(");
    svg.put_number(kPictureMargin + place % kSheetColumns * kSheetCellWidth);
    svg.put(' ');
    svg.put_number(kPictureMargin + place / kSheetColumns * kSheetCellHeight);
    svg.put(") scale(");
    svg.put_number(kPicturePixel);
    svg.put(")\"><rect class=\"cell\" width=\"");
    svg.put_number(kColumnCount);
    svg.put("\" height=\"");
    svg.put_number(kRowCount);
    svg.put("\"/>");
    draw_box(svg, glyph);
    draw_ink(svg, glyph);
    svg.put("<text x=\"0\" y=\"14.5\">");
    svg.put_number(index);
    if (index > ' ' && index < 0x7F) {
        const char character[] = {' ', static_cast<char>(index), '\0'};
        put_xml_text(svg, character);
    }
    svg.put("</text></g>\n");
}

}  // namespace

void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, Destination& svg) {
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) count += glyphs.contains(index) ? 1 : 0;
    int rows = (count + kSheetColumns - 1) / kSheetColumns;
    begin_picture(svg, 2 * kPictureMargin + kSheetColumns * kSheetCellWidth,
                  2 * kPictureMargin + rows * kSheetCellHeight, font.folder, font.name);
    for (int index = 0, place = 0; index < kGlyphCount; ++index)
        if (glyphs.contains(index)) draw_glyph(svg, place++, index, font.glyphs[index]);
    svg.put("</svg>\n");
}
