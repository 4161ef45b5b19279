// export's C: a calculator font as tables a program compiles in, in one of
// three forms (each glyph's record as it stands, its ink cropped and
// bit-packed for firmware, or the GFXfont layout graphics libraries take),
// as a header alone or as a .c file and its header.
#pragma once

#include <cstddef>

#include "font/walked_font.h"
#include "charsets/charsets.h"

struct Destination;  // base/destination.h

enum class CForm { records, packed, gfx };

// Which file of the font's C is written: a header that defines the tables
// (static, for one program's units to include each), or a .c file that
// defines them and the header that declares them for the other units.
enum class CFile { defining_header, declaring_header, definitions };

// The longest C name --c-name takes: with the tables' own endings, every name
// the header declares stays within the 63 characters C99 tells apart.
constexpr std::size_t kLongestCName = 40;
using CName = char[kLongestCName + 1];

struct CSource {
    CForm form = CForm::records;
    CFile file = CFile::defining_header;
    const char* name = "";    // the C identifier the tables are named after
    const char* header = "";  // for CFile::definitions, the name its #include gives
    // The glyphs written: first to last, those `chosen` (all, for nullptr)
    // as they are, the others between them blank.
    int first = 0;
    int last = kGlyphCount - 1;
    const bool* chosen = nullptr;
    const CharacterMap* map = nullptr;  // each glyph's character, for the comments; none for nullptr
    int baseline = 9;  // gfx: the row the glyphs stand on (the cursor's line is below row baseline - 1)
    int spacing = 1;   // the blank columns between two glyphs
};

// Why `name` cannot name the tables (no C identifier, a C or C++ keyword, or
// longer than kLongestCName), or nullptr when it can.
const char* why_no_c_name(const char* name);

// The C name a font's name part gives: each byte that may not stand in a C
// identifier as '_', and "font_" before a name that could meet one of C's,
// the target's or the header's own (one that begins with a digit or '_', a
// keyword, a name of capitals alone as a target's registers are, one that
// ends in _t). True when it is the name part itself.
bool c_name_of(const char* font_name, CName& name);

// The bytes the tables take on an 8-bit target (AVR, Z80), where a uint16_t
// and a pointer take two and nothing is padded.
struct CTableSize {
    std::size_t total;
    std::size_t bitmap;   // packed and gfx: the glyphs' pixels
    std::size_t offsets;  // packed: the offset of each glyph's pixels
    std::size_t glyphs;   // the glyph table
    std::size_t font;     // gfx: the GFXfont itself
};
CTableSize c_table_size(const WalkedFont& font, const CSource& how);

void write_c_source(const WalkedFont& font, const CSource& how, Destination& out);

// What a C file glyphpad writes begins with, which tells it as one.
constexpr char kCSourceMark[] = "/* glyphpad export: ";
