// The Linux console's font format, PSF, versions 1 and 2: glyphs of one size,
// stored one after the other, and a table of the characters each one shows.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "font/walked_font.h"
#include "formats/cell_font.h"
#include "text_buffer.h"

// Whether the bytes begin a PSF font: version 2's magic number, or version 1's
// two bytes with a sound header (no mode bit it does not know, glyphs 1 to 32
// bytes high) and, for a `whole` file, room for its glyphs.
bool is_psf(const unsigned char* bytes, std::size_t size, bool whole);
// The same of a whole file.
inline bool is_psf(const unsigned char* bytes, std::size_t size) { return is_psf(bytes, size, true); }

// Each glyph's bitmap is its box, its origin at the box's bottom-left, its
// advance its width. Under Codes::unicode, glyph N is the first glyph whose
// table lists the character the map gives N (sequences aside); a glyph of no
// character, or of a control (which no table lists), is the font's glyph at
// its place when the table lists none for that one either. A font without a
// table is read by position.
bool read_psf(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
              Failure& failure);

// A whole PSF 2 font as export writes it: its header, 256 glyphs of 12 bytes and
// a table of at most 5 bytes a glyph.
using PsfBytes = TextBuffer<8192>;

// PSF 2: 256 glyphs of 8x12 (the last blank). Under Codes::unicode, with a table
// in which glyph N lists the character the map gives it, unless a control.
void write_psf(const WalkedFont& font, Codes codes, const CharacterMap& map, PsfBytes& out);
