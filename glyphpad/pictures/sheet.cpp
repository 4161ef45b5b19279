#include "pictures/sheet.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/failure.h"
#include "raster/png_picture.h"
#include "raster/sheet_band.h"
#include "raster/sheet_grid.h"

namespace {

// The sheet's colours, each a part of the picture of its own: the PNG's
// palette, in this order, and the SVG's styles. Only the ink is dark (import
// takes dark pixels as ink); below the baseline the ground and the box are
// 8% darker, as the SVG's shade over them makes them.
enum SheetColour : unsigned char {
    ground,
    ink,
    box,
    below,
    box_below,
    grid,
    rule_odd,
    rule_below,
    rule_below_odd,
    label
};
constexpr PngColour kSheetPalette[] = {
    {255, 255, 255}, {0, 0, 0},       {220, 232, 245}, {235, 235, 235}, {202, 213, 225},
    {160, 160, 160}, {212, 212, 212}, {216, 120, 72},  {240, 192, 168}, {96, 96, 96},
};

// The part of its cell that a glyph's box covers: its numbers' width x height
// from its Y offset, cut at the cell's edges; none for a box that lies outside.
struct Box {
    int top = 0;
    int width = 0;
    int height = 0;
    bool holds(int column, int row) const { return column < width && row >= top && row < top + height; }
};

Box box_of(const GlyphRecord& glyph) {
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.y_offset < 0 || glyph.y_offset >= kRowCount) return {};
    return {glyph.y_offset, glyph.width > kColumnCount ? kColumnCount : glyph.width,
            glyph.y_offset + glyph.height > kRowCount ? kRowCount - glyph.y_offset : glyph.height};
}

// The mark at a cell's left beside `row`: grey above the baseline, orange below.
SheetColour rule_colour(int row, int baseline) {
    bool odd = row % 2 != 0;
    if (row < baseline) return odd ? rule_odd : grid;
    return odd ? rule_below_odd : rule_below;
}

void put_colour(Destination& svg, SheetColour colour) {
    svg.put('#');
    svg.put_hex(kSheetPalette[colour].red);
    svg.put_hex(kSheetPalette[colour].green);
    svg.put_hex(kSheetPalette[colour].blue);
}

// ".name{property:#rrggbb}", with more properties before it if given.
void put_style(Destination& svg, const char* name, const char* property, SheetColour colour, const char* more = "") {
    svg.put(name);
    svg.put('{');
    svg.put(more);
    svg.put(property);
    svg.put(':');
    put_colour(svg, colour);
    svg.put('}');
}

// The guides every cell shares, defined once: the rows' marks at the cell's
// left (class rN, N their colour), the shade below the baseline and the
// baseline itself.
void define_guides(Destination& svg, int baseline) {
    svg.put("<style>");
    put_style(svg, ".box", "fill", box);
    put_style(svg, ".baseline", "stroke", rule_below, "stroke-width:.15;");
    const SheetColour kRules[] = {grid, rule_odd, rule_below, rule_below_odd};
    for (SheetColour rule : kRules) {
        svg.put(".r");
        svg.put_number(rule);
        put_style(svg, "", "fill", rule);
    }
    svg.put(".below{fill:#000;fill-opacity:.08}</style>\n<defs><g id=\"guides\">");
    for (int row = 0; row < kRowCount; ++row) {
        svg.put("<rect class=\"r");
        svg.put_number(rule_colour(row, baseline));
        svg.put("\" x=\"-.3\" y=\"");
        svg.put_number(row);
        svg.put("\" width=\".3\" height=\"1\"/>");
    }
    if (baseline < kRowCount) {
        svg.put("<rect class=\"below\" y=\"");
        svg.put_number(baseline);
        svg.put("\" width=\"8\" height=\"");
        svg.put_number(kRowCount - baseline);
        svg.put("\"/><path class=\"baseline\" d=\"M-.3 ");
        svg.put_number(baseline);
        svg.put("h8.3\"/>");
    }
    svg.put("</g></defs>\n");
}

void draw_box(Destination& svg, const GlyphRecord& glyph) {
    Box area = box_of(glyph);
    if (area.width == 0) return;
    svg.put("<rect class=\"box\" y=\"");
    svg.put_number(area.top);
    svg.put("\" width=\"");
    svg.put_number(area.width);
    svg.put("\" height=\"");
    svg.put_number(area.height);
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
    svg.put("<use href=\"#guides\"/>");
    draw_ink(svg, glyph);
    svg.put("<text x=\"0\" y=\"14.5\">");
    svg.put_number(index);
    if (index > ' ' && index < 0x7F) {
        const char character[] = {' ', static_cast<char>(index), '\0'};
        put_xml_text(svg, character);
    }
    svg.put("</text></g>\n");
}

// The hex digits 0 to F of the PNG's labels, 3 x 5 pixels: a row's three bits
// each, bit 2 the leftmost.
constexpr unsigned char kDigits[16][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1}, {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}, {2, 5, 7, 5, 5}, {6, 5, 6, 5, 6},
    {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7}, {7, 4, 6, 4, 4},
};

bool digit_pixel(int digit, int x, int y) {
    return x >= 0 && x < 3 && y >= 0 && y < 5 && (kDigits[digit][y] & (4 >> x)) != 0;
}

// The labels' margin: each column's digit above its cell, each row's at its left.
bool label_pixel(int x, int y) {
    if (y < kGridTop) {
        int column = (x - kGridLeft - 1) / kCellPitchX;
        int left = cell_left(column) + 3;
        return x > kGridLeft && column < kGridColumns && digit_pixel(column, x - left, y - 1);
    }
    int row = (y - kGridTop - 1) / kCellPitchY;
    int top = cell_top(row * kGridColumns) + 4;
    return y > kGridTop && row < kGridRows && digit_pixel(row, x - 1, y - top);
}

struct PngSheet {
    const WalkedFont* font;
    int baseline;
    int scale;
    const unsigned char* band;
    std::size_t band_count;
};

// The colours of one row of the sheet at --scale 1, `y` from its top.
void sheet_line(const PngSheet& sheet, int y, unsigned char* line) {
    if (y >= kGridHeight) {
        constexpr SheetColour kBandColours[] = {ground, ink, label};
        for (int x = 0; x < kGridWidth; ++x) line[x] = kBandColours[band_pixel(sheet.band, sheet.band_count, x, y - kGridHeight)];
        return;
    }
    int grid_y = y - kGridTop;
    int row = grid_y % kCellPitchY - 1;  // within the cells' row; -1 on a grid line
    if (grid_y < 0 || row < 0) {
        for (int x = 0; x < kGridWidth; ++x)
            line[x] = x >= kGridLeft && grid_y >= 0 ? grid : label_pixel(x, y) ? label : ground;
        return;
    }
    for (int x = 0; x < kGridLeft; ++x) line[x] = label_pixel(x, y) ? label : ground;
    SheetColour rule = rule_colour(row, sheet.baseline);
    bool under = row >= sheet.baseline;
    for (int column = 0; column < kGridColumns; ++column) {
        int left = kGridLeft + column * kCellPitchX;
        unsigned char* cell = line + left;
        cell[0] = rule;
        int index = grid_y / kCellPitchY * kGridColumns + column;
        if (index >= kGlyphCount) {
            for (int x = 0; x < kColumnCount; ++x) cell[1 + x] = grid;
            continue;
        }
        const GlyphRecord& glyph = sheet.font->glyphs[index];
        Box area = box_of(glyph);
        int box_end = area.holds(0, row) ? area.width : 0;
        SheetColour inside = under ? box_below : box;
        SheetColour outside = under ? below : ground;
        for (int x = 0; x < kColumnCount; ++x)
            cell[1 + x] = is_inked(glyph.rows[row], x) ? ink : x < box_end ? inside : outside;
    }
    line[kGridWidth - 1] = rule;
}

// A row of the picture: at --scale 1 the sheet's own, else its pixels widened.
void sheet_row(const void* source, int y, unsigned char* pixels) {
    const auto& sheet = *static_cast<const PngSheet*>(source);
    if (sheet.scale == 1) {
        sheet_line(sheet, y, pixels);
        return;
    }
    unsigned char line[kGridWidth];
    sheet_line(sheet, y / sheet.scale, line);
    for (int x = 0, at = 0; x < kGridWidth; ++x)
        for (int copy = 0; copy < sheet.scale; ++copy) pixels[at++] = line[x];
}

}  // namespace

void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, int baseline, Destination& svg) {
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) count += glyphs.contains(index) ? 1 : 0;
    int rows = (count + kSheetColumns - 1) / kSheetColumns;
    begin_picture(svg, 2 * kPictureMargin + kSheetColumns * kSheetCellWidth,
                  2 * kPictureMargin + rows * kSheetCellHeight, font.folder, font.name);
    define_guides(svg, baseline);
    for (int index = 0, place = 0; index < kGlyphCount; ++index)
        if (glyphs.contains(index)) draw_glyph(svg, place++, index, font.glyphs[index]);
    svg.put("</svg>\n");
}

bool draw_png_sheet(const WalkedFont& font, int baseline, int scale, Destination& png, Failure& failure) {
    static unsigned char band[kLongestBand];
    std::size_t band_count = pack_band(font, band);
    PngSheet sheet{&font, baseline, scale, band, band_count};
    // The on-calculator name as its title, where it is printable ASCII, for
    // import to name the font by.
    char title[2 * kNameLength + 2] = "";
    bool printable = true;
    for (const char* part : {font.folder, font.name})
        for (const char* at = part; *at != '\0'; ++at) printable = printable && *at > ' ' && *at < 0x7F && *at != '/';
    if (printable) std::snprintf(title, sizeof title, "%s/%s", font.folder, font.name);
    PngDrawing drawing{kGridWidth * scale,
                       (kGridHeight + band_rows(band_count)) * scale,
                       kSheetPalette,
                       sizeof kSheetPalette / sizeof *kSheetPalette,
                       printable ? title : nullptr,
                       &sheet,
                       sheet_row};
    return write_png(drawing, png, failure);
}
