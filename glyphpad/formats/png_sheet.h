// A PNG sheet as glyphpad's sheet command writes it (pictures/sheet_grid.h),
// read back into the cells: each glyph from its place on the grid, whatever
// else the picture shows (the grid, the boxes, the guides, the labels).
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "formats/cell_font.h"

// Each cell's pixels are ink where they are dark: their brightness
// (0.299 red + 0.587 green + 0.114 blue, a transparent pixel taken over
// white) below half, 128 of 255. At --scale N a font pixel is a square of
// N x N, inked when at least half of it is dark. A picture whose size is no
// sheet's is refused, with the sizes it may have. The band below the grid
// (raster/sheet_band.h), read the same way, gives the font's numbers (`band`
// says whether it did); without it the title "FOLDER/NAME" names the font.
bool read_png_sheet(const unsigned char* bytes, std::size_t size, SourceFont& font, Failure& failure);
