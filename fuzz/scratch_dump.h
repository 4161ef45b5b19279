// glyphpad's dump of one scratch file into another, for the targets that build
// its text back.
#pragma once

#include <cstdlib>

#include "destination.h"
#include "font_text.h"
#include "input_file.h"
#include "options.h"

inline void dump_scratch_font(const char* font_name, const char* text_name) {
    static InputFile font;
    Destination text;
    Failure failure;
    if (!font.open(font_name) || !dump_font(font, text_name, GlyphSet{}, text, failure) || !text.finish()) std::abort();
    font.close();
}
