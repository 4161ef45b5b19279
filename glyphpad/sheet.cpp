#include "sheet.h"

#include <cstring>

namespace {

// Text for the picture: printable ASCII as it is, with XML's special
// characters escaped; any other byte as '?', so the file is always valid UTF-8.
void put_xml_text(Destination& svg, const char* text) {
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        if (byte == '<') {
            svg.put("&lt;");
        } else if (byte == '>') {
            svg.put("&gt;");
        } else if (byte == '&') {
            svg.put("&amp;");
        } else {
            svg.put(byte >= ' ' && byte < 0x7F ? static_cast<char>(byte) : '?');
        }
    }
}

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

// Its inked pixels: each run of them in a row is one rectangle of a path.
void draw_ink(Destination& svg, const GlyphRecord& glyph) {
    bool any = false;
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < kColumnCount;) {
            if (!is_inked(glyph.rows[row], column)) {
                ++column;
                continue;
            }
            int run = 1;
            while (column + run < kColumnCount && is_inked(glyph.rows[row], column + run)) ++run;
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
            column += run;
        }
    }
    if (any) svg.put("\"/>");
}

// One glyph, in a group whose unit is one glyph pixel, with its index (and
// character) below it.
void draw_glyph(Destination& svg, int index, const GlyphRecord& glyph) {
    svg.put("<g transform=\"translate(");
    svg.put_number(kSheetMargin + index % kSheetColumns * kSheetCellWidth);
    svg.put(' ');
    svg.put_number(kSheetMargin + index / kSheetColumns * kSheetCellHeight);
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
        const char character[] = {' ', static_cast<char>(index), '\0'};
        put_xml_text(svg, character);
    }
    svg.put("</text></g>\n");
}

}  // namespace

void read_sheet_font(FontFile& font, SheetFont& into) {
    std::memcpy(into.folder, font.read_folder_part(), sizeof into.folder);
    std::memcpy(into.name, font.read_name_part(), sizeof into.name);
    for (GlyphRecord& glyph : into.glyphs) glyph = font.read_glyph();
}

void draw_sheet(const SheetFont& font, Destination& svg) {
    constexpr int kWidth = 2 * kSheetMargin + kSheetColumns * kSheetCellWidth;
    constexpr int kHeight = 2 * kSheetMargin + (kGlyphCount + kSheetColumns - 1) / kSheetColumns * kSheetCellHeight;
    svg.put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    svg.put_number(kWidth);
    svg.put("\" height=\"");
    svg.put_number(kHeight);
    svg.put("\">\n<title>");
    put_xml_text(svg, font.folder);
    svg.put('/');
    put_xml_text(svg, font.name);
    svg.put("</title>\n<style>.cell{fill:none;stroke:#d0d0d0;stroke-width:.1}.box{fill:#dce8f5}.ink{fill:#000}"
            "text{font:2.5px sans-serif;fill:#555}</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n");
    for (int index = 0; index < kGlyphCount; ++index) draw_glyph(svg, index, font.glyphs[index]);
    svg.put("</svg>\n");
}
