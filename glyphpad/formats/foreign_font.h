// The tellers of the formats FreeType reads, and a source read whole, as it
// is or inflated (the table of formats, files/kind_table.h, picks the reader).
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "formats/cell_font.h"

struct GzipInput;  // gzip_input.h
struct InputFile;  // input_file.h

// The largest source read: a font of this many bytes (once inflated) is far
// beyond any of 8x12 glyphs.
constexpr unsigned long kLargestSource = 16UL << 20;

// The formats FreeType reads, told by their first bytes (psf.h and bdf.h tell
// theirs): X11's PCF; OpenType and TrueType (sfnt, of outlines or bitmaps, and
// their collections); WOFF 1 and 2; Type 1 (PFA or PFB).
bool is_pcf(const unsigned char* bytes, std::size_t size);
bool is_opentype(const unsigned char* bytes, std::size_t size);
bool is_woff(const unsigned char* bytes, std::size_t size);
bool is_type1(const unsigned char* bytes, std::size_t size);

// A Windows bitmap font through FreeType; a .fnt cut short, as such.
bool read_windows_font(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                       SourceFont& font, Failure& failure);

// FreeType's reading of an sfnt (OpenType, TrueType) or a PCF font, after a
// look at its table directory: a font whose tables run past its end is
// refused as cut short, which FreeType tells only as a broken stream.
bool read_sfnt(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
               SourceFont& font, Failure& failure);
bool read_pcf(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
              SourceFont& font, Failure& failure);

// The whole source, as it is or inflated by zlib, in a buffer of the import's own.
bool read_source(InputFile& source, const unsigned char*& bytes, std::size_t& size, Failure& failure);
bool read_source(GzipInput& source, const unsigned char*& bytes, std::size_t& size, Failure& failure);
