// A font as glyphpad reads it, whole: its names and its 255 records at their
// fixed places (-1 for a number past the end of the file, 255 for a row), as
// dump, diff and the editor read them, and the spacing its tail keeps. What
// sheet, sample and export show of a font.
#pragma once

#include <cstddef>

#include "fontfile.h"

// The bytes of a font's tail that a PNG sheet carries, at most.
constexpr std::size_t kCarriedTail = 256;

// Initialised, so that a static one is constant-initialised: no guard and no
// C++ runtime support.
struct WalkedFont {
    char folder[kNameLength + 1] = {};
    char name[kNameLength + 1] = {};
    GlyphRecord glyphs[kGlyphCount] = {};
    int spacing = -1;  // what its tail keeps (kept_spacing.h), -1 for none
    // The bytes as the file holds them, for the sheet to carry: its header
    // (zero past its end), its size up to kCarriedTail bytes of tail, and
    // that tail's first bytes; `longer` where the file goes on past them.
    unsigned char header[kRecordsOffset] = {};
    std::size_t size = 0;
    bool longer = false;
    unsigned char tail[kCarriedTail] = {};
};

void walk_font(FontFile& font, WalkedFont& into);

// Whether the viewer and brimlet, which read a font forward and end a name at
// a line feed, read the font that begins with `bytes` otherwise than glyphpad:
// a line feed in its folder or name shifts every record after it.
bool viewer_reads_shifted(const unsigned char* bytes, std::size_t count);
