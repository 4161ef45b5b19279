// Characters as glyphpad reads them, in every place one comes in (sample's
// text, --glyphs, a text's glyph lines, a PSF font's Unicode table, names), and
// shows them: strict UTF-8, one decoder for all.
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

// The character `text` begins with as a message shows it: its `length` in
// bytes, and whether it is shown masked, as '?' (a control, or bytes that are
// not UTF-8 where the console reads UTF-8).
struct ShownCharacter {
    std::size_t length;
    bool masked;
};
ShownCharacter shown_character(const char* text);

// A glyph named by its character in quotes, as --glyphs and a text's glyph
// lines name one: 'A', 'é', ' ' (the space), ''' (the quote). A printable
// character of the font, U+0020 to U+007E or U+00A0 to U+00FE, names the
// glyph of its code; a control is named by its index.
struct QuotedGlyph {
    std::size_t length = 0;  // of the quotes and what they hold; 0 if `text` begins with no quoted character
    long code = -1;          // the character, -1 for bytes that are not UTF-8
    int glyph = -1;          // the glyph it names, -1 for none
};
QuotedGlyph read_quoted_glyph(const char* text);
// Why a character in quotes names no glyph, its code as U+XXXX (never its
// bytes, which could act on the terminal).
void why_no_glyph(const QuotedGlyph& quoted, char (&what)[112]);
