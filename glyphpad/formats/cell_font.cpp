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
        font.unreadable[index] = {kTooLargeGlyph, nullptr, width, height};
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

namespace {

// Where a source glyph's ink lies in its bitmap: rows and columns from its
// top-left pixel, `any` false for a glyph without ink.
struct BitmapInk {
    bool any = false;
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The bytes of one bitmap row that hold ink, [first, last); first == last for a blank row.
struct InkedBytes {
    std::size_t first;
    std::size_t last;
};

InkedBytes inked_bytes(const unsigned char* bits, std::size_t row_bytes) {
    std::size_t first = 0;
    std::size_t last = row_bytes;
    while (first < row_bytes && bits[first] == 0) ++first;
    if (first == row_bytes) return {first, first};
    while (bits[last - 1] == 0) --last;
    return {first, last};
}

int first_inked_column(const unsigned char* bits, InkedBytes bytes) {
    return static_cast<int>(bytes.first * 8) + (__builtin_clz(bits[bytes.first]) - 24);
}

int last_inked_column(const unsigned char* bits, InkedBytes bytes) {
    return static_cast<int>(bytes.last * 8) - 1 - __builtin_ctz(bits[bytes.last - 1]);
}

std::size_t row_bytes_of(const SourceGlyph& glyph) { return static_cast<std::size_t>((glyph.width + 7) / 8); }

BitmapInk ink_of_bitmap(const SourceGlyph& glyph) {
    BitmapInk ink;
    std::size_t row_bytes = row_bytes_of(glyph);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* bits = glyph.rows + static_cast<std::size_t>(y) * row_bytes;
        InkedBytes bytes = inked_bytes(bits, row_bytes);
        if (bytes.first == bytes.last) continue;
        int left = first_inked_column(bits, bytes);
        int right = last_inked_column(bits, bytes);
        if (!ink.any) ink = BitmapInk{true, y, y, left, right};
        ink.bottom = y;
        ink.left = left < ink.left ? left : ink.left;
        ink.right = right > ink.right ? right : ink.right;
    }
    return ink;
}

// The top of the font's glyphs, in rows above the baseline, that stands at the cell's top.
int top_of_the_font(const SourceFont& source, const Placement& placement) {
    if (placement.baseline > 0) return placement.baseline;
    if (source.cell_ascent > 0) return source.cell_ascent;
    bool any = false;
    int top = 0;
    for (const SourceGlyph& glyph : source.glyphs) {
        if (!glyph.present || glyph.width == 0 || glyph.height == 0) continue;
        top = any && top > glyph.top ? top : glyph.top;
        any = true;
    }
    return top;
}

// How many columns a glyph moves from its origin's place so that its ink is
// in the cell (or, aligned by its ink, stands at its left edge): right for ink
// left of the origin, left for ink past the cell's right edge, but never so
// far that its ink starts left of the cell.
int columns_moved(const SourceGlyph& glyph, const BitmapInk& ink, const Placement& placement) {
    if (!ink.any) return 0;
    int first = glyph.left + ink.left;
    int end = glyph.left + ink.right + 1;
    if (placement.align_ink || first < 0) return -first;
    if (end <= kColumnCount) return 0;
    int over = end - kColumnCount;
    return over < first ? -over : -first;
}

// The pixels inked in a byte (only on the path of a cut glyph: a loop, which
// needs no library of the compiler's).
int pixels_in(unsigned bits) {
    int count = 0;
    for (; bits != 0; bits &= bits - 1) ++count;
    return count;
}

// The pixels of one bitmap byte that fall left of the cell and right of it,
// the byte's leftmost pixel in column `shift`.
void count_lost(unsigned bits, int shift, CutPixels& lost) {
    if (shift < 0) {
        lost.left += pixels_in(shift <= -8 ? bits : bits >> (8 + shift));
    }
    if (shift + 8 > kColumnCount) {
        int outside = shift + 8 - kColumnCount;  // its rightmost `outside` pixels
        lost.right += pixels_in(outside >= 8 ? bits : bits & ((1U << outside) - 1U));
    }
}

// The ink's extent over all the glyphs, in the cell's columns and rows.
struct Extent {
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    void take(int row, int first, int last) {
        left = first < left ? first : left;
        right = last > right ? last : right;
        top = row < top ? row : top;
        bottom = row > bottom ? row : bottom;
    }
};

// One bitmap row into the cell's row `row`, its leftmost pixel in column `column0`.
// One bitmap row into the cell's row `row`, its leftmost pixel in column
// `column0`; the ink's extent in the cell's columns and rows widened to hold it.
void place_row(const unsigned char* bits, InkedBytes bytes, int column0, int row, CellGlyph& cell) {
    int left_ink = column0 + first_inked_column(bits, bytes);
    int right_ink = column0 + last_inked_column(bits, bytes);
    if (!cell.inked) {
        cell.inked = true;
        cell.ink_left = left_ink;
        cell.ink_right = right_ink;
        cell.ink_top = row;
    }
    cell.ink_bottom = row;
    cell.ink_left = left_ink < cell.ink_left ? left_ink : cell.ink_left;
    cell.ink_right = right_ink > cell.ink_right ? right_ink : cell.ink_right;
    bool outside = left_ink < 0 || right_ink >= kColumnCount;
    if (row < 0 || row >= kRowCount) {
        int pixels = 0;
        for (std::size_t i = bytes.first; i < bytes.last; ++i) pixels += pixels_in(bits[i]);
        (row < 0 ? cell.lost.above : cell.lost.below) += pixels;
        cell.cut = true;
        return;
    }
    // Each byte's pixels where they fall in the cell's row, those off it dropped.
    unsigned cell_row = 0;
    for (std::size_t i = bytes.first; i < bytes.last; ++i) {
        int shift = column0 + static_cast<int>(i * 8);
        if (shift >= 0 && shift < kColumnCount) cell_row |= static_cast<unsigned>(bits[i]) >> shift;
        if (shift < 0 && shift > -kColumnCount) cell_row |= static_cast<unsigned>(bits[i]) << -shift;
        if (outside) count_lost(bits[i], shift, cell.lost);
    }
    cell.cut = cell.cut || outside;
    cell.rows[row] = static_cast<unsigned char>(cell_row & 0xFFU);
}

// A glyph of one byte a row whose bitmap lies within the cell, as nearly
// every glyph of a bitmap font does: its rows go in whole, nothing cut.
void place_within(const SourceGlyph& glyph, int column0, int row0, CellGlyph& cell) {
    unsigned all = 0;
    for (int y = 0; y < glyph.height; ++y) {
        unsigned bits = glyph.rows[y];
        if (bits == 0) continue;
        if (all == 0) cell.ink_top = row0 + y;
        cell.ink_bottom = row0 + y;
        all |= bits;
        cell.rows[row0 + y] = static_cast<unsigned char>(bits >> column0);
    }
    if (all == 0) return;
    cell.inked = true;
    cell.ink_left = column0 + __builtin_clz(all) - 24;
    cell.ink_right = column0 + 7 - __builtin_ctz(all);
}

// How far the glyph moves from its origin's place: measured only where its
// bitmap reaches outside the cell (or under align_ink), since a bitmap within
// it holds its ink within it too.
int glyph_moves(const SourceGlyph& glyph, const Placement& placement) {
    bool within = glyph.left >= 0 && glyph.left + glyph.width <= kColumnCount;
    return within && !placement.align_ink ? 0 : columns_moved(glyph, ink_of_bitmap(glyph), placement);
}

// One glyph into the cell: its top row `row0`, its bitmap's left column
// where its placement puts it, the font's shift added.
void place_glyph(const SourceGlyph& glyph, const Placement& placement, int row0, CellGlyph& cell, Extent& extent) {
    cell.present = true;
    cell.source_width = glyph.width;
    cell.source_height = glyph.height;
    cell.advance = glyph.advance;
    cell.moved = glyph_moves(glyph, placement);
    int column0 = glyph.left + cell.moved + placement.shift_x;
    std::size_t row_bytes = row_bytes_of(glyph);
    if (row_bytes == 1 && column0 >= 0 && column0 + glyph.width <= kColumnCount && row0 >= 0 &&
        row0 + glyph.height <= kRowCount) {
        place_within(glyph, column0, row0, cell);
    } else {
        for (int y = 0; y < glyph.height; ++y) {
            const unsigned char* bits = glyph.rows + static_cast<std::size_t>(y) * row_bytes;
            InkedBytes bytes = inked_bytes(bits, row_bytes);
            if (bytes.first != bytes.last) place_row(bits, bytes, column0, row0 + y, cell);
        }
    }
    if (!cell.inked) {
        cell.moved = 0;
        return;
    }
    // Its ink's right edge from its origin, in the source: against its advance's last column.
    int source_right = cell.ink_right - (column0 - glyph.left);
    cell.last_column_inked = glyph.advance > 0 && source_right >= glyph.advance - 1;
    // Aligned by its ink, its origin goes with it: the bearing dropped is no part of its advance.
    if (placement.align_ink && glyph.advance != kNoAdvance) cell.advance = glyph.advance + cell.moved;
    extent.take(cell.ink_top, cell.ink_left, cell.ink_right);
    extent.take(cell.ink_bottom, cell.ink_left, cell.ink_right);
}

}  // namespace

void place_font(const SourceFont& source, const Placement& placement, CellFont& font) {
    font = CellFont{};
    font.named = source.named;
    std::memcpy(font.folder, source.folder, sizeof font.folder);
    std::memcpy(font.name, source.name, sizeof font.name);
    font.spacing = source.spacing;
    font.spacing_kept = source.spacing_kept;
    font.scalable = source.scalable;
    int top = top_of_the_font(source, placement);
    Extent extent;
    for (int index = 0; index < kGlyphCount; ++index) {
        const SourceGlyph& glyph = source.glyphs[index];
        if (!glyph.present) continue;
        CellGlyph& cell = font.glyphs[index];
        place_glyph(glyph, placement, top - glyph.top + placement.shift_y, cell, extent);
        cell.numbered = source.numbered[index];
        std::memcpy(cell.numbers, source.numbers[index], sizeof cell.numbers);
        font.last_column_inked = font.last_column_inked || cell.last_column_inked;
    }
    font.inked = extent.top != INT_MAX;
    if (font.inked) {
        font.ink_left = extent.left;
        font.ink_right = extent.right;
        font.ink_top = extent.top;
        font.ink_bottom = extent.bottom;
    }
}
