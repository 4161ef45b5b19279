// Which character each of a calculator font's 255 glyphs stands for: a
// character map, one of the 8-bit sets a font maker knows (Latin-1 unless told)
// or the user's own map file.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "fontfile.h"

// The 256 codes of a set: those of the calculator font's 255 glyphs, and the
// last, which another font of the set may have.
constexpr int kCodeCount = 256;

struct CharacterMap {
    char name[64] = "";    // "latin9", or the map file's name
    char shown[64] = "";   // "latin9 (ISO 8859-15)", for messages
    long codes[kCodeCount] = {};  // each code's character, -1 for none
    // The codes again in the order of their characters, for code_of.
    long sorted_characters[kCodeCount] = {};
    unsigned char sorted_codes[kCodeCount] = {};
    int count = 0;
    int same_below = 0;  // codes below it are their own characters (256 for Latin-1, 128 for KOI8-R)
};

// The code that stands for `character` (the first, if several do), or -1.
int code_of(const CharacterMap& map, long character);
// The same among the calculator font's glyphs, 0 to 254.
inline int glyph_of(const CharacterMap& map, long character) {
    int code = code_of(map, character);
    return code < kGlyphCount ? code : -1;
}

// The C0 and C1 controls and DEL: characters a console font's table never
// lists, which stand for glyphs by their place alone.
constexpr bool is_control_code(long code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The character glyph `glyph` stands for, or -1: none, or one that an earlier
// glyph stands for (code page 850 has § and ¶ twice).
inline long character_of(const CharacterMap& map, int glyph) {
    long character = map.codes[glyph];
    return character >= 0 && code_of(map, character) == glyph ? character : -1;
}

// Latin-1: glyph N is U+00NN.
void latin1_map(CharacterMap& map);

// A set by its name (latin1 ... latin10, iso8859-N, cp437, cp850, koi8-r,
// koi8-u; case and dashes aside): false for none.
bool charset_named(const char* name, CharacterMap& map);

// The set a BDF or PCF font's CHARSET_REGISTRY and CHARSET_ENCODING name (the
// font's codes are its bytes): false for a registry not known here.
bool charset_of_registry(const char* registry, const char* encoding, CharacterMap& map);

// The names --charset takes, for a message.
extern const char kCharsetNames[];

// A map file: lines of "GLYPH U+XXXX" (GLYPH 0 to 254), '#' beginning a
// comment; a glyph it does not list stands for no character. `name` is the
// map's name in messages.
bool read_map_file(const unsigned char* bytes, std::size_t size, const char* name, CharacterMap& map,
                   Failure& failure);
