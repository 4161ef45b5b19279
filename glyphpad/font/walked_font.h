// A font as glyphpad reads it, whole: its names and its 255 records at their
// fixed places (-1 for a number past the end of the file, 255 for a row), as
// dump, diff and the editor read them, and the spacing its tail keeps. What
// sheet, sample and export show of a font.
#pragma once

#include <cstddef>

#include "fontfile.h"

// Initialised, so that a static one is constant-initialised: no guard and no
// C++ runtime support.
struct WalkedFont {
    char folder[kNameLength + 1] = {};
    char name[kNameLength + 1] = {};
    GlyphRecord glyphs[kGlyphCount] = {};
    int spacing = -1;  // what its tail keeps (kept_spacing.h), -1 for none
};

void walk_font(FontFile& font, WalkedFont& into);

// Whether the viewer and brimlet, which read a font forward and end a name at
// a line feed, read the font that begins with `bytes` otherwise than glyphpad:
// a line feed in its folder or name shifts every record after it.
bool viewer_reads_shifted(const unsigned char* bytes, std::size_t count);
