// The fonts glyphpad reads through FreeType: X11's PCF, and the OpenType,
// TrueType, WOFF and Type 1 fonts, of bitmaps (the strike nearest the size
// asked for) or of outlines (rendered in monochrome at that size). FreeType is
// loaded only when such a font is met, so that no other command pays for it.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "formats/cell_font.h"

// Glyph N is the font's glyph for the character the selection's map gives N
// (the glyph of code N under Codes::index), with its box and advance as
// FreeType gives them. A glyphpad built without FreeType, or a system without
// it, says so, naming the font's `kind` ("a PCF font").
bool read_freetype_font(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                        SourceFont& font, Failure& failure);
