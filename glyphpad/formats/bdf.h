// BDF 2.1, the X11 bitmap font text: a header with the font's bounding box and
// properties, then each glyph's encoding, advance, box and bitmap in hex.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "font/walked_font.h"
#include "formats/cell_font.h"

struct Destination;  // destination.h

bool is_bdf(const unsigned char* bytes, std::size_t size);

// Each glyph's bitmap is its BBX, its advance its DWIDTH. Under Codes::unicode,
// glyph N is the glyph of the character the map gives N: ENCODING is that
// character in a font of ISO10646, its code in a font of a set charsets.h
// knows (ISO8859-1, ISO8859-15, KOI8-R, ...); a font of any other registry is
// read by ENCODING, as under Codes::index. "ENCODING -1 N", a glyph of no
// code, is glyph N if that one stands for no character (or a control).
bool read_bdf(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
              Failure& failure);

// How export writes a font as BDF: each glyph's code (as a character of the
// map, or its index; Latin-1 without a map), the baseline (under row
// baseline - 1), and the spacing each glyph's advance adds to its width.
struct BdfExport {
    Codes codes = Codes::unicode;
    const CharacterMap* map = nullptr;
    int baseline = 0;
    int spacing = 1;
    bool spacing_kept = false;  // the font keeps that spacing in its file
};

// The row the font's letters stand on: just below the bottom row that most
// capitals and digits share; without them, the one most glyphs share; 9 for a
// font without ink. An exported font's baseline unless one is given.
int baseline_of_letters(const WalkedFont& font, const BdfExport& how);

// The whole cell as the font's box; a glyph for each one with ink or a width
// (the space alone for a font of neither), its advance the width and the
// spacing, its box its inked rows; the properties X11 and fontconfig read
// (the family the font's name), and those import reads back.
void write_bdf(const WalkedFont& font, const BdfExport& how, Destination& out);
