#pragma once

#include <cstddef>

#include "fontfile.h"
#include "identity.h"
#include "text_buffer.h"

// The longest entry: "{" then three "-1," or "255,", "{", twelve rows of up to
// three digits with eleven commas, "}}" and the separator ",\n".
constexpr std::size_t kLongestEntry = 1 + 3 * 4 + 1 + 12 * 3 + 11 + 2 + 2;
// The whole header for the longest name and entries: every font fits.
using HeaderText = TextBuffer<256 + sizeof kWebAddress + kGlyphCount * kLongestEntry>;

// Reads all 255 records of `font`, standing at glyph record 0, and renders the
// header that declares them as an initialiser list named after the font's name
// part, taken exactly as read.
void render_header(FontFile& font, HeaderText& header);
