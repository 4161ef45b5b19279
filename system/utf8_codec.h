// UTF-8, strict: one decoder and one encoder for every place a character comes
// in or goes out.
#pragma once

#include <cstddef>

// A character, or bytes that are none. Each character has one encoding, its
// shortest: an overlong form, a surrogate (U+D800 to U+DFFF), a code above
// U+10FFFF, a continuation byte without its lead and a sequence cut short are
// not UTF-8.
struct Utf8Character {
    long code;           // -1: the bytes are not UTF-8
    std::size_t length;  // the bytes it takes, 1 to 4; 1 for a byte that is not UTF-8
};

// The character the `size` bytes at `bytes` begin with (`size` at least 1).
Utf8Character decode_utf8(const unsigned char* bytes, std::size_t size);
// The same in a text that ends with a zero byte (not at its end).
Utf8Character decode_utf8(const char* text);

// C0 and C1 controls, DEL, and the controls of bidirectional text (U+202E turns
// what follows around): characters that act on the text around them, which a
// message, a name or a picture's title never shows.
bool is_control_character(long code);

// The bytes of `code` (at most U+10FFFF, no surrogate) into `bytes`; how many, 1 to 4.
std::size_t encode_utf8(char32_t code, char (&bytes)[4]);
