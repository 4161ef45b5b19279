// sample: a text set in the font, on the terminal or as a picture.
#pragma once

#include <cstdio>

#include "font/walked_font.h"
#include "charsets/charsets.h"

struct Destination;  // destination.h
struct Failure;      // failure.h

constexpr int kLongestSample = 1000;  // characters, the text's line ends among them

// One line of the sample: its glyphs, items `first` to `end` - 1, and its width.
struct SampleLine {
    int first;
    int end;
    int columns;
};

// The text, laid out in lines of 12 rows: each glyph's first `width` columns
// (at most 8), the spacing's blank columns between two glyphs of a line. The
// text's own line ends begin new lines, and so does a line too wide for the
// width asked, after its last blank that fits (or, without one, before the
// glyph that does not).
struct Sample {
    // Initialised, so that a static one is constant-initialised: no guard and
    // no C++ runtime support.
    int count = 0;  // items: glyphs, and the text's line ends
    unsigned char glyphs[kLongestSample] = {};
    bool line_end[kLongestSample] = {};  // an item that ends a line of the text, no glyph
    int starts[kLongestSample] = {};     // each glyph's first column in its line
    int widths[kLongestSample] = {};
    int line_count = 0;
    SampleLine lines[kLongestSample + 1] = {};
    int columns = 0;  // of its widest line

    bool inked(const WalkedFont& font, const SampleLine& line, int column, int row) const;
};

// Takes a UTF-8 text, each character the glyph the map gives it, a line feed
// (or CR LF) a line end; false, with `problem` telling which character has
// none.
bool parse_sample(const char* text, const CharacterMap& map, Sample& sample, char (&problem)[160]);
// Lines of at most `width` columns (0 for no limit but the text's line ends).
void lay_out_sample(const WalkedFont& font, int spacing, int width, Sample& sample);

// On the terminal, the blanks at a line's end left out: compact, two pixel
// rows a line of half blocks (6 lines for each of the sample's), or wide, each
// pixel two cells as the viewer draws it (12 lines).
void put_sample(const WalkedFont& font, const Sample& sample, bool compact, std::FILE* console);
// The same picture, drawn as the sheet draws pixels: in SVG, or in PNG with
// `scale` picture pixels a side for each of the font's.
void draw_sample(const WalkedFont& font, const Sample& sample, const char* text, Destination& svg);
bool draw_png_sample(const WalkedFont& font, const Sample& sample, int scale, Destination& png, Failure& failure);
