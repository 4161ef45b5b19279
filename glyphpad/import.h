// import: a PSF or BDF font, gzip-compressed or not, into a calculator font.
#pragma once

#include <cstddef>

#include "cell_font.h"
#include "failure.h"

struct Destination;  // destination.h
struct GzipInput;    // gzip_input.h

// The largest source read: a font of this many bytes (once inflated) is far
// beyond any of 8x12 glyphs.
constexpr unsigned long kLargestSource = 16UL << 20;

// What import reads, told by its first bytes: "a PSF font", "a BDF font" or
// "gzip-compressed"; nullptr for anything else, such as a calculator font.
const char* foreign_font_kind(const unsigned char* bytes, std::size_t count);

// Reads the whole source, tells its format by its content, and brings its
// glyphs into `font`'s cells.
bool read_foreign_font(GzipInput& source, const Placement& placement, CellFont& font, Failure& failure);

// The calculator font: the names, zeros in the header bytes the programs skip,
// each glyph's drawing and the numbers its drawing gives. A glyph without ink
// (a space) gets its advance less `spacing` as its width, from 0 to 8.
void write_imported_font(const CellFont& font, const char* folder, const char* name, int spacing, Destination& out);
