#include "formats/bdf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/destination.h"
#include "base/digits.h"
#include "font/glyph_ink.h"

namespace {

constexpr char kStart[] = "STARTFONT";
// The properties a font made by export carries its on-calculator name in.
constexpr char kFolderProperty[] = "CALCULATOR_FOLDER";
constexpr char kNameProperty[] = "CALCULATOR_NAME";

// A sign or a digit, then a digit: strtol would skip blanks of other kinds first
// (a vertical tab, say), and a message would show them.
bool starts_a_number(const char* word) {
    const char* digit = word + (word[0] == '-' || word[0] == '+' ? 1 : 0);
    return *digit >= '0' && *digit <= '9';
}

// The font's lines one at a time, each split into its words.
struct BdfLines {
    const unsigned char* bytes;
    std::size_t size;
    Failure& failure;
    std::size_t at = 0;
    long number = 0;
    char text[4096] = "";   // the line as it is
    char split[4096] = "";  // the same, cut into words
    const char* words[8] = {};
    int count = 0;

    bool broken = false;  // a line that is none: the reading stops there, with that failure

    bool next() {
        count = 0;
        if (at >= size || broken) return false;
        ++number;
        const unsigned char* start = bytes + at;
        const void* end = std::memchr(start, '\n', size - at);
        std::size_t length =
            end != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - start) : size - at;
        at += length + 1;
        if (length > 0 && start[length - 1] == '\r') --length;
        char what[sizeof Failure::what];
        if (length > sizeof text - 1) {
            std::snprintf(what, sizeof what, "a line of more than %zu bytes: a BDF font's lines are short",
                          sizeof text - 1);
            return stop(what);
        }
        if (const void* zero = std::memchr(start, 0, length); zero != nullptr) {
            std::snprintf(what, sizeof what, "a zero byte in column %zu: a BDF font is text",
                          static_cast<std::size_t>(static_cast<const unsigned char*>(zero) - start) + 1);
            return stop(what);
        }
        std::memcpy(text, start, length);
        text[length] = '\0';
        std::memcpy(split, text, length + 1);
        for (char* word = std::strtok(split, " \t"); word != nullptr && count < 8; word = std::strtok(nullptr, " \t"))
            words[count++] = word;
        return true;
    }
    bool is(const char* keyword) const { return count > 0 && std::strcmp(words[0], keyword) == 0; }

    bool fail(const char* what) {
        if (!broken) set_failure(failure, number, what);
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
        for (int i = 0; i < wanted; ++i) {
            char* end = nullptr;
            errno = 0;
            const char* word = i + 1 < count ? words[i + 1] : "";
            bool decimal = starts_a_number(word);
            values[i] = decimal ? std::strtol(word, &end, 10) : 0;
            char what[sizeof Failure::what];
            if (!decimal || *end != '\0') {
                std::snprintf(what, sizeof what, "%s takes %d number%s", words[0], wanted, wanted > 1 ? "s" : "");
                return fail(what);
            }
            if (errno != 0 || values[i] < -limit || values[i] > limit) {
                std::snprintf(what, sizeof what, "%s: %.24s is out of range (from -%ld to %ld)", words[0], words[i + 1],
                              limit, limit);
                return fail(what);
            }
        }
        return true;
    }
};

// A property's value: a word, or a string in quotes (a quote in it doubled).
void property_value(const BdfLines& lines, char* value, std::size_t capacity) {
    const char* at = lines.text + std::strspn(lines.text, " \t");
    at += std::strcspn(at, " \t");
    at += std::strspn(at, " \t");
    std::size_t length = 0;
    bool quoted = *at == '"';
    for (at += quoted ? 1 : 0; *at != '\0' && length < capacity - 1; ++at) {
        if (quoted && at[0] == '"' && at[1] != '"') break;
        if (quoted && at[0] == '"') ++at;
        value[length++] = *at;
    }
    value[length] = '\0';
}

// A name of at most 7 bytes as export writes it (its quotes are undoubled by
// then): printable ASCII, any other byte (and the backslash) as \xNN.
void decode_name(const char* text, char (&name)[kNameLength + 1]) {
    int length = 0;
    for (; *text != '\0' && length < kNameLength; ++text) {
        unsigned byte = static_cast<unsigned char>(*text);
        if (text[0] == '\\' && text[1] == 'x' && hex_digit(text[2]) >= 0 && hex_digit(text[3]) >= 0) {
            byte = static_cast<unsigned>(hex_digit(text[2]) * 16 + hex_digit(text[3]));
            text += 3;
        }
        name[length++] = static_cast<char>(byte);
    }
    name[length] = '\0';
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
    int baseline = 0;
    // The glyph: its encoding (-2 before ENCODING), advance and box.
    long glyph_encoding = -2;
    long advance = -1;
    long glyph_box[4] = {};
    bool has_glyph_box = false;
    bool has_bitmap = false;
};

bool read_properties(BdfLines& lines, BdfReading& reading, CellFont& font) {
    while (lines.next() && !lines.is("ENDPROPERTIES")) {
        if (lines.is("CHARSET_REGISTRY")) property_value(lines, reading.registry, sizeof reading.registry);
        if (lines.is("CHARSET_ENCODING")) property_value(lines, reading.encoding, sizeof reading.encoding);
        char value[64];
        if (lines.is(kFolderProperty) || lines.is(kNameProperty)) {
            property_value(lines, value, sizeof value);
            decode_name(value, lines.is(kFolderProperty) ? font.folder : font.name);
            font.named = true;
        }
    }
    return lines.is("ENDPROPERTIES") || lines.fail("a BDF font cut short in its properties");
}

// A row of the bitmap in hex, its pixels placed in the cell.
bool read_bitmap_row(BdfLines& lines, const BdfReading& reading, int row, CellGlyph* cell) {
    long width = reading.glyph_box[0];
    std::size_t digits = static_cast<std::size_t>((width + 7) / 8 * 2);
    if (!lines.next() || lines.count != 1 || std::strlen(lines.words[0]) < digits ||
        std::strspn(lines.words[0], "0123456789abcdefABCDEF") != std::strlen(lines.words[0]))
        return lines.fail("a bitmap row in hex, as wide as the glyph's BBX");
    if (cell == nullptr) return true;
    long y = reading.glyph_box[3] + reading.glyph_box[1] - 1 - row;
    for (long x = 0; x < width; ++x) {
        if ((static_cast<unsigned>(hex_digit(lines.words[0][x / 4])) & (8U >> (x % 4))) != 0)
            cell->ink(static_cast<int>(reading.glyph_box[2] + x - reading.box[2]),
                      static_cast<int>(reading.baseline - 1 - y));
    }
    return true;
}

// The glyph's bitmap, into its cell if it is one of the 255 and the first for its code.
bool read_bitmap(BdfLines& lines, BdfReading& reading, CellFont& font) {
    if (!reading.has_glyph_box) return lines.fail("BITMAP before the glyph's BBX");
    if (reading.glyph_box[0] < 0 || reading.glyph_box[1] < 0) return lines.fail("a BBX of a negative size");
    reading.has_bitmap = true;
    long code = reading.glyph_encoding;
    CellGlyph* cell = code >= 0 && code < kGlyphCount && !font.glyphs[code].present ? &font.glyphs[code] : nullptr;
    if (cell != nullptr) {
        cell->present = true;
        cell->advance = static_cast<int>(reading.advance >= 0 ? reading.advance : reading.glyph_box[0]);
        cell->source_width = static_cast<int>(reading.glyph_box[0]);
        cell->source_height = static_cast<int>(reading.glyph_box[1]);
    }
    for (int row = 0; row < reading.glyph_box[1]; ++row)
        if (!read_bitmap_row(lines, reading, row, cell)) return false;
    return true;
}

// One glyph (a BDF "char"), from the line after STARTCHAR to its ENDCHAR.
bool read_char(BdfLines& lines, BdfReading& reading, CellFont& font) {
    if (!reading.has_box) return lines.fail("a glyph before the font's FONTBOUNDINGBOX");
    if (reading.chars < 0) return lines.fail("a glyph before the font's CHARS");
    ++reading.glyphs;
    reading.glyph_encoding = -2;
    reading.advance = reading.font_advance;
    reading.has_glyph_box = reading.has_bitmap = false;
    long start = lines.number;
    while (lines.next() && !lines.is("ENDCHAR")) {
        long values[4];
        if (lines.is("ENCODING") && !lines.numbers(1, &reading.glyph_encoding, 0x7FFFFFFF)) return false;
        if (lines.is("DWIDTH") && !lines.numbers(1, &reading.advance)) return false;
        if (lines.is("BBX") && !lines.numbers(4, values)) return false;
        if (lines.is("BBX")) {
            std::memcpy(reading.glyph_box, values, sizeof values);
            reading.has_glyph_box = true;
        }
        if (lines.is("BITMAP") && !read_bitmap(lines, reading, font)) return false;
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
    const char* version = lines.count == 2 ? lines.words[1] : "";
    bool sound = lines.is(kStart) && version[0] == '2' && version[1] == '.' && version[2] != '\0' &&
                 std::strspn(version + 2, "0123456789") == std::strlen(version + 2);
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

// Equal but for the case of ASCII letters.
bool same_letters(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == *b;
}

bool is_unicode(const BdfReading& reading) {
    return same_letters(reading.registry, "ISO10646") ||
           (same_letters(reading.registry, "ISO8859") && std::strcmp(reading.encoding, "1") == 0);
}

}  // namespace

bool is_bdf(const unsigned char* bytes, std::size_t size) {
    constexpr std::size_t kLength = sizeof kStart - 1;
    // The keyword as a whole word: STARTFONTX is none.
    if (size < kLength || std::memcmp(bytes, kStart, kLength) != 0) return false;
    unsigned char after = size > kLength ? bytes[kLength] : '\n';
    return after == ' ' || after == '\t' || after == '\r' || after == '\n';
}

bool read_bdf(const unsigned char* bytes, std::size_t size, const Placement& placement, CellFont& font,
              Failure& failure) {
    BdfLines lines{bytes, size, failure};
    BdfReading reading;
    if (!read_start(lines)) return false;
    bool ended = false;
    while (!ended && lines.next()) {
        if (lines.is("FONTBOUNDINGBOX")) {
            if (!lines.numbers(4, reading.box)) return false;
            reading.has_box = true;
            reading.baseline =
                placement.baseline > 0 ? placement.baseline : static_cast<int>(reading.box[1] + reading.box[3]);
        }
        if (lines.is("DWIDTH") && !lines.numbers(1, &reading.font_advance)) return false;
        if (lines.is("STARTPROPERTIES") && !read_properties(lines, reading, font)) return false;
        if (lines.is("CHARS") && !read_chars(lines, reading)) return false;
        if (lines.is("STARTCHAR") && !read_char(lines, reading, font)) return false;
        ended = lines.is("ENDFONT");
    }
    if (!ended) return lines.fail("a BDF font cut short: no ENDFONT");
    if (!check_header(lines, reading)) return false;
    // Characters are known only by these registries; any other is read by ENCODING.
    font.by_position = placement.codes == Codes::unicode && !is_unicode(reading);
    return true;
}

namespace {

bool is_written(const GlyphRecord& glyph) { return ink_of(glyph.rows).any() || shown_width(glyph.width) > 0; }

void put_line(Destination& out, const char* keyword, long a, long b = -999999, long c = -999999, long d = -999999) {
    out.put(keyword);
    for (long value : {a, b, c, d}) {
        if (value == -999999) break;
        out.put(' ');
        out.put_number(static_cast<int>(value));
    }
    out.put('\n');
}

// A name as a property's string: printable ASCII but for the backslash, a
// quote doubled, any other byte as \xNN.
void put_name_property(Destination& out, const char* keyword, const char* name) {
    out.put(keyword);
    out.put(" \"");
    for (; *name != '\0'; ++name) {
        auto byte = static_cast<unsigned char>(*name);
        if (byte == '"') {
            out.put("\"\"");  // a BDF string's own quote
        } else if (byte >= ' ' && byte < 0x7F && byte != '\\') {
            out.put(static_cast<char>(byte));
        } else {
            out.put("\\x");
            out.put_hex(byte);
        }
    }
    out.put("\"\n");
}

// The XLFD name: the font's family is its name part, as far as XLFD takes it.
void put_font_name(Destination& out, const WalkedFont& font, Codes codes, int average_width) {
    out.put("FONT -glyphpad-");
    bool any = false;
    for (const char* at = font.name; *at != '\0'; ++at) {
        char c = *at;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out.put(plain ? c : '_');
        any = true;
    }
    if (!any) out.put("calculator");
    out.put("-Medium-R-Normal--12-120-72-72-P-");
    out.put_number(average_width);
    out.put(codes == Codes::unicode ? "-ISO10646-1\n" : "-FontSpecific-0\n");
}

void put_glyph(Destination& out, int index, const GlyphRecord& glyph, Codes codes, int baseline, int spacing) {
    Ink ink = ink_of(glyph.rows);
    int advance = shown_width(glyph.width) + spacing;
    char name[16];
    std::snprintf(name, sizeof name, codes == Codes::unicode ? "uni%04X" : "glyph%d", index);
    out.put("STARTCHAR ");
    out.put(name);
    out.put('\n');
    put_line(out, "ENCODING", index);
    put_line(out, "SWIDTH", advance * 1000 / kRowCount, 0);  // 12-pixel glyphs at 12 points, 72 dpi
    put_line(out, "DWIDTH", advance, 0);
    if (!ink.any()) {
        put_line(out, "BBX", 0, 0, 0, 0);
    } else {
        put_line(out, "BBX", ink.width, ink.bottom - ink.top + 1, 0, baseline - 1 - ink.bottom);
    }
    out.put("BITMAP\n");
    for (int row = ink.top; ink.top >= 0 && row <= ink.bottom; ++row) {
        out.put_hex(glyph.rows[row]);
        out.put('\n');
    }
    out.put("ENDCHAR\n");
}

}  // namespace

int baseline_of_capitals(const WalkedFont& font) {
    int baseline = 0;
    for (int letter = 'A'; letter <= 'Z'; ++letter) {
        int bottom = ink_of(font.glyphs[letter].rows).bottom;
        if (bottom + 1 > baseline) baseline = bottom + 1;
    }
    return baseline == 0 ? kRowCount : baseline;
}

void write_bdf(const WalkedFont& font, Codes codes, int baseline, int spacing, Destination& out) {
    int count = 0;
    long widths = 0;
    for (const GlyphRecord& glyph : font.glyphs) {
        if (!is_written(glyph)) continue;
        ++count;
        widths += shown_width(glyph.width) + spacing;
    }
    out.put("STARTFONT 2.1\n");
    put_font_name(out, font, codes, count == 0 ? 0 : static_cast<int>(widths * 10 / count));
    put_line(out, "SIZE", kRowCount, 72, 72);
    put_line(out, "FONTBOUNDINGBOX", kColumnCount, kRowCount, 0, baseline - kRowCount);
    put_line(out, "STARTPROPERTIES", 8);
    out.put(codes == Codes::unicode ? "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                                    : "CHARSET_REGISTRY \"FontSpecific\"\nCHARSET_ENCODING \"0\"\n");
    put_line(out, "FONT_ASCENT", baseline);
    put_line(out, "FONT_DESCENT", kRowCount - baseline);
    put_line(out, "PIXEL_SIZE", kRowCount);
    out.put("SPACING \"P\"\n");
    put_name_property(out, kFolderProperty, font.folder);
    put_name_property(out, kNameProperty, font.name);
    out.put("ENDPROPERTIES\n");
    put_line(out, "CHARS", count);
    for (int index = 0; index < kGlyphCount; ++index)
        if (is_written(font.glyphs[index])) put_glyph(out, index, font.glyphs[index], codes, baseline, spacing);
    out.put("ENDFONT\n");
}
