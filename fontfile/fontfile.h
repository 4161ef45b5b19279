// The calculator font file: its glyph record, the forward-only reader over it,
// and the opening dialogue both programs start with.
#pragma once

#include <cstdio>

#include "console_output.h"
#include "file_names.h"

// Both are set by the build, so that the greeting and the generated header agree.
constexpr char kVersion[] = FONTFILE_VERSION;
constexpr char kWebAddress[] = FONTFILE_WEB_ADDRESS;

constexpr int kGlyphCount = 255;
constexpr int kRowCount = 12;
constexpr int kNameLength = 7;     // folder part and name part, each at most 7 bytes
constexpr int kAnswerLength = 12;  // a typed file name, at most 12 characters
constexpr int kAnswerCapacity = kAnswerLength * kLongestCharacter + 1;

// The header walk: these many bytes are skipped before the folder part, between
// it and the name part, and after the name part, where glyph record 0 begins.
constexpr int kBytesBeforeFolder = 10;
constexpr int kBytesBeforeName = 47;
constexpr int kBytesBeforeRecords = 17;

// One glyph. A number read past the end of the file is -1, a row read past it 255.
struct GlyphRecord {
    int y_offset;
    int width;
    int height;
    unsigned char rows[kRowCount];  // top row first, bit 7 is the leftmost pixel
};

// Reads the font file strictly forward, one byte at a time, from its first byte.
// Nothing is sought, counted in advance or written back.
struct FontFile {
    std::FILE* stream = nullptr;
    bool ended = false;
    // The one storage of the on-calculator name: reading the name part writes
    // over the folder part, and a read that finds nothing leaves the old text.
    char name[kNameLength + 1] = "";

    // Opens an existing file for reading, in binary mode. Fails for a missing
    // file, one that cannot be read, and a directory.
    bool open(const char* path);
    void skip(int count);
    const char* read_name();
    GlyphRecord read_glyph();
    void close();
};

struct ProgramIdentity {
    const char* display_name;
};

// What the opening dialogue hands to the program: the font standing at glyph
// record 0 (its name storage holding the name part) and the typed names.
struct Opening {
    FontFile font;
    char input_name[kAnswerCapacity] = "";
    char output_name[kAnswerCapacity] = "";
};

// Greets, asks for the file name(s), opens the font and walks its header while
// printing the on-calculator name. Returns false, after printing the open-failure
// message, when the font cannot be opened; the caller then ends the program.
bool run_opening(const ProgramIdentity& identity, bool asks_output_name, Opening& opening,
                 std::FILE* answers = stdin, std::FILE* console = stdout);

// Writes a name text for the console: control bytes other than the line feed are
// shown as '?', so a crafted font cannot send escape sequences to the terminal.
// Off Windows that includes the C1 controls, as bytes or encoded in UTF-8.
void put_name_text(const char* text, std::FILE* console);

