// A picture of a font's glyphs: 16 to a row, each drawn pixel by pixel in its
// cell, with its width x height box (from its numbers) behind its pixels, and
// the guides: the font's baseline, the rows below it shaded, and the cell's
// rows marked at its left, one shade for the even, another for the odd.
//
// In SVG, any set of glyphs, each with its index (and character) below it; in
// PNG, all 255 in their places on a grid (sheet_grid.h), and below it the
// band of the font's other numbers (sheet_band.h), to edit in a paint program
// and import back.
#pragma once

#include "base/destination.h"
#include "font/walked_font.h"
#include "fontfile.h"
#include "font/glyph_ranges.h"
#include "pictures/svg.h"

struct Failure;  // base/failure.h

// The SVG picture's geometry, in SVG pixels.
constexpr int kSheetCellWidth = kColumnCount * kPicturePixel + 8;  // a glyph and the gap after it
constexpr int kSheetCellHeight = kRowCount * kPicturePixel + 16;   // a glyph, its label and a gap
constexpr int kSheetColumns = 16;

// Draws the font's glyphs of the set, read whole before the picture is written;
// `baseline` is the row the font's capitals stand on: rows from it down lie
// below the baseline.
void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, int baseline, Destination& svg);
// The PNG sheet, `scale` pixels a side for each of the font's (libpng loaded).
bool draw_png_sheet(const WalkedFont& font, int baseline, int scale, Destination& png, Failure& failure);
