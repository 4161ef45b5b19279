// A font of another format, PSF or BDF, gzip-compressed or not, read whole and
// told by its content, its glyphs brought into the cell.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "formats/cell_font.h"

struct GzipInput;  // gzip_input.h

// The largest source read: a font of this many bytes (once inflated) is far
// beyond any of 8x12 glyphs.
constexpr unsigned long kLargestSource = 16UL << 20;

// What import reads, told by its first bytes: "a PSF font", "a BDF font" or
// "gzip-compressed"; nullptr for anything else, such as a calculator font.
const char* foreign_font_kind(const unsigned char* bytes, std::size_t count);

// Reads the whole source, tells its format by its content, and brings its
// glyphs into `font`'s cells.
bool read_foreign_font(GzipInput& source, const Placement& placement, CellFont& font, Failure& failure);
