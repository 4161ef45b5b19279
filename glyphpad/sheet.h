// A picture of all 255 glyphs of a font, as SVG: 16 to a row, each drawn pixel by
// pixel with its index (and character) below it, and its width x height box, from
// its numbers, shown lightly behind its pixels.
#pragma once

#include "destination.h"
#include "fontfile.h"
#include "options.h"
#include "walked_font.h"

// The picture's geometry, in SVG pixels.
constexpr int kSheetPixel = 4;                        // one glyph pixel
constexpr int kSheetMargin = 8;                       // around the whole picture
constexpr int kSheetCellWidth = kColumnCount * kSheetPixel + 8;  // a glyph and the gap after it
constexpr int kSheetCellHeight = kRowCount * kSheetPixel + 16;  // a glyph, its label and a gap
constexpr int kSheetColumns = 16;

// Draws the font's glyphs of the set, read whole before the picture is written.
void draw_sheet(const WalkedFont& font, const GlyphSet& glyphs, Destination& svg);

// Text for a picture: printable ASCII as it is, with XML's special characters
// escaped, and U+00A0 to U+00FF in UTF-8; any other byte as '?', so the file
// is always valid UTF-8.
void put_xml_text(Destination& svg, const char* text);
// A picture's head: its size, its title (and a second part after a slash),
// the styles the pictures share and a white ground.
void begin_picture(Destination& svg, int width, int height, const char* title, const char* more_title = nullptr);

// Inked pixels as one path, each run of them in a row one rectangle, in
// glyph pixels.
struct InkPath {
    bool any = false;
    void add(Destination& svg, int column, int row, int run);
    void end(Destination& svg);
};
