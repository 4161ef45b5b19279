/*
 * Finds where a glyph's ink lies from its rows and derives its three numbers from that.
 */
#include "font/glyph_ink.h"

Ink ink_of(const unsigned char* rows) {
    Ink ink;
    unsigned all = 0;  // every row's ink at once
    for (int row = 0; row < kRowCount; ++row) {
        if (rows[row] == 0) continue;
        if (ink.top < 0) ink.top = row;
        ink.bottom = row;
        all |= rows[row];
    }
    // All rows are tested at once, from the right; no ink gives 0.
    for (ink.width = kColumnCount; ink.width > 0 && !is_inked(all, ink.width - 1);) --ink.width;
    return ink;
}

GlyphNumbers numbers_from_drawing(const unsigned char* rows) {
    Ink ink = ink_of(rows);
    if (!ink.any()) return {{0, 0, 0}};
    return {{ink.top, ink.width, ink.bottom - ink.top + 1}};
}
