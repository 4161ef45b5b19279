// The Linux console's font format, PSF, versions 1 and 2: glyphs of one size,
// stored one after the other, and a table of the characters each one shows.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "font/walked_font.h"
#include "formats/cell_font.h"
#include "text_buffer.h"

bool is_psf(const unsigned char* bytes, std::size_t size);

// Each glyph's bitmap at the cell's top-left. Under Codes::unicode, glyph N is
// the first glyph whose table lists U+00NN (sequences aside); a font without a
// table is read by position.
bool read_psf(const unsigned char* bytes, std::size_t size, Codes codes, CellFont& font, Failure& failure);

// A whole PSF 2 font as export writes it: its header, 256 glyphs of 12 bytes and
// a table of at most 3 bytes a glyph.
using PsfBytes = TextBuffer<4096>;

// PSF 2: 256 glyphs of 8x12 (the last blank). Under Codes::unicode, with a table
// in which glyph N lists U+00NN for each printable N.
void write_psf(const WalkedFont& font, Codes codes, PsfBytes& out);
