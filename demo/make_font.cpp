// Turns the drawn glyphs of a text source into a font file.
//
//   make_font SOURCE OUTPUT
//
// The source holds a "folder NAME" and a "name NAME" line, then glyphs:
// "glyph C" (C a single character, placed at its own code) or "glyph N"
// (a decimal index below 255), followed by up to 12 rows of 8 cells, '#' inked
// and '.' blank, top row first. A glyph's Y offset, width and height are taken
// from its drawing: blank rows above it, rightmost inked column, inked rows.
// A blank line ends a glyph's rows; outside them a line starting with '#' is a comment.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGlyphs = 255;
constexpr int kRows = 12;
constexpr int kRecordSize = 15;
constexpr int kRecordsStart = 88;

unsigned char font[kRecordsStart + kGlyphs * kRecordSize];

[[noreturn]] void fail(const char* source, int line, const char* what) {
    std::fprintf(stderr, "%s:%d: %s\n", source, line, what);
    std::exit(1);
}

// A name field is 7 bytes, zero-padded; a longer name is cut.
void put_name(int offset, const char* text) {
    std::size_t length = std::strlen(text);
    std::memcpy(font + offset, text, length < 7 ? length : 7);
}

bool is_row(const char* text) {
    if (std::strlen(text) != 8) return false;
    for (int i = 0; i < 8; ++i)
        if (text[i] != '#' && text[i] != '.') return false;
    return true;
}

void finish_glyph(int index, const unsigned char (&rows)[kRows]) {
    int top = -1, bottom = -1, width = 0;
    for (int r = 0; r < kRows; ++r) {
        if (rows[r] == 0) continue;
        if (top < 0) top = r;
        bottom = r;
        for (int column = 0; column < 8; ++column)
            if ((rows[r] & (0x80 >> column)) != 0 && column + 1 > width) width = column + 1;
    }
    unsigned char* record = font + kRecordsStart + static_cast<std::size_t>(index) * kRecordSize;
    record[0] = static_cast<unsigned char>(top < 0 ? 0 : top);
    record[1] = static_cast<unsigned char>(width);
    record[2] = static_cast<unsigned char>(top < 0 ? 0 : bottom - top + 1);
    std::memcpy(record + 3, rows, kRows);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: make_font SOURCE OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) fail(argv[1], 0, "cannot be read");

    char line[256];
    int line_number = 0, glyph = -1, row_count = 0;
    unsigned char rows[kRows] = {};
    while (std::fgets(line, sizeof line, in) != nullptr) {
        ++line_number;
        line[std::strcspn(line, "\r\n")] = '\0';
        char word[16], value[16];
        if (glyph >= 0 && row_count < kRows && is_row(line)) {
            for (int i = 0; i < 8; ++i)
                if (line[i] == '#') rows[row_count] |= static_cast<unsigned char>(0x80 >> i);
            ++row_count;
            continue;
        }
        if (line[0] == '\0') row_count = kRows;  // a blank line ends a glyph's rows
        if (line[0] == '\0' || line[0] == '#') continue;
        if (std::sscanf(line, "%15s %15s", word, value) != 2) fail(argv[1], line_number, "cannot read this line");
        if (std::strcmp(word, "folder") == 0) {
            put_name(10, value);
        } else if (std::strcmp(word, "name") == 0) {
            put_name(64, value);
        } else if (std::strcmp(word, "glyph") == 0) {
            if (glyph >= 0) finish_glyph(glyph, rows);
            char* end = value + std::strlen(value);
            long index = end - value == 1 ? static_cast<unsigned char>(value[0]) : std::strtol(value, &end, 10);
            if (*end != '\0' || index < 0 || index >= kGlyphs) fail(argv[1], line_number, "no glyph index from 0 to 254");
            glyph = static_cast<int>(index);
            std::memset(rows, 0, sizeof rows);
            row_count = 0;
        } else {
            fail(argv[1], line_number, "unknown line");
        }
    }
    if (glyph >= 0) finish_glyph(glyph, rows);
    std::fclose(in);

    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr || std::fwrite(font, 1, sizeof font, out) != sizeof font || std::fclose(out) != 0)
        fail(argv[2], 0, "cannot be written");
    return 0;
}
