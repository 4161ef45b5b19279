// A font of another format, PSF or BDF, gzip-compressed or not, or a PNG sheet,
// read whole and told by its content, its glyphs brought into the cell.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "formats/cell_font.h"

struct GzipInput;  // gzip_input.h

// The largest source read: a font of this many bytes (once inflated) is far
// beyond any of 8x12 glyphs.
constexpr unsigned long kLargestSource = 16UL << 20;

// Reads the whole source, tells its format by its content, and brings its
// glyphs into `font`'s cells (a PSF glyph at the cell's top-left, whatever the
// placement's baseline: import refuses the two together).
bool read_foreign_font(GzipInput& source, const Placement& placement, CellFont& font, Failure& failure);
