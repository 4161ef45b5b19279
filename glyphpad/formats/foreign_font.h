// A font of another format (PSF, BDF, or one FreeType reads), gzip-compressed
// or not, or a PNG sheet, read whole and told by its content, each glyph as it
// draws it.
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

// Whether a source that begins so is best mapped into memory (mapped_input.h)
// than read: a font FreeType reads, which may be large and is read in part.
bool is_best_mapped(const unsigned char* bytes, std::size_t count);

// The whole source, as it is or inflated by zlib, in a buffer of the import's own.
bool read_source(InputFile& source, const unsigned char*& bytes, std::size_t& size, Failure& failure);
bool read_source(GzipInput& source, const unsigned char*& bytes, std::size_t& size, Failure& failure);

// Tells the source's format by its content, and takes the glyphs the selection
// names into `font`.
bool read_foreign_font(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
                       Failure& failure);
