// glyphpad's options, as each command takes them, and the glyph ranges of
// --glyphs.
#pragma once

#include "font/glyph_ranges.h"
#include "fontfile.h"
#include "formats/cell_font.h"
#include "raster/sheet_grid.h"

// The largest --size: a font rendered larger has no glyph that fits the cell.
constexpr int kLargestSize = 100;

struct Options {
    GlyphSet glyphs;               // --glyphs
    const char* onto = nullptr;    // --onto BASE
    const char* name = nullptr;    // --name FOLDER/NAME
    Codes codes = Codes::unicode;  // --codes
    int baseline = 0;              // --baseline ROW, 0 for the font's own
    int spacing = 1;               // --spacing N
    bool spacing_given = false;
    bool clip = false;  // --clip
    bool force = false;  // --force: an output of another kind is replaced
    bool textconv = false;  // --textconv: dump for git's diff, a file of another kind one line
    int scale = 1;      // --scale N: a PNG picture's pixels for one of the font's
    bool scale_given = false;
    int width = 0;      // --width N: the sample's columns, 0 for the terminal's
    bool wide = false;  // --wide: the sample two columns a pixel, as the viewer draws
    const char* charset = nullptr;  // --charset NAME, or a map file; nullptr for latin1
    int shift_x = 0;                // --shift X,Y
    int shift_y = 0;
    int size = 0;  // --size PX, 0 for the default
    const char* c_name = nullptr;  // --c-name ID: a C export's name
    bool packed = false;           // --packed: a C export's glyphs cropped and bit-packed
    bool gfx = false;              // --format gfx: a C export in the GFXfont layout
    bool align_ink = false;  // --align ink: each imported glyph's ink at the cell's left edge (origin: its bearing kept)
    unsigned given = 0;  // a bit for each option taken, which may not be given again
};

// An option as the command line gives it: --option VALUE or --option=VALUE.
struct OptionWords {
    const char* argument;
    const char* next;  // the argument after it, or nullptr
    bool took_next = false;
    // For a usage error: what is wrong, and the word it is wrong with.
    const char* problem = "";
    char problem_text[128] = "";  // where a problem told in words of its own is written
    const char* word = "";
};

// Takes the option if the command's `allowed` options (a text such as
// "--glyphs --onto") hold it; false, with the problem set, for a usage error.
bool take_option(OptionWords& words, const char* allowed, Options& options);
