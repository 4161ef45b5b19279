/*
 * Packs the font data that a glyph's pixels cannot tell into bytes, shows those bytes as pixels,
 * and unpacks them again. pack_band writes a fixed part, six bytes for each glyph whose numbers
 * differ from those its drawing gives, the tail, and a CRC-32 of all before it. band_pixel draws
 * the bits below a caption; unpack_band takes bytes, not pixels, and tests the CRC before it reads
 * any field but the length. Both spell out the same offsets, so they must change together.
 */
#include "raster/sheet_band.h"

#include <cstring>

#include "font/glyph_ink.h"

namespace {

constexpr unsigned char kMagic[] = {'g', 'p', 1};

unsigned long crc32(const unsigned char* bytes, std::size_t count) {
    unsigned long crc = 0xFFFFFFFFUL;
    for (std::size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        // The subtraction gives a mask of all ones when the low bit is set, else zero, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320UL & (0UL - (crc & 1UL)));
    }
    return crc ^ 0xFFFFFFFFUL;
}

void put16(unsigned char* at, std::size_t value) {
    at[0] = static_cast<unsigned char>(value >> 8 & 0xFF);
    at[1] = static_cast<unsigned char>(value & 0xFF);
}
unsigned long get16(const unsigned char* at) { return static_cast<unsigned long>(at[0]) << 8 | at[1]; }

// The caption's letters, 3 x 5 pixels as the sheet's labels are, bit 2 the leftmost.
struct Letter {
    char letter;
    unsigned char rows[5];
};
constexpr Letter kLetters[] = {
    {'F', {7, 4, 6, 4, 4}}, {'O', {7, 5, 5, 5, 7}}, {'N', {6, 5, 5, 5, 5}}, {'T', {7, 2, 2, 2, 2}},
    {'D', {6, 5, 5, 5, 6}}, {'A', {2, 5, 7, 5, 5}},
};
constexpr char kCaption[] = "FONT DATA";

// Each letter takes four columns, the fourth a gap: at x = kBandLeft + 5, y = 1 it is letter 1,
// 'O', column 1, and 7 & 2 is inked. The space matches no letter and stays blank.
bool caption_pixel(int x, int y) {
    int at = (x - kBandLeft) / 4;
    int column = (x - kBandLeft) % 4;
    if (x < kBandLeft || at >= static_cast<int>(sizeof kCaption) - 1 || column == 3 || y < 1 || y > 5) return false;
    for (const Letter& letter : kLetters)
        if (letter.letter == kCaption[at]) return (letter.rows[y - 1] & (4 >> column)) != 0;
    return false;
}

}  // namespace

unsigned rows_check(const unsigned char* rows) {
    unsigned crc = 0xFFFF;  // CRC-16/CCITT
    for (int row = 0; row < kRowCount; ++row) {
        crc ^= static_cast<unsigned>(rows[row]) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000U) != 0 ? (crc << 1 ^ 0x1021U) & 0xFFFFU : crc << 1 & 0xFFFFU;
    }
    return crc;
}

std::size_t pack_band(const WalkedFont& font, unsigned char (&band)[kLongestBand]) {
    std::memset(band, 0, sizeof band);
    std::memcpy(band, kMagic, sizeof kMagic);
    put16(band + 5, font.size);
    band[7] = font.longer ? 1 : 0;
    std::memcpy(band + 8, font.header, sizeof font.header);
    std::size_t at = kBandFixedBytes;
    for (int index = 0; index < kGlyphCount; ++index) {
        const GlyphRecord& glyph = font.glyphs[index];
        GlyphNumbers drawn = numbers_from_drawing(glyph.rows);
        int numbers[3] = {glyph.y_offset, glyph.width, glyph.height};
        // A record the file ends in has no numbers to carry: the font is cut there.
        bool whole = numbers[0] >= 0 && numbers[1] >= 0 && numbers[2] >= 0;
        // Numbers the drawing already gives are left out, as their clear bit tells the reader.
        if (!whole || (numbers[0] == drawn.values[0] && numbers[1] == drawn.values[1] && numbers[2] == drawn.values[2]))
            continue;
        // The leftmost bit is the lowest index: glyph 10 sets 0x20 in byte 97.
        band[96 + index / 8] = static_cast<unsigned char>(band[96 + index / 8] | 0x80U >> (index % 8));
        for (int i = 0; i < 3; ++i) band[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(numbers[i]);
        band[at + 3] = numbers[1] != drawn.values[kRecordWidth] ? 1 : 0;
        put16(band + at + 4, rows_check(glyph.rows));
        at += 6;
    }
    // Compared before subtracting, since an unsigned difference would wrap for a font shorter than
    // kFullFontSize.
    std::size_t tail = font.size > static_cast<std::size_t>(kFullFontSize) ? font.size - kFullFontSize : 0;
    std::memcpy(band + at, font.tail, tail);
    at += tail;
    // The length is known only now, leaves out the four CRC bytes, and must be in place before the
    // CRC that covers it.
    put16(band + 3, at);
    unsigned long check = crc32(band, at);
    put16(band + at, check >> 16);
    put16(band + at + 2, check & 0xFFFF);
    return at + 4;
}

int band_pixel(const unsigned char* band, std::size_t count, int x, int y) {
    if (y < kBandAboveBits) return caption_pixel(x, y) ? 2 : 0;
    int bit_x = x - kBandLeft;
    if (bit_x < 0 || bit_x >= kBandBitsAcross) return 0;
    std::size_t bit = static_cast<std::size_t>(y - kBandAboveBits) * kBandBitsAcross + static_cast<std::size_t>(bit_x);
    // Pixels past the last byte are ground, which fills out the last row.
    if (bit / 8 >= count) return 0;
    return (band[bit / 8] & (0x80U >> (bit % 8))) != 0 ? 1 : 0;
}

bool unpack_band(const unsigned char* band, std::size_t count, CarriedFont& font) {
    font = CarriedFont{};
    if (count < kBandFixedBytes + 4 || std::memcmp(band, kMagic, sizeof kMagic) != 0) return false;
    std::size_t length = get16(band + 3);
    // The length is tested before the CRC is read at that offset. count may exceed length + 4, but
    // only within the same number of rows.
    if (length < kBandFixedBytes || length + 4 > count || band_rows(length + 4) != band_rows(count)) return false;
    unsigned long check = get16(band + length) << 16 | get16(band + length + 2);
    if (check != crc32(band, length)) return false;
    font.size = get16(band + 5);
    font.tail_cut = (band[7] & 1) != 0;
    std::memcpy(font.header, band + 8, sizeof font.header);
    std::size_t at = kBandFixedBytes;
    for (int index = 0; index < kGlyphCount; ++index) {
        if ((band[96 + index / 8] & (0x80U >> (index % 8))) == 0) continue;
        // Entries have no index of their own: they follow the set bits in order, so one skipped
        // would shift all after it.
        if (at + 6 > length) return false;
        font.numbered[index] = true;
        std::memcpy(font.numbers[index], band + at, 3);
        font.pinned_width[index] = band[at + 3] != 0;
        font.check[index] = static_cast<unsigned>(get16(band + at + 4));
        at += 6;
    }
    std::size_t tail = font.tail_size();
    // The tail must fit its buffer and end exactly at the length. A false here leaves the font
    // partly filled, so callers may use it only after true.
    if (tail > kCarriedTail || at + tail != length) return false;
    std::memcpy(font.tail, band + at, tail);
    return true;
}
