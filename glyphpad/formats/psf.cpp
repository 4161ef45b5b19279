#include "formats/psf.h"

#include <cstdio>
#include <cstring>

#include "base/utf8.h"

namespace {

constexpr unsigned char kVersion1Magic[] = {0x36, 0x04};
constexpr unsigned char kVersion2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int kVersion1HasTable = 0x06;  // either bit: a table, with sequences or without
constexpr int kVersion1Has512 = 0x01;
constexpr int kVersion1Known = 0x07;  // the mode bits: 512 glyphs, a table, sequences
constexpr int kVersion1Tallest = 32;  // bytes a glyph, a row each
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
        if (size < 4) return fail(failure, 0, "a PSF font cut short in its header");
        layout = {4,        (bytes[2] & kVersion1Has512) != 0 ? 512U : 256U,
                  bytes[3], 8,
                  bytes[3], (bytes[2] & kVersion1HasTable) != 0,
                  false};
    } else {
        if (size < kVersion2HeaderSize) return fail(failure, 0, "a PSF font cut short in its header");
        // The glyphs follow the header, which may grow, but never into it.
        if (little_endian(bytes + 8) < kVersion2HeaderSize) {
            char what[sizeof Failure::what];
            std::snprintf(what, sizeof what, "a PSF 2 header that says it is %u bytes long: it is %zu at least",
                          little_endian(bytes + 8), kVersion2HeaderSize);
            return fail(failure, 0, what);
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
        return fail(failure, 0, "a PSF header that gives no sound glyph size or count");
    }
    if (size - layout.glyphs_at < layout.count * layout.glyph_size) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what,
                      "a PSF font cut short: %zu glyphs of %zu bytes, but %zu bytes after its header", layout.count,
                      layout.glyph_size, size - layout.glyphs_at);
        return fail(failure, 0, what);
    }
    return true;
}

// For each of the map's glyphs, the first glyph of the font whose table lists
// its character (sequences aside); which of the font's glyphs the table lists
// no character for; and each glyph's first character, counted in `font`.
bool read_table(const unsigned char* bytes, std::size_t size, const PsfLayout& layout, const CharacterMap& map,
                long (&glyph_of_slot)[kGlyphCount], bool* unlisted, SourceFont& font, Failure& failure) {
    for (long& glyph : glyph_of_slot) glyph = -1;
    std::size_t at = layout.glyphs_at + layout.count * layout.glyph_size;
    // The marks that end a glyph's entry and begin its sequences: bytes in
    // version 2's table, 16-bit values in version 1's, never characters.
    const unsigned end_mark = layout.utf8_table ? 0xFF : 0xFFFF;
    const unsigned sequence_mark = layout.utf8_table ? 0xFE : 0xFFFE;
    for (std::size_t glyph = 0; glyph < layout.count; ++glyph) {
        bool in_sequences = false;
        unlisted[glyph] = true;
        for (;;) {
            if (at + (layout.utf8_table ? 1 : 2) > size) {
                return fail(failure, 0, "a PSF font cut short in its Unicode table");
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
                return fail(failure, 0, what);
            }
            if (in_sequences) continue;
            if (unlisted[glyph]) font.count_code(code);
            unlisted[glyph] = false;
            int slot = glyph_of(map, code);
            if (code == map.codes[kCodeCount - 1]) font.past_the_last = code;
            if (slot >= 0 && glyph_of_slot[slot] < 0) glyph_of_slot[slot] = static_cast<long>(glyph);
        }
    }
    return true;
}

// A PSF glyph: its bitmap is its box, its origin at the box's bottom-left.
bool take_glyph(const unsigned char* glyph, const PsfLayout& layout, int index, SourceFont& font, Failure& failure) {
    unsigned char* rows =
        begin_glyph(font, index, 0, layout.height, layout.width, layout.height, layout.width, failure);
    if (rows == nullptr) return font.unreadable[index].error == kTooLargeGlyph;  // set aside, or no room
    std::memcpy(rows, glyph, layout.glyph_size);
    return true;
}

}  // namespace

bool is_psf(const unsigned char* bytes, std::size_t size, bool whole) {
    if (size >= sizeof kVersion2Magic && std::memcmp(bytes, kVersion2Magic, sizeof kVersion2Magic) == 0) return true;
    // Two bytes alone are too weak a sign: a calculator font may begin so.
    if (size < 4 || std::memcmp(bytes, kVersion1Magic, sizeof kVersion1Magic) != 0) return false;
    std::size_t glyphs = (bytes[2] & kVersion1Has512) != 0 ? 512 : 256;
    bool sound = (bytes[2] & ~kVersion1Known) == 0 && bytes[3] >= 1 && bytes[3] <= kVersion1Tallest;
    return sound && (!whole || size >= 4 + glyphs * bytes[3]);
}

bool read_psf(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
              Failure& failure) {
    PsfLayout layout;
    if (!read_layout(bytes, size, layout, failure)) return false;
    long glyph_of_slot[kGlyphCount];
    static bool unlisted[65536];
    bool by_table = selection.codes == Codes::unicode && layout.has_table;
    font.by_position = selection.codes == Codes::unicode && !layout.has_table;
    font.source_glyphs = static_cast<long>(layout.count);
    font.unicode_codes = true;
    if (by_table && !read_table(bytes, size, layout, *selection.map, glyph_of_slot, unlisted, font, failure))
        return false;
    for (int index = 0; index < kGlyphCount; ++index) {
        long glyph = by_table ? glyph_of_slot[index] : index;
        // A glyph that stands for no character, for a control, which no
        // table lists, or for one an earlier glyph stands for (code page 850's
        // second § and ¶): the font's glyph at its place, if the table gives
        // that one no character either.
        long character = selection.map != nullptr ? character_of(*selection.map, index) : -1;
        if (by_table && glyph < 0 && (character < 0 || is_control_code(character)) &&
            static_cast<std::size_t>(index) < layout.count && unlisted[index])
            glyph = index;
        if (glyph < 0 || static_cast<std::size_t>(glyph) >= layout.count) continue;
        if (!take_glyph(bytes + layout.glyphs_at + static_cast<std::size_t>(glyph) * layout.glyph_size, layout, index,
                        font, failure))
            return false;
    }
    return true;
}

void write_psf(const WalkedFont& font, Codes codes, const CharacterMap& map, PsfBytes& out) {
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
    for (int index = 0; index < static_cast<int>(kGlyphs); ++index) {
        long code = index < kGlyphCount ? character_of(map, index) : -1;
        if (code >= 0 && !is_control_code(code)) {
            char utf8[4];
            out.append(utf8, encode_utf8(static_cast<char32_t>(code), utf8));
        }
        out.append('\xFF');
    }
}
