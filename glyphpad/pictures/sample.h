// sample: a text set in the font, on the terminal as the viewer draws glyphs,
// or as a picture.
#pragma once

#include <cstdio>

#include "font/walked_font.h"

struct Destination;  // destination.h

constexpr int kLongestSample = 1000;  // characters

// The text, laid out: each glyph's first `width` columns (at most 8), the
// spacing's blank columns between two glyphs, 12 rows.
struct Sample {
    // Initialised, so that a static one is constant-initialised: no guard and
    // no C++ runtime support.
    int count = 0;
    unsigned char glyphs[kLongestSample] = {};
    int starts[kLongestSample] = {};  // each glyph's first column
    int widths[kLongestSample] = {};
    int columns = 0;

    bool inked(const WalkedFont& font, int column, int row) const;
};

// Takes a UTF-8 text, each character U+0001 to U+00FE the glyph of that
// index; false, with `problem` telling which character is not.
bool parse_sample(const char* text, Sample& sample, char (&problem)[160]);
void lay_out_sample(const WalkedFont& font, int spacing, Sample& sample);

// Exactly 12 lines, each pixel two cells: two full blocks inked, two blanks
// not, the blanks at a line's end left out.
void put_sample(const WalkedFont& font, const Sample& sample, std::FILE* console);
// The same picture, drawn as the sheet draws pixels.
void draw_sample(const WalkedFont& font, const Sample& sample, const char* text, Destination& svg);
