// Characters as glyphpad shows them in its messages: read by the one UTF-8
// decoder (utf8_codec.h) in every place one comes in (sample's text, --glyphs,
// a text's glyph lines, a PSF font's Unicode table, names).
#pragma once

#include <cstddef>

#include "utf8_codec.h"  // the system layer's

// The character `text` begins with as a message shows it: its `length` in
// bytes, and whether it is shown masked, as '?' (a control, or bytes that are
// not UTF-8 where the console reads UTF-8).
struct ShownCharacter {
    std::size_t length;
    bool masked;
};
ShownCharacter shown_character(const char* text);
