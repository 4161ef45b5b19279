// BDF read as import reads it: line by line in the source's own bytes, each
// split into its words where it lies, numbers and hex read by hand (a font's
// import is mostly this loop, so nothing in it copies a line or calls strtol).
#include "formats/bdf.h"

#include <cstdio>
#include <cstring>

#include "base/digits.h"
#include "formats/export_properties.h"

namespace {

constexpr char kStart[] = "STARTFONT";
constexpr std::size_t kLongestLine = 4095;

// A byte's worth as a hex digit (-1 for none), and whether it parts two words:
// looked up, a byte at a time, for the bytes of every line.
struct ByteTables {
    signed char hex[256];
    bool blank[256];
};
constexpr ByteTables byte_tables() {
    ByteTables tables{};
    for (int byte = 0; byte < 256; ++byte) {
        tables.hex[byte] = static_cast<signed char>(hex_digit(static_cast<char>(byte)));
        tables.blank[byte] = byte == ' ' || byte == '\t';
    }
    return tables;
}
constexpr ByteTables kBytes = byte_tables();

int hex_of(char c) { return kBytes.hex[static_cast<unsigned char>(c)]; }
bool is_blank(char c) { return kBytes.blank[static_cast<unsigned char>(c)]; }

struct Word {
    const char* text = "";
    std::size_t length = 0;

    template <std::size_t N>
    bool is(const char (&keyword)[N]) const {
        return length == N - 1 && std::memcmp(text, keyword, N - 1) == 0;
    }
};

// A number from -`limit` to `limit`, with its sign if any; its digits only.
enum class Number { read, none, too_large };
Number read_number(const Word& word, long limit, long& value) {
    std::size_t at = word.length > 0 && (word.text[0] == '-' || word.text[0] == '+') ? 1 : 0;
    if (at == word.length) return Number::none;
    long magnitude = 0;
    bool too_large = false;
    for (; at < word.length; ++at) {
        char c = word.text[at];
        if (c < '0' || c > '9') return Number::none;
        if (!too_large) magnitude = magnitude * 10 + (c - '0');
        too_large = too_large || magnitude > limit;
    }
    if (too_large) return Number::too_large;
    value = word.text[0] == '-' ? -magnitude : magnitude;
    return Number::read;
}

// The font's lines one at a time, each split into its words.
struct BdfLines {
    const unsigned char* bytes;
    std::size_t size;
    Failure& failure;
    std::size_t at = 0;
    long number = 0;
    const char* text = "";  // the line, `length` bytes, not ended by a zero
    std::size_t length = 0;
    Word words[8];
    int count = 0;
    std::size_t split_at = 0;  // where the words not yet split begin
    bool broken = false;  // a line that is none: the reading stops there, with that failure

    BdfLines(const unsigned char* source, std::size_t source_size, Failure& its_failure)
        : bytes(source), size(source_size), failure(its_failure) {
        const void* zero = std::memchr(bytes, 0, size);
        zero_at = zero != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
    }

    // Where the source's first zero byte lies (`size` for none): found once,
    // for the line that holds it to be refused.
    std::size_t zero_at = 0;

    // The next line, and its first word; the others only once split() is asked.
    bool next() {
        count = 0;
        if (at >= size || broken) return false;
        ++number;
        const auto* start = reinterpret_cast<const char*>(bytes + at);
        const void* end = std::memchr(start, '\n', size - at);
        std::size_t line_at = at;
        length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - start) : size - at;
        at += length + 1;
        if (length > 0 && start[length - 1] == '\r') --length;
        text = start;
        char what[sizeof Failure::what];
        if (length > kLongestLine) {
            std::snprintf(what, sizeof what, "a line of more than %zu bytes: a BDF font's lines are short",
                          kLongestLine);
            return stop(what);
        }
        if (zero_at >= line_at && zero_at < line_at + length) {
            std::snprintf(what, sizeof what, "a zero byte in column %zu: a BDF font is text", zero_at - line_at + 1);
            return stop(what);
        }
        std::size_t i = 0;
        while (i < length && is_blank(start[i])) ++i;
        std::size_t word_end = i;
        while (word_end < length && !is_blank(start[word_end])) ++word_end;
        if (word_end > i) words[count++] = {start + i, word_end - i};
        split_at = word_end;
        return true;
    }
    // The line's other words, up to 8 in all.
    void split() {
        for (std::size_t i = split_at; i < length && count < 8;) {
            if (is_blank(text[i])) {
                ++i;
                continue;
            }
            std::size_t word_end = i;
            while (word_end < length && !is_blank(text[word_end])) ++word_end;
            words[count++] = {text + i, word_end - i};
            i = word_end;
        }
        split_at = length;
    }
    template <std::size_t N>
    bool is(const char (&keyword)[N]) const {
        return count > 0 && words[0].is(keyword);
    }

    bool fail(const char* what) {
        if (!broken) ::fail(failure, number, what);
        return false;
    }
    bool stop(const char* what) {
        fail(what);
        broken = true;
        count = 0;
        return false;
    }
    // The line's numbers after its keyword, `wanted` of them, each from -`limit`
    // to `limit`: sizes and offsets far beyond any cell, or a code up to 2^31 - 1.
    bool numbers(int wanted, long* values, long limit = 100000) {
        split();
        for (int i = 0; i < wanted; ++i) {
            Word word = i + 1 < count ? words[i + 1] : Word{};
            Number read = read_number(word, limit, values[i]);
            if (read == Number::read) continue;
            char what[sizeof Failure::what];
            const Word& keyword = words[0];
            if (read == Number::none) {
                std::snprintf(what, sizeof what, "%.*s takes %d number%s", static_cast<int>(keyword.length),
                              keyword.text, wanted, wanted > 1 ? "s" : "");
            } else {
                std::snprintf(what, sizeof what, "%.*s: %.*s is out of range (from -%ld to %ld)",
                              static_cast<int>(keyword.length), keyword.text,
                              static_cast<int>(word.length < 24 ? word.length : 24), word.text, limit, limit);
            }
            return fail(what);
        }
        return true;
    }
};

// A property's value: a word, or a string in quotes (a quote in it doubled).
void property_value(BdfLines& lines, char* value, std::size_t capacity) {
    lines.split();
    std::size_t length = 0;
    if (lines.count >= 2) {
        const char* at = lines.words[1].text;
        const char* end = lines.text + lines.length;
        bool quoted = *at == '"';
        if (!quoted) end = at + lines.words[1].length;
        for (at += quoted ? 1 : 0; at < end && length < capacity - 1; ++at) {
            if (quoted && at[0] == '"' && (at + 1 == end || at[1] != '"')) break;
            if (quoted && at[0] == '"') ++at;
            value[length++] = *at;
        }
    }
    value[length] = '\0';
}

// What the header says, and the glyph being read.
struct BdfReading {
    long box[4] = {};  // the font's: width, height, x and y offset
    bool has_box = false;
    long chars = -1;  // the count CHARS gives, and its line
    long chars_line = 0;
    long glyphs = 0;  // the glyphs read
    long font_advance = -1;
    char registry[64] = "";
    char encoding[64] = "";
    long ascent = 0;  // FONT_ASCENT, if it is one the cell can hold
    // How a glyph's ENCODING finds its place, told at the first glyph: as a
    // character (Unicode), as a code of the set `own` (an 8-bit set's font),
    // or as the glyph's index (--codes index, or a font that tells no set).
    enum class Codes { unknown, unicode, own, index } codes = Codes::unknown;
    CharacterMap own;
    bool latin1 = false;         // a font of ISO8859-1, read as Unicode
    bool seen[kCodeCount] = {};  // the codes of `own` (or of Latin-1) the font has glyphs for
    // The glyph: its encoding (-2 before ENCODING; -1 with its index after it),
    // advance and box.
    long glyph_encoding = -2;
    long glyph_index = -1;
    long advance = -1;
    long glyph_box[4] = {};
    bool has_glyph_box = false;
    bool has_bitmap = false;
};

// A glyph's numbers as export carries them apart from its drawing.
void take_numbers(BdfLines& lines, SourceFont& font) {
    if (lines.length <= sizeof kNumbersProperty || std::memcmp(lines.text, kNumbersProperty, sizeof kNumbersProperty - 1) != 0)
        return;
    lines.split();
    int index = numbered_glyph(lines.words[0].text, lines.words[0].length);
    char value[32];
    int numbers[3];
    if (index < 0) return;
    property_value(lines, value, sizeof value);
    if (!read_export_numbers(value, numbers)) return;
    font.numbered[index] = true;
    for (int i = 0; i < 3; ++i) font.numbers[index][i] = static_cast<unsigned char>(numbers[i]);
}

bool read_properties(BdfLines& lines, BdfReading& reading, SourceFont& font) {
    while (lines.next() && !lines.is("ENDPROPERTIES")) {
        if (lines.is("CHARSET_REGISTRY")) property_value(lines, reading.registry, sizeof reading.registry);
        if (lines.is("CHARSET_ENCODING")) property_value(lines, reading.encoding, sizeof reading.encoding);
        char value[64];
        if (lines.is(kFolderProperty) || lines.is(kNameProperty)) {
            property_value(lines, value, sizeof value);
            decode_export_name(value, lines.is(kFolderProperty) ? font.folder : font.name);
            font.named = true;
        }
        if (lines.is("FONT_ASCENT")) {
            lines.split();
            if (lines.count == 2 && read_number(lines.words[1], kRowCount, reading.ascent) != Number::read)
                reading.ascent = 0;
        }
        long spacing = 0;
        if (lines.is(kSpacingProperty)) lines.split();
        if (lines.is(kSpacingProperty) && lines.count == 2 &&
            read_number(lines.words[1], kColumnCount, spacing) == Number::read && spacing >= 0)
            font.spacing = static_cast<int>(spacing);
        take_numbers(lines, font);
        if (lines.is(kSpacingKeptProperty)) lines.split();
        if (lines.is(kSpacingKeptProperty) && lines.count == 2 && lines.words[1].is("1"))
            font.spacing_kept = true;
    }
    return lines.is("ENDPROPERTIES") || lines.fail("a BDF font cut short in its properties");
}

// A row of the bitmap in hex, into the glyph's rows if it is one of the 255.
// A row that is hex digits alone, as nearly every one is, is taken where it
// lies; any other goes through next(), which says what is wrong with it.
bool read_bitmap_row(BdfLines& lines, const BdfReading& reading, unsigned char* row) {
    long width = reading.glyph_box[0];
    std::size_t bytes = static_cast<std::size_t>((width + 7) / 8);
    const unsigned char* hex = lines.bytes + lines.at;
    std::size_t left = lines.size - lines.at;
    std::size_t digits = 0;
    while (digits < left && hex_of(static_cast<char>(hex[digits])) >= 0) ++digits;
    std::size_t end = digits < left && hex[digits] == '\r' ? digits + 1 : digits;
    if (lines.at < lines.size && digits >= 2 * bytes && digits <= kLongestLine && (end == left || hex[end] == '\n')) {
        ++lines.number;
        lines.at += end + 1;
        lines.count = 0;
    } else {
        bool sound = lines.next() && lines.count == 1 && lines.words[0].length >= 2 * bytes;
        if (sound) lines.split();
        for (std::size_t i = 0; sound && i < lines.words[0].length; ++i)
            sound = lines.count == 1 && hex_of(lines.words[0].text[i]) >= 0;
        if (!sound) return lines.fail("a bitmap row in hex, as wide as the glyph's BBX");
        hex = reinterpret_cast<const unsigned char*>(lines.words[0].text);
    }
    if (row == nullptr) return true;
    for (std::size_t i = 0; i < bytes; ++i)
        row[i] = static_cast<unsigned char>(hex_of(static_cast<char>(hex[2 * i])) << 4 |
                                            hex_of(static_cast<char>(hex[2 * i + 1])));
    // Bits past the box's width are padding.
    if (width % 8 != 0) row[bytes - 1] &= static_cast<unsigned char>(0xFF00U >> (width % 8));
    return true;
}

// Equal but for the case of ASCII letters.
bool same_letters(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == *b;
}

// How the font's glyphs find their places, from its registry, at its first glyph.
void choose_codes(BdfReading& reading, const Selection& selection, SourceFont& font) {
    using BdfCodes = BdfReading::Codes;
    if (selection.codes == Codes::index) {
        reading.codes = BdfCodes::index;
    } else if (same_letters(reading.registry, "ISO10646")) {
        reading.codes = BdfCodes::unicode;
    } else if (same_letters(reading.registry, "ISO8859") && std::strcmp(reading.encoding, "1") == 0) {
        // Its codes are the first 256 characters, U+0000 to U+00FF.
        reading.codes = BdfCodes::unicode;
        reading.latin1 = true;
    } else if (charset_of_registry(reading.registry, reading.encoding, reading.own)) {
        reading.codes = BdfCodes::own;
    } else {
        reading.codes = BdfCodes::index;
        font.by_position = true;
    }
}

// Which of the 255 the glyph being read is, or -1.
int glyph_of_encoding(BdfReading& reading, const Selection& selection, SourceFont& font) {
    long encoding = reading.glyph_encoding;
    if (encoding == -1) {
        // A glyph of no code stands for a glyph of no character (or of one an
        // earlier glyph stands for: code page 850's second § and ¶), by its index.
        long index = reading.glyph_index;
        if (index < 0 || index >= kGlyphCount) return -1;
        long character = character_of(*selection.map, static_cast<int>(index));
        bool free = reading.codes == BdfReading::Codes::index || character < 0 || is_control_code(character);
        return free ? static_cast<int>(index) : -1;
    }
    if (encoding < 0) return -1;
    switch (reading.codes) {
        case BdfReading::Codes::unicode:
            if (reading.latin1 && encoding < kCodeCount) reading.seen[encoding] = true;
            if (encoding == selection.map->codes[kCodeCount - 1]) font.past_the_last = encoding;
            return glyph_of(*selection.map, encoding);
        case BdfReading::Codes::own:
            if (encoding >= kCodeCount) return -1;
            reading.seen[encoding] = true;
            return reading.own.codes[encoding] >= 0 ? glyph_of(*selection.map, reading.own.codes[encoding]) : -1;
        default: return encoding < kGlyphCount ? static_cast<int>(encoding) : -1;
    }
}

// The characters of the font's own set that the map has no glyph for, when
// that set is another, for a note.
void count_left_out(BdfReading& reading, const Selection& selection, SourceFont& font) {
    if (reading.latin1 && std::strcmp(selection.map->name, "latin1") == 0) return;
    if (reading.latin1) latin1_map(reading.own);
    bool own = reading.codes == BdfReading::Codes::own || reading.latin1;
    if (!own || std::strcmp(reading.own.name, selection.map->name) == 0) return;
    for (int code = 0; code < kCodeCount; ++code) {
        long character = reading.own.codes[code];
        if (reading.seen[code] && character >= 0 && glyph_of(*selection.map, character) < 0) ++font.left_out;
    }
    if (font.left_out > 0) std::snprintf(font.other_charset, sizeof font.other_charset, "%s", reading.own.shown);
}

// The glyph's bitmap, into its glyph if it is one of the 255 and the first for it.
bool read_bitmap(BdfLines& lines, BdfReading& reading, const Selection& selection, SourceFont& font) {
    if (!reading.has_glyph_box) return lines.fail("BITMAP before the glyph's BBX");
    if (reading.glyph_box[0] < 0 || reading.glyph_box[1] < 0) return lines.fail("a BBX of a negative size");
    reading.has_bitmap = true;
    ++font.source_glyphs;
    if (reading.glyph_encoding >= 0) font.count_code(reading.glyph_encoding);
    int index = glyph_of_encoding(reading, selection, font);
    unsigned char* rows = nullptr;
    if (index >= 0 && !font.glyphs[index].present) {
        const long* box = reading.glyph_box;
        rows = begin_glyph(font, index, static_cast<int>(box[2]), static_cast<int>(box[3] + box[1]),
                           static_cast<int>(box[0]), static_cast<int>(box[1]),
                           static_cast<int>(reading.advance >= 0 ? reading.advance : box[0]), lines.failure);
        if (rows == nullptr && font.unreadable[index].error != kTooLargeGlyph) {  // set aside, its rows passed over
            lines.failure.line = lines.number;
            return false;
        }
    }
    std::size_t row_bytes = static_cast<std::size_t>((reading.glyph_box[0] + 7) / 8);
    for (long row = 0; row < reading.glyph_box[1]; ++row)
        if (!read_bitmap_row(lines, reading, rows != nullptr ? rows + static_cast<std::size_t>(row) * row_bytes : nullptr))
            return false;
    return true;
}

// One glyph (a BDF "char"), from the line after STARTCHAR to its ENDCHAR.
bool read_char(BdfLines& lines, BdfReading& reading, const Selection& selection, SourceFont& font) {
    if (!reading.has_box) return lines.fail("a glyph before the font's FONTBOUNDINGBOX");
    if (reading.chars < 0) return lines.fail("a glyph before the font's CHARS");
    if (reading.codes == BdfReading::Codes::unknown) choose_codes(reading, selection, font);
    ++reading.glyphs;
    reading.glyph_encoding = -2;
    reading.glyph_index = -1;
    reading.advance = reading.font_advance;
    reading.has_glyph_box = reading.has_bitmap = false;
    long start = lines.number;
    while (lines.next() && !lines.is("ENDCHAR")) {
        if (lines.is("BITMAP")) {
            if (!read_bitmap(lines, reading, selection, font)) return false;
        } else if (lines.is("BBX")) {
            if (!lines.numbers(4, reading.glyph_box)) return false;
            reading.has_glyph_box = true;
        } else if (lines.is("DWIDTH")) {
            if (!lines.numbers(1, &reading.advance)) return false;
        } else if (lines.is("ENCODING")) {
            if (!lines.numbers(1, &reading.glyph_encoding, 0x7FFFFFFF)) return false;
            long index = -1;
            if (reading.glyph_encoding == -1 && lines.count >= 3 &&
                read_number(lines.words[2], 0x7FFFFFFF, index) == Number::read)
                reading.glyph_index = index;
        }
    }
    if (!lines.is("ENDCHAR")) return lines.fail("a BDF font cut short inside a glyph");
    if (!reading.has_bitmap) {
        lines.number = start;
        return lines.fail("a glyph without a BITMAP");
    }
    return true;
}

// The first line: STARTFONT and the format's version, 2.1 or another 2.x,
// whose glyphs read the same.
bool read_start(BdfLines& lines) {
    if (!lines.next()) return false;
    lines.split();
    Word version = lines.count == 2 ? lines.words[1] : Word{};
    bool sound = lines.is(kStart) && version.length > 2 && version.text[0] == '2' && version.text[1] == '.';
    for (std::size_t i = 2; sound && i < version.length; ++i) sound = version.text[i] >= '0' && version.text[i] <= '9';
    return sound || lines.fail("a BDF font begins with STARTFONT and its version, 2.1 (or another 2.x)");
}

bool read_chars(BdfLines& lines, BdfReading& reading) {
    if (reading.chars >= 0) return lines.fail("CHARS is given twice");
    if (!lines.numbers(1, &reading.chars, 0x7FFFFFFF)) return false;
    if (reading.chars < 0) return lines.fail("CHARS takes the number of glyphs, 0 or more");
    reading.chars_line = lines.number;
    return true;
}

// The header the glyphs are read by, and the count of them it gave: a font
// without them, or with more or fewer glyphs, is a damaged one.
bool check_header(BdfLines& lines, const BdfReading& reading) {
    if (!reading.has_box) return lines.fail("a BDF font without its FONTBOUNDINGBOX");
    if (reading.chars < 0) return lines.fail("a BDF font without its CHARS");
    if (reading.glyphs == reading.chars) return true;
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "CHARS says %ld glyph%s, but the font has %ld", reading.chars,
                  reading.chars == 1 ? "" : "s", reading.glyphs);
    lines.number = reading.chars_line;
    return lines.fail(what);
}

BdfReading reading;  // one font at a time; large enough not to be on the stack

}  // namespace

bool is_bdf(const unsigned char* bytes, std::size_t size) {
    constexpr std::size_t kLength = sizeof kStart - 1;
    // The keyword as a whole word: STARTFONTX is none.
    if (size < kLength || std::memcmp(bytes, kStart, kLength) != 0) return false;
    unsigned char after = size > kLength ? bytes[kLength] : '\n';
    return after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

bool read_bdf(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
              Failure& failure) {
    BdfLines lines(bytes, size, failure);
    reading = BdfReading{};
    font.source_glyphs = 0;
    if (!read_start(lines)) return false;
    bool ended = false;
    while (!ended && lines.next()) {
        if (lines.is("STARTCHAR")) {
            if (!read_char(lines, reading, selection, font)) return false;
        } else if (lines.is("FONTBOUNDINGBOX")) {
            if (!lines.numbers(4, reading.box)) return false;
            reading.has_box = true;
        } else if (lines.is("DWIDTH")) {
            if (!lines.numbers(1, &reading.font_advance)) return false;
        } else if (lines.is("STARTPROPERTIES")) {
            if (!read_properties(lines, reading, font)) return false;
        } else if (lines.is("CHARS")) {
            if (!read_chars(lines, reading)) return false;
        }
        ended = lines.is("ENDFONT");
    }
    if (!ended) return lines.fail("a BDF font cut short: no ENDFONT");
    if (!check_header(lines, reading)) return false;
    // A font made by export stands where its cell was: its ascent is the
    // baseline's row, as its box is the cell (pcf2bdf gives the box of the ink).
    if (font.named) font.cell_ascent = static_cast<int>(reading.ascent > 0 ? reading.ascent : reading.box[1] + reading.box[3]);
    count_left_out(reading, selection, font);
    font.unicode_codes = reading.codes == BdfReading::Codes::unicode;
    return true;
}
