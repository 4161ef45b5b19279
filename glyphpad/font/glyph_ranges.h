// Glyphs as a user names them: by index or by their character in quotes,
// alone or in ranges (--glyphs, a text's glyph lines).
#pragma once

#include <cstddef>

#include "fontfile.h"

// A glyph named by its character in quotes, as --glyphs and a text's glyph
// lines name one: 'A', 'é', ' ' (the space), ''' (the quote). A printable
// character of the font, U+0020 to U+007E or U+00A0 to U+00FE, names the
// glyph of its code; a control is named by its index.
struct QuotedGlyph {
    std::size_t length = 0;  // of the quotes and what they hold; 0 if `text` begins with no quoted character
    long code = -1;          // the character, -1 for bytes that are not UTF-8
    int glyph = -1;          // the glyph it names, -1 for none
};
QuotedGlyph read_quoted_glyph(const char* text);
// Why a character in quotes names no glyph, its code as U+XXXX (never its
// bytes, which could act on the terminal).
void why_no_glyph(const QuotedGlyph& quoted, char (&what)[112]);

// The glyphs a command is limited to: all of them unless --glyphs names some.
struct GlyphSet {
    bool all = true;
    bool has[kGlyphCount] = {};
    bool contains(int index) const { return all || has[index]; }
};

// "32-126,160-254", "'A'-'Z'", "65": indexes or characters in quotes (as
// read_quoted_glyph takes them), alone or as ranges; a character in quotes
// that names no glyph is given back in `refused`.
bool parse_glyph_ranges(const char* text, GlyphSet& set, QuotedGlyph& refused);
