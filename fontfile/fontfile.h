// The calculator font file: its layout, its glyph record, and the forward-only
// reader over it.
#pragma once

#include "input_file.h"  // the system layer's

constexpr int kGlyphCount = 255;
constexpr int kRowCount = 12;
constexpr int kColumnCount = 8;  // pixels in a row, bit 7 the leftmost
constexpr int kNameLength = 7;   // folder part and name part, each at most 7 bytes

// Where the fields lie, in bytes from the start of the file, when both names
// take their full 7 bytes. The bytes between them carry no meaning here.
constexpr int kFolderOffset = 10;
constexpr int kNameOffset = 64;
constexpr int kRecordsOffset = 88;
// A record: its Y offset, width and height, one byte each, then its 12 rows.
constexpr int kRecordYOffset = 0;
constexpr int kRecordWidth = 1;
constexpr int kRecordHeight = 2;
constexpr int kRecordRows = 3;
// The three numbers, in the order the record holds them.
constexpr int kRecordNumbers[] = {kRecordYOffset, kRecordWidth, kRecordHeight};
constexpr int kRecordLength = kRecordRows + kRowCount;
// A whole font; the bytes after it are never read.
constexpr int kFullFontSize = kRecordsOffset + kGlyphCount * kRecordLength;

// Whether the pixel in `column` (0 the leftmost) of a row byte is inked.
constexpr bool is_inked(unsigned row, int column) { return (row & (0x80U >> column)) != 0; }
constexpr unsigned char inked_pixel(int column) { return static_cast<unsigned char>(0x80U >> column); }

// One glyph. A number read past the end of the file is -1, a row read past it 255.
struct GlyphRecord {
    int y_offset;
    int width;
    int height;
    unsigned char rows[kRowCount];  // top row first, bit 7 is the leftmost pixel
};

// Reads the font file strictly forward, one byte at a time, from its first byte.
// Nothing is sought, counted in advance or written back, so a name that ends
// early at a line feed moves every later field that many bytes earlier.
struct FontFile {
    InputFile input;
    // The one storage of the on-calculator name: reading the name part writes
    // over the folder part, and a read that finds nothing leaves the old text.
    char name[kNameLength + 1] = "";

    // Opens an existing file for reading, in binary mode. Fails for a missing
    // file, one that cannot be read, and a directory.
    bool open(const char* path);

    // The header walk, from the start of the file: the folder part, then the
    // name part, after which the file stands at glyph record 0.
    const char* read_folder_part();
    const char* read_name_part();

    GlyphRecord read_glyph();
    void close();

};

// The name part the header walk finds in a file that begins with the `size`
// bytes at `bytes` (all of it, if shorter than a font): the name brimlet
// declares the font's glyphs under.
void walk_to_name_part(const unsigned char* bytes, std::size_t size, char (&name)[kNameLength + 1]);
// The same, with the folder part the walk read first.
void walk_to_names(const unsigned char* bytes, std::size_t size, char (&folder)[kNameLength + 1],
                   char (&name)[kNameLength + 1]);
