// A picture of all 255 glyphs of a font, as SVG: 16 to a row, each drawn pixel by
// pixel with its index (and character) below it, and its width x height box, from
// its numbers, shown lightly behind its pixels.
#pragma once

#include "destination.h"
#include "fontfile.h"

// The picture's geometry, in SVG pixels.
constexpr int kSheetPixel = 4;                        // one glyph pixel
constexpr int kSheetMargin = 8;                       // around the whole picture
constexpr int kSheetCellWidth = kColumnCount * kSheetPixel + 8;  // a glyph and the gap after it
constexpr int kSheetCellHeight = kRowCount * kSheetPixel + 16;  // a glyph, its label and a gap
constexpr int kSheetColumns = 16;

// What the sheet shows, read whole before the picture is written: the font as
// the viewer reads it, its names from the header walk, then its 255 records.
struct SheetFont {
    char folder[kNameLength + 1];
    char name[kNameLength + 1];
    GlyphRecord glyphs[kGlyphCount];
};
void read_sheet_font(FontFile& font, SheetFont& into);

void draw_sheet(const SheetFont& font, Destination& svg);
