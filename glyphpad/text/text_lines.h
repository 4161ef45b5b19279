// The small lexer of glyphpad's text: lines, read from a file through a fixed
// buffer, and the words, numbers, hex bytes and comments in them.
#pragma once

#include <cstddef>

#include "input_file.h"

struct Failure;  // failure.h

constexpr std::size_t kLineCapacity = 1024;
// What some editors begin a text with.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The text a line at a time, with where it is for messages.
struct TextLines {
    InputFile& input;
    Failure& failure;
    long number = 0;                // of the line read last
    long long start = 0;            // where it begins in the file
    char line[kLineCapacity] = "";  // without its line end and trailing blanks
    bool too_long = false;
    int control_column = 0;  // of the line's first control byte (a zero byte, say), 1 for the first; 0 for none
    unsigned char control_byte = 0;

    // The next line: false at the end of the text, or after a read error (input.error).
    bool next();
    // Fails the text at the line read last.
    bool fail(const char* what);

private:
    std::size_t take_line(const unsigned char* bytes, std::size_t count);
    void mark_what_is_not_plain(std::size_t length);
};

const char* skip_blanks(const char* text);
// The word at `text` equals `keyword`, followed by a blank or the end; `rest`
// is then what follows it, blanks skipped.
bool starts_with_word(const char* text, const char* keyword, const char** rest);
// A comment is '#' alone or followed by a blank, at the start of a line or
// after a blank.
bool is_comment(const char* text);
// Cuts a trailing comment ("  # ...") and the blanks before it.
void cut_comment(char* text);
// Blank-separated two-digit hex bytes: their count, or -1 if one is not.
int parse_hex_bytes(const char* text, unsigned char* bytes, int capacity);
