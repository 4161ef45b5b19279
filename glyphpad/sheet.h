// A picture of all 255 glyphs of a font, as SVG: 16 to a row, each drawn pixel by
// pixel with its index (and character) below it, and its width x height box, from
// its numbers, shown lightly behind its pixels.
#pragma once

#include "destination.h"
#include "fontfile.h"

// The picture's geometry, in SVG pixels.
constexpr int kSheetPixel = 4;                        // one glyph pixel
constexpr int kSheetMargin = 8;                       // around the whole picture
constexpr int kSheetCellWidth = 8 * kSheetPixel + 8;  // a glyph and the gap after it
constexpr int kSheetCellHeight = 12 * kSheetPixel + 16;  // a glyph, its label and a gap
constexpr int kSheetColumns = 16;

// Draws the font, read as the viewer reads it (from glyph record 0 after the
// header walk), into `svg`.
void draw_sheet(FontFile& font, Destination& svg);
