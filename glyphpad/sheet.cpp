/*
 * Writes the chosen glyphs of a font as one SVG, straight into the destination, so the order of
 * the calls is the order of the markup. draw_sheet counts the glyphs to size the picture, has
 * begin_picture write the head, then has draw_glyph add one group for each. begin_picture leaves
 * the svg element open, and its caller must close it. Within a group the ink comes after the box,
 * because SVG paints later shapes over earlier ones.
 */
#include "sheet.h"

namespace {

// The box its numbers give, as far as it lies within the glyph's cell.
void draw_box(Destination& svg, const GlyphRecord& glyph) {
    // A box with no area, or one starting outside the cell's rows, is left out; past this check
    // only the right and bottom edges need clipping.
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
            // A run of 0 means a blank pixel, which is stepped over by one so that the loop moves
            // on. A row "##..#..." gives two runs: 2 pixels at column 0 and 1 at column 4.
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
    // Places fill a row before going down: place 17 is column 1 of row 1.
    svg.put_number(kSheetMargin + place % kSheetColumns * kSheetCellWidth);
    svg.put(' ');
    svg.put_number(kSheetMargin + place / kSheetColumns * kSheetCellHeight);
    svg.put(") scale(");
    svg.put_number(kSheetPixel);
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
        // The blank keeps the character apart from the index, and put_xml_text escapes glyphs such
        // as '<' and '&'.
        const char character[] = {' ', static_cast<char>(index), '\0'};
        put_xml_text(svg, character);
    }
    svg.put("</text></g>\n");
}

}  // namespace

void put_xml_text(Destination& svg, const char* text) {
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        // At the last character this is the closing zero, which fails the range test below, so a
        // cut pair becomes '?'.
        auto next = static_cast<unsigned char>(text[1]);
        if (byte == '<') {
            svg.put("&lt;");
        } else if (byte == '>') {
            svg.put("&gt;");
        } else if (byte == '&') {
            svg.put("&amp;");
        } else if (byte >= 0xC2 && byte <= 0xC3 && next >= 0x80 && next <= 0xBF && (byte == 0xC3 || next >= 0xA0)) {
            svg.put(text, 2);  // U+00A0 to U+00FF in UTF-8
            ++text;
        } else {
            svg.put(byte >= ' ' && byte < 0x7F ? static_cast<char>(byte) : '?');
        }
    }
}

void begin_picture(Destination& svg, int width, int height, const char* title, const char* more_title) {
    svg.put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    svg.put_number(width);
    svg.put("\" height=\"");
    svg.put_number(height);
    svg.put("\">\n<title>");
    put_xml_text(svg, title);
    if (more_title != nullptr) {
        svg.put('/');
        put_xml_text(svg, more_title);
    }
    svg.put("</title>\n<style>.cell{fill:none;stroke:#d0d0d0;stroke-width:.1}.box{fill:#dce8f5}.ink{fill:#000}"
            "text{font:2.5px sans-serif;fill:#555}</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
}

void InkPath::add(Destination& svg, int column, int row, int run) {
    // The first run opens the element, later ones continue its path data. Column 2, row 3, run 4
    // adds "M2 3h4v1h-4z".
    svg.put(any ? "M" : "<path class=\"ink\" d=\"M");
    any = true;
    svg.put_number(column);
    svg.put(' ');
    svg.put_number(row);
    svg.put('h');
    svg.put_number(run);
    svg.put("v1h-");
    svg.put_number(run);
    svg.put('z');
}

void InkPath::end(Destination& svg) {
    // Without a run no element was opened, so a blank glyph gets no path.
    if (any) svg.put("\"/>");
}

void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, Destination& svg) {
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) count += glyphs.contains(index) ? 1 : 0;
    // Rounded up, so 17 glyphs take 2 rows.
    int rows = (count + kSheetColumns - 1) / kSheetColumns;
    begin_picture(svg, 2 * kSheetMargin + kSheetColumns * kSheetCellWidth, 2 * kSheetMargin + rows * kSheetCellHeight,
                  font.folder, font.name);
    // `place` moves on only for glyphs in the set, so the sheet has no gaps.
    for (int index = 0, place = 0; index < kGlyphCount; ++index)
        if (glyphs.contains(index)) draw_glyph(svg, place++, index, font.glyphs[index]);
    svg.put("</svg>\n");
}
