// A font of another format on its way into the calculator format's cell: first
// each glyph as its source draws it (SourceFont), then each glyph placed in the
// cell by itself on the font's one baseline (CellFont), which import checks and
// writes.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "fontfile.h"
#include "charsets/charsets.h"
#include "raster/sheet_band.h"

// How glyph N of the calculator font is found in another font: as the glyph of
// the character the map gives N (Latin-1 unless told), or as the other font's
// glyph N (its position, or its code in the font's own encoding).
enum class Codes { unicode, index };

struct Selection {
    Codes codes = Codes::unicode;
    const CharacterMap* map = nullptr;  // under Codes::unicode
    int size = 0;                       // --size: the pixel size of a font FreeType renders; 0 for 12
};

// A glyph as its source draws it: a box of pixels whose top-left corner stands
// `left` columns right of the glyph's origin and `top` rows above its baseline
// (BDF's BBX x offset, and its y offset plus its height).
struct SourceGlyph {
    bool present = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int advance = 0;                // to the next glyph's origin: BDF's DWIDTH, a PSF glyph's width; or kNoAdvance
    unsigned char* rows = nullptr;  // (width + 7) / 8 bytes a row, top row first, bit 7 the leftmost
};

// A glyph the source holds but its reader could not draw (FreeType's error
// loading or rendering it): `error` 0 for none.
struct UnreadableGlyph {
    int error = 0;
    const char* why = nullptr;  // the reader's words for the error
    int width = 0;              // a glyph too large: its bitmap's size
    int height = 0;
};
// The error of a glyph larger than kLargestSourceGlyph either way.
constexpr int kTooLargeGlyph = -1;

// The advance of a glyph whose source tells none (a sheet's): its width is its drawing's.
constexpr int kNoAdvance = -1;

// The largest glyph a source may give for one of the 255: far beyond any that
// could be placed in the cell, even cut.
constexpr int kLargestSourceGlyph = 256;

struct SourceFont {
    SourceGlyph glyphs[kGlyphCount];
    UnreadableGlyph unreadable[kGlyphCount];
    // What a font made by export carries: the on-calculator name, the spacing
    // its advances were made with, and the cell: its top `cell_ascent` rows
    // above the baseline, its left edge at the origin.
    bool named = false;
    char folder[kNameLength + 1] = "";
    char name[kNameLength + 1] = "";
    int spacing = -1;
    bool spacing_kept = false;  // and the calculator font kept that spacing in its file
    // Glyphs whose numbers the export carried apart from the drawing, by index:
    // their Y offset, width and height.
    bool numbered[kGlyphCount] = {};
    unsigned char numbers[kGlyphCount][3] = {};
    int cell_ascent = 0;
    // A PNG sheet's band of font data: the font's every number, read back
    // (`carried`); or none, of a sheet drawn before sheets had one; or one
    // whose check fails.
    enum class Band { not_a_sheet, carried, missing, damaged } band = Band::not_a_sheet;
    CarriedFont carried;
    // The source told no characters of its glyphs: they were taken by position.
    bool by_position = false;
    // The set it told them in, where glyphpad has no map of it ("Windows character set 255").
    char unmapped_charset[48] = "";
    // Its characters are of another set than the map's, some with no glyph
    // there: that set's name ("latin2 (ISO 8859-2)"), for a note.
    char other_charset[64] = "";
    int left_out = 0;  // of its characters
    // A character the source has a glyph for at the set's last code, 255,
    // which the calculator font has no glyph for (Latin-1's ÿ); -1 for none.
    long past_the_last = -1;
    // A font FreeType rendered from outlines: a smaller --size makes its glyphs smaller.
    bool scalable = false;
    std::size_t rows_used = 0;
    // What the source holds, for a message should none of it land in the 255
    // (-1: not told): its glyphs, how many of them have a code (Unicode's, or
    // the font's own), the lowest and the highest.
    long source_glyphs = -1;
    long coded_glyphs = 0;
    long lowest_code = 0;
    long highest_code = 0;
    bool unicode_codes = false;
    void count_code(long code) {
        lowest_code = coded_glyphs == 0 || code < lowest_code ? code : lowest_code;
        highest_code = coded_glyphs == 0 || code > highest_code ? code : highest_code;
        ++coded_glyphs;
    }
};

// Glyph `index` of the source, its box and advance given; room for its rows,
// zeroed. nullptr for a box larger than kLargestSourceGlyph either way, the
// glyph set aside as unreadable (kTooLargeGlyph: import names it, unless its
// --glyphs leaves it out), or, with the failure set, where import holds no more.
unsigned char* begin_glyph(SourceFont& font, int index, int left, int top, int width, int height, int advance,
                           Failure& failure);

// Where the glyphs are placed in the cell. Up and down by the font's baseline:
// the top of the box of its glyphs (of those among the 255 only) at the cell's
// top, or the baseline under row `baseline` - 1. Across, each glyph by itself:
// its origin at the cell's left edge, its left bearing kept as far as the cell
// has room for its ink (a glyph left of its origin moved right, one too wide
// for its bearing moved left, each alone); or, `align_ink`, its ink at the
// left edge, its origin moved with it. Then the whole font moved `shift_x`
// columns right, `shift_y` rows down. A font of export's stands where its cell
// was.
struct Placement {
    int baseline = 0;
    int shift_x = 0;
    int shift_y = 0;
    bool align_ink = false;
};

// The pixels --clip cuts off one glyph, on each side of the cell.
struct CutPixels {
    int above = 0;
    int below = 0;
    int left = 0;
    int right = 0;
};

struct CellGlyph {
    bool present = false;                // the source has a glyph for this code
    unsigned char rows[kRowCount] = {};  // its ink within the cell
    bool cut = false;                    // some of its ink fell outside the cell
    CutPixels lost;                      // how many of its pixels
    int advance = 0;       // from where it stands in the cell (its origin, or its ink under align_ink)
    int moved = 0;         // columns it stands right of its origin's place (left, below 0), the font's shift aside
    // Where its ink lies in the cell's columns and rows, beyond the cell for
    // what does not fit; `inked` false without ink.
    bool inked = false;
    int ink_left = 0;
    int ink_right = -1;
    int ink_top = 0;
    int ink_bottom = 0;
    bool last_column_inked = false;  // its ink reaches its advance's last column (or beyond), in the source
    bool numbered = false;           // its numbers are these, an export's, not its drawing's
    unsigned char numbers[3] = {};
    int source_width = 0;  // its bitmap's size, for a message
    int source_height = 0;
};

struct CellFont {
    CellGlyph glyphs[kGlyphCount];
    bool named = false;
    char folder[kNameLength + 1] = "";
    char name[kNameLength + 1] = "";
    int spacing = -1;
    bool spacing_kept = false;
    bool scalable = false;
    // Some glyph's ink reaches its advance's last column: set one after the
    // other with a blank column between, the glyphs would stand apart from
    // where the source sets them.
    bool last_column_inked = false;
    // Where the ink of all the glyphs lies, in the cell's columns and rows (0
    // to 7, 0 to 11), beyond the cell for what does not fit; `inked` false when
    // no glyph has any.
    bool inked = false;
    int ink_left = 0;
    int ink_right = 0;
    int ink_top = 0;
    int ink_bottom = 0;
};

void place_font(const SourceFont& source, const Placement& placement, CellFont& font);
