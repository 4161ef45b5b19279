// A font as FreeType itself reads and renders it, linked here directly, for
// the tests to check glyphpad's import against: each glyph in monochrome with
// its box and advance, and the cells the import must give them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "foreign_fonts.h"

struct RenderedGlyph {
    bool present = false;
    int left = 0;  // the box's top-left: columns right of the origin, rows above the baseline
    int top = 0;
    int advance = 0;
    Bitmap bitmap;
};

struct RenderedFont {
    std::string error;  // empty once read
    std::array<RenderedGlyph, 255> glyphs;
    std::array<bool, 255> unreadable{};  // a glyph FreeType has for the code but cannot load or render
};

// Glyph N is the font's glyph for code N of its charmap (Unicode where it has
// one, else its own codes), outlines rendered at `size` pixels, or the strike
// nearest that size (among the faces of a file of several, a Windows .fon's).
RenderedFont render_with_freetype(const std::string& path, int size);

// The font's glyph index of each character, 0 for none.
std::vector<unsigned> glyph_indexes(const std::string& path, const std::vector<unsigned long>& characters);

// Where the glyphs stand in the calculator font: each at its origin, its left
// bearing kept where the cell has room for its ink (moved right where its ink
// begins left of the origin, left as far as the cell needs but never past its
// ink), the top of the box of those present at the cell's top, each cut at the
// cell's edges; each width the advance less `spacing`, at most 8.
struct ExpectedCell {
    std::array<unsigned char, 12> rows{};
    int width = 0;
};
std::array<ExpectedCell, 255> cells_of(const RenderedFont& font, int spacing);
// The column of the cell a glyph's bitmap begins in, so placed.
int column_in_cell(const RenderedGlyph& glyph);
// The spacing import chooses: 0 where some glyph inks its advance's last column, else 1.
int spacing_of(const RenderedFont& font);
