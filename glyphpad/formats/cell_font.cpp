#include "formats/cell_font.h"

#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The rows of the glyphs a source gives, one after the other: room for 255 of
// the largest.
constexpr std::size_t kRowBytes = kGlyphCount * std::size_t{kLargestSourceGlyph} * (kLargestSourceGlyph / 8);
unsigned char glyph_rows[kRowBytes];

}  // namespace

unsigned char* begin_glyph(SourceFont& font, int index, int left, int top, int width, int height, int advance,
                           Failure& failure) {
    if (width > kLargestSourceGlyph || height > kLargestSourceGlyph) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what, "glyph %d is %dx%d: a glyph of more than %d pixels a side is none for the "
                      "%dx%d cell", index, width, height, kLargestSourceGlyph, kColumnCount, kRowCount);
        fail(failure, 0, what);
        return nullptr;
    }
    std::size_t size = static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>(height);
    if (size > kRowBytes - font.rows_used) {  // only if a reader gave one glyph twice
        fail(failure, 0, "has more glyphs than import holds");
        return nullptr;
    }
    SourceGlyph& glyph = font.glyphs[index];
    glyph = SourceGlyph{true, left, top, width, height, advance, glyph_rows + font.rows_used};
    font.rows_used += size;
    std::memset(glyph.rows, 0, size);
    return glyph.rows;
}

void place_font(const SourceFont& source, const Placement& placement, CellFont& font) {
    font = CellFont{};
    font.named = source.named;
    std::memcpy(font.folder, source.folder, sizeof font.folder);
    std::memcpy(font.name, source.name, sizeof font.name);
    font.spacing = source.spacing;
    font.scalable = source.scalable;
    // The box of the glyphs: its left edge and its top, from the origin and the baseline.
    bool any = false;
    int left = 0;
    int top = 0;
    for (const SourceGlyph& glyph : source.glyphs) {
        if (!glyph.present || glyph.width == 0 || glyph.height == 0) continue;
        left = any && left < glyph.left ? left : glyph.left;
        top = any && top > glyph.top ? top : glyph.top;
        any = true;
    }
    if (source.cell_ascent > 0) {
        left = 0;
        top = source.cell_ascent;
    }
    if (placement.baseline > 0) top = placement.baseline;
    // The ink's extent over all the glyphs, kept in locals while the rows are walked.
    int ink_left = INT_MAX;
    int ink_right = INT_MIN;
    int ink_top = INT_MAX;
    int ink_bottom = INT_MIN;
    for (int index = 0; index < kGlyphCount; ++index) {
        const SourceGlyph& glyph = source.glyphs[index];
        CellGlyph& cell = font.glyphs[index];
        if (!glyph.present) continue;
        cell.present = true;
        cell.advance = glyph.advance;
        cell.source_width = glyph.width;
        cell.source_height = glyph.height;
        int column0 = glyph.left - left + placement.shift_x;
        int row0 = top - glyph.top + placement.shift_y;
        std::size_t row_bytes = static_cast<std::size_t>((glyph.width + 7) / 8);
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* bits = glyph.rows + static_cast<std::size_t>(y) * row_bytes;
            std::size_t first = 0;
            std::size_t last = row_bytes;
            while (first < row_bytes && bits[first] == 0) ++first;
            if (first == row_bytes) continue;
            while (bits[last - 1] == 0) --last;
            // The row's ink, from its leftmost pixel to its rightmost, in the cell's columns.
            int left_ink = column0 + static_cast<int>(first * 8) + (__builtin_clz(bits[first]) - 24);
            int right_ink = column0 + static_cast<int>(last * 8) - 1 - __builtin_ctz(bits[last - 1]);
            int row = row0 + y;
            ink_left = left_ink < ink_left ? left_ink : ink_left;
            ink_right = right_ink > ink_right ? right_ink : ink_right;
            ink_top = row < ink_top ? row : ink_top;
            ink_bottom = row > ink_bottom ? row : ink_bottom;
            if (row < 0 || row >= kRowCount || left_ink < 0 || right_ink >= kColumnCount) cell.cut = true;
            if (row < 0 || row >= kRowCount) continue;
            // Each byte's pixels where they fall in the cell's row, those off it dropped.
            unsigned cell_row = 0;
            for (std::size_t i = first; i < last; ++i) {
                int shift = column0 + static_cast<int>(i * 8);
                if (shift >= 0 && shift < kColumnCount) cell_row |= static_cast<unsigned>(bits[i]) >> shift;
                if (shift < 0 && shift > -kColumnCount) cell_row |= static_cast<unsigned>(bits[i]) << -shift;
            }
            cell.rows[row] = static_cast<unsigned char>(cell_row & 0xFFU);
        }
    }
    font.inked = ink_top != INT_MAX;
    if (font.inked) {
        font.ink_left = ink_left;
        font.ink_right = ink_right;
        font.ink_top = ink_top;
        font.ink_bottom = ink_bottom;
    }
}
