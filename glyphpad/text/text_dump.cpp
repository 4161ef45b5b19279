// The font as a text: its names, the header bytes the programs skip, each
// glyph that is not blank, where a short file ends and the bytes after the last
// record.
#include <cerrno>
#include <cstring>

#include "base/destination.h"
#include "input_file.h"
#include "font/glyph_ranges.h"
#include "text/font_text.h"
#include "text_buffer.h"

namespace {

constexpr int kHexPerLine = 16;
constexpr int kTailPerLine = 32;

void put_name_line(Destination& text, Word word, const unsigned char* field) {
    char shown[kShownNameCapacity];
    shown_name(field, shown);
    text.put(word_text(word));
    if (shown[0] != '\0') text.put(' ');
    text.put(shown);
    text.put('\n');
}

// "WORD [OFFSET] hh hh ...": the offset of the first byte, if it is not -1.
void put_hex_line(Destination& text, Word word, int offset, const unsigned char* bytes, int count) {
    text.put(word_text(word));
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

// The header bytes that are not zeros, a line of hex for each 16 of them.
void put_header_bytes(Destination& text, const unsigned char* bytes) {
    for (const ByteRange& range : kSkippedBytes) {
        for (int at = range.first; at < range.end; at += kHexPerLine) {
            int count = range.end - at < kHexPerLine ? range.end - at : kHexPerLine;
            bool all_zero = true;
            for (int i = 0; i < count; ++i) all_zero = all_zero && bytes[at + i] == 0;
            if (!all_zero) put_hex_line(text, Word::header, at, bytes + at, count);
        }
    }
}

// A glyph's index (and character), the numbers its drawing does not give, and
// its drawing.
void put_glyph(Destination& text, int index, const unsigned char* record) {
    char heading[24];
    glyph_heading(index, heading);
    text.put('\n');
    text.put(heading);
    text.put('\n');
    GlyphNumbers drawn = numbers_from_drawing(record + kRecordRows);
    for (int i = 0; i < 3; ++i) {
        if (record[kRecordNumbers[i]] == drawn.values[i]) continue;
        text.put(word_text(kNumberWords[i]));
        text.put(' ');
        text.put_number(record[kRecordNumbers[i]]);
        text.put('\n');
    }
    for (int row = 0; row < kRowCount; ++row) {
        char cells[kColumnCount + 1];
        row_cells(record[kRecordRows + row], cells);
        cells[kColumnCount] = '\n';
        text.put(cells, sizeof cells);
    }
}

// Every glyph that is not blank (a glyph left out is blank), or every glyph
// of a set, blank or not, to draw on.
void put_glyphs(Destination& text, unsigned char* bytes, const GlyphSet& glyphs) {
    for (int index = 0; index < kGlyphCount; ++index) {
        const unsigned char* record = record_of(bytes, index);
        bool blank = true;
        for (int i = 0; i < kRecordLength; ++i) blank = blank && record[i] == 0;
        if (glyphs.all ? !blank : glyphs.contains(index)) put_glyph(text, index, record);
    }
}

// A short font's glyphs past its end are shown blank; drawn, they could not be
// put back.
void put_past_the_end(Destination& text, std::size_t size, const GlyphSet& glyphs) {
    for (int index = 0; index < kGlyphCount; ++index) {
        std::size_t end = kRecordsOffset + static_cast<std::size_t>(index + 1) * kRecordLength;
        if (!glyphs.contains(index) || end <= size) continue;
        text.put("# The font is ");
        text.put_number(static_cast<int>(size));
        text.put(" bytes long: glyph ");
        text.put_number(index);
        text.put(" and those after it lie past its end, where\n# build --onto puts nothing: they stay blank.\n");
        return;
    }
}

// What follows the last record, a line at a time as it is read, until it ends
// or the text can no longer be written.
void put_tail(Destination& text, InputFile& font) {
    text.put("\n# The bytes after the last record:\n");
    unsigned char tail[kTailPerLine];
    for (std::size_t count; !text.failed && (count = font.read(tail, sizeof tail)) > 0;)
        put_hex_line(text, Word::tail, -1, tail, static_cast<int>(count));
}

}  // namespace

// A name as the text shows it: printable ASCII that means nothing else in the
// text as itself, any other byte as an escape; the zero padding is implied.
void shown_name(const unsigned char* field, char (&text)[kShownNameCapacity]) {
    int length = kNameLength;
    while (length > 0 && field[length - 1] == 0) --length;
    std::size_t at = 0;
    for (int i = 0; i < length; ++i) {
        unsigned char byte = field[i];
        if (byte > ' ' && byte < 0x7F && byte != '\\' && byte != '#') {
            text[at++] = static_cast<char>(byte);
        } else if (byte == '\\') {
            text[at++] = '\\';
            text[at++] = '\\';
        } else {
            const char digits[] = "0123456789abcdef";
            text[at++] = '\\';
            text[at++] = 'x';
            text[at++] = digits[byte >> 4];
            text[at++] = digits[byte & 15];
        }
    }
    text[at] = '\0';
}

void glyph_heading(int index, char (&line)[24]) {
    TextBuffer<sizeof line - 1> heading;
    heading.append(word_text(Word::glyph));
    heading.append(' ');
    heading.append_int(index);
    if (index > ' ' && index < 0x7F) {
        heading.append("  # ");
        heading.append(static_cast<char>(index));
    }
    std::memcpy(line, heading.bytes, heading.length);
    line[heading.length] = '\0';
}

void row_cells(unsigned char row, char (&cells)[kColumnCount + 1]) {
    for (int column = 0; column < kColumnCount; ++column) cells[column] = is_inked(row, column) ? '#' : '.';
    cells[kColumnCount] = '\0';
}

bool dump_font(InputFile& font, const char* text_name, const GlyphSet& glyphs, Destination& text, Failure& failure) {
    unsigned char bytes[kFullFontSize] = {};
    std::size_t size = font.read(bytes, sizeof bytes);
    const unsigned char* ahead = nullptr;
    bool has_tail = glyphs.all && size == sizeof bytes && font.peek(&ahead) > 0;
    if (font.error != 0) {
        return fail(failure, 0, "cannot be read", font.error);
    }
    if (!text.open(text_name, OutputKind::text, has_tail ? Content::streamed : Content::known, failure)) return false;
    // Some glyphs only are put back onto the font: built alone, they would make
    // a font of nothing else.
    text.put(kDumpOpenings[glyphs.all ? 0 : 1]);
    text.put(glyphs.all ? "\n#   glyphpad build THIS-FILE FONT\n"
                        : "\n#   glyphpad build --onto FONT THIS-FILE FONT\n");
    text.put(
        "# Each glyph: its index, then 12 rows of 8 cells, '#' inked. Its Y offset,\n"
        "# width and height are those of its drawing unless given after the index.\n");
    if (!glyphs.all) {
        put_past_the_end(text, size, glyphs);
        put_glyphs(text, bytes, glyphs);
        return true;
    }
    put_name_line(text, Word::folder, bytes + kFolderOffset);
    put_name_line(text, Word::name, bytes + kNameOffset);
    put_header_bytes(text, bytes);
    if (size < sizeof bytes) {
        text.put("# The file ends here, before its last record:\n");
        text.put(word_text(Word::length));
        text.put(' ');
        text.put_number(static_cast<int>(size));
        text.put('\n');
    }
    put_glyphs(text, bytes, glyphs);
    if (has_tail) put_tail(text, font);
    if (font.error != 0) {
        return fail(failure, 0, "cannot be read", font.error);
    }
    return true;
}
