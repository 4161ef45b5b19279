// A font of another format (PSF, BDF) brought into the calculator format's cell,
// glyph by glyph: what import makes of it before the font is written.
#pragma once

#include "fontfile.h"

// How glyph N of the calculator font is found in another font: as the
// character U+00NN (Latin-1), or as the other font's glyph at position N.
enum class Codes { unicode, index };

struct CellGlyph {
    bool present = false;                // the source has a glyph for this code
    unsigned char rows[kRowCount] = {};  // its ink within the cell
    bool cut = false;                    // some of its ink fell outside the cell
    int advance = 0;                     // the source's advance: BDF's DWIDTH, a PSF glyph's width
    int source_width = 0;                // its bitmap's size, for a message
    int source_height = 0;

    // Inks the pixel at `column`, `row` of the cell, if it lies within it.
    void ink(int column, int row) {
        if (column < 0 || column >= kColumnCount || row < 0 || row >= kRowCount) {
            cut = true;
            return;
        }
        rows[row] = static_cast<unsigned char>(rows[row] | inked_pixel(column));
    }
};

struct CellFont {
    CellGlyph glyphs[kGlyphCount];
    // The on-calculator name a BDF made by export carries, if any.
    bool named = false;
    char folder[kNameLength + 1] = "";
    char name[kNameLength + 1] = "";
    // The source had no character information: it was read by position.
    bool by_position = false;
};

// Where a BDF font's baseline falls in the cell: under row `baseline - 1`;
// 0 for the font's own (its bounding box's top at the cell's top).
struct Placement {
    Codes codes = Codes::unicode;
    int baseline = 0;
};
