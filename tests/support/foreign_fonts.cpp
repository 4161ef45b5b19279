/*
 * Makes PSF 1, PSF 2 and BDF fonts from bitmaps of '#' and '.', and decodes what comes back: PSF 2
 * files and samples drawn on a terminal. The three writers share packed_rows for their pixels, as
 * the formats agree on its bit order, and differ in headers, character tables and, for BDF,
 * hexadecimal text. cell_of is the separate reckoning of where a bitmap's pixels land in an 8 by
 * 12 cell. The functions keep no state between calls.
 */
#include "foreign_fonts.h"

#include <cstdint>
#include <sstream>

namespace {

void put_u32(std::string& bytes, std::uint32_t value) {
    // The lowest byte goes first, whatever the byte order of the machine: 32 becomes 20 00 00 00.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

// The caller must make sure that four bytes exist from `at` on; read_psf2 does so by refusing
// anything under 32 bytes.
std::uint32_t get_u32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// A bitmap's rows packed as the formats store them: each row whole bytes, bit 7 leftmost.
std::string packed_rows(const Bitmap& bitmap) {
    std::string bytes;
    int row_bytes = (bitmap.width() + 7) / 8;
    for (const std::string& row : bitmap.rows) {
        for (int byte = 0; byte < row_bytes; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                std::size_t column = static_cast<std::size_t>(byte * 8 + bit);
                // Columns beyond the row's end count as blank, which fills the last byte with zero
                // bits on the right: ten inked pixels give FF C0, and "#.#" gives A0.
                bits = bits << 1 | (column < row.size() && row[column] == '#' ? 1 : 0);
            }
            bytes += static_cast<char>(bits);
        }
    }
    return bytes;
}

// Encodes codes up to 0xFFFF, in one to three bytes: 0x300 becomes CC 80 and 0x2588 becomes E2 96
// 88.
std::string utf8(int code) {
    std::string text;
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | code >> 6);
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | code >> 12);
        text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

}  // namespace

Bitmap pattern_bitmap(int width, int height, int seed) {
    Bitmap bitmap;
    for (int row = 0; row < height; ++row) {
        std::string cells;
        // A pixel is inked when the sum divides by 3. For seeds from 0 up the inner modulus runs
        // from 2 to 6, so it is never zero. With seed 0, row 0 is all ink and row 1 has none.
        for (int column = 0; column < width; ++column)
            cells += ((row * 7 + column * 3 + seed * 5 + (row * column) % (seed % 5 + 2)) % 3 == 0) ? '#' : '.';
        bitmap.rows.push_back(cells);
    }
    return bitmap;
}

std::string psf1_font(const std::vector<Bitmap>& glyphs, const std::vector<std::vector<int>>& table) {
    std::string bytes = {0x36, 0x04};
    // Bit 0 of the mode byte says 512 glyphs instead of 256, bit 1 that a character table follows.
    // The next byte is the glyph height, which is also its size in bytes at 8 pixels wide. It
    // comes from glyph 0, so the list must not be empty and its bitmaps should be of one size.
    bytes += static_cast<char>((glyphs.size() > 256 ? 0x01 : 0) | (table.empty() ? 0 : 0x02));
    bytes += static_cast<char>(glyphs[0].height());
    for (const Bitmap& glyph : glyphs) bytes += packed_rows(glyph);
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (int code : table[i]) {
            // Table entries are 16-bit units, low byte first; 0xFFFE opens a sequence and 0xFFFF
            // ends a glyph's list, even an empty one.
            bytes += static_cast<char>(code & 0xFF);
            bytes += static_cast<char>(code >> 8);
        }
        // The length is given because the literal holds a zero byte, where a plain C string would
        // end.
        if (i == 0) bytes += std::string("\xFE\xFF\x41\x00\x01\x03", 6);  // a sequence: A and a combining grave
        bytes += "\xFF\xFF";
    }
    return bytes;
}

std::string psf2_font(const std::vector<Bitmap>& glyphs, const std::vector<std::vector<int>>& table) {
    std::string bytes = "\x72\xB5\x4A\x86";
    int width = glyphs[0].width();
    int height = glyphs[0].height();
    // After the 4-byte magic come version, header size, flags, glyph count, bytes per glyph,
    // height and width: 4 + 7 * 4 = 32, the header size stated. A 10 by 16 glyph takes 2 * 16 = 32
    // bytes.
    for (std::uint32_t value : {0U, 32U, table.empty() ? 0U : 1U, static_cast<std::uint32_t>(glyphs.size()),
                                static_cast<std::uint32_t>((width + 7) / 8 * height), static_cast<std::uint32_t>(height),
                                static_cast<std::uint32_t>(width)})
        put_u32(bytes, value);
    for (const Bitmap& glyph : glyphs) bytes += packed_rows(glyph);
    for (std::size_t i = 0; i < table.size(); ++i) {
        for (int code : table[i]) bytes += utf8(code);
        // The literal is split because A is a hexadecimal digit and would be taken into the \xFE
        // escape. UTF-8 never uses FE or FF, so both can serve as marks here.
        if (i == 0) bytes += "\xFE" "A" "\xCC\x80";  // a sequence: A and a combining grave
        bytes += '\xFF';
    }
    return bytes;
}

std::string bdf_text(const BdfFont& font) {
    std::ostringstream text;
    text << "STARTFONT 2.1\nCOMMENT made by the tests\nFONT -test-font-medium-r-normal--12-120-72-72-c-60-"
         << font.registry << "-" << font.encoding << "\nSIZE 12 72 72\nFONTBOUNDINGBOX " << font.box[0] << ' '
         << font.box[1] << ' ' << font.box[2] << ' ' << font.box[3] << "\nSTARTPROPERTIES 3\nCHARSET_REGISTRY \""
         << font.registry << "\"\nCHARSET_ENCODING \"" << font.encoding << "\"\nCOPYRIGHT \"a \"\"quoted\"\" text\"\n"
         << "ENDPROPERTIES\nCHARS " << font.glyphs.size() << '\n';
    for (const BdfGlyph& glyph : font.glyphs) {
        text << "STARTCHAR g" << glyph.encoding << "\nENCODING " << glyph.encoding << "\nSWIDTH 500 0\nDWIDTH "
             << glyph.advance << " 0\nBBX " << glyph.bitmap.width() << ' ' << glyph.bitmap.height() << ' '
             << glyph.x_offset << ' ' << glyph.y_offset << "\nBITMAP\n";
        std::string packed = packed_rows(glyph.bitmap);
        std::size_t row_bytes = static_cast<std::size_t>((glyph.bitmap.width() + 7) / 8);
        // Each bitmap row becomes one line of two digits a byte, so a row 10 pixels wide takes
        // four digits.
        for (std::size_t at = 0; at < packed.size(); at += row_bytes) {
            for (std::size_t i = 0; i < row_bytes; ++i) {
                const char* digits = "0123456789ABCDEF";
                auto byte = static_cast<unsigned char>(packed[at + i]);
                text << digits[byte >> 4] << digits[byte & 15];
            }
            text << '\n';
        }
        text << "ENDCHAR\n";
    }
    text << "ENDFONT\n";
    return text.str();
}

std::array<unsigned char, 12> cell_of(const Bitmap& bitmap, int left, int top) {
    std::array<unsigned char, 12> rows{};
    for (int row = 0; row < bitmap.height(); ++row)
        for (int column = 0; column < bitmap.width(); ++column) {
            int x = left + column;
            int y = top + row;
            // Testing x and y before the shift and the index keeps both in range. With left = -1,
            // column 0 is dropped and column 1 lands on bit 0x80.
            if (bitmap.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#' && x >= 0 && x < 8 &&
                y >= 0 && y < 12)
                rows[static_cast<std::size_t>(y)] = static_cast<unsigned char>(rows[static_cast<std::size_t>(y)] | 0x80 >> x);
        }
    return rows;
}

PsfRead read_psf2(const std::string& bytes) {
    PsfRead psf;
    if (bytes.size() < 32 || bytes.compare(0, 4, "\x72\xB5\x4A\x86") != 0) return psf;
    std::size_t header = get_u32(bytes, 8);
    psf.count = static_cast<int>(get_u32(bytes, 16));
    std::size_t glyph_size = get_u32(bytes, 20);
    psf.height = static_cast<int>(get_u32(bytes, 24));
    psf.width = static_cast<int>(get_u32(bytes, 28));
    // Glyphs start where the header says it ends, not at a fixed 32. A glyph cut off by the end of
    // the file is not stored, which leaves `ok` false below.
    std::size_t at = header;
    for (int i = 0; i < psf.count && at + glyph_size <= bytes.size(); ++i, at += glyph_size)
        psf.glyphs.push_back(bytes.substr(at, glyph_size));
    for (int i = 0; (get_u32(bytes, 12) & 1) != 0 && i < psf.count && at < bytes.size(); ++i) {
        long first = -1;
        for (; at < bytes.size() && bytes[at] != '\xFF'; ++at) {
            auto lead = static_cast<unsigned char>(bytes[at]);
            // Once the first character is known, the loop only runs on to the FF that ends this
            // glyph's list.
            if (first >= 0 || (lead & 0xC0) == 0x80) continue;
            // A character of 1 to 4 bytes in UTF-8: the lead's bits, then 6 of each byte after it.
            int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            // The mask keeps 5, 4 or 3 bits of the lead byte. E2 96 88 gives 2, then 0x96, then
            // 0x2588.
            first = more == 0 ? lead : lead & (0x3F >> more);
            for (std::size_t next = 1; next <= static_cast<std::size_t>(more) && at + next < bytes.size(); ++next)
                first = first << 6 | (static_cast<unsigned char>(bytes[at + next]) & 0x3F);
        }
        psf.first_character.push_back(first);
        ++at;
    }
    psf.ok = static_cast<int>(psf.glyphs.size()) == psf.count;
    return psf;
}

std::set<std::pair<int, int>> sample_pixels(const std::string& output) {
    std::set<std::pair<int, int>> pixels;
    // Two U+2588 blocks of three bytes each, so an inked pixel takes 6 bytes of output and a blank
    // one takes 2.
    const std::string block = "\xE2\x96\x88\xE2\x96\x88";
    int row = 0;
    int column = 0;
    for (std::size_t at = 0; at < output.size();) {
        if (output[at] == '\n') {
            ++row;
            column = 0;
            ++at;
        } else if (output.compare(at, block.size(), block) == 0) {
            pixels.insert({column++, row});
            at += block.size();
        } else {
            ++column;
            at += 2;
        }
    }
    return pixels;
}
