// A picture of all 255 glyphs of a font, as SVG: 16 to a row, each drawn pixel by
// pixel with its index (and character) below it, and its width x height box, from
// its numbers, shown lightly behind its pixels.
#pragma once

#include "base/destination.h"
#include "font/walked_font.h"
#include "fontfile.h"
#include "options.h"
#include "pictures/svg.h"

// The picture's geometry, in SVG pixels.
constexpr int kSheetCellWidth = kColumnCount * kPicturePixel + 8;  // a glyph and the gap after it
constexpr int kSheetCellHeight = kRowCount * kPicturePixel + 16;   // a glyph, its label and a gap
constexpr int kSheetColumns = 16;

// Draws the font's glyphs of the set, read whole before the picture is written.
void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, Destination& svg);
