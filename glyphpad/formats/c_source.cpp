// export's C: the tables, and the comment that says how to draw from them.
// What is written is portable C99 (and C++), of the fixed-width types of
// <stdint.h>; the packed and GFXfont forms keep their tables in flash on a
// target whose C library has PROGMEM.
#include "formats/c_source.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/destination.h"
#include "font/glyph_ink.h"

namespace {

// C99's and C11's keywords, C++'s (the header compiles as C++ too), and the
// names the header itself uses or a program's units hold already.
constexpr const char* kTakenNames[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum", "extern",
    "float", "for", "goto", "if", "inline", "int", "long", "register", "restrict", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "_Bool",
    "_Complex", "_Imaginary", "_Alignas", "_Alignof", "_Atomic", "_Generic", "_Noreturn", "_Static_assert",
    "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "bitand", "bitor", "bool", "catch", "char8_t",
    "char16_t", "char32_t", "class", "compl", "concept", "consteval", "constexpr", "constinit", "const_cast",
    "co_await", "co_return", "co_yield", "decltype", "delete", "dynamic_cast", "explicit", "export", "false",
    "friend", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq",
    "private", "protected", "public", "reinterpret_cast", "requires", "static_assert", "static_cast", "template",
    "this", "thread_local", "throw", "true", "try", "typeid", "typename", "using", "virtual", "wchar_t", "xor",
    "xor_eq", "main", "uint8_t", "uint16_t", "int8_t", "GFXfont", "GFXglyph", "PROGMEM", "NULL", "imaxabs",
    "imaxdiv"};

// Compares whole names with their case kept, so "int" is taken while "Int" and "int_" are not.
// Both the check of a name the user gives and the making of one from the font's name come through
// here, so a word added to the table counts for both.
bool is_taken(const char* name) {
    for (const char* taken : kTakenNames)
        if (std::strcmp(name, taken) == 0) return true;
    return false;
}

// The underscore counts as a letter, which makes this the test for an identifier's first
// character. The ranges are spelled out so that the locale has no say in what passes.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A glyph as the packed and GFXfont tables hold it: its ink's box in the cell.
struct InkBox {
    // All four at zero stand for a glyph without ink. Any ink makes width and height at least 1,
    // so testing either one is enough.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Finds the box in one pass: the first and last rows that are not zero give its height, and the OR
// of the rows gives its sides. Rows 2 to 4 of 0x20, 0x50 and 0x88 OR to 0xF8, which makes left 0,
// top 2, width 5 and height 3.
InkBox box_of(const GlyphRecord& glyph) {
    InkBox box;
    unsigned columns = 0;  // every row's ink at once
    // Also serves as the sign that no inked row has been met, so the top has to be set before this
    // is moved on.
    int bottom = -1;
    for (int row = 0; row < kRowCount; ++row) {
        if (glyph.rows[row] == 0) continue;
        if (bottom < 0) box.top = row;
        bottom = row;
        columns |= glyph.rows[row];
    }
    // Has to come before the searches for the sides: with no bit set in columns, neither loop
    // below would meet its end.
    if (bottom < 0) return InkBox{};
    int left = 0;
    while ((columns & (0x80U >> left)) == 0) ++left;
    int right = kColumnCount - 1;
    while ((columns & (0x80U >> right)) == 0) --right;
    box.left = left;
    box.width = right - left + 1;
    box.height = bottom - box.top + 1;
    return box;
}

// The bits of the box rounded up to whole bytes, as rows are not padded but a glyph's last byte
// is. A box of 5 by 7 has 35 bits and takes 5 bytes, a full cell of 8 by 12 takes 12, and an empty
// box takes none.
std::size_t packed_bytes(const InkBox& box) {
    return (static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height) + 7) / 8;
}

// Without a list of chosen glyphs, each one in the range is exported.
bool is_written(const CSource& how, int index) { return how.chosen == nullptr || how.chosen[index]; }

// Stands in for a glyph left out of the export. Its numbers are zeros rather than negative, so it
// does not count as a record cut short, and it lives as long as the program, so glyph_of can
// return a reference to it.
const GlyphRecord kBlank = {0, 0, 0, {}};

const GlyphRecord& glyph_of(const WalkedFont& font, const CSource& how, int index) {
    return is_written(how, index) ? font.glyphs[index] : kBlank;
}

// Both ends are included, so 32 to 127 is 96 entries. Needs last to be no less than first, since
// the result becomes an array's length.
int glyph_count(const CSource& how) { return how.last - how.first + 1; }

// A record's number as a byte: one past the end of a short file (-1) is 255.
int byte_of(int number) { return number < 0 ? 255 : number; }

// The name's bytes in a comment: letters, digits and the punctuation that
// neither ends a comment nor forms a trigraph or a line splice; any other
// byte as \xNN.
void put_commented(Destination& out, const char* text) {
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        bool plain = is_letter(*text) || is_digit(*text) || (byte >= ' ' && byte < 0x7F && std::strchr("*/\\?`", byte) == nullptr);
        if (plain) {
            out.put(*text);
        } else {
            out.put("\\x");
            out.put_hex(byte);
        }
    }
}

void put_hex_byte(Destination& out, unsigned byte) {
    out.put("0x");
    out.put_hex(static_cast<unsigned char>(byte));
}

// put_number is given an int. A glyph adds at most 12 bytes of bitmap and 15 bytes to the largest
// glyph table, so the sizes stay far below an int's limit.
void put_size(Destination& out, std::size_t size) { out.put_number(static_cast<int>(size)); }

// "name_suffix".
void put_named(Destination& out, const CSource& how, const char* suffix) {
    // The suffix may run on well past the name: callers pass the rest of a line, or even the start
    // of the next one up to where the name is needed again.
    out.put(how.name);
    out.put(suffix);
}

// "/* 65 U+0041 */" after each glyph's entry.
void put_glyph_note(Destination& out, const CSource& how, int index) {
    // Ends the entry's line, so the entry's comma must be written before the call.
    out.put(" /* ");
    out.put_number(index);
    // A glyph of no character and a font without a map both give a negative number here, and the
    // note then holds the index alone.
    long character = how.map != nullptr ? character_of(*how.map, index) : -1;
    if (character >= 0) {  // " U+00E9", in hex by hand: a note on each of 255 lines
        char code[16] = " U+";
        std::size_t digits = character > 0xFFFF ? (character > 0xFFFFF ? 6 : 5) : 4;
        // Takes the hex digits from the highest down, with at least four of them. For 0x41 the
        // shifts are 12, 8, 4 and 0, which give "0041"; 0x1F600 takes five digits, the first from
        // a shift of 16.
        for (std::size_t at = 0; at < digits; ++at)
            code[3 + at] = "0123456789ABCDEF"[(character >> (4 * (digits - 1 - at))) & 15];
        out.put(code, 3 + digits);
    }
    out.put(" */\n");
}

// A defining header answers true both here and in in_header. The other two kinds split the work:
// the declaring header holds the types and extern lines, the definitions file the values.
bool defines(const CSource& how) { return how.file != CFile::declaring_header; }
bool in_header(const CSource& how) { return how.file != CFile::definitions; }

// "static const", "const" or "extern const", then the type.
void put_storage(Destination& out, const CSource& how, const char* type) {
    // "static" gives each unit that includes a defining header its own copy, so that linking
    // several of them meets no duplicate symbols. Plain "const" serves the definitions file even
    // when compiled as C++, because the header it includes has already declared the name extern.
    out.put(how.file == CFile::defining_header ? "static const " : how.file == CFile::declaring_header ? "extern const "
                                                                                                       : "const ");
    out.put(type);
    out.put(' ');
}

// The records form stays in ordinary memory because its comment tells the reader to index rows
// directly, which on AVR does not read flash. Its header therefore has no flash macros, and
// nothing written for that form may name them.
bool in_flash(const CSource& how) { return how.form != CForm::records; }

// The end of a table's declaration: its place in flash, then its initialiser
// or the end of a declaration.
void put_table_end(Destination& out, const CSource& how) {
    // The name_FLASH macro written here is defined by put_header_top under the same condition. A
    // change to one without the other leaves an unknown word in the declaration.
    if (in_flash(how)) {
        out.put(' ');
        put_named(out, how, "_FLASH");
    }
    out.put(defines(how) ? " = {\n" : ";\n");
}

// A table's declaration, "static const struct name_glyph name_glyphs[96] name_FLASH = {":
// its type (a struct's named after the font: `type` "struct", `type_suffix`
// "_glyph"), its name, its `count` entries. True where its entries follow.
bool open_table(Destination& out, const CSource& how, const char* type, const char* type_suffix, const char* suffix,
                std::size_t count) {
    // With a null type_suffix the type is written as it stands, such as uint8_t; otherwise the
    // font's name is joined to the suffix after it, as in "struct name_glyph".
    put_storage(out, how, type);
    if (type_suffix != nullptr) {
        put_named(out, how, type_suffix);
        out.put(' ');
    }
    put_named(out, how, suffix);
    out.put('[');
    put_size(out, count);
    out.put(']');
    put_table_end(out, how);
    // On false the line already ends in a semicolon, so callers must return at once, without
    // entries or the closing brace.
    return defines(how);
}

void put_first_line(Destination& out, const WalkedFont& font, const CSource& how) {
    out.put(kCSourceMark);
    out.put("the calculator font ");
    put_commented(out, font.folder);
    out.put('/');
    put_commented(out, font.name);
    // Indexed by the value of CForm, so the strings have to keep the order of its enumerators and
    // grow with them.
    static const char* const kForms[] = {"its glyphs' records", "its glyphs packed", "a GFXfont"};
    out.put(" as C tables, ");
    out.put(kForms[static_cast<int>(how.form)]);
    out.put(".\n");
}

// Decides whether the header's comment explains the value 255. Only glyphs that are exported can
// call for it, because those left out are read as blanks.
bool has_short_numbers(const WalkedFont& font, const CSource& how) {
    for (int index = how.first; index <= how.last; ++index) {
        const GlyphRecord& glyph = glyph_of(font, how, index);
        if (glyph.y_offset < 0 || glyph.width < 0 || glyph.height < 0) return true;
    }
    return false;
}

void put_glyph_range(Destination& out, const CSource& how) {
    out.put(" *\n * Glyph i of the font, for i from ");
    put_named(out, how, "_FIRST");
    out.put(" (");
    out.put_number(how.first);
    out.put(") to ");
    put_named(out, how, "_LAST");
    out.put(" (");
    out.put_number(how.last);
    out.put("),\n * is entry i - ");
    put_named(out, how, "_FIRST");
    out.put(" of ");
    put_named(out, how, "_glyphs");
    out.put(".\n");
    // Entries are found by i minus FIRST, so a glyph left out inside the range still needs its
    // place in the table; dropping it would shift the ones after it.
    bool gaps = false;
    for (int index = how.first; index <= how.last; ++index) gaps = gaps || !is_written(how, index);
    if (gaps) out.put(" * The glyphs between them that were not exported are blank.\n");
}

// Leaves its last line open, as the packed and GFXfont comments do, because put_comment begins
// what follows with a line break. The 12 rows, 8 columns and 0x80 are plain text here and do not
// follow the constants of the cell.
void put_records_comment(Destination& out, const CSource& how) {
    out.put(" * Its fields:\n"
            " *   y_offset, width, height  the numbers of its record: the row its box\n"
            " *                            begins at, its width in columns, its height\n"
            " *   rows                     the 12 rows of its 8 x 12 cell, top to bottom,\n"
            " *                            bit 7 the leftmost column, a bit set for ink\n"
            " * To draw glyph i with the cell's top-left corner at (x, y): for each row r\n"
            " * from 0 to 11 and column c from 0 to 7, set the pixel (x + c, y + r) where\n"
            " *   ");
    put_named(out, how, "_glyphs");
    out.put("[i - ");
    put_named(out, how, "_FIRST");
    out.put("].rows[r] & (0x80 >> c)\n"
            " * is not zero.");
}

void put_flash_comment(Destination& out, const CSource& how) {
    out.put(" * The tables lie in flash where the target has PROGMEM (AVR), and are read\n"
            " * through ");
    put_named(out, how, "_READ_BYTE");
    out.put("(address) and ");
    put_named(out, how, "_READ_WORD");
    out.put("(address) there\n"
            " * as anywhere else.\n");
}

// The fields described here are declared in put_header_top and filled by position in
// put_packed_glyphs, so the three have to change together. The drawing rule is pack's numbering
// read backwards: with ink_width 5, row 1 and column 2 is n = 7, the lowest bit of the first byte,
// and column 3 is n = 8, bit 7 of the next.
void put_packed_comment(Destination& out, const CSource& how) {
    out.put(" * Its fields:\n"
            " *   y_offset, width, height  the numbers of its record: the row its box\n"
            " *                            begins at, its width in columns, its height\n"
            " *   left, top                the column and row of the cell where its ink\n"
            " *                            begins\n"
            " *   ink_width, ink_height    the columns and rows its ink spans (0 for a\n"
            " *                            glyph without ink)\n"
            " * Its ink's pixels, row by row from the top and each row from the left, are\n"
            " * one bit each in ");
    put_named(out, how, "_bitmap");
    out.put(", from bit 7 of the byte at ");
    put_named(out, how, "_offsets");
    out.put("[i - ");
    put_named(out, how, "_FIRST");
    out.put("]\n"
            " * down, on into the next byte, a row going on where the one before ended.\n");
    put_flash_comment(out, how);
    out.put(" * To draw glyph i with the cell's top-left corner at (x, y): with\n *   const struct ");
    put_named(out, how, "_glyph");
    out.put(" *g = &");
    put_named(out, how, "_glyphs");
    out.put("[i - ");
    put_named(out, how, "_FIRST");
    out.put("];\n"
            " *   unsigned at = ");
    put_named(out, how, "_READ_WORD");
    out.put("(&");
    put_named(out, how, "_offsets");
    out.put("[i - ");
    put_named(out, how, "_FIRST");
    out.put("]);\n"
            " * and bit n counted from 0, for each row r from 0 to ink_height - 1 and\n"
            " * column c from 0 to ink_width - 1 (n = r * ink_width + c), set the pixel\n"
            " * (x + left + c, y + top + r) where\n"
            " *   ");
    put_named(out, how, "_READ_BYTE");
    out.put("(&");
    put_named(out, how, "_bitmap");
    out.put("[at + n / 8]) & (0x80 >> n % 8)\n"
            " * is not zero, each field read through ");
    put_named(out, how, "_READ_BYTE");
    out.put("(&g->field).");
}

void put_gfx_comment(Destination& out, const CSource& how) {
    out.put(" * The GFXfont ");
    out.put(how.name);
    out.put(" is a font in the GFXfont layout, for a graphics library's\n"
            " * setFont(&");
    out.put(how.name);
    out.put("); GFXfont and GFXglyph are that library's, declared before this\n"
            " * header is included or in the header GFX_TYPES_HEADER names, if defined\n"
            " * (as by -D'GFX_TYPES_HEADER=<its header>'). Its glyph table, ");
    put_named(out, how, "_glyphs");
    out.put(", holds for each glyph\n"
            " *   bitmapOffset   where its pixels begin in ");
    put_named(out, how, "_bitmap");
    out.put("\n"
            " *   width, height  the columns and rows its ink spans (0 for none)\n"
            " *   xAdvance       its width and the spacing, the columns to the next glyph\n"
            " *   xOffset        the column its ink begins at, right of the cursor\n"
            " *   yOffset        the row its ink begins at, from the cursor's line: the\n"
            " *                  line is under row ");
    // The baseline counts the rows above the line, so a baseline of 9 puts the line under row 8,
    // counted from 0. put_gfx_glyphs subtracts the same number to get yOffset.
    out.put_number(how.baseline - 1);
    out.put(" of the cell\n"
            " * and its pixels, row by row from the top and each row from the left, are one\n"
            " * bit each from bit 7 of the byte at bitmapOffset down, on into the next\n"
            " * byte, a row going on where the one before ended. first and last are the\n"
            " * first and last glyph, yAdvance the rows from one line to the next.\n");
    put_flash_comment(out, how);
    out.put(" * To draw glyph i with the cursor at (x, y): with g its entry, for bit n\n"
            " * counted from 0, each row r from 0 to height - 1 and column c from 0 to\n"
            " * width - 1 (n = r * width + c), set the pixel (x + xOffset + c, y + yOffset + r)\n"
            " * where bit 7 - n % 8 of the byte at bitmapOffset + n / 8 is set.");
}

// The font's own tables are not touched here: size has to be worked out beforehand, as the comment
// that states it comes first in the output.
void put_comment(Destination& out, const WalkedFont& font, const CSource& how, const CTableSize& size) {
    put_first_line(out, font, how);
    // A definitions file leaves the layout to its header, whose name is needed in this case, both
    // here and for the include line.
    if (how.file == CFile::definitions) {
        out.put(" * The tables that ");
        put_commented(out, how.header);
        out.put(" declares and describes.\n */\n");
        return;
    }
    put_glyph_range(out, how);
    if (how.form == CForm::records) put_records_comment(out, how);
    if (how.form == CForm::packed) put_packed_comment(out, how);
    if (how.form == CForm::gfx) put_gfx_comment(out, how);
    if (has_short_numbers(font, how)) out.put("\n * A number past the end of the font file is 255.");
    out.put("\n *\n * The tables take ");
    put_size(out, size.total);
    out.put(" bytes");
    // The records form is a single table of bytes, with no parts to list. For the others the sum
    // is given for an 8-bit target, because the two pointers in a GFXfont are wider elsewhere.
    if (how.form != CForm::records) {
        out.put(": ");
        put_size(out, size.bitmap);
        out.put(" of pixels, ");
        if (how.form == CForm::packed) {
            put_size(out, size.offsets);
            out.put(" of offsets, ");
        }
        put_size(out, size.glyphs);
        out.put(" of glyphs");
        if (how.form == CForm::gfx) {
            out.put(", ");
            put_size(out, size.font);
            out.put(" of the GFXfont");
        }
        out.put(",\n * on an 8-bit target (AVR, Z80)");
    }
    out.put(".\n */\n");
}

void put_flash_macros(Destination& out, const CSource& how) {
    // PROGMEM is tested after the AVR include, which is what defines it there. Another target
    // whose headers have defined it by then is taken as well; for the rest, the macros come down
    // to an empty word and plain reads through a pointer.
    out.put("#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n#ifdef PROGMEM\n#define ");
    put_named(out, how, "_FLASH PROGMEM\n#define ");
    put_named(out, how, "_READ_BYTE(address) pgm_read_byte(address)\n#define ");
    put_named(out, how, "_READ_WORD(address) pgm_read_word(address)\n#else\n#define ");
    put_named(out, how, "_FLASH\n#define ");
    put_named(out, how, "_READ_BYTE(address) (*(const uint8_t *)(address))\n#define ");
    put_named(out, how, "_READ_WORD(address) (*(const uint16_t *)(address))\n#endif\n");
}

// Opens the include guard that write_c_source closes after the last table. The order inside
// matters: the flash macros, the library's types and the struct must all stand before the
// declarations that use them.
void put_header_top(Destination& out, const CSource& how) {
    out.put("#ifndef ");
    put_named(out, how, "_H\n#define ");
    put_named(out, how, "_H\n\n#include <stdint.h>\n");
    if (in_flash(how)) put_flash_macros(out, how);
    if (how.form == CForm::gfx) out.put("#ifdef GFX_TYPES_HEADER\n#include GFX_TYPES_HEADER\n#endif\n");
    out.put("\n#define ");
    put_named(out, how, "_FIRST ");
    out.put_number(how.first);
    out.put("\n#define ");
    put_named(out, how, "_LAST ");
    out.put_number(how.last);
    out.put("\n");
    // Both structs hold nothing but uint8_t, so they have no padding and take the 15 and 7 bytes
    // an entry that c_table_size counts. The GFXfont form declares no struct, since its types are
    // the library's.
    if (how.form == CForm::records) {
        out.put("\nstruct ");
        put_named(out, how, "_glyph {\n    uint8_t y_offset, width, height;\n    uint8_t rows[12];\n};\n");
    } else if (how.form == CForm::packed) {
        out.put("\nstruct ");
        put_named(out, how, "_glyph {\n    uint8_t y_offset, width, height;\n"
                            "    uint8_t left, top, ink_width, ink_height;\n};\n");
    }
    out.put("\n");
}

void put_records(Destination& out, const WalkedFont& font, const CSource& how) {
    if (!open_table(out, how, "struct", "_glyph", "_glyphs", static_cast<std::size_t>(glyph_count(how)))) return;
    for (int index = how.first; index <= how.last; ++index) {
        const GlyphRecord& glyph = glyph_of(font, how, index);
        out.put("    {");
        // The initialisers go by position, so this order has to be that of the struct's fields,
        // with rows last.
        for (int number : {glyph.y_offset, glyph.width, glyph.height}) {
            out.put_number(byte_of(number));
            out.put(", ");
        }
        out.put('{');
        for (int row = 0; row < kRowCount; ++row) {
            if (row > 0) out.put(", ");
            put_hex_byte(out, glyph.rows[row]);
        }
        out.put(index < how.last ? "}}," : "}}");
        put_glyph_note(out, how, index);
    }
    out.put("};\n");
}

// The glyph's ink, packed: its bytes into `bytes`, how many.
std::size_t pack(const GlyphRecord& glyph, const InkBox& box, unsigned char (&bytes)[kRowCount]) {
    // The loop only sets bits, so the buffer has to start at zero, which also leaves the spare
    // bits of the last byte clear.
    std::memset(bytes, 0, sizeof bytes);
    // Runs on across rows without starting a new byte. In a box 3 wide and 3 high, the last pixel
    // is bit 8, so it goes to bytes[1] as 0x80 and the glyph takes 2 bytes. A full cell has 96
    // bits and just fills the 12 bytes of the buffer.
    int bit = 0;
    for (int row = 0; row < box.height; ++row) {
        for (int column = 0; column < box.width; ++column, ++bit) {
            bool inked = (glyph.rows[box.top + row] & (0x80U >> (box.left + column))) != 0;
            if (inked) bytes[bit / 8] = static_cast<unsigned char>(bytes[bit / 8] | 0x80U >> (bit % 8));
        }
    }
    return packed_bytes(box);
}

// Writes the glyphs in index order with nothing between them. put_offsets and put_gfx_glyphs add
// up the same byte counts in the same order, and that alone ties an offset to its pixels.
void put_bitmap(Destination& out, const WalkedFont& font, const CSource& how, const CTableSize& size) {
    if (!open_table(out, how, "uint8_t", nullptr, "_bitmap", size.bitmap)) return;  // 1 for none: C has no empty array
    bool any = false;
    for (int index = how.first; index <= how.last; ++index) {
        const GlyphRecord& glyph = glyph_of(font, how, index);
        unsigned char bytes[kRowCount];
        std::size_t count = pack(glyph, box_of(glyph), bytes);
        // A glyph without ink gets no line here. Its offset equals that of the next glyph, which
        // does no harm as its ink size of 0 leaves no bit to read.
        if (count == 0) continue;
        any = true;
        out.put("   ");
        for (std::size_t at = 0; at < count; ++at) {
            out.put(' ');
            put_hex_byte(out, bytes[at]);
            out.put(',');
        }
        put_glyph_note(out, how, index);
    }
    // Supplies the one byte that c_table_size counts when the range has no ink at all.
    if (!any) out.put("    0 /* no glyph has ink */\n");
    out.put("};\n");
}

// Each entry is the sum of the byte counts before it: glyphs of 5, 0 and 3 bytes get the offsets
// 0, 5 and 5. At 12 bytes a glyph at most, even a thousand glyphs would stay within uint16_t.
void put_offsets(Destination& out, const WalkedFont& font, const CSource& how) {
    if (!open_table(out, how, "uint16_t", nullptr, "_offsets", static_cast<std::size_t>(glyph_count(how)))) return;
    std::size_t at = 0;
    for (int index = how.first; index <= how.last; ++index) {
        out.put("    ");
        put_size(out, at);
        out.put(index < how.last ? "," : "");
        put_glyph_note(out, how, index);
        at += packed_bytes(box_of(glyph_of(font, how, index)));
    }
    out.put("};\n");
}

void put_packed_glyphs(Destination& out, const WalkedFont& font, const CSource& how) {
    if (!open_table(out, how, "struct", "_glyph", "_glyphs", static_cast<std::size_t>(glyph_count(how)))) return;
    for (int index = how.first; index <= how.last; ++index) {
        const GlyphRecord& glyph = glyph_of(font, how, index);
        InkBox box = box_of(glyph);
        out.put("    {");
        // The order of the struct's seven fields. The first three come from the font's record and
        // may be the 255 of a missing number; the last four are measured from the drawing and may
        // differ from them.
        int numbers[] = {byte_of(glyph.y_offset), byte_of(glyph.width), byte_of(glyph.height),
                         box.left, box.top, box.width, box.height};
        for (std::size_t at = 0; at < sizeof numbers / sizeof numbers[0]; ++at) {
            if (at > 0) out.put(", ");
            out.put_number(numbers[at]);
        }
        out.put(index < how.last ? "}," : "}");
        put_glyph_note(out, how, index);
    }
    out.put("};\n");
}

void put_gfx_glyphs(Destination& out, const WalkedFont& font, const CSource& how) {
    if (!open_table(out, how, "GFXglyph", nullptr, "_glyphs", static_cast<std::size_t>(glyph_count(how)))) return;
    std::size_t at = 0;
    for (int index = how.first; index <= how.last; ++index) {
        const GlyphRecord& glyph = glyph_of(font, how, index);
        InkBox box = box_of(glyph);
        // Rows count downwards, so ink above the line has a negative offset: with a baseline of 9,
        // ink that begins at row 2 gives -7. A glyph without ink gets 0 rather than the baseline's
        // negative.
        int top = box.width > 0 ? box.top - how.baseline : 0;
        out.put("    {");
        put_size(out, at);
        // After the offset come width, height, xAdvance, xOffset and yOffset, the order of
        // GFXglyph's fields. The advance comes from the glyph's width in the font and not from its
        // ink, so a space still moves the cursor; a shown width of 5 with a spacing of 1 gives 6.
        for (int number : {box.width, box.height, shown_width(glyph.width) + how.spacing, box.left, top}) {
            out.put(", ");
            out.put_number(number);
        }
        out.put(index < how.last ? "}," : "}");
        put_glyph_note(out, how, index);
        at += packed_bytes(box);
    }
    out.put("};\n");
}

void put_gfx_font(Destination& out, const CSource& how) {
    put_storage(out, how, "GFXfont");
    out.put(how.name);
    // The declaring header ends here with the extern line, as the other tables do through
    // open_table.
    if (!defines(how)) {
        out.put(' ');
        put_named(out, how, "_FLASH;\n");
        return;
    }
    out.put(' ');
    // The casts take the const off the tables, because GFXfont's own pointers are not const. It
    // names both tables, so they have to be written before it.
    put_named(out, how, "_FLASH = {(uint8_t *)");
    put_named(out, how, "_bitmap, (GFXglyph *)");
    put_named(out, how, "_glyphs, ");
    out.put_number(how.first);
    out.put(", ");
    out.put_number(how.last);
    out.put(", ");
    out.put_number(kRowCount);
    out.put("};\n");
}

}  // namespace

// Gives null for a name that can be used, or else the reason it cannot. Each reason ends in "not",
// ready for the caller to add the name. The order matters for what the user reads: spelling first,
// then length, then names that are reserved or taken.
const char* why_no_c_name(const char* name) {
    // Also turns away an empty name, whose first character is the terminator.
    if (!is_letter(*name)) return "--c-name takes a C identifier (letters, digits and _, no digit first), not";
    for (const char* at = name; *at != '\0'; ++at)
        if (!is_letter(*at) && !is_digit(*at))
            return "--c-name takes a C identifier (letters, digits and _, no digit first), not";
    if (std::strlen(name) > kLongestCName) return "--c-name takes a C identifier of at most 40 characters, not";
    // "_x" passes, while "__x" and "_X" do not.
    if (name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z')))
        return "--c-name takes a name C leaves to the program: _ then a capital or a second _ is the compiler's, "
               "not";
    if (is_taken(name))
        return "--c-name takes a name that is no C or C++ keyword, nor main nor one of the header's own types, not";
    return nullptr;
}

// Makes an identifier that the check above would not refuse for its spelling: "a-b" becomes "a_b",
// "9x" becomes "font_9x", and an empty name becomes "font". True means that the font's name could
// be used unchanged.
bool c_name_of(const char* font_name, CName& name) {
    char made[kNameLength + 1] = "";
    std::size_t length = 0;
    bool lower = false;
    for (const char* at = font_name; *at != '\0' && length < static_cast<std::size_t>(kNameLength); ++at) {
        made[length++] = is_letter(*at) || is_digit(*at) ? *at : '_';
        lower = lower || (*at >= 'a' && *at <= 'z');
    }
    made[length] = '\0';
    bool ends_in_t = length >= 2 && std::strcmp(made + length - 2, "_t") == 0;
    // The empty name is tested first, since the other tests look at its characters. A name without
    // a lower case letter is prefixed too, so "ABC" becomes "font_ABC", apart from macros written
    // in capitals; so is one ending in "_t", the form of many type names.
    bool prefixed = length == 0 || !is_letter(made[0]) || made[0] == '_' || !lower || ends_in_t || is_taken(made);
    std::snprintf(name, sizeof name, "%s%s", prefixed ? (length == 0 ? "font" : "font_") : "", made);
    // Compared with the whole font name, so a replaced character, an added prefix and a cut at
    // kNameLength all give false.
    return std::strcmp(name, font_name) == 0;
}

// Starts with every part at zero, so a part the form does not have adds nothing to the total. For
// 96 glyphs with 400 bytes of pixels, the packed form takes 400 + 192 + 672 = 1264 bytes and the
// GFXfont form 400 + 672 + 9 = 1081.
CTableSize c_table_size(const WalkedFont& font, const CSource& how) {
    CTableSize size{};
    auto count = static_cast<std::size_t>(glyph_count(how));
    for (int index = how.first; index <= how.last; ++index) size.bitmap += packed_bytes(box_of(glyph_of(font, how, index)));
    if (how.form == CForm::records) {
        // The records form keeps whole rows in its entries, so the packed size just added up does
        // not apply to it.
        size.bitmap = 0;
        size.glyphs = count * (3 + kRowCount);
    } else if (how.form == CForm::packed) {
        // Matches the single 0 that put_bitmap writes for a range without ink. This number is also
        // the declared length of the array, so the two must agree.
        if (size.bitmap == 0) size.bitmap = 1;
        size.offsets = count * 2;
        size.glyphs = count * 7;
    } else {
        if (size.bitmap == 0) size.bitmap = 1;
        // A GFXglyph is a 16-bit offset and five single bytes, so its offsets are counted here and
        // not as a table of their own.
        size.glyphs = count * 7;
        size.font = 2 + 2 + 2 + 2 + 1;  // two pointers of an 8-bit target, first, last, yAdvance
    }
    size.total = size.bitmap + size.offsets + size.glyphs + size.font;
    return size;
}

// Writes one file for each call, so a header and its definitions take two calls, which must agree
// on the name, form, range and chosen glyphs for the array lengths to match.
void write_c_source(const WalkedFont& font, const CSource& how, Destination& out) {
    CTableSize size = c_table_size(font, how);
    put_comment(out, font, how, size);
    if (in_header(how)) {
        put_header_top(out, how);
    } else {
        // Brings in the struct, the flash macros and the extern declarations that the definitions
        // below rely on.
        out.put("#include \"");
        out.put(how.header);
        out.put("\"\n\n");
    }
    if (how.form == CForm::records) {
        put_records(out, font, how);
    } else {
        put_bitmap(out, font, how, size);
        // Blank lines go between tables with entries only; a declaring header's one-line
        // declarations stay together.
        out.put(defines(how) ? "\n" : "");
        if (how.form == CForm::packed) {
            put_offsets(out, font, how);
            out.put(defines(how) ? "\n" : "");
            put_packed_glyphs(out, font, how);
        } else {
            put_gfx_glyphs(out, font, how);
            out.put(defines(how) ? "\n" : "");
            put_gfx_font(out, how);
        }
    }
    // Closes the guard opened by put_header_top, under the same condition.
    if (in_header(how)) {
        out.put("\n#endif /* ");
        put_named(out, how, "_H */\n");
    }
}
