// BDF 2.1, the X11 bitmap font text: a header with the font's bounding box and
// properties, then each glyph's encoding, advance, box and bitmap in hex.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "font/walked_font.h"
#include "formats/cell_font.h"

struct Destination;  // destination.h

bool is_bdf(const unsigned char* bytes, std::size_t size);

// The font is placed as one piece: its bounding box's top-left at the cell's
// top-left (or its baseline where `placement` puts it), each glyph by its own
// box's offsets from the origin. Under Codes::unicode, glyph N is ENCODING N of
// a font of ISO10646 or ISO8859-1 characters; any other is read by ENCODING.
bool read_bdf(const unsigned char* bytes, std::size_t size, const Placement& placement, CellFont& font,
              Failure& failure);

// The row the capitals stand on: just below the lowest ink of A-Z, 12 when they
// have none. An exported font's baseline unless one is given.
int baseline_of_capitals(const WalkedFont& font);

// The whole cell as the font's box, its baseline under row `baseline - 1`; a
// glyph for each one with ink or a width, its advance the width and `spacing`,
// its box its inked rows; the folder and name as properties.
void write_bdf(const WalkedFont& font, Codes codes, int baseline, int spacing, Destination& out);
