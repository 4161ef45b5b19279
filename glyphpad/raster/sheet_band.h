// The band of font data below a PNG sheet's grid: every number of the font
// that its drawings do not show, drawn as black and white cells, one picture
// pixel a bit, so that a paint program's lossless save keeps it through any
// palette, RGB or grey conversion. Captioned "FONT DATA" for the person who
// opens the sheet. What sheet writes and import reads back.
//
// At --scale 1 the band is a blank row, the caption (5 rows), a blank row,
// the bit rows, and a blank row. Its bits, 144 a row from the grid's left
// line, bit 7 of each byte first, ink for 1, hold:
//   "gp" and version 1; the length of what follows up to the check (2 bytes,
//   high first); the font's size in bytes (2 bytes); a byte of flags (1: its
//   tail goes on past what the band holds); the 88 header bytes (zero past the
//   size); 32 bytes of a bit a glyph, set for those whose numbers are not
//   their drawing's; for each such glyph its Y offset, width and height, 1
//   where its width is pinned apart from its drawing, and a CRC-16 of its 12
//   rows as drawn, to tell it unchanged; the tail, up to kCarriedTail bytes;
//   and a CRC-32 of all before it.
#pragma once

#include <cstddef>

#include "font/walked_font.h"
#include "fontfile.h"

constexpr int kBandBitsAcross = 144;
constexpr int kBandBytesAcross = kBandBitsAcross / 8;
constexpr int kBandLeft = 5;           // the grid's left line
constexpr int kBandAboveBits = 7;      // a blank row, the caption, a blank row
constexpr int kBandFrameRows = kBandAboveBits + 1;
constexpr int kBandFixedBytes = 128;   // up to the glyphs' numbers
constexpr std::size_t kLongestBand =
    kBandFixedBytes + static_cast<std::size_t>(kGlyphCount) * 6 + kCarriedTail + 4;
constexpr int kFewestBandRows = kBandFrameRows + (kBandFixedBytes + 4 + kBandBytesAcross - 1) / kBandBytesAcross;
constexpr int kMostBandRows =
    kBandFrameRows + static_cast<int>((kLongestBand + kBandBytesAcross - 1) / kBandBytesAcross);

// The band's bytes for the font, check included: how many.
std::size_t pack_band(const WalkedFont& font, unsigned char (&band)[kLongestBand]);

// The band's height at --scale 1, for `count` bytes.
constexpr int band_rows(std::size_t count) {
    return kBandFrameRows + static_cast<int>((count + kBandBytesAcross - 1) / kBandBytesAcross);
}

// What the band's pixel `x`, `y` (from the band's top, at --scale 1) shows:
// 0 blank, 1 a bit set, 2 the caption.
int band_pixel(const unsigned char* band, std::size_t count, int x, int y);

// Where the band's bit `bit` lies, from the band's top at --scale 1.
inline void band_place(std::size_t bit, int& x, int& y) {
    x = kBandLeft + static_cast<int>(bit % kBandBitsAcross);
    y = kBandAboveBits + static_cast<int>(bit / kBandBitsAcross);
}

// The numbers a band brought back.
struct CarriedFont {
    std::size_t size = 0;    // of the font, its carried tail included
    bool tail_cut = false;   // the font's tail went on past it
    unsigned char header[kRecordsOffset] = {};
    bool numbered[kGlyphCount] = {};  // numbers apart from the drawing's
    unsigned char numbers[kGlyphCount][3] = {};
    bool pinned_width[kGlyphCount] = {};
    unsigned check[kGlyphCount] = {};
    unsigned char tail[kCarriedTail] = {};
    std::size_t tail_size() const { return size > kFullFontSize ? size - kFullFontSize : 0; }
};

// The band read from its `count` bytes (as many as its rows hold): false when
// it is no band or its check fails.
bool unpack_band(const unsigned char* band, std::size_t count, CarriedFont& font);

// The check of a glyph's 12 rows.
unsigned rows_check(const unsigned char* rows);
