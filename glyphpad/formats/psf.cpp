#include "formats/psf.h"

#include <cstdio>
#include <cstring>

#include "base/utf8.h"

namespace {

constexpr unsigned char kVersion1Magic[] = {0x36, 0x04};
constexpr unsigned char kVersion2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kVersion1HasTable = 0x06;  // either bit: a table, with sequences or without
constexpr int kVersion1Has512 = 0x01;
constexpr unsigned kVersion2HasTable = 0x01;
constexpr std::size_t kVersion2HeaderSize = 32;

unsigned little_endian(const unsigned char* bytes) {
    unsigned value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8U | bytes[i];
    return value;
}

void put_little_endian(PsfBytes& out, unsigned value) {
    const char bytes[] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
                          static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
    out.append(bytes, sizeof bytes);
}

// What the header says: the glyphs, their size, and where the table begins.
struct PsfLayout {
    std::size_t glyphs_at = 0;
    std::size_t count = 0;
    std::size_t glyph_size = 0;
    int width = 0;
    int height = 0;
    bool has_table = false;
    bool utf8_table = false;  // version 2's; version 1's is of 16-bit codes
};

bool read_layout(const unsigned char* bytes, std::size_t size, PsfLayout& layout, Failure& failure) {
    if (std::memcmp(bytes, kVersion1Magic, sizeof kVersion1Magic) == 0) {
        if (size < 4) return set_failure(failure, 0, "a PSF font cut short in its header"), false;
        layout = {4,        (bytes[2] & kVersion1Has512) != 0 ? 512U : 256U,
                  bytes[3], 8,
                  bytes[3], (bytes[2] & kVersion1HasTable) != 0,
                  false};
    } else {
        if (size < kVersion2HeaderSize) return set_failure(failure, 0, "a PSF font cut short in its header"), false;
        // The glyphs follow the header, which may grow, but never into it.
        if (little_endian(bytes + 8) < kVersion2HeaderSize) {
            char what[sizeof Failure::what];
            std::snprintf(what, sizeof what, "a PSF 2 header that says it is %u bytes long: it is %zu at least",
                          little_endian(bytes + 8), kVersion2HeaderSize);
            set_failure(failure, 0, what);
            return false;
        }
        layout = {little_endian(bytes + 8),
                  little_endian(bytes + 16),
                  little_endian(bytes + 20),
                  static_cast<int>(little_endian(bytes + 28)),
                  static_cast<int>(little_endian(bytes + 24)),
                  (little_endian(bytes + 12) & kVersion2HasTable) != 0,
                  true};
    }
    std::size_t row_bytes = (static_cast<std::size_t>(layout.width) + 7) / 8;
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 256 || layout.height > 256 ||
        layout.glyph_size != row_bytes * static_cast<std::size_t>(layout.height) || layout.count == 0 ||
        layout.count > 65536 || layout.glyphs_at < 4 || layout.glyphs_at > size) {
        set_failure(failure, 0, "a PSF header that gives no sound glyph size or count");
        return false;
    }
    if (size - layout.glyphs_at < layout.count * layout.glyph_size) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what,
                      "a PSF font cut short: %zu glyphs of %zu bytes, but %zu bytes after its header", layout.count,
                      layout.glyph_size, size - layout.glyphs_at);
        set_failure(failure, 0, what);
        return false;
    }
    return true;
}

// For each character U+0000 to U+00FE, the first glyph the table lists it for.
bool read_table(const unsigned char* bytes, std::size_t size, const PsfLayout& layout, long (&glyph_of)[kGlyphCount],
                Failure& failure) {
    for (long& glyph : glyph_of) glyph = -1;
    std::size_t at = layout.glyphs_at + layout.count * layout.glyph_size;
    // The marks that end a glyph's entry and begin its sequences: bytes in
    // version 2's table, 16-bit values in version 1's, never characters.
    const unsigned end_mark = layout.utf8_table ? 0xFF : 0xFFFF;
    const unsigned sequence_mark = layout.utf8_table ? 0xFE : 0xFFFE;
    for (std::size_t glyph = 0; glyph < layout.count; ++glyph) {
        bool in_sequences = false;
        for (;;) {
            if (at + (layout.utf8_table ? 1 : 2) > size) {
                set_failure(failure, 0, "a PSF font cut short in its Unicode table");
                return false;
            }
            unsigned mark = bytes[at];
            if (!layout.utf8_table) mark |= static_cast<unsigned>(bytes[at + 1]) << 8U;
            if (mark == end_mark || mark == sequence_mark) {
                at += layout.utf8_table ? 1 : 2;
                if (mark == end_mark) break;
                in_sequences = true;
                continue;
            }
            long code = static_cast<long>(mark);
            if (layout.utf8_table) {
                Utf8Character character = decode_utf8(bytes + at, size - at);
                code = character.code;
                at += character.length;
            } else {
                at += 2;
            }
            if (code < 0) {
                char what[sizeof Failure::what];
                std::snprintf(what, sizeof what, "the PSF Unicode table is not UTF-8 in glyph %zu's entry", glyph);
                set_failure(failure, 0, what);
                return false;
            }
            if (!in_sequences && code < kGlyphCount && glyph_of[code] < 0) glyph_of[code] = static_cast<long>(glyph);
        }
    }
    return true;
}

// A PSF glyph's bitmap, its rows top first, at the cell's top-left.
void place(const unsigned char* glyph, const PsfLayout& layout, CellGlyph& cell) {
    std::size_t row_bytes = (static_cast<std::size_t>(layout.width) + 7) / 8;
    cell.present = true;
    cell.advance = layout.width;
    cell.source_width = layout.width;
    cell.source_height = layout.height;
    for (int row = 0; row < layout.height; ++row)
        for (int column = 0; column < layout.width; ++column)
            if ((glyph[static_cast<std::size_t>(row) * row_bytes + static_cast<std::size_t>(column) / 8] &
                 (0x80U >> (column % 8))) != 0)
                cell.ink(column, row);
}

}  // namespace

bool is_psf(const unsigned char* bytes, std::size_t size) {
    return (size >= sizeof kVersion1Magic && std::memcmp(bytes, kVersion1Magic, sizeof kVersion1Magic) == 0) ||
           (size >= sizeof kVersion2Magic && std::memcmp(bytes, kVersion2Magic, sizeof kVersion2Magic) == 0);
}

bool read_psf(const unsigned char* bytes, std::size_t size, Codes codes, CellFont& font, Failure& failure) {
    PsfLayout layout;
    if (!read_layout(bytes, size, layout, failure)) return false;
    long glyph_of[kGlyphCount];
    font.by_position = codes == Codes::unicode && !layout.has_table;
    if (codes == Codes::unicode && layout.has_table && !read_table(bytes, size, layout, glyph_of, failure))
        return false;
    for (int index = 0; index < kGlyphCount; ++index) {
        long glyph = codes == Codes::unicode && layout.has_table ? glyph_of[index] : index;
        if (glyph < 0 || static_cast<std::size_t>(glyph) >= layout.count) continue;
        place(bytes + layout.glyphs_at + static_cast<std::size_t>(glyph) * layout.glyph_size, layout,
              font.glyphs[index]);
    }
    return true;
}

void write_psf(const WalkedFont& font, Codes codes, PsfBytes& out) {
    constexpr unsigned kGlyphs = 256;  // the console takes 256 or 512
    out.append(reinterpret_cast<const char*>(kVersion2Magic), sizeof kVersion2Magic);
    const unsigned header[] = {0,           kVersion2HeaderSize, codes == Codes::unicode ? kVersion2HasTable : 0,
                               kGlyphs,     kRowCount,           kRowCount,
                               kColumnCount};
    for (unsigned value : header) put_little_endian(out, value);
    for (const GlyphRecord& glyph : font.glyphs) out.append(reinterpret_cast<const char*>(glyph.rows), kRowCount);
    const char blank[kRowCount] = {};
    out.append(blank, sizeof blank);
    if (codes != Codes::unicode) return;
    for (unsigned index = 0; index < kGlyphs; ++index) {
        bool printable = (index >= 0x20 && index < 0x7F) || (index >= 0xA0 && index < kGlyphCount);
        if (printable && index < 0x80) out.append(static_cast<char>(index));
        if (printable && index >= 0x80) {
            const char utf8[] = {static_cast<char>(0xC0 | index >> 6), static_cast<char>(0x80 | (index & 0x3F))};
            out.append(utf8, sizeof utf8);
        }
        out.append('\xFF');
    }
}
