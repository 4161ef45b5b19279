/*
 * Turns a calculator font into editable text, and such a text back into a font. dump_font reads
 * the header and records into a zeroed buffer, leaves out blank glyphs and header lines of zeros,
 * and streams the bytes after them as tail lines. build_font starts from a zeroed buffer too, so
 * what the text leaves out is zero, except the numbers of a glyph it gives, which finish_glyph
 * takes from the drawing. It checks the text up to the first tail line before it opens the font,
 * then parses and writes the tail line by line.
 */
#include "font_text.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "destination.h"

namespace {

// The header bytes the programs skip, and so the text carries as hex.
struct ByteRange {
    int first;
    int end;  // one past the last
};
// Both directions use this table: dump_font writes these ranges as header lines, and is_skipped
// holds build_font to them. They are offsets 0-9, 17-63 and 71-87, which messages in build_font
// repeat, so a change here must reach those too.
constexpr ByteRange kSkippedBytes[] = {
    {0, kFolderOffset},
    {kFolderOffset + kNameLength, kNameOffset},
    {kNameOffset + kNameLength, kRecordsOffset},
};
constexpr int kHexPerLine = 16;
constexpr int kTailPerLine = 32;

// A record is three number bytes (y-offset, width, height), then 12 row bytes: record 2 begins at
// 88 + 2 * 15 = 118.
unsigned char* record_of(unsigned char* bytes, int index) {
    return bytes + kRecordsOffset + static_cast<std::size_t>(index) * kRecordLength;
}

bool is_skipped(int offset) {
    for (const ByteRange& range : kSkippedBytes)
        if (offset >= range.first && offset < range.end) return true;
    return false;
}

// A byte of a name as the text shows it: itself if it is printable ASCII and
// means nothing else in the text, else an escape.
void put_name(Destination& text, const char* keyword, const unsigned char* field) {
    // Only zeros at the end are dropped. One between other bytes is written, so A, 0, B and four
    // zeros become A\x00B.
    int length = kNameLength;
    while (length > 0 && field[length - 1] == 0) --length;  // the zero padding is implied
    text.put(keyword);
    if (length > 0) text.put(' ');
    for (int i = 0; i < length; ++i) {
        unsigned char byte = field[i];
        // parse_name takes nothing but printable ASCII unescaped. '#' is escaped as well, since
        // cut_comment would cut off a name that begins with it.
        if (byte > ' ' && byte < 0x7F && byte != '\\' && byte != '#') {
            text.put(static_cast<char>(byte));
        } else if (byte == '\\') {
            text.put("\\\\");
        } else {
            text.put("\\x");
            text.put_hex(byte);
        }
    }
    text.put('\n');
}

// "KEYWORD [OFFSET] hh hh ...": the offset of the first byte, if it is not -1.
void put_hex_line(Destination& text, const char* keyword, int offset, const unsigned char* bytes, int count) {
    text.put(keyword);
    if (offset >= 0) {
        text.put(' ');
        text.put_number(offset);
    }
    for (int i = 0; i < count; ++i) {
        text.put(' ');
        text.put_hex(bytes[i]);
    }
    text.put('\n');
}

void put_glyph(Destination& text, int index, const unsigned char* record) {
    text.put("\nglyph ");
    text.put_number(index);
    // The character is a comment for the reader, which build_font cuts off. For index 35 the line
    // ends in "# #" and is cut at the first of the two.
    if (index > ' ' && index < 0x7F) {
        text.put("  # ");
        text.put(static_cast<char>(index));
    }
    // Each label begins with the line feed that ends the line before it. All three numbers are
    // written even where they match the drawing, so build_font derives none for a dumped glyph.
    const char* const labels[] = {"\ny-offset ", "\nwidth ", "\nheight "};
    for (int i = 0; i < 3; ++i) {
        text.put(labels[i]);
        text.put_number(record[i]);
    }
    text.put('\n');
    for (int row = 0; row < kRowCount; ++row) {
        char cells[9];
        // The highest bit is the leftmost cell: 0xA0 gives "#.#.....". The array has no
        // terminating zero, so its size goes along to put.
        for (int column = 0; column < 8; ++column) cells[column] = (record[3 + row] & (0x80 >> column)) != 0 ? '#' : '.';
        cells[8] = '\n';
        text.put(cells, sizeof cells);
    }
}

}  // namespace

bool dump_font(InputFile& font, Destination& text, Failure& failure) {
    // Zeroed so that the bytes a short file lacks count as blank glyphs and zero header bytes.
    unsigned char bytes[kFullFontSize] = {};
    std::size_t size = font.read(bytes, sizeof bytes);
    if (font.error != 0) {
        failure = {"", 0, "cannot be read", font.error};
        return false;
    }
    text.put("# A calculator font as text: edit it, then make the font with\n"
             "#   glyphpad build THIS-FILE FONT\n"
             "# Each glyph: its index, its Y offset, width and height (each may be left out:\n"
             "# they are then taken from the drawing), then 12 rows of 8 cells, '#' inked.\n");
    put_name(text, "folder", bytes + kFolderOffset);
    put_name(text, "name", bytes + kNameOffset);
    for (const ByteRange& range : kSkippedBytes) {
        // Lines start anew with each range, so none runs into a name: 17-63 gives lines of 16, 16
        // and 15 bytes.
        for (int at = range.first; at < range.end; at += kHexPerLine) {
            int count = range.end - at < kHexPerLine ? range.end - at : kHexPerLine;
            bool all_zero = true;
            for (int i = 0; i < count; ++i) all_zero = all_zero && bytes[at + i] == 0;
            if (all_zero) continue;  // left out, a line means zeros
            put_hex_line(text, "header", at, bytes + at, count);
        }
    }
    // A record the file ends inside is written whole below unless it is blank, its missing bytes
    // as zeros, and the length lets build_font cut it again. A file of 100 bytes holds only 12 of
    // the 15 bytes of glyph 0.
    if (size < sizeof bytes) {
        text.put("# The file ends here, before its last record:\nlength ");
        text.put_number(static_cast<int>(size));
        text.put('\n');
    }
    for (int index = 0; index < kGlyphCount; ++index) {
        const unsigned char* record = record_of(bytes, index);
        bool blank = true;
        for (int i = 0; i < kRecordLength; ++i) blank = blank && record[i] == 0;
        if (!blank) put_glyph(text, index, record);  // a glyph left out is blank
    }
    // What follows the last record, streamed a line at a time.
    if (size == sizeof bytes) {
        bool first = true;
        unsigned char tail[kTailPerLine];
        // A count of 0 ends the loop at an error as well as at the end of the file, so font.error
        // is asked afterwards.
        for (std::size_t count; (count = font.read(tail, sizeof tail)) > 0;) {
            if (first) text.put("\n# The bytes after the last record:\n");
            first = false;
            put_hex_line(text, "tail", -1, tail, static_cast<int>(count));
        }
        if (font.error != 0) {
            failure = {"", 0, "cannot be read", font.error};
            return false;
        }
    }
    return true;
}

namespace {

// The text being read, a line at a time, with where it is for messages.
struct TextReader {
    std::FILE* stream;
    Failure& failure;
    long line_number = 0;
    char line[1024] = "";
    bool too_long = false;

    // The next line, its line end and trailing blanks removed: false at the end.
    bool next() {
        // Null stands for a read error as well as the end, so build_font asks ferror after each of
        // its loops.
        if (std::fgets(line, sizeof line, stream) == nullptr) return false;
        ++line_number;
        std::size_t length = std::strlen(line);
        // A filled buffer without a line feed is taken for a line cut short. This must be found
        // out before the loop below removes the line feed.
        too_long = length == sizeof line - 1 && line[length - 1] != '\n' && std::feof(stream) == 0;
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r' || line[length - 1] == ' ' ||
                              line[length - 1] == '\t'))
            line[--length] = '\0';
        return true;
    }

    // The result is false in every case, so that build_font can set the failure and leave in one
    // statement.
    bool fail(const char* what) {
        failure.line = line_number;
        failure.what = what;
        return false;
    }
};

const char* skip_blanks(const char* text) {
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// The word at `text` equals `keyword`, followed by a blank or the end.
bool starts_with_word(const char* text, const char* keyword, const char** rest) {
    std::size_t length = std::strlen(keyword);
    // The character after the keyword is checked too, or "names" would pass as "name". `rest` is
    // set only on a match.
    if (std::strncmp(text, keyword, length) != 0 || (text[length] != '\0' && text[length] != ' ' && text[length] != '\t'))
        return false;
    *rest = skip_blanks(text + length);
    return true;
}

// A line's value without a trailing comment ("  # ...").
void cut_comment(char* text) {
    for (char* at = text; *at != '\0'; ++at) {
        // A '#' counts only after a blank, so glyph '#' in quotes and a name such as A#B stay
        // whole.
        if (*at == '#' && at != text && (at[-1] == ' ' || at[-1] == '\t')) {
            *at = '\0';
            break;
        }
    }
    std::size_t length = std::strlen(text);
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t')) text[--length] = '\0';
}

bool parse_number(const char* text, long low, long high, long& value) {
    // strtol alone would take leading blanks and a sign. errno is cleared below because strtol
    // sets it on overflow but does not reset it on success.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= low && value <= high;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Blank-separated two-digit hex bytes: their count, or -1 if one is not.
int parse_hex_bytes(const char* text, unsigned char* bytes, int capacity) {
    int count = 0;
    // Each step passes two digits that the check below found to be followed by a blank or the end,
    // so it cannot jump over the terminator. An empty text gives 0, which a tail line may have but
    // a header line may not.
    for (text = skip_blanks(text); *text != '\0'; text = skip_blanks(text + 2)) {
        int high = hex_digit(text[0]);
        int low = high < 0 ? -1 : hex_digit(text[1]);
        if (low < 0 || count == capacity || (text[2] != '\0' && text[2] != ' ' && text[2] != '\t')) return -1;
        bytes[count++] = static_cast<unsigned char>(high * 16 + low);
    }
    return count;
}

// `field` must be zeroed beforehand, as no padding is written here. An escape counts as one byte:
// A\x20B fills three. On false the field may be partly filled.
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

bool is_row(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text)
        if (*text != '#' && *text != '.') return false;
    return true;
}

// The glyph being read: its index, which numbers it gave, its rows.
struct GlyphInText {
    // -1 until the first glyph line: rows and numbers are refused until then, and finish_glyph
    // does nothing.
    int index = -1;
    bool given[3] = {};
    int rows = 0;
};

// The numbers a glyph left out, from its drawing: the blank rows above it, its
// rightmost inked column, the rows from its first inked one to its last.
void finish_glyph(const GlyphInText& glyph, unsigned char* bytes) {
    if (glyph.index < 0) return;
    unsigned char* record = record_of(bytes, glyph.index);
    int top = -1;
    int bottom = -1;
    int width = 0;
    for (int row = 0; row < kRowCount; ++row) {
        unsigned bits = record[3 + row];
        if (bits == 0) continue;
        if (top < 0) top = row;
        bottom = row;
        for (int column = 0; column < 8; ++column)
            if ((bits & (0x80U >> column)) != 0 && column + 1 > width) width = column + 1;
    }
    // With ink in rows 2 to 8 and its rightmost cell in column 4, this gives y-offset 2, width 5
    // and height 7. A number the text gave is kept, even if the drawing disagrees.
    const int derived[3] = {top < 0 ? 0 : top, width, top < 0 ? 0 : bottom - top + 1};
    for (int i = 0; i < 3; ++i)
        if (!glyph.given[i]) record[i] = static_cast<unsigned char>(derived[i]);
}

}  // namespace

bool build_font(std::FILE* text, const char* font_name, Destination& font, Failure& failure) {
    unsigned char bytes[kFullFontSize] = {};
    bool seen[kGlyphCount] = {};
    bool named[2] = {};
    long length = -1;
    GlyphInText glyph;
    TextReader reader{text, failure};
    bool in_tail = false;

    // The first tail line ends this loop but stays in reader.line, where the tail loop below takes
    // it up.
    while (!in_tail && reader.next()) {
        const char* line = skip_blanks(reader.line);
        const char* rest = nullptr;
        if (reader.too_long) return reader.fail("the line is too long");
        // '#' begins a comment only before a blank or the end, since a row may begin with an inked
        // cell: "#......." goes on to is_row.
        if (*line == '\0' || (line[0] == '#' && (line[1] == '\0' || line[1] == ' ' || line[1] == '\t'))) continue;
        if (is_row(line)) {
            if (glyph.index < 0) return reader.fail("a row of cells outside a glyph");
            // is_row takes any length, so a miscounted row gets this message and not "an unknown
            // line".
            if (std::strlen(line) != 8) return reader.fail("a row has 8 cells, each '#' (inked) or '.' (blank)");
            if (glyph.rows == kRowCount) return reader.fail("a glyph has at most 12 rows");
            unsigned char bits = 0;
            for (int column = 0; column < 8; ++column)
                if (line[column] == '#') bits = static_cast<unsigned char>(bits | (0x80 >> column));
            // Rows fill the record from the top, and those not given stay blank. They are counted
            // apart from the numbers, so numbers may stand before, between or after them.
            record_of(bytes, glyph.index)[3 + glyph.rows++] = bits;
            continue;
        }
        // cut_comment changes its text, so it gets a copy, as large as the reader's line so that
        // any line fits.
        char value[sizeof reader.line];
        std::strcpy(value, line);
        cut_comment(value);
        line = value;
        if (starts_with_word(line, "glyph", &rest)) {
            // The glyph before is complete only now, and its missing numbers must be derived
            // before `glyph` is replaced. The last glyph is finished after the loop.
            finish_glyph(glyph, bytes);
            long index = -1;
            // Each character is tested before the next is read, so a short text stops at its
            // terminator. 'A' gives index 65.
            if (rest[0] == '\'' && rest[1] > ' ' && rest[1] < 0x7F && rest[2] == '\'' && rest[3] == '\0') {
                index = static_cast<unsigned char>(rest[1]);
            } else if (!parse_number(rest, 0, kGlyphCount - 1, index)) {
                return reader.fail("a glyph is named by its index, 0 to 254, or its character in quotes, as 'A'");
            }
            if (seen[index]) return reader.fail("this glyph is given twice");
            seen[index] = true;
            glyph = GlyphInText{};
            glyph.index = static_cast<int>(index);
            continue;
        }
        const char* const numbers[] = {"y-offset", "width", "height"};
        bool was_number = false;
        for (int i = 0; i < 3 && !was_number; ++i) {
            if (!starts_with_word(line, numbers[i], &rest)) continue;
            was_number = true;
            long number = 0;
            if (glyph.index < 0) return reader.fail("a glyph's number outside a glyph");
            if (!parse_number(rest, 0, 255, number)) return reader.fail("a number from 0 to 255");
            if (glyph.given[i]) return reader.fail("this number is given twice");
            glyph.given[i] = true;
            record_of(bytes, glyph.index)[i] = static_cast<unsigned char>(number);
        }
        if (was_number) continue;
        if (starts_with_word(line, "folder", &rest) || starts_with_word(line, "name", &rest)) {
            int which = line[0] == 'f' ? 0 : 1;
            if (named[which]) return reader.fail(which == 0 ? "the folder is given twice" : "the name is given twice");
            named[which] = true;
            if (!parse_name(rest, bytes + (which == 0 ? kFolderOffset : kNameOffset)))
                return reader.fail("a name of at most 7 bytes: printable characters, \\\\ or \\xNN");
        } else if (starts_with_word(line, "header", &rest)) {
            char offset[8] = "";
            // The digits are copied out because parse_number allows nothing after the number. With
            // more than 7 of them `offset` stays empty and `at` stays -1, which counts as out of
            // range.
            std::size_t digits = std::strspn(rest, "0123456789");
            if (digits > 0 && digits < sizeof offset) std::memcpy(offset, rest, digits);
            long at = -1;
            unsigned char hex[sizeof reader.line / 2];
            int count = -1;
            if (parse_number(offset, 0, kRecordsOffset - 1, at)) count = parse_hex_bytes(rest + digits, hex, static_cast<int>(sizeof hex));
            if (digits > 0 && at < 0) return reader.fail("header bytes lie at 0-9, 17-63 and 71-87 only");
            if (count <= 0) return reader.fail("header OFFSET, then bytes in hex");
            for (int i = 0; i < count; ++i) {
                // Each byte is checked, not just the first: two bytes at offset 9 fail at 10,
                // where the folder begins.
                if (!is_skipped(static_cast<int>(at) + i))
                    return reader.fail("header bytes lie at 0-9, 17-63 and 71-87 only");
                bytes[at + i] = hex[i];
            }
        } else if (starts_with_word(line, "length", &rest)) {
            if (length >= 0) return reader.fail("the length is given twice");
            // The limit is one below a whole font's 3913 bytes: a whole font has no length line,
            // and so may have a tail.
            if (!parse_number(rest, 0, kFullFontSize - 1, length))
                return reader.fail("a length from 0 to 3912, for a file shorter than a whole font");
        } else if (starts_with_word(line, "tail", &rest)) {
            if (length >= 0) return reader.fail("a file with a length has no tail");
            in_tail = true;
        } else {
            return reader.fail("an unknown line");
        }
    }
    if (std::ferror(text) != 0) return reader.fail("cannot be read");
    finish_glyph(glyph, bytes);

    // The text read so far is sound: only now is the font's file touched.
    if (!font.open(font_name, OutputKind::binary)) {
        failure = {font_name, 0, "cannot be written", errno};
        return false;
    }
    // A length cuts the buffer here, so what the text gave beyond it is not written.
    font.put(reinterpret_cast<const char*>(bytes), length >= 0 ? static_cast<std::size_t>(length) : sizeof bytes);
    // The tail, written as it is read: a text may carry any amount of it.
    for (bool first = true; in_tail; first = false) {
        // The first pass parses the line the loop above stopped at; `first` only chooses the
        // message.
        const char* line = skip_blanks(reader.line);
        const char* rest = nullptr;
        // No row can follow a tail, so here any '#' at the start makes a comment, with or without
        // a blank after it.
        bool is_comment = *line == '\0' || line[0] == '#';
        if (!is_comment) {
            unsigned char tail[sizeof reader.line / 2];
            int count = starts_with_word(line, "tail", &rest) ? parse_hex_bytes(rest, tail, static_cast<int>(sizeof tail)) : -1;
            if (reader.too_long || count < 0)
                return reader.fail(first ? "tail, then bytes in hex" : "after the tail, only tail lines");
            font.put(reinterpret_cast<const char*>(tail), static_cast<std::size_t>(count));
        }
        in_tail = reader.next();
    }
    if (std::ferror(text) != 0) return reader.fail("cannot be read");
    return true;
}
