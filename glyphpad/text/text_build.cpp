// A text back into the font's bytes, one function for each kind of line.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/digits.h"
#include "base/messages.h"
#include "base/utf8.h"
#include "font/glyph_ranges.h"
#include "font/name_warning.h"
#include "text/font_text.h"
#include "text/text_lines.h"

namespace {

constexpr char kNotAText[] = "not a glyphpad text (is it a font? build takes TEXT then FONT)";
// A text's first item is no line of glyphpad's: a note, a README, a licence.
constexpr char kPlainText[] =
    "a plain text, not a glyphpad text: its lines are folder, name, header, length, glyph, y-offset, width, height, "
    "rows and tail";

// The font being built, and where in the text each of its parts was given.
struct Build {
    TextLines& lines;
    BaseFont* base;  // the font the text is built onto, if any
    unsigned char bytes[kFullFontSize] = {};
    long glyph_line[kGlyphCount] = {};  // 0 for a glyph not given
    long name_line[2] = {};             // the folder's, the name's
    long header_line[kRecordsOffset] = {};
    long length = -1;  // of a file shorter than a whole font
    long length_line = 0;
    bool any_item = false;  // a line other than a blank or a comment has been read
    bool from_dump = false;  // its first line is one dump writes
    // The widths given wider than the cell: the first's line and width, and how many.
    long wide_line = 0;
    long wide_width = 0;
    int wide_count = 0;
    // The glyph being read: its index, which numbers it gave, its rows so far.
    int glyph = -1;
    bool given[3] = {};
    int rows = 0;

    unsigned char* record() { return record_of(bytes, glyph); }
};

bool fail(Build& build, const char* format, long a = 0, long b = 0, long c = 0) {
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, format, a, b, c);
    return build.lines.fail(what);
}

// The numbers the glyph left out, from its drawing.
void finish_glyph(Build& build) {
    if (build.glyph < 0) return;
    GlyphNumbers drawn = numbers_from_drawing(build.record() + kRecordRows);
    for (int i = 0; i < 3; ++i)
        if (!build.given[i]) build.record()[kRecordNumbers[i]] = static_cast<unsigned char>(drawn.values[i]);
}

bool read_glyph_line(Build& build, int /*unused*/, const char* rest) {
    finish_glyph(build);
    long index = -1;
    QuotedGlyph quoted = read_quoted_glyph(rest);
    if (quoted.length > 0 && rest[quoted.length] == '\0') {
        if (quoted.glyph < 0) {
            char why[112];
            why_no_glyph(quoted, why);
            return build.lines.fail(why);
        }
        index = quoted.glyph;
    } else if (!parse_number(rest, 0, kGlyphCount - 1, index)) {
        return fail(build, "a glyph is named by its index, 0 to %ld, or its character in quotes, as 'A'",
                    kGlyphCount - 1);
    }
    if (build.glyph_line[index] != 0)
        return fail(build, "this glyph is given twice: first at line %ld", build.glyph_line[index]);
    build.glyph_line[index] = build.lines.number;
    build.glyph = static_cast<int>(index);
    build.given[0] = build.given[1] = build.given[2] = false;
    build.rows = 0;
    return true;
}

bool read_number_line(Build& build, int which, const char* rest) {
    long number = 0;
    if (build.glyph < 0) return build.lines.fail("a glyph's number outside a glyph");
    if (!parse_number(rest, 0, 255, number)) return build.lines.fail("a number from 0 to 255");
    if (build.given[which]) return build.lines.fail("this number is given twice");
    build.given[which] = true;
    build.record()[kRecordNumbers[which]] = static_cast<unsigned char>(number);
    if (kNumberWords[which] == Word::width && number > kColumnCount && build.wide_count++ == 0) {
        build.wide_line = build.lines.number;
        build.wide_width = number;
    }
    return true;
}

bool parse_name(const char* text, unsigned char* field) {
    int length = 0;
    for (; *text != '\0'; ++text) {
        int byte = static_cast<unsigned char>(*text);
        if (byte == '\\') {
            if (text[1] == '\\') {
                ++text;
            } else if (text[1] == 'x' && hex_digit(text[2]) >= 0 && hex_digit(text[3]) >= 0) {
                byte = hex_digit(text[2]) * 16 + hex_digit(text[3]);
                text += 3;
            } else {
                return false;
            }
        } else if (byte <= ' ' || byte >= 0x7F) {
            return false;
        }
        if (length == kNameLength) return false;
        field[length++] = static_cast<unsigned char>(byte);
    }
    return true;
}

bool read_name_line(Build& build, int which, const char* rest) {
    if (build.name_line[which] != 0)
        return fail(
            build,
            which == 0 ? "the folder is given twice: first at line %ld" : "the name is given twice: first at line %ld",
            build.name_line[which]);
    build.name_line[which] = build.lines.number;
    unsigned char* field = build.bytes + (which == 0 ? kFolderOffset : kNameOffset);
    if (!parse_name(rest, field))
        return fail(build, "a name of at most %ld bytes: printable ASCII, \\\\ or \\xNN", kNameLength);
    // A line feed that ends a name early has the viewer read every record after it shifted: glyphpad
    // makes no such name of what a user writes, and builds one back only from a dump of a font that holds it.
    for (int i = 0; i + 1 < kNameLength; ++i) {
        if (field[i] == '\n' && !build.from_dump)
            return fail(build, "a line feed (\\x0a) in a name would have the viewer and brimlet read every record "
                               "after it shifted: only a dump of a font that holds one builds it back");
    }
    return true;
}

bool is_skipped(long offset) {
    for (const ByteRange& range : kSkippedBytes)
        if (offset >= range.first && offset < range.end) return true;
    return false;
}

bool fail_header_place(Build& build) {
    const ByteRange* r = kSkippedBytes;
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "header bytes lie at %d-%d, %d-%d and %d-%d only", r[0].first, r[0].end - 1,
                  r[1].first, r[1].end - 1, r[2].first, r[2].end - 1);
    return build.lines.fail(what);
}

bool read_header_line(Build& build, int /*unused*/, const char* rest) {
    // The offset is a few digits: a longer run of them is no offset at all.
    char offset[8] = "";
    std::size_t digits = std::strspn(rest, "0123456789");
    if (digits > 0 && digits < sizeof offset) std::memcpy(offset, rest, digits);
    long at = -1;
    unsigned char hex[kLineCapacity / 2];
    int count = -1;
    if (parse_number(offset, 0, kRecordsOffset - 1, at))
        count = parse_hex_bytes(rest + digits, hex, static_cast<int>(sizeof hex));
    if (digits > 0 && at < 0) return fail_header_place(build);
    if (count <= 0) return build.lines.fail("header OFFSET, then bytes in hex");
    for (int i = 0; i < count; ++i) {
        if (!is_skipped(at + i)) return fail_header_place(build);
        build.bytes[at + i] = hex[i];
        build.header_line[at + i] = build.lines.number;
    }
    return true;
}

constexpr char kOntoKeepsTheEnd[] = "built onto a font, a text gives no length or tail: the font's own are kept";

bool read_length_line(Build& build, int /*unused*/, const char* rest) {
    if (build.base != nullptr) return build.lines.fail(kOntoKeepsTheEnd);
    if (build.length >= 0) return fail(build, "the length is given twice: first at line %ld", build.length_line);
    if (!parse_number(rest, 0, kFullFontSize - 1, build.length))
        return fail(build, "a length from 0 to %ld, for a file shorter than a whole font", kFullFontSize - 1);
    build.length_line = build.lines.number;
    return true;
}

// A row of 8 cells, '#' inked and '.' blank.
bool read_row(Build& build, const char* cells) {
    if (build.glyph < 0) return build.lines.fail("a row of cells outside a glyph");
    int count = 0;
    unsigned char bits = 0;
    for (; cells[count] != '\0'; ++count) {
        auto cell = static_cast<unsigned char>(cells[count]);
        if (cell == '#' && count < kColumnCount) bits = static_cast<unsigned char>(bits | inked_pixel(count));
        if (cell == '#' || cell == '.') continue;
        char stray[32];
        Utf8Character character = decode_utf8(cells + count);  // named by its code, as in every message
        if (cell == ' ' || cell == '\t') {
            std::snprintf(stray, sizeof stray, "a blank");
        } else if (cell < 0x80) {
            std::snprintf(stray, sizeof stray, "'%c'", cell);
        } else if (character.code >= 0) {
            std::snprintf(stray, sizeof stray, "U+%04lX", character.code);
        } else {
            std::snprintf(stray, sizeof stray, "byte 0x%02x (not UTF-8)", cell);
        }
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what, "%s in column %d: a row's cells are '#' (inked) or '.' (blank)", stray,
                      count + 1);
        return build.lines.fail(what);
    }
    if (count != kColumnCount)
        return fail(build, "a row of %ld cells: a row has %ld, each '#' (inked) or '.' (blank)", count, kColumnCount);
    if (build.rows == kRowCount) return fail(build, "a glyph has at most %ld rows", kRowCount);
    build.record()[kRecordRows + build.rows++] = bits;
    return true;
}

// The kinds of line, by their first word.
struct LineKind {
    Word word;
    bool (*read)(Build& build, int which, const char* rest);
    int which;
};
constexpr LineKind kLineKinds[] = {
    {Word::folder, read_name_line, 0},   {Word::name, read_name_line, 1},     {Word::header, read_header_line, 0},
    {Word::length, read_length_line, 0}, {Word::glyph, read_glyph_line, 0},   {Word::y_offset, read_number_line, 0},
    {Word::width, read_number_line, 1},  {Word::height, read_number_line, 2},
};

bool fail_read(TextLines& lines) {
    return fail(lines.failure, 0, "cannot be read", lines.input.error);
}

// A line that can only be meant as a row: one word, 8 characters long or
// mostly cells ("X.......").
bool is_meant_as_a_row(const char* line) {
    if (std::strpbrk(line, " \t") != nullptr) return false;
    std::size_t length = std::strlen(line);
    std::size_t cells = 0;
    for (const char* at = line; *at != '\0'; ++at) cells += *at == '#' || *at == '.' ? 1 : 0;
    return length == kColumnCount || cells * 2 >= length;
}

// A line of bytes that are not UTF-8 before any item: a font's, say, rather than a note's.
bool is_utf8(const char* line) {
    for (Utf8Character character{}; *line != '\0'; line += character.length)
        if ((character = decode_utf8(line)).code < 0) return false;
    return true;
}

bool starts_like_an_item(const char* line) {
    const char* rest = nullptr;
    for (const char* word : kWords)
        if (starts_with_word(line, word, &rest)) return true;
    return line[0] == '#' || line[0] == '.';
}

// A control byte: a slip inside a text, or a file that is no text at all.
bool fail_control(Build& build) {
    TextLines& lines = build.lines;
    const char* line = skip_blanks(lines.line);  // as far as its first zero byte
    if (!build.any_item && !starts_like_an_item(line)) return lines.fail(kNotAText);
    if (lines.control_byte == 0)
        return fail(build, "a zero byte in column %ld: a text holds none", lines.control_column);
    return fail(build, "a control byte (0x%02lx) in column %ld: a text holds none", lines.control_byte,
                lines.control_column);
}

// A line that is no line of a text: one with a control byte, or too long.
bool check_line(Build& build) {
    if (build.lines.control_column > 0) return fail_control(build);
    if (build.lines.too_long) return fail(build, "the line is too long: at most %ld bytes", kLineCapacity - 1);
    return true;
}

// Reads lines up to the first tail line, or the end of the text.
bool read_until_tail(Build& build, bool& at_tail) {
    TextLines& lines = build.lines;
    while (lines.next()) {
        if (!check_line(build)) return false;
        if (lines.number == 1) {
            const char* first = std::strncmp(lines.line, kByteOrderMark, 3) == 0 ? lines.line + 3 : lines.line;
            for (const char* opening : kDumpOpenings) build.from_dump = build.from_dump || std::strcmp(first, opening) == 0;
        }
        char* line = lines.line + (skip_blanks(lines.line) - lines.line);
        if (*line == '\0' || is_comment(line)) continue;
        cut_comment(line);
        if (line[0] == '#' || line[0] == '.') {
            if (!read_row(build, line)) return false;
            build.any_item = true;
            continue;
        }
        const char* rest = nullptr;
        if (starts_with_word(line, word_text(Word::tail), &rest)) {
            if (build.base != nullptr) return lines.fail(kOntoKeepsTheEnd);
            if (build.length >= 0) return lines.fail("a file with a length has no tail");
            at_tail = build.any_item = true;
            return true;
        }
        bool known = false;
        for (const LineKind& kind : kLineKinds) {
            if (known || !starts_with_word(line, word_text(kind.word), &rest)) continue;
            if (!kind.read(build, kind.which, rest)) return false;
            known = true;
        }
        if (!known && !build.any_item) return lines.fail(is_utf8(line) ? kPlainText : kNotAText);
        // Inside a glyph, its stray character named rather than the whole line.
        if (!known && build.glyph >= 0 && is_meant_as_a_row(line)) return read_row(build, line);  // which fails
        if (!known) return lines.fail("an unknown line");
        build.any_item = true;
    }
    if (lines.input.error != 0) return fail_read(lines);
    // An empty file, or blank lines: a slip (the wrong file, /dev/null) rather
    // than the all-zero font it would make.
    if (!build.any_item) {
        return fail(lines.failure, lines.number > 0 ? lines.number : 1,
                    "the text gives nothing to build: no name, header byte, length or glyph");
    }
    return true;
}

// A byte given past the end of a short file would be lost: which part it
// belongs to, and the line that gave it.
bool check_length(Build& build) {
    for (long at = build.length < 0 ? kFullFontSize : build.length; at < kFullFontSize; ++at) {
        if (build.bytes[at] == 0) continue;
        char what[sizeof Failure::what];
        long line = 0;
        if (at >= kRecordsOffset) {
            long index = (at - kRecordsOffset) / kRecordLength;
            line = build.glyph_line[index];
            std::snprintf(what, sizeof what, "glyph %ld has bytes past the end of the file (length %ld)", index,
                          build.length);
        } else if (at >= kNameOffset && at < kNameOffset + kNameLength) {
            line = build.name_line[1];
            std::snprintf(what, sizeof what, "the name has bytes past the end of the file (length %ld)", build.length);
        } else if (at >= kFolderOffset && at < kFolderOffset + kNameLength) {
            line = build.name_line[0];
            std::snprintf(what, sizeof what, "the folder has bytes past the end of the file (length %ld)",
                          build.length);
        } else {
            line = build.header_line[at];
            std::snprintf(what, sizeof what, "header byte %ld lies past the end of the file (length %ld)", at,
                          build.length);
        }
        return fail(build.lines.failure, line > build.length_line ? line : build.length_line, what);
    }
    return true;
}

// The tail's lines, from the one read last to the end of the text, each
// written to `font` if there is one. A write that fails ends the reading: the
// destination reports it.
bool read_tail(Build& build, Destination* font) {
    TextLines& lines = build.lines;
    for (;;) {
        if (!check_line(build)) return false;
        char* line = lines.line + (skip_blanks(lines.line) - lines.line);
        if (*line != '\0' && !is_comment(line)) {
            cut_comment(line);
            const char* rest = nullptr;
            unsigned char tail[kLineCapacity / 2];
            bool is_tail = starts_with_word(line, word_text(Word::tail), &rest);
            int count = is_tail ? parse_hex_bytes(rest, tail, static_cast<int>(sizeof tail)) : -1;
            if (count < 0) return lines.fail(is_tail ? "tail, then bytes in hex" : "after the tail, only tail lines");
            if (font != nullptr) font->put(reinterpret_cast<const char*>(tail), static_cast<std::size_t>(count));
            if (font != nullptr && font->failed) return true;
        }
        if (!lines.next()) break;
    }
    return lines.input.error == 0 || fail_read(lines);
}

// Copies what the text gave, `count` bytes from `at`, onto the base font. What
// lies past its end (a dump of a short font shows it blank) is dropped if it
// is blank, and refused if not: it would be lost.
bool copy_onto(Build& build, long at, long count, long line, const char* what) {
    BaseFont& base = *build.base;
    long size = static_cast<long>(base.size);
    long inside = size <= at ? 0 : size - at < count ? size - at : count;
    for (long i = inside; i < count; ++i) {
        if (build.bytes[at + i] == 0) continue;
        char message[sizeof Failure::what];
        std::snprintf(message, sizeof message, "%s lies past the end of the font built onto (length %zu)", what,
                      base.size);
        return fail(build.lines.failure, line, message);
    }
    std::memcpy(base.bytes + at, build.bytes + at, static_cast<std::size_t>(inside));
    return true;
}

// The glyphs, names and header bytes the text gave, over the base font's.
bool put_onto_base(Build& build) {
    char what[32];
    for (int index = 0; index < kGlyphCount; ++index) {
        std::snprintf(what, sizeof what, "glyph %d", index);
        if (build.glyph_line[index] != 0 && !copy_onto(build, kRecordsOffset + static_cast<long>(index) * kRecordLength,
                                                       kRecordLength, build.glyph_line[index], what))
            return false;
    }
    const long fields[] = {kFolderOffset, kNameOffset};
    for (int which = 0; which < 2; ++which)
        if (build.name_line[which] != 0 && !copy_onto(build, fields[which], kNameLength, build.name_line[which],
                                                      which == 0 ? "the folder" : "the name"))
            return false;
    for (long at = 0; at < kRecordsOffset; ++at) {
        std::snprintf(what, sizeof what, "header byte %ld", at);
        if (build.header_line[at] != 0 && !copy_onto(build, at, 1, build.header_line[at], what)) return false;
    }
    return true;
}

// What the programs will not take as the text gives it, noted once the font is built.
void note_the_slips(const Build& build, const char* text_name, const char* font_name, const unsigned char* bytes,
                    std::size_t size) {
    char what[sizeof Failure::what];
    if (build.wide_count > 0) {
        std::snprintf(what, sizeof what, "width %ld is wider than the cell's %d columns", build.wide_width,
                      kColumnCount);
        int more = build.wide_count - 1;
        if (more > 0)
            std::snprintf(what + std::strlen(what), sizeof what - std::strlen(what), ", as %s %d more width%s",
                          more == 1 ? "is" : "are", more, more == 1 ? "" : "s");
        note(shown_input(text_name), build.wide_line, what);
    }
    DeclaredNameNote name_note;
    if (!header_compiles(bytes, size, Renaming::text_line, name_note)) note(shown_output(font_name), 0, name_note);
}

// A font glyphpad would not read back, taken for another kind of file by its
// first bytes (an ELF program's, a zip archive's): the header line that gave
// the first of them, if any, is at fault.
bool check_kind(const Build& build, const unsigned char* bytes, std::size_t size, OtherKind other_kind) {
    char kind[64];
    if (!other_kind(bytes, size, kind)) return true;
    char first[3 * 8 + 1] = "";
    for (std::size_t i = 0; i < size && i < 8; ++i)
        std::snprintf(first + std::strlen(first), sizeof first - std::strlen(first), i == 0 ? "%02x" : " %02x",
                      bytes[i]);
    long line = 0;
    for (long at = kRecordsOffset - 1; at >= 0; --at)
        if (build.header_line[at] != 0) line = build.header_line[at];
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "the font built would be read as %s, not a font: its first bytes are %s", kind,
                  first);
    return fail(build.lines.failure, line, what);
}

// Goes back to the line that began at `offset`, numbered `number`, and reads it again.
void read_again_from(TextLines& lines, long long offset, long number) {
    lines.input.seek(offset);
    lines.number = number - 1;
    lines.next();
}

}  // namespace

bool is_glyphpad_text(const unsigned char* bytes, std::size_t count, bool whole) {
    // A note's slip shows within its first lines; reading more would cost every command that looks.
    constexpr std::size_t kLookedAt = 1024;
    if (count > kLookedAt) {
        count = kLookedAt;
        whole = false;
    }
    while (!whole && count > 0 && bytes[count - 1] != '\n') --count;
    // A zero byte fails the line it is in: a file whose first line holds one
    // (a font, most other binary files) is told at once.
    const auto* first_end = static_cast<const unsigned char*>(std::memchr(bytes, '\n', count));
    std::size_t first_line = first_end != nullptr ? static_cast<std::size_t>(first_end - bytes) : count;
    if (std::memchr(bytes, 0, first_line) != nullptr) return false;
    InputFile text;
    text.open_bytes(bytes, count);
    Failure failure;
    TextLines lines{text, failure};
    Build build{lines, nullptr};
    bool at_tail = false;
    return read_until_tail(build, at_tail) && (!at_tail || read_tail(build, nullptr));
}

bool build_font(InputFile& text, const char* text_name, const char* font_name, BaseFont* base, OtherKind other_kind,
                Destination& font, Failure& failure) {
    TextLines lines{text, failure};
    Build build{lines, base};
    bool at_tail = false;
    if (!read_until_tail(build, at_tail)) return false;
    finish_glyph(build);
    if (!check_length(build)) return false;
    if (base != nullptr) {
        if (!put_onto_base(build) || !check_kind(build, base->bytes, base->size, other_kind) ||
            !font.open(font_name, OutputKind::binary, Content::known, failure))
            return false;
        font.put(reinterpret_cast<const char*>(base->bytes), base->size);
        note_the_slips(build, text_name, font_name, base->bytes, base->size);
        return true;
    }
    std::size_t size = build.length >= 0 ? static_cast<std::size_t>(build.length) : sizeof build.bytes;
    if (!check_kind(build, build.bytes, size, other_kind)) return false;
    long long tail_offset = lines.start;
    long tail_line = lines.number;
    // A text that can be read twice has its tail checked before the font is touched.
    if (at_tail && text.seek(tail_offset)) {
        read_again_from(lines, tail_offset, tail_line);
        if (!read_tail(build, nullptr)) return false;
        read_again_from(lines, tail_offset, tail_line);
    }

    if (!font.open(font_name, OutputKind::binary, at_tail ? Content::streamed : Content::known, failure)) return false;
    font.put(reinterpret_cast<const char*>(build.bytes), size);
    if (at_tail && !read_tail(build, &font)) return false;
    note_the_slips(build, text_name, font_name, build.bytes, size);
    return true;
}
