// Numbers as glyphpad reads them from its command line, its text and other
// formats' text: decimal, and hex digits.
#pragma once

// A decimal number from `low` to `high` and nothing after it: digits only, no
// sign or blank.
bool parse_number(const char* text, long low, long high, long& value);

// 0 to 15, or -1 for a character that is no hex digit.
constexpr int hex_digit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}
