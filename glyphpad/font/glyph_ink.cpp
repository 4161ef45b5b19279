#include "font/glyph_ink.h"

Ink ink_of(const unsigned char* rows) {
    Ink ink;
    for (int row = 0; row < kRowCount; ++row) {
        if (rows[row] == 0) continue;
        if (ink.top < 0) ink.top = row;
        ink.bottom = row;
        for (int column = ink.width; column < kColumnCount; ++column)
            if (is_inked(rows[row], column)) ink.width = column + 1;
    }
    return ink;
}

GlyphNumbers numbers_from_drawing(const unsigned char* rows) {
    Ink ink = ink_of(rows);
    if (!ink.any()) return {{0, 0, 0}};
    return {{ink.top, ink.width, ink.bottom - ink.top + 1}};
}
