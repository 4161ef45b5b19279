// A font file as a text a person edits (dump), and the text built back into the
// very same bytes (build). The text carries every byte of the file: its names,
// the header bytes the programs skip, each glyph's numbers and drawing, where a
// short file ends, and any bytes after the last record.
#pragma once

#include <cstddef>
#include <cstdio>

#include "fontfile.h"

constexpr int kFullFontSize = kRecordsOffset + kGlyphCount * kRecordLength;  // 3913

struct Destination;  // destination.h

// What went wrong, for the message "glyphpad: FILE[:LINE]: what".
struct Failure {
    const char* file = "";
    long line = 0;  // 0 for a failure of the whole file
    const char* what = "";
    int error = 0;  // errno, when the system said why
};

// Writes the text of the font read from `font` to `text`.
bool dump_font(InputFile& font, Destination& text, Failure& failure);

// Reads a text from `text` and writes the font it describes to the file
// `font_name` through `font`, which it opens once the text before any tail has
// been read whole. On a failure the caller abandons `font`: a text with an
// error writes nothing.
bool build_font(std::FILE* text, const char* font_name, Destination& font, Failure& failure);
