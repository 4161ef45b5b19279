// A font as the viewer reads it, whole: its names from the header walk, then
// its 255 records (-1 for a number past the end of the file, 255 for a row),
// and the spacing its tail keeps.
// What sheet, sample and export show of a font.
#pragma once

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
