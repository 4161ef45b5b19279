#pragma once

#include <cstddef>

#include "fontfile.h"
#include "text_buffer.h"

// The largest glyph: three lines with numbers, then 12 rows of 8 inked cells.
constexpr std::size_t kLongestCell = 8;  // bytes of an inked cell, on any console
using GlyphFrame = TextBuffer<64 + kRowCount * (1 + kColumnCount * kLongestCell)>;

// The text shown for one glyph: its three numbers, then its 12 rows as cells.
void render_glyph(const GlyphRecord& glyph, const char* inked_cell, GlyphFrame& frame);
