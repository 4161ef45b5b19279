// Fonts of the other formats glyphpad brings in and takes out, PSF and BDF,
// made and read in the tests byte by byte, and the cell a glyph of theirs must
// take in a calculator font.
#pragma once

#include <array>
#include <set>
#include <string>
#include <vector>

// A glyph's bitmap as rows of '#' (inked) and '.', all of one length.
struct Bitmap {
    std::vector<std::string> rows;
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

// A bitmap of `width` x `height` whose pixels follow a pattern of `seed`, so
// that any two glyphs, and a glyph placed one pixel off, differ.
Bitmap pattern_bitmap(int width, int height, int seed);

// PSF 1 (8 wide) or PSF 2 of these glyphs; `table[i]` lists the characters of
// glyph i (none for no table at all), `sequence` adds one sequence after the
// first glyph's characters.
std::string psf1_font(const std::vector<Bitmap>& glyphs, const std::vector<std::vector<int>>& table);
std::string psf2_font(const std::vector<Bitmap>& glyphs, const std::vector<std::vector<int>>& table);

// A BDF glyph: its encoding, advance, and bitmap at its box's offsets.
struct BdfGlyph {
    int encoding;
    int advance;
    int x_offset;
    int y_offset;
    Bitmap bitmap;
};
struct BdfFont {
    int box[4];  // FONTBOUNDINGBOX: width, height, x offset, y offset
    std::string registry = "ISO10646";
    std::string encoding = "1";
    std::vector<BdfGlyph> glyphs;
};
std::string bdf_text(const BdfFont& font);

// The 12 rows of 8 pixels the cell holds of `bitmap` placed with its top-left
// at column `left`, row `top` (which may be off the cell): what is outside is cut.
std::array<unsigned char, 12> cell_of(const Bitmap& bitmap, int left, int top);

// A PSF 2 file as the tests read it back: its glyphs' bytes and the first
// character each one's table lists (-1 for none).
struct PsfRead {
    bool ok = false;
    int count = 0, width = 0, height = 0;
    std::vector<std::string> glyphs;
    std::vector<long> first_character;
};
PsfRead read_psf2(const std::string& bytes);

// The pixels (column, row) a sample on the terminal shows inked, drawn wide
// (--wide): two full blocks a pixel, two blanks for one without ink.
std::set<std::pair<int, int>> sample_pixels(const std::string& output);
