// The pure parts, in process: what a terminal's bytes are as keys, what a
// file's first bytes say it is, the glyphs a user names, UTF-8 both ways, the
// character maps, the on-calculator name and brimlet's declared name, and the
// editor's undo and redo. The process tests see these only through what a
// command ends with; here each edge is one line of a table. The expected
// values come from the formats themselves: the terminal's escape sequences,
// UTF-8, the published code pages, the calculator font's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calculator_name.h"
#include "charsets/charsets.h"
#include "declared_name.h"
#include "editor/edited_font.h"
#include "editor/history.h"
#include "editor/keys.h"
#include "files/file_kind.h"
#include "font/glyph_ranges.h"
#include "fontfile.h"
#include "input_file.h"
#include "libraries.h"
#include "utf8_codec.h"

using namespace std::string_literals;

namespace {

// ---------------------------------------------------------------- keys

const char* key_word(KeyName name) {
    // With no default, a compiler that warns about switches can point at a key added to KeyName
    // without a word here. A value outside the list comes out as "?", which no table expects.
    switch (name) {
        case KeyName::character: return "char";
        case KeyName::control: return "ctrl";
        case KeyName::up: return "up";
        case KeyName::down: return "down";
        case KeyName::left: return "left";
        case KeyName::right: return "right";
        case KeyName::home: return "home";
        case KeyName::end: return "end";
        case KeyName::page_up: return "page-up";
        case KeyName::page_down: return "page-down";
        case KeyName::enter: return "enter";
        case KeyName::escape: return "escape";
        case KeyName::backspace: return "backspace";
        case KeyName::tab: return "tab";
        case KeyName::delete_key: return "delete";
        case KeyName::f1: return "f1";
        case KeyName::mouse: return "mouse";
        case KeyName::paste_begins: return "paste-begins";
        case KeyName::paste_ends: return "paste-ends";
        case KeyName::unknown: return "unknown";
    }
    return "?";
}

const char* action_word(MouseAction action) {
    switch (action) {
        case MouseAction::press: return "press";
        case MouseAction::drag: return "drag";
        case MouseAction::release: return "release";
        case MouseAction::wheel_up: return "wheel-up";
        case MouseAction::wheel_down: return "wheel-down";
    }
    return "?";
}

// A key as one word: "up", "shift+up", "char U+00E9", "ctrl-a",
// "mouse press 0 at 4,9" (button, row, column).
std::string shown_key(const Key& key) {
    // Room for the longest text: "mouse wheel-down " is 17 characters, three numbers of up to 11
    // each and the " at " and "," make 55, and the ending zero 56.
    char text[64];
    switch (key.name) {
        case KeyName::character:
            std::snprintf(text, sizeof text, "char U+%04lX", static_cast<unsigned long>(key.code));
            return text;
        case KeyName::control:
            std::snprintf(text, sizeof text, "ctrl-%c", static_cast<char>(key.code));
            return text;
        case KeyName::mouse:
            // Row goes before column here, the reverse of the terminal's report, and both count
            // from 0: a report of column 10, row 5 is expected as "at 4,9".
            std::snprintf(text, sizeof text, "mouse %s %d at %d,%d", action_word(key.action), key.button, key.row,
                          key.column);
            return text;
        default:
            return std::string(key.shift ? "shift+" : "") + key_word(key.name);
    }
}

// Runs decode_keys on the bytes of one read and joins the keys it gives with ", ": two at most,
// Escape and the key after it. No bytes give an empty text. A row's bytes have to fit the array in
// KeyBytes, since the copy goes by the row's size.
std::string decoded(const std::string& bytes, bool unicode) {
    KeyBytes given{};
    std::memcpy(given.bytes, bytes.data(), bytes.size());
    given.count = static_cast<int>(bytes.size());
    Key keys[2];
    int count = decode_keys(given, unicode, keys);
    std::string shown;
    for (int i = 0; i < count; ++i) shown += (i > 0 ? ", " : "") + shown_key(keys[i]);
    return shown;
}

TEST(Keys, CursorAndEditingKeysInTheirCsiAndSs3Forms) {
    struct Case {
        std::string bytes;
        const char* keys;
    };
    const Case cases[] = {
        // Normal cursor mode sends CSI, application mode SS3.
        {"\x1b[A", "up"}, {"\x1b[B", "down"}, {"\x1b[C", "right"}, {"\x1b[D", "left"},
        {"\x1bOA", "up"}, {"\x1bOB", "down"}, {"\x1bOC", "right"}, {"\x1bOD", "left"},
        {"\x1b[H", "home"}, {"\x1b[F", "end"}, {"\x1bOH", "home"}, {"\x1bOF", "end"},
        // The VT220 editing keypad; rxvt's Home and End.
        {"\x1b[1~", "home"}, {"\x1b[4~", "end"}, {"\x1b[7~", "home"}, {"\x1b[8~", "end"},
        {"\x1b[3~", "delete"}, {"\x1b[5~", "page-up"}, {"\x1b[6~", "page-down"},
        {"\x1b[2~", "unknown"},  // Insert
        // F1 as the VT100's PF1 and as the VT220's F1; the editor has no use for F2 or F5.
        {"\x1bOP", "f1"}, {"\x1b[11~", "f1"}, {"\x1bOQ", "unknown"}, {"\x1b[15~", "unknown"},
        // The back tab.
        {"\x1b[Z", "shift+tab"},
        // Bracketed paste marks.
        {"\x1b[200~", "paste-begins"}, {"\x1b[201~", "paste-ends"},
    };
    // The sequences are plain ASCII, so the terminal's encoding has no say: decoded as from a
    // UTF-8 terminal and as from one without, a row has to give the same key.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
        EXPECT_EQ(decoded(c.bytes, false), c.keys);
    }
}

TEST(Keys, ModifiersOnTheArrowsAreTheSecondParameterLessOne) {
    // 1 + the sum of Shift 1, Alt 2, Ctrl 4: only Shift is told apart.
    struct Case {
        std::string bytes;
        const char* keys;
    };
    // The parameter less one is a sum of bits: 6 - 1 = 5 is Ctrl 4 and Shift 1, so shift+right; 5
    // - 1 = 4 is Ctrl alone, so right. F1 and Page Up with parameter 2, which is Shift, are
    // expected without the word.
    const Case cases[] = {
        {"\x1b[1;2A", "shift+up"},    {"\x1b[1;2B", "shift+down"}, {"\x1b[1;2C", "shift+right"},
        {"\x1b[1;2D", "shift+left"},  {"\x1b[1;3A", "up"},         // Alt
        {"\x1b[1;4A", "shift+up"},                                 // Shift and Alt
        {"\x1b[1;5C", "right"},                                    // Ctrl
        {"\x1b[1;6C", "shift+right"},                              // Shift and Ctrl
        {"\x1b[1;8D", "shift+left"},                               // all three
        {"\x1b[1;2P", "f1"},          {"\x1b[3;5~", "delete"},     {"\x1b[5;2~", "page-up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
    }
}

TEST(Keys, SingleBytes) {
    struct Case {
        std::string bytes;
        bool unicode;
        const char* keys;
    };
    // A control byte is its letter less 0x60: 0x13 + 0x60 = 0x73 is s, so ctrl-s. By that count
    // 0x08, 0x09, 0x0A and 0x0D would be Ctrl with h, i, j and m, but they are expected as the
    // keys that send them. The zero byte needs the s suffix: a plain literal would end before it
    // and test an empty read.
    const Case cases[] = {
        {"", true, ""},
        {"A", true, "char U+0041"},
        {" ", true, "char U+0020"},
        {"~", true, "char U+007E"},
        {"\r", true, "enter"},
        {"\n", true, "enter"},
        {"\t", true, "tab"},
        {"\x7f", true, "backspace"},  // what most terminals send for Backspace
        {"\x08", true, "backspace"},  // Ctrl-H, what the others send
        {"\x01", true, "ctrl-a"},
        {"\x13", true, "ctrl-s"},
        {"\x1a", true, "ctrl-z"},
        {"\x00"s, true, "unknown"},  // Ctrl-Space
        {"\x1c", true, "unknown"},   // Ctrl-Backslash
        {"\x1f", true, "unknown"},
        {"\x1b", true, "escape"},  // a lone Escape
        // Without UTF-8, a byte from 0xA0 is Latin-1's; C1 controls are no characters.
        {"\xa0", false, "char U+00A0"},
        {"\xe9", false, "char U+00E9"},
        {"\xff", false, "char U+00FF"},
        {"\x85", false, "unknown"},
        {"\x9b", false, "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, c.unicode), c.keys);
    }
}

TEST(Keys, Utf8CharactersWholeOrNone) {
    struct Case {
        std::string bytes;
        const char* keys;
    };
    // The first row, traced: 0xC3 gives the bits 3, 0xA9 the bits 0x29, and 3 * 64 + 0x29 = 0xE9.
    // A read is one character or none: bytes that fail, however many, make a single unknown key
    // and don't fall back to Latin-1.
    const Case cases[] = {
        {"\xc3\xa9", "char U+00E9"},
        {"\xc2\xa0", "char U+00A0"},
        {"\xe2\x82\xac", "char U+20AC"},
        {"\xf0\x9f\x98\x80", "char U+1F600"},
        {"\xf4\x8f\xbf\xbf", "char U+10FFFF"},
        // Cut short, overlong, a surrogate, past U+10FFFF, a lone continuation.
        {"\xc3", "unknown"},
        {"\xe2\x82", "unknown"},
        {"\xf0\x9f\x98", "unknown"},
        {"\xc0\xa9", "unknown"},
        {"\xe0\x80\xa9", "unknown"},
        {"\xed\xa0\x80", "unknown"},
        {"\xf4\x90\x80\x80", "unknown"},
        {"\xa9", "unknown"},
        {"\xe9", "unknown"},  // Latin-1's é on a terminal that sends UTF-8
        // A character and more bytes in one read is no one character.
        {"\xc3\xa9\xc3", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
    }
}

TEST(Keys, EscapeBeforeAKeyIsTwoKeys) {
    // Alt with a key sends Escape and then the key; so does a fast Escape.
    struct Case {
        std::string bytes;
        const char* keys;
    };
    // The literals are split after \x1b because a hexadecimal escape takes in the hexadecimal
    // digits that follow: "\x1bA" would be one escape, 0x1BA, too big for a char. Escape stands
    // alone when a whole key follows it; a '[' or 'O' after it starts a sequence instead, as the
    // other tables have it.
    const Case cases[] = {
        {"\x1b" "x", "escape, char U+0078"},
        {"\x1b" "A", "escape, char U+0041"},
        {"\x1b\r", "escape, enter"},
        {"\x1b\x01", "escape, ctrl-a"},
        {"\x1b\x1b", "escape, escape"},
        {"\x1b\x7f", "escape, backspace"},
        {"\x1b\xc3\xa9", "escape, char U+00E9"},
        {"\x1b\x1b[A", "escape, up"},                 // Alt with an arrow, as some terminals send it
        {"\x1b\x1b[<0;1;1M", "escape, mouse press 0 at 0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
    }
}

TEST(Keys, MouseReportsInSgrForm) {
    // CSI < button ; column ; row M (a press or a motion) or m (a release),
    // column and row from 1; 32 added for a motion, 64 for the wheel, 4, 8
    // and 16 for Shift, Alt and Ctrl.
    struct Case {
        std::string bytes;
        const char* keys;
    };
    // The button number is taken apart by its bits: 34 is 32 for motion and 2 for the button, so
    // drag 2; 68 is 64 for the wheel and 4 for Shift, so wheel-up; 160 is 128 and 32, a motion
    // with a button past the wheel, so unknown. The number shown is the low two bits, which is why
    // wheel-down, 65, comes with a 1.
    const Case cases[] = {
        {"\x1b[<0;10;5M", "mouse press 0 at 4,9"},
        {"\x1b[<0;10;5m", "mouse release 0 at 4,9"},
        {"\x1b[<1;1;1M", "mouse press 1 at 0,0"},
        {"\x1b[<2;3;7M", "mouse press 2 at 6,2"},
        {"\x1b[<32;11;5M", "mouse drag 0 at 4,10"},
        {"\x1b[<34;11;5M", "mouse drag 2 at 4,10"},
        {"\x1b[<64;5;6M", "mouse wheel-up 0 at 5,4"},
        {"\x1b[<65;5;6M", "mouse wheel-down 1 at 5,4"},
        {"\x1b[<68;5;6M", "mouse wheel-up 0 at 5,4"},  // with Shift
        // The wheel's sideways ticks (buttons 6 and 7) and the buttons past
        // it (8 to 11, 128 added: a mouse's back and forward) are no use.
        {"\x1b[<66;5;6M", "unknown"},
        {"\x1b[<67;5;6M", "unknown"},
        {"\x1b[<128;5;6M", "unknown"},
        {"\x1b[<128;5;6m", "unknown"},
        {"\x1b[<129;5;6M", "unknown"},
        {"\x1b[<160;5;6M", "unknown"},
        {"\x1b[<4;2;2M", "mouse press 0 at 1,1"},   // with Shift
        {"\x1b[<16;2;2M", "mouse press 0 at 1,1"},  // with Ctrl
        {"\x1b[<2;2;2m", "mouse release 2 at 1,1"},
        // Past column 223, where the old form of a byte a number ends.
        {"\x1b[<0;300;200M", "mouse press 0 at 199,299"},
        // Cut short, or not a report.
        {"\x1b[<0;10M", "unknown"},
        {"\x1b[<0;10;5", "unknown"},
        {"\x1b[<0;10;5A", "unknown"},
        {"\x1b[<", "unknown"},
        {"\x1b[0;10;5M", "unknown"},  // no '<': CSI M is another sequence
        {"\x1b[M !!", "unknown"},     // the old X10 form, never asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
    }
}

TEST(Keys, SequencesCutShortAreUnknownKeys) {
    struct Case {
        std::string bytes;
        const char* keys;
    };
    // A sequence that stops early is one unknown key, not Escape and then characters: read that
    // way, "\x1b[1" would type a [ and a 1. The last row is whole, but 99 is the number of no key
    // in the tables.
    const Case cases[] = {
        {"\x1b[", "unknown"},     {"\x1bO", "unknown"},    {"\x1b[1", "unknown"},
        {"\x1b[1;", "unknown"},   {"\x1b[1;2", "unknown"}, {"\x1b[20", "unknown"},
        {"\x1b[200", "unknown"},  {"\x1b[3", "unknown"},   {"\x1b[99~", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(decoded(c.bytes, true), c.keys);
    }
}

// ---------------------------------------------------------------- file kinds

std::string zeros(std::size_t count) { return std::string(count, '\0'); }

// Writes the number lowest byte first, as BMP and Windows programs hold theirs: 54 becomes 36 00
// 00 00 in hexadecimal. The four bytes must be in the string already, since writing by index
// doesn't lengthen it.
void put_le32(std::string& bytes, std::size_t at, unsigned value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A calculator font's header and records: the folder and name parts in their
// fields, the rest zeros.
std::string calculator_font(std::size_t size, const char* folder, const char* name) {
    // The font is filled in at its full size and cut afterwards, so both names can be copied
    // whatever the size asked for. A size of 12 then ends inside the folder part.
    std::string bytes = zeros(kFullFontSize);
    std::memcpy(&bytes[kFolderOffset], folder, std::strlen(folder));
    std::memcpy(&bytes[kNameOffset], name, std::strlen(name));
    bytes.resize(size);
    return bytes;
}

// A tar archive's first header, its checksum the sum of its bytes with the
// checksum's own field taken as blanks, in octal.
std::string tar_archive(bool checksum_right) {
    // The offsets are those of the ustar header: the name at 0, the mode at 100, the size at 124,
    // the checksum at 148, the magic at 257 and the version at 263. The size is zero, so no data
    // blocks follow.
    std::string header = zeros(512);
    std::memcpy(&header[0], "notes.txt", 9);
    std::memcpy(&header[100], "0000644", 7);
    std::memcpy(&header[124], "00000000000", 11);
    // Six bytes for five letters: the zero that ends the literal is part of the magic.
    std::memcpy(&header[257], "ustar", 6);
    std::memcpy(&header[263], "00", 2);
    // The blanks go in before the sum is taken and the digits after it. Summed here: 951 for the
    // name, 350 for the mode, 528 for the size, 559 and 96 for magic and version, 256 for the
    // blanks, 2740 in all, which is 005264 in octal.
    std::memset(&header[148], ' ', 8);
    unsigned sum = 0;
    for (char c : header) sum += static_cast<unsigned char>(c);
    // One too many leaves the magic right and the sum wrong, 005265, so the two archives differ in
    // the checksum alone.
    if (!checksum_right) ++sum;
    char field[8];
    std::snprintf(field, sizeof field, "%06o", sum);
    std::memcpy(&header[148], field, 7);  // six digits and a zero, the blank left
    return header + zeros(1024);
}

std::string bmp_picture(unsigned reserved) {
    // 54 bytes: the file header's 14 and the information header's 40. The file's size and the
    // start of the pixels are both 54, a picture with no pixels. The reserved field at 6 is left
    // to the caller, since a value other than zero there is expected to rule the picture out.
    std::string bytes = "BM"s + zeros(52);
    put_le32(bytes, 2, 54);
    put_le32(bytes, 6, reserved);
    put_le32(bytes, 10, 54);
    put_le32(bytes, 14, 40);  // BITMAPINFOHEADER
    return bytes;
}

std::string windows_program(unsigned pe_offset) {
    // 128 bytes, with the offset of the PE header at 60 and that header's mark at 64. An offset of
    // 64 points at the mark; 200 points past the end, where there is nothing to read.
    std::string bytes = "MZ"s + zeros(126);
    put_le32(bytes, 60, pe_offset);
    std::memcpy(&bytes[64], "PE\0\0", 4);
    return bytes;
}

// A PSF 1 header: its magic, mode 0 (256 glyphs, no table), the height; then the glyphs.
std::string psf1_font(int height, std::size_t glyph_bytes) {
    // The s suffix keeps the zero mode byte, which a plain literal would end at. The height is
    // also the bytes in a glyph, a row being one byte: at 16, the 256 glyphs need 4096 bytes, and
    // the 2000 of one case below fall short.
    return "\x36\x04\x00"s + static_cast<char>(height) + zeros(glyph_bytes);
}

// A gzip member's header and a stored deflate block of `data`, without the
// trailer: the start of a stream, as a first buffer holds it.
std::string gzip_start(const std::string& data) {
    std::string bytes = "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"s;
    bytes += '\x01';  // the final block, stored
    // A stored block gives its length in two bytes, low first, and then the same bits inverted.
    // For the 32 bytes of the PSF 2 header that is 20 00 DF FF. Two bytes hold at most 65535, so
    // the data has to stay within that.
    auto length = static_cast<unsigned>(data.size());
    bytes += static_cast<char>(length & 0xFF);
    bytes += static_cast<char>(length >> 8);
    bytes += static_cast<char>(~length & 0xFF);
    bytes += static_cast<char>((~length >> 8) & 0xFF);
    return bytes + data;
}

FileKind kind_of_bytes(const std::string& bytes) {
    return kind_of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string shown_kind(FileKind kind) { return kind_name(kind).text; }

TEST(FileKinds, TextsAndCalculatorFonts) {
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
    };
    const std::string long_text = std::string(600, 'a') + "\n";
    // The calculator font is the answer left over: bytes that match no other kind and are no text
    // end up there, such as a lone zero or a text with a bell in it. Line ends, a form feed and
    // Escape don't spoil a text. The Markdown page has "name" at the start of a later line and
    // stays plain; the glyphpad text begins with it.
    const Case cases[] = {
        {"an empty file", "", Kind::empty},
        {"one letter", "A", Kind::plain_text},
        {"one zero byte", "\x00"s, Kind::calculator_font},
        {"one DEL", "\x7f", Kind::calculator_font},
        {"a line", "hello\n", Kind::plain_text},
        {"UTF-8", "caf\xc3\xa9\n", Kind::plain_text},
        {"Latin-1", "caf\xe9\n", Kind::plain_text},
        {"a terminal's colours", "\x1b[1mbold\x1b[0m\n", Kind::plain_text},
        {"a form feed and CRLF", "page\r\n\x0cnext\r\n", Kind::plain_text},
        {"a long text", long_text, Kind::plain_text},
        {"a bell in a text", "ring\x07\n", Kind::calculator_font},
        {"a zero in a text", "hello\0world"s, Kind::calculator_font},
        {"a Markdown page", "# Notes\n\nname of the thing\n", Kind::plain_text},
        {"a glyphpad text", "name hand\n\nglyph 'A'\n.##.....\n#..#....\n", Kind::glyphpad_text},
        {"a whole font", calculator_font(kFullFontSize, "MAIN", "DEMO"), Kind::calculator_font},
        {"a font's header alone", calculator_font(kRecordsOffset, "MAIN", "DEMO"), Kind::calculator_font},
        {"a font cut in its folder", calculator_font(12, "MAIN", "DEMO"), Kind::calculator_font},
        {"zeros", zeros(5000), Kind::calculator_font},
        {"the editor's recovery file", "gprecov1"s + zeros(100), Kind::recovery_file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown_kind(kind_of_bytes(c.bytes)), shown_kind({c.kind, false}));
    }
}

TEST(FileKinds, FontsImportReads) {
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
    };
    // An sfnt's directory: its version, one table (the search hints, 16, 0, 0),
    // and that table's record (a tag, a checksum, its offset and length) with
    // the table after it.
    auto sfnt_of = [](const std::string& version, const std::string& hints) {
        // The directory's 12 bytes (version 4, table count 2, hints 6) and the record's 16 make
        // 28, 0x1C, which is the offset the record gives; the table's length is the 4 zeros after
        // it. If these sizes change, the record has to change with them.
        return version + "\x00\x01"s + hints + "head"s + zeros(4) + "\x00\x00\x00\x1c\x00\x00\x00\x04"s + zeros(4);
    };
    std::string sfnt = sfnt_of("\x00\x01\x00\x00"s, "\x00\x10\x00\x00\x00\x00"s);
    std::string sfnt_no_hints = sfnt_of("\x00\x01\x00\x00"s, zeros(6));  // hints for a search, not the format's
    std::string otto = sfnt_of("OTTO"s, "\x00\x10\x00\x00\x00\x00"s);
    // A signature of few or common bytes needs more to back it. PSF 1 has to hold its glyphs, 16 *
    // 256 = 4096 bytes here, and have a height above zero; TrueType's version, 00 01 00 00, needs
    // a table in its directory. Without that the bytes go to the calculator font, the kind left
    // over. STARTFONT counts as a whole word, so STARTFONTS is text.
    const Case cases[] = {
        {"PSF 2", "\x72\xb5\x4a\x86"s + zeros(28), Kind::psf_font},
        {"PSF 1, whole", psf1_font(16, 256 * 16), Kind::psf_font},
        {"PSF 1, shorter than its glyphs", psf1_font(16, 2000), Kind::calculator_font},
        {"PSF 1 of no height", psf1_font(0, 256 * 16), Kind::calculator_font},
        {"BDF", "STARTFONT 2.1\nFONT x\n", Kind::bdf_font},
        {"BDF's keyword alone", "STARTFONT", Kind::bdf_font},
        {"a longer word", "STARTFONTS 2.1\n", Kind::plain_text},
        {"PCF", "\x01" "fcp"s + zeros(12), Kind::pcf_font},
        {"OpenType", otto, Kind::opentype_font},
        {"TrueType", sfnt, Kind::opentype_font},
        {"TrueType with its search hints zero", sfnt_no_hints, Kind::opentype_font},
        {"TrueType's version and no table", "\x00\x01\x00\x00"s + zeros(12), Kind::calculator_font},
        {"WOFF", "wOFF"s + zeros(40), Kind::woff_font},
        {"WOFF 2", "wOF2"s + zeros(40), Kind::woff_font},
        {"Type 1", "%!PS-AdobeFont-1.0: Test 001\n", Kind::type1_font},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown_kind(kind_of_bytes(c.bytes)), shown_kind({c.kind, false}));
    }
}

TEST(FileKinds, OtherFilesByTheirSignatures) {
    struct Case {
        const char* what;
        std::string bytes;
        Kind kind;
    };
    // Several rows share a start and differ in what follows. RIFF is followed by a length and then
    // WEBP or another word, which parts the picture from the sound. MZ counts with a PE header at
    // its offset, BM with its reserved bytes zero, ustar with a right checksum. UTF-16 without a
    // mark is told from 16 bytes with every second one zero, but not from 6.
    const Case cases[] = {
        {"PNG", "\x89PNG\r\n\x1a\n"s + zeros(20), Kind::png_picture},
        {"PNG's signature cut short", "\x89PNG\r\n", Kind::plain_text},
        {"PDF", "%PDF-1.7\n", Kind::pdf_document},
        {"zip", "PK\x03\x04"s + zeros(26), Kind::zip_archive},
        {"two letters of zip's", "PK", Kind::plain_text},
        {"ELF", "\x7f" "ELF\x02\x01\x01"s + zeros(9), Kind::elf_program},
        {"WebAssembly", "\0asm\x01\0\0\0"s, Kind::wasm_module},
        {"ICO", "\0\0\x01\0\x01\0"s + zeros(16), Kind::ico_picture},
        {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, Kind::webp_picture},
        {"WAV", "RIFF\x24\0\0\0WAVEfmt "s, Kind::riff_media},
        {"MPEG audio", "\xff\xfb\x90\x00"s + zeros(20), Kind::mpeg_audio},
        {"UTF-16 with its mark", "\xff\xfeh\0i\0"s, Kind::utf16_text},
        {"UTF-16 without a mark", "h\0e\0l\0l\0o\0 \0t\0o\0"s, Kind::utf16_text},
        {"too little to tell UTF-16", "h\0i\0!\0"s, Kind::calculator_font},
        {"bzip2", "BZh91AY&SY", Kind::bzip2_data},
        {"BMP", bmp_picture(0), Kind::bmp_picture},
        {"BM with its reserved bytes set", bmp_picture(1), Kind::calculator_font},
        {"tar", tar_archive(true), Kind::tar_archive},
        {"ustar with a wrong checksum", tar_archive(false), Kind::calculator_font},
        {"a Windows program", windows_program(64), Kind::windows_program},
        {"MZ without its PE header", windows_program(200), Kind::calculator_font},
        {"SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n", Kind::svg_picture},
        {"SVG after a mark and blanks", "\xef\xbb\xbf\n  <svg/>", Kind::svg_picture},
        {"SVG after its XML declaration", "<?xml version=\"1.0\"?>\n<svg/>\n", Kind::svg_picture},
        {"other XML", "<?xml version=\"1.0\"?>\n<root/>\n", Kind::xml_document},
        {"HTML", "<!DOCTYPE html>\n<p>hi</p>\n", Kind::html_page},
        {"HTML in capitals", "\n<HTML><BODY>", Kind::html_page},
        {"a tag alone", "<p>hi</p>\n", Kind::plain_text},
        {"gzip that inflates to nothing", "\x1f\x8b\x08"s + zeros(20), Kind::gzip},
        {"gzip's magic without its method", "\x1f\x8b"s, Kind::calculator_font},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown_kind(kind_of_bytes(c.bytes)), shown_kind({c.kind, false}));
    }
}

TEST(FileKinds, WhatAGzipStreamHolds) {
    const std::string psf2 = "\x72\xb5\x4a\x86"s + zeros(28);
    struct Case {
        const char* what;
        std::string inflated;
        FileKind kind;
    };
    // The flag says that the kind was found inside the gzip stream. Zeros on their own would be
    // taken for a calculator font, the kind left over, but inside a stream they tell nothing: the
    // answer is then gzip with the flag off, as it is when no bytes came out.
    const Case cases[] = {
        {"a PSF font", psf2, {Kind::psf_font, true}},
        {"a text", "hello\n", {Kind::plain_text, true}},
        {"gzip again", "\x1f\x8b\x08"s + zeros(20), {Kind::gzip, true}},
        {"nothing told", "", {Kind::gzip, false}},
        {"what could be anything", zeros(100), {Kind::gzip, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = reinterpret_cast<const unsigned char*>(c.inflated.data());
        EXPECT_EQ(shown_kind(kind_inside_gzip(bytes, c.inflated.size())), shown_kind(c.kind));
    }
    EXPECT_EQ(shown_kind({Kind::psf_font, true}), "a gzip-compressed PSF font");
    EXPECT_EQ(shown_kind({Kind::gzip, true}), "gzip-compressed twice");
    // A stream made by hand, its one block stored: told through zlib, where it is.
    FileKind expected = kZlib.found ? FileKind{Kind::psf_font, true} : FileKind{Kind::gzip, false};
    // Where zlib is found, kind_of goes the whole way: it inflates the start and finds the PSF 2
    // magic in it. The stream has no trailer, so the answer can't wait for its end.
    EXPECT_EQ(shown_kind(kind_of_bytes(gzip_start(psf2))), shown_kind(expected));
}

// ---------------------------------------------------------------- glyph ranges

TEST(GlyphRanges, CharactersInQuotes) {
    struct Case {
        const char* text;
        std::size_t length;
        long code;
        int glyph;
    };
    // Three outcomes are told apart. A length of 0 means no character in quotes; a length with
    // code -1, quotes around bytes that are not UTF-8; a code with glyph -1, a character the font
    // has no glyph for. The length counts bytes, quotes included: 3 for 'A', 4 for a two-byte
    // character, 5 for the euro sign's three. What follows the closing quote isn't taken, so
    // 'A'-'Z' gives 3.
    const Case cases[] = {
        {"'A'", 3, 0x41, 65},
        {"' '", 3, 0x20, 32},
        {"'~'", 3, 0x7E, 126},
        {"'''", 3, 0x27, 39},          // the quote itself
        {"'A'-'Z'", 3, 0x41, 65},      // the first of a range
        {"'\xc2\xa0'", 4, 0xA0, 160},  // no-break space, the first of the upper part
        {"'\xc3\xa9'", 4, 0xE9, 233},
        {"'\xc3\xbe'", 4, 0xFE, 254},  // the last glyph
        // Named, but no glyph.
        {"'\xc3\xbf'", 4, 0xFF, -1},  // past the font's 255
        {"'\xe2\x82\xac'", 5, 0x20AC, -1},
        {"'\t'", 3, 0x09, -1},  // controls go by index
        {"'\x7f'", 3, 0x7F, -1},
        {"'\xc2\x85'", 4, 0x85, -1},
        {"'\xff'", 3, -1, -1},      // not UTF-8
        {"'\xc0\x81'", 4, -1, -1},  // overlong
        {"'\xc3'", 3, -1, -1},      // cut short by the quote
        // No character in quotes.
        {"A", 0, -1, -1},
        {"''", 0, -1, -1},
        {"'A", 0, -1, -1},
        {"'AB'", 0, -1, -1},
        {"'\xc3\xa9\xc3\xa9'", 0, -1, -1},
        {"", 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        QuotedGlyph quoted = read_quoted_glyph(c.text);
        EXPECT_EQ(quoted.length, c.length);
        EXPECT_EQ(quoted.code, c.code);
        EXPECT_EQ(quoted.glyph, c.glyph);
    }
}

// The glyphs in a set, as ranges: "32-126,160-254".
std::string shown_set(const GlyphSet& set) {
    // Walks the glyphs upwards and stretches each run as far as it goes, so a set has one text
    // whatever order it was given in: 3,1,2 comes out as "1-3", and 10-20 with 15-25 as "10-25".
    // Setting first to last at the end keeps a run from being shown again from its second glyph.
    std::string shown;
    for (int first = 0; first < kGlyphCount; ++first) {
        if (!set.contains(first)) continue;
        int last = first;
        while (last + 1 < kGlyphCount && set.contains(last + 1)) ++last;
        shown += (shown.empty() ? "" : ",") + std::to_string(first);
        if (last > first) shown += "-" + std::to_string(last);
        first = last;
    }
    return shown;
}

TEST(GlyphRanges, IndexesCharactersAndRanges) {
    struct Case {
        const char* text;
        const char* glyphs;  // nullptr: refused
        long refused_code;   // the character in quotes given back, or 0 for none
    };
    // Either end of a range can be an index or a character in quotes: 'a'-122 is 97 to 122. A dash
    // or comma in quotes separates nothing, so '-'-'/' is 45 to 47. A text is refused as a whole:
    // one bad item, an empty one or a blank is enough, and a range can't run downwards, though 5-5
    // is one glyph.
    const Case cases[] = {
        {"65", "65", 0},
        {"0", "0", 0},
        {"254", "254", 0},
        {"32-126,160-254", "32-126,160-254", 0},
        {"5-5", "5", 0},
        {"3,1,2", "1-3", 0},
        {"10-20,15-25", "10-25", 0},
        {"'A'-'Z'", "65-90", 0},
        {"'a'-122,48", "48,97-122", 0},
        {"''','-'", "39,45", 0},
        {"'-'-'/'", "45-47", 0},  // a dash in quotes is no range's
        {"','-'.'", "44-46", 0},
        {"'\xc3\xa0'-'\xc3\xbe'", "224-254", 0},
        // Not glyphs.
        {"255", nullptr, 0},
        {"0-255", nullptr, 0},
        {"99999999999999999999", nullptr, 0},
        {"10-5", nullptr, 0},
        {"'Z'-'A'", nullptr, 0},
        {"", nullptr, 0},
        {"1,,2", nullptr, 0},
        {"1,", nullptr, 0},
        {",1", nullptr, 0},
        {"1-", nullptr, 0},
        {"-1", nullptr, 0},
        {"1-2-3", nullptr, 0},
        {" 1", nullptr, 0},
        {"1 ", nullptr, 0},
        {"+1", nullptr, 0},
        {"0x41", nullptr, 0},
        {"'AB'", nullptr, 0},
        {"A", nullptr, 0},
        // A character in quotes that names no glyph, given back to say why.
        {"'\xe2\x82\xac'", nullptr, 0x20AC},
        {"65,'\t'", nullptr, 0x09},
        {"'A'-'\xc3\xbf'", nullptr, 0xFF},
        {"'\xff'", nullptr, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        GlyphSet set;
        QuotedGlyph refused;
        bool parsed = parse_glyph_ranges(c.text, set, refused);
        EXPECT_EQ(parsed, c.glyphs != nullptr);
        if (parsed) {
            EXPECT_EQ(shown_set(set), c.glyphs);
        }
        // A refusal gives a character back when one in quotes was at fault; other mistakes leave
        // the length at 0. In 'A'-'\xc3\xbf' the end is the one given back, 0xFF, not the good
        // start.
        EXPECT_EQ(refused.length > 0, c.refused_code != 0);
        if (c.refused_code != 0) {
            EXPECT_EQ(refused.code, c.refused_code);
            EXPECT_EQ(refused.glyph, -1);
        }
    }
}

TEST(GlyphRanges, WhyACharacterNamesNoGlyph) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The index named is the code in decimal: U+0085 is 133. U+0009 lies within the range the font
    // holds and is still refused in quotes, so controls have a message apart from that for a
    // character outside the font.
    const Case cases[] = {
        {"'\t'", "the character in quotes, U+0009, is a control: name its glyph by its index, 9"},
        {"'\xc2\x85'", "the character in quotes, U+0085, is a control: name its glyph by its index, 133"},
        {"'\xe2\x82\xac'", "the character in quotes, U+20AC, is not in the font: it holds U+0001 to U+00FE"},
        {"'\xf0\x9f\x98\x80'", "the character in quotes, U+1F600, is not in the font: it holds U+0001 to U+00FE"},
        {"'\xff'", "the character in quotes is not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        char why[112];
        why_no_glyph(read_quoted_glyph(c.text), why);
        EXPECT_STREQ(why, c.why);
    }
}

// ---------------------------------------------------------------- UTF-8

TEST(Utf8, DecodesTheShortestFormsAlone) {
    struct Case {
        std::string bytes;
        long code;  // -1: not UTF-8, one byte taken
        std::size_t length;
    };
    // The euro row, traced: E2 gives 2, 82 gives 2, AC gives 0x2C, and 2 * 4096 + 2 * 64 + 0x2C =
    // 0x20AC. E0 9F BF would come to 0x7FF the same way, which has a form of two bytes, so it is
    // refused. A refusal takes one byte whatever the lead promised, so a caller can go on at the
    // next: after the first C3 of C3 C3 A9 comes a whole character.
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\x7f", 0x7F, 1},
        {"\xc2\x80", 0x80, 2},  // the first and last of each length
        {"\xdf\xbf", 0x7FF, 2},
        {"\xe0\xa0\x80", 0x800, 3},
        {"\xed\x9f\xbf", 0xD7FF, 3},
        {"\xee\x80\x80", 0xE000, 3},
        {"\xef\xbf\xbf", 0xFFFF, 3},
        {"\xf0\x90\x80\x80", 0x10000, 4},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        {"\xe2\x82\xac", 0x20AC, 3},
        {"\xc3\xa9XYZ", 0xE9, 2},  // what follows is not read
        // Overlong forms.
        {"\xc0\x80", -1, 1},
        {"\xc1\xbf", -1, 1},
        {"\xe0\x80\x80", -1, 1},
        {"\xe0\x9f\xbf", -1, 1},
        {"\xf0\x80\x80\x80", -1, 1},
        {"\xf0\x8f\xbf\xbf", -1, 1},
        // Surrogates.
        {"\xed\xa0\x80", -1, 1},
        {"\xed\xb2\x80", -1, 1},
        {"\xed\xbf\xbf", -1, 1},
        // Past U+10FFFF, and leads no character has.
        {"\xf4\x90\x80\x80", -1, 1},
        {"\xf5\x80\x80\x80", -1, 1},
        {"\xf7\xbf\xbf\xbf", -1, 1},
        {"\xf8\x88\x80\x80\x80", -1, 1},
        {"\xfe", -1, 1},
        {"\xff", -1, 1},
        // Continuations without a lead.
        {"\x80", -1, 1},
        {"\xbf\xbf", -1, 1},
        // Cut short, or broken by a byte that is no continuation.
        {"\xc3", -1, 1},
        {"\xe2\x82", -1, 1},
        {"\xf0\x9f\x98", -1, 1},
        {"\xc3(", -1, 1},
        {"\xc3\xc3\xa9", -1, 1},
        {"\xe2(\xac", -1, 1},
        {"\xe2\x82(", -1, 1},
        {"\xf0\x9f\x98(", -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        // Two forms of the call are held to the same row: this one is told the size, the one below
        // stops at the terminating zero. They can agree because no row holds a zero byte of its
        // own.
        Utf8Character character = decode_utf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(character.code, c.code);
        EXPECT_EQ(character.length, c.length);
        // A text's terminating zero ends it as its size does.
        Utf8Character in_text = decode_utf8(c.bytes.c_str());
        EXPECT_EQ(in_text.code, c.code);
        EXPECT_EQ(in_text.length, c.length);
    }
}

TEST(Utf8, ZeroByteEndsASequenceInAText) {
    // "\xe2\x82" then the text's end, though the buffer goes on.
    const char text[] = "\xe2\x82\0\xac";
    // The bytes are E2 82 00 AC. The zero is no continuation byte, so the sequence is broken
    // there: AC must not be taken for the third byte, and one byte is refused, as for a sequence
    // cut short.
    EXPECT_EQ(decode_utf8(text).code, -1);
    EXPECT_EQ(decode_utf8(text).length, 1U);
}

TEST(Utf8, EncodesEachCodeInItsShortestForm) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    // The codes stand on both sides of each change of length (0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000) and of the surrogates (0xD7FF and 0xE000). Zero is one byte, not an
    // empty text, hence its s suffix.
    const Case cases[] = {
        {0x00, "\x00"s},
        {0x41, "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {0xE9, "\xc3\xa9"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {0x20AC, "\xe2\x82\xac"},
        {0xD7FF, "\xed\x9f\xbf"},
        {0xE000, "\xee\x80\x80"},
        {0xFFFD, "\xef\xbf\xbd"},
        {0xFFFF, "\xef\xbf\xbf"},
        {0x10000, "\xf0\x90\x80\x80"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned long>(c.code));
        char bytes[4];
        std::size_t length = encode_utf8(c.code, bytes);
        EXPECT_EQ(std::string(bytes, length), c.bytes);
    }
}

TEST(Utf8, EveryCharacterComesBackAsItWent) {
    // Goes through 0x110000 codes less the 2048 surrogates, which have no UTF-8 form: 1112064
    // characters. The tables above pin the bytes; here the two directions are held against each
    // other.
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        char bytes[4];
        std::size_t length = encode_utf8(code, bytes);
        Utf8Character back = decode_utf8(reinterpret_cast<const unsigned char*>(bytes), length);
        // A plain comparison with one report and a return, so that a fault in a whole range of
        // codes doesn't print a failure for each of them.
        if (back.code != static_cast<long>(code) || back.length != length) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(code) << " came back as " << back.code;
            return;
        }
    }
}

TEST(Utf8, ControlsThatActOnTheTextAround) {
    struct Case {
        long code;
        bool control;
    };
    // The ranges are checked at their edges and beside them: 0x202A and 0x202E are controls,
    // 0x2029 and 0x202F are not. Past 0x9F the controls are those that set the direction of text,
    // such as 0x200E and 0x2066. Others that don't show, like the joiner 0x200D and the mark
    // 0xFEFF, don't count.
    const Case cases[] = {
        {0x00, true},    {0x1F, true},    {0x20, false},   {0x7E, false},   {0x7F, true},
        {0x80, true},    {0x9F, true},    {0xA0, false},   {0xAD, false},   {0x061B, false},
        {0x061C, true},  {0x200D, false}, {0x200E, true},  {0x200F, true},  {0x2029, false},
        {0x202A, true},  {0x202E, true},  {0x202F, false}, {0x2065, false}, {0x2066, true},
        {0x2069, true},  {0x206A, false}, {0xFEFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(is_control_character(c.code), c.control);
    }
}

// ---------------------------------------------------------------- character maps

TEST(CharacterMaps, KnownCodesOfEachSetBothWays) {
    struct Case {
        const char* set;
        int code;        // -1: the character is in no code of the set
        long character;  // -1: the code stands for no character
    };
    // The cyrillic set runs in the alphabet's order, 0xB0 + 0x3F = 0xEF standing for 0x0410 + 0x3F
    // = 0x044F, while koi8-r has the small letters below the capitals: a small a at 0xC1, its
    // capital at 0xE1. Rows with a -1 pin the gaps.
    const Case cases[] = {
        {"latin1", 0x41, 0x41},
        {"latin1", 0xA0, 0xA0},
        {"latin1", 0xE9, 0xE9},
        {"latin1", 0xFE, 0xFE},
        {"latin1", -1, 0x20AC},
        {"latin2", 0xA1, 0x0104},  // Ą
        {"latin2", 0xA3, 0x0141},  // Ł
        {"latin2", 0xB1, 0x0105},  // ą
        {"latin2", 0xE6, 0x0107},  // ć
        {"latin2", 0xA4, 0x00A4},
        {"latin3", 0xA1, 0x0126},  // Ħ
        {"latin3", 0xFD, 0x016D},  // ŭ
        {"latin3", 0xA5, -1},      // a hole in the set
        {"latin3", 0xAE, -1},
        {"latin4", 0xA2, 0x0138},  // ĸ
        {"latin4", 0xBD, 0x014A},  // Ŋ
        {"cyrillic", 0xA1, 0x0401},  // Ё
        {"cyrillic", 0xAD, 0x00AD},
        {"cyrillic", 0xB0, 0x0410},  // А
        {"cyrillic", 0xEF, 0x044F},  // я
        {"cyrillic", 0xF0, 0x2116},  // №
        {"cyrillic", 0xFD, 0x00A7},  // §
        {"cyrillic", -1, 0x00E9},
        {"greek", 0xC1, 0x0391},  // Α
        {"greek", 0xE1, 0x03B1},  // α
        {"greek", 0xF9, 0x03C9},  // ω
        {"greek", 0xD2, -1},
        {"latin5", 0xD0, 0x011E},  // Ğ
        {"latin5", 0xDD, 0x0130},  // İ
        {"latin5", 0xFD, 0x0131},  // ı
        {"latin5", 0xDE, 0x015E},  // Ş
        {"latin6", 0xA1, 0x0104},  // Ą
        {"latin6", 0xBD, 0x2015},  // ―
        {"latin7", 0xA1, 0x201D},  // ”
        {"latin7", 0xA8, 0x00D8},  // Ø
        {"latin8", 0xA1, 0x1E02},  // Ḃ
        {"latin8", 0xD0, 0x0174},  // Ŵ
        {"latin9", 0xA4, 0x20AC},  // €
        {"latin9", 0xA6, 0x0160},  // Š
        {"latin9", 0xA8, 0x0161},  // š
        {"latin9", 0xB4, 0x017D},  // Ž
        {"latin9", 0xB8, 0x017E},  // ž
        {"latin9", 0xBC, 0x0152},  // Œ
        {"latin9", 0xBD, 0x0153},  // œ
        {"latin9", 0xBE, 0x0178},  // Ÿ
        {"latin9", 0xE9, 0x00E9},
        {"latin9", -1, 0x00A4},  // ¤, which € took the place of
        {"latin10", 0xA4, 0x20AC},
        {"latin10", 0xAA, 0x0218},  // Ș
        {"latin10", 0xDE, 0x021A},  // Ț
        {"cp437", 0x00, 0x0000},
        {"cp437", 0x01, 0x263A},  // ☺
        {"cp437", 0x03, 0x2665},  // ♥
        {"cp437", 0x7F, 0x2302},  // ⌂
        {"cp437", 0x80, 0x00C7},  // Ç
        {"cp437", 0x9B, 0x00A2},  // ¢
        {"cp437", 0xB0, 0x2591},  // ░
        {"cp437", 0xDB, 0x2588},  // █
        {"cp437", 0xE1, 0x00DF},  // ß
        {"cp437", 0xE3, 0x03C0},  // π
        {"cp437", 0xFE, 0x25A0},  // ■
        {"cp437", -1, 0x0001},    // a control, drawn as a symbol
        {"cp850", 0x9B, 0x00F8},  // ø where 437 has ¢
        {"cp850", 0xBD, 0x00A2},  // ¢
        {"cp850", 0xD5, 0x0131},  // ı
        {"koi8-r", 0x80, 0x2500},  // ─
        {"koi8-r", 0x9A, 0x00A0},
        {"koi8-r", 0xA3, 0x0451},  // ё
        {"koi8-r", 0xA4, 0x2553},  // ╓
        {"koi8-r", 0xB3, 0x0401},  // Ё
        {"koi8-r", 0xC1, 0x0430},  // а
        {"koi8-r", 0xE1, 0x0410},  // А
        {"koi8-r", 0xFE, 0x0427},  // Ч
        {"koi8-r", -1, 0x0454},    // є, Ukrainian's
        {"koi8-u", 0xA4, 0x0454},  // є
        {"koi8-u", 0xA6, 0x0456},  // і
        {"koi8-u", 0xA7, 0x0457},  // ї
        {"koi8-u", 0xAD, 0x0491},  // ґ
        {"koi8-u", 0xB4, 0x0404},  // Є
        {"koi8-u", 0xBD, 0x0490},  // Ґ
        {"koi8-u", 0xC1, 0x0430},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.code) + " " + std::to_string(c.character));
        CharacterMap map;
        ASSERT_TRUE(charset_named(c.set, map));
        // A row is checked one way or both, as its numbers allow. A hole, such as latin3's 0xA5,
        // has no character to look up; a character the set lacks has no code, and code_of must
        // then give -1, the row's own code.
        if (c.code >= 0) {
            EXPECT_EQ(character_of(map, c.code), c.character);
        }
        if (c.character >= 0) {
            EXPECT_EQ(code_of(map, c.character), c.code);
        }
    }
}

TEST(CharacterMaps, EachSetIsAsciiBelowItsUpperPart) {
    const char* const sets[] = {"latin1", "latin2", "latin3",  "latin4",  "cyrillic", "greek",  "latin5", "latin6",
                                "latin7", "latin8", "latin9", "latin10", "cp437",    "cp850",  "koi8-r", "koi8-u",
                                "cp1250", "cp1251", "cp1252", "cp1253",  "cp1254",   "cp1255", "cp1256", "cp1257",
                                "cp1258", "cp874"};
    for (const char* name : sets) {
        SCOPED_TRACE(name);
        CharacterMap map;
        ASSERT_TRUE(charset_named(name, map));
        bool pc = std::strcmp(name, "cp437") == 0 || std::strcmp(name, "cp850") == 0;  // their controls are drawn as symbols
        // For the two PC sets the loop runs from 0x20 to 0x7E, as 0x7F is a symbol too (0x2302 in
        // cp437); for the others from 0 to 0x7F. In that span a code and its character are the
        // same number.
        for (int code = pc ? 0x20 : 0; code < (pc ? 0x7F : 0x80); ++code) {
            EXPECT_EQ(character_of(map, code), code);
            EXPECT_EQ(code_of(map, code), code);
        }
    }
}

// Windows' code pages, code by code, as Python's codecs decode them: a code
// a page leaves undefined (1252's 0x81, say) stands for no character.
TEST(CharacterMaps, WindowsCodePagesAreTheirCodecs) {
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3";
    for (const char* name : {"cp1250", "cp1251", "cp1252", "cp1253", "cp1254", "cp1255", "cp1256", "cp1257", "cp1258",
                             "cp874"}) {
        SCOPED_TRACE(name);
        CharacterMap map;
        ASSERT_TRUE(charset_named(name, map));
        std::string decode = std::string("python3 -c \"for c in bytes(range(256)).decode('") + name +
                             "', errors='replace'): print(-1 if c == '\\ufffd' else ord(c))\"";
        // pclose is the deleter, so the pipe is closed and the child waited for even when an
        // ASSERT leaves the loop early.
        std::unique_ptr<FILE, int (*)(FILE*)> codec(popen(decode.c_str(), "r"), pclose);
        ASSERT_NE(codec, nullptr);
        for (int code = 0; code < kCodeCount; ++code) {
            long character = -2;
            ASSERT_EQ(std::fscanf(codec.get(), "%ld", &character), 1) << "code " << code;
            EXPECT_EQ(map.codes[code], character) << "code " << code;
        }
    }
}

TEST(CharacterMaps, TheLastCodeAndCharactersGivenTwice) {
    // Code 255 is no glyph of the calculator font's: its character has no glyph.
    struct Case {
        const char* set;
        long character;
        int code;
        int glyph;
    };
    // code_of gives 0xFF, but glyph_of gives -1, since the font's glyphs end at 254. The last row
    // is there for contrast: 0xFE is both a code and a glyph.
    const Case cases[] = {
        {"latin1", 0x00FF, 0xFF, -1},   // ÿ
        {"latin2", 0x02D9, 0xFF, -1},   // ˙
        {"cp437", 0x00A0, 0xFF, -1},    // no-break space
        {"koi8-r", 0x042A, 0xFF, -1},   // Ъ
        {"latin1", 0x00FE, 0xFE, 0xFE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        CharacterMap map;
        ASSERT_TRUE(charset_named(c.set, map));
        EXPECT_EQ(code_of(map, c.character), c.code);
        EXPECT_EQ(glyph_of(map, c.character), c.glyph);
    }
    // Code page 850 has ¶ and § among its controls (0x14, 0x15) and again at
    // 0xF4 and 0xF5: the first stands for each.
    CharacterMap cp850;
    ASSERT_TRUE(charset_named("cp850", cp850));
    EXPECT_EQ(code_of(cp850, 0x00B6), 0x14);
    EXPECT_EQ(code_of(cp850, 0x00A7), 0x15);
    EXPECT_EQ(character_of(cp850, 0x14), 0x00B6);
    // The second copy of a character stands for none, so a code that gives a character is also the
    // code that character gives back.
    EXPECT_EQ(character_of(cp850, 0xF4), -1);
    EXPECT_EQ(character_of(cp850, 0xF5), -1);
}

TEST(CharacterMaps, SetsByTheirNames) {
    struct Case {
        const char* given;
        const char* name;  // nullptr: no such set
    };
    // Case, dashes and underscores don't matter in these names. The number after iso8859 is the
    // standard's part, not the Latin number: part 15 is latin9, part 9 is latin5, part 16 is
    // latin10. However a set is asked for, the map carries its one short name.
    const Case cases[] = {
        {"latin1", "latin1"},       {"LATIN9", "latin9"},       {"Latin-9", "latin9"},
        {"iso8859-15", "latin9"},   {"ISO-8859-15", "latin9"},  {"iso_8859_15", "latin9"},
        {"iso8859-1", "latin1"},    {"iso8859-5", "cyrillic"},  {"iso8859-7", "greek"},
        {"iso8859-9", "latin5"},    {"iso8859-13", "latin7"},   {"iso8859-16", "latin10"},
        {"cp437", "cp437"},         {"CP850", "cp850"},         {"koi8-r", "koi8-r"},
        {"KOI8R", "koi8-r"},        {"koi8-u", "koi8-u"},       {"latin10", "latin10"},
        {"cp1252", "cp1252"},       {"CP-1251", "cp1251"},      {"microsoft-cp1258", "cp1258"},
        {"cp874", "cp874"},
        // Right to left or with combining marks, or none at all.
        {"iso8859-6", nullptr},     {"iso8859-8", nullptr},     {"iso8859-11", nullptr},
        {"iso8859-12", nullptr},    {"latin11", nullptr},       {"latin", nullptr},
        {"utf-8", nullptr},         {"cp1259", nullptr},        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CharacterMap map;
        bool found = charset_named(c.given, map);
        EXPECT_EQ(found, c.name != nullptr);
        if (found) {
            EXPECT_STREQ(map.name, c.name);
        }
    }
    // The same sets by the two fields a font gives its character set in, the registry and the
    // encoding. ISO10646 is Unicode itself, no set of 256 codes, so there is no map for it.
    CharacterMap map;
    ASSERT_TRUE(charset_of_registry("ISO8859", "15", map));
    EXPECT_STREQ(map.name, "latin9");
    ASSERT_TRUE(charset_of_registry("KOI8", "R", map));
    EXPECT_STREQ(map.name, "koi8-r");
    ASSERT_TRUE(charset_of_registry("MICROSOFT", "CP1250", map));
    EXPECT_STREQ(map.name, "cp1250");
    EXPECT_FALSE(charset_of_registry("ISO10646", "1", map));
}

bool read_map(const std::string& text, CharacterMap& map, Failure& failure) {
    return read_map_file(reinterpret_cast<const unsigned char*>(text.data()), text.size(), "my.map", map, failure);
}

TEST(CharacterMaps, MapFiles) {
    struct Given {
        int glyph;
        long character;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Given> given;  // each glyph not listed stands for none
    };
    // A line is a glyph and a character with blanks or tabs between. What follows a # is passed
    // over, UTF-8 included, as are empty lines and the CR before a line feed. The U and the digits
    // may be small letters. An empty file is a map with no characters, not an error.
    const Case cases[] = {
        {"an empty map", "", {}},
        {"one line", "65 U+0041\n", {{65, 0x41}}},
        {"no line end at the end", "1 U+263A", {{1, 0x263A}}},
        {"comments, blanks, tabs and CRLF", "# my map\n\n  65\tU+00C9  # \xc3\x89\r\n66 u+20ac\n# end",
         {{65, 0xC9}, {66, 0x20AC}}},
        {"the edges of both", "0 U+0000\n254 U+10FFFF\n", {{0, 0}, {254, 0x10FFFF}}},
        {"a code of six digits", "7 U+01F600\n", {{7, 0x1F600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterMap map;
        Failure failure;
        ASSERT_TRUE(read_map(c.text, map, failure)) << failure.what;
        EXPECT_STREQ(map.name, "my.map");
        for (int glyph = 0; glyph < kCodeCount; ++glyph) {
            // -1 and not 0 for a glyph not given: 0 is a character a map can name, as "0 U+0000"
            // does. The loop goes over every code, so a glyph set by mistake shows too.
            long expected = -1;
            for (const Given& given : c.given)
                if (given.glyph == glyph) expected = given.character;
            EXPECT_EQ(character_of(map, glyph), expected) << "glyph " << glyph;
            if (expected >= 0) {
                EXPECT_EQ(code_of(map, expected), glyph);
            }
        }
    }
}

TEST(CharacterMaps, MapFileErrorsNameTheirLine) {
    struct Case {
        std::string text;
        long line;
        const char* what;  // a part of the message
    };
    const char* const kForm = "a map line is a glyph, 0 to 254, and the character it stands for, U+0000 to U+10FFFF";
    const Case cases[] = {
        {"255 U+0041\n", 1, kForm},
        {"-1 U+0041\n", 1, kForm},
        {"A U+0041\n", 1, kForm},
        {"65\n", 1, kForm},
        {"65 U+0041 U+0042\n", 1, kForm},
        {"65 0041\n", 1, kForm},
        {"65 U+\n", 1, kForm},
        {"65 U+00G1\n", 1, kForm},
        {"65 U+D800\n", 1, kForm},  // surrogates
        {"65 U+DFFF\n", 1, kForm},
        {"65 U+110000\n", 1, kForm},
        {"65 U+0000041\n", 1, kForm},  // seven digits
        {"0000000065 U+0041\n", 1, kForm},
        {"# one\n\n# three\n300 U+0041\n", 4, kForm},
        {"65 U+0041\n\n65 U+0042\n", 3, "glyph 65 is given a character twice (line 1 and this one)"},
        {"65 U+0041\n66 U+0041\n", 2, "U+0041 is given to two glyphs, 65 (line 1) and 66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        CharacterMap map;
        Failure failure;
        EXPECT_FALSE(read_map(c.text, map, failure));
        EXPECT_EQ(failure.line, c.line);
        EXPECT_NE(std::strstr(failure.what, c.what), nullptr) << failure.what;
    }
}

// ---------------------------------------------------------------- names

TEST(CalculatorNames, FolderSlashName) {
    struct Case {
        const char* text;
        const char* folder;  // nullptr: no on-calculator name
        const char* name;
    };
    // One slash, with up to seven bytes on either side, of printable ASCII other than the blank.
    // MAINDEMO lacks the slash, A/B/C has one too many, and ABCDEFGH is eight bytes.
    const Case cases[] = {
        {"MAIN/DEMO", "MAIN", "DEMO"},
        {"ABCDEFG/HIJKLMN", "ABCDEFG", "HIJKLMN"},  // 7 bytes each
        {"a!/~z", "a!", "~z"},                      // printable ASCII
        {"ABCDEFGH/X", nullptr, nullptr},
        {"X/ABCDEFGH", nullptr, nullptr},
        {"MAINDEMO", nullptr, nullptr},
        {"A/B/C", nullptr, nullptr},
        {"MA IN/DEMO", nullptr, nullptr},
        {"MAIN/DE\tMO", nullptr, nullptr},
        {"MAIN/DE\x7fO", nullptr, nullptr},
        {"MAIN/D\xc3\x89MO", nullptr, nullptr},
        {"MAIN/DEMO\n", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(is_on_calculator_name(c.text), c.folder != nullptr);
        // Both parts start as "before", so the checks below can see that a refused text leaves
        // them as they were. The two functions have to agree on what is a name.
        CalculatorName parts{"before", "before"};
        EXPECT_EQ(split_calculator_name(c.text, parts), c.folder != nullptr);
        EXPECT_STREQ(parts.folder, c.folder != nullptr ? c.folder : "before");
        EXPECT_STREQ(parts.name, c.name != nullptr ? c.name : "before");
    }
}

TEST(CalculatorNames, StoredInSevenBytesWithZerosAfter) {
    struct Case {
        const char* text;
        std::string field;
    };
    // A name of seven bytes fills the field and has no ending zero there; a longer one is cut to
    // its first seven. After a shorter one the zeros must replace the x's the field is filled
    // with.
    const Case cases[] = {
        {"", zeros(7)},
        {"AB", "AB"s + zeros(5)},
        {"ABCDEFG", "ABCDEFG"},
        {"ABCDEFGHIJ", "ABCDEFG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        unsigned char field[9];
        std::memset(field, 'x', sizeof field);
        store_name(field, c.text);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 7), c.field);
        EXPECT_EQ(field[7], 'x');  // the byte after the field is not its
    }
}

TEST(HeaderWalk, TheNamePartWhereTheWalkFindsIt) {
    // Ten bytes, the folder part (7 bytes, or to its line feed), bytes to 64
    // as the full fields have them, the name part, bytes to 88. A line feed
    // ends a part early and moves what follows that many bytes earlier.
    auto with = [](std::size_t size, std::initializer_list<std::pair<std::size_t, std::string>> parts) {
        // The parts are put in at the full size and the cut comes last, so a part may lie past the
        // cut, like the name in the case of 64 bytes.
        std::string bytes = zeros(kFullFontSize);
        for (const auto& part : parts) bytes.replace(part.first, part.second.size(), part.second);
        bytes.resize(size);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* name;
    };
    // The shift, in numbers: "AB\n" ends the folder part after 3 of its 7 bytes, 4 early, so the
    // name is read at 60 and not 64; a folder of one line feed ends 6 early, at 58. DEMO stands at
    // 64 in both to show that it isn't read. The line feed that ends a name is kept in it, and a
    // full name stops at seven bytes, before HIJ.
    const Case cases[] = {
        {"a whole font", with(kFullFontSize, {{10, "MAIN"}, {64, "DEMO"}}), "DEMO"},
        {"full fields", with(kFullFontSize, {{10, "FOLDERS"}, {64, "ABCDEFG"}, {71, "HIJ"}}), "ABCDEFG"},
        {"a header alone", with(kRecordsOffset, {{10, "MAIN"}, {64, "DEMO"}}), "DEMO"},
        {"cut in the name", with(66, {{10, "MAIN"}, {64, "DEMO"}}), "DE"},
        // Nothing read over the folder part: it stays.
        {"cut before the name", with(64, {{10, "MAIN"}, {64, "DEMO"}}), "MAIN"},
        {"cut in the folder", with(12, {{10, "MAIN"}}), "MA"},
        {"cut before the folder", with(10, {}), ""},
        {"empty", "", ""},
        {"a line feed in the folder", with(kFullFontSize, {{10, "AB\n"}, {60, "XY"}, {64, "DEMO"}}), "XY"},
        {"a folder of a line feed", with(kFullFontSize, {{10, "\n"}, {58, "XY"}, {64, "DEMO"}}), "XY"},
        {"a line feed in the name", with(kFullFontSize, {{10, "MAIN"}, {64, "AB\nCD"}}), "AB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One byte more than a name, for its ending zero. The x's show whether the walk writes
        // that zero itself, for the empty file as well.
        char name[kNameLength + 1];
        std::memset(name, 'x', sizeof name);
        walk_to_name_part(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), name);
        EXPECT_STREQ(name, c.name);
    }
}

TEST(DeclaredNames, NameFontIsACIdentifier) {
    struct Case {
        const char* name_part;
        bool identifier;
    };
    // The name is judged with _font after it, so an empty one passes. A digit is refused in first
    // place but taken later, as in a1_B2, and so is the combining mark U+0301. Broken UTF-8 is
    // refused at the start and at the end alike. Past ASCII the code decides: U+00B5 is in the
    // ranges C allows, U+00B1 is not.
    const Case cases[] = {
        {"DEMO", true},
        {"_x", true},
        {"a1_B2", true},
        {"", true},  // "_font" alone
        {"\xc3\xa9t\xc3\xa9", true},
        // What a C compiler takes past ASCII: C11's annex D.
        {"x\xc2\xa0y", false},      // no-break space
        {"x\xc3\x97y", false},      // ×
        {"x\xc2\xb1", false},       // ±
        {"x\xc2\xb5", true},        // µ
        {"x\xe2\x82\xac", true},   // €, among the letterlike symbols
        {"x\xe2\x91\xa0", true},   // ①
        {"x\xe3\x80\x80", false},  // the ideographic space
        {"x\xe2\x80\xa8", false},  // the line separator
        {"\xce\xbb", true},         // λ
        {"\xe6\x96\x87", true},    // 文
        {"\xf0\x9f\x98\x80", true},
        {"x\xef\xbf\xbe", false},  // U+FFFE, no character
        {"x\xf3\xb0\x80\x80", false},  // U+F0000, private use
        {"e\xcc\x81", true},        // a combining mark after a letter
        {"\xcc\x81", false},        // but not first
        {"9LIVES", false},
        {"A-B", false},
        {"A B", false},
        {"A.B", false},
        {"x$", false},
        {"A\n", false},
        {"x\xc2\x85", false},      // a C1 control
        {"x\xe2\x80\xae", false},  // right-to-left override
        {"\xff", false},
        {"A\xc3", false},          // cut short
        {"\xc0\xa9", false},       // overlong
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.name_part)));
        EXPECT_EQ(declares_a_c_identifier(c.name_part), c.identifier);
    }
}

// ---------------------------------------------------------------- reading a file

// A read longer than the buffer goes straight into the caller's bytes, after
// what the buffer holds: the bytes come in order, the place in the file stays
// right across the buffer's edge, and a seek comes back to where it says.
TEST(InputFile, ReadsPastItsBufferInOrderAndKnowsWhereItStands) {
    std::string path = testing::TempDir() + "input_file_reads.bin";
    std::string bytes(10000, '\0');
    // The values repeat every 251 bytes, which doesn't divide 4096, so bytes a whole buffer apart
    // differ (4096 * 7 % 251 = 58) and data from the wrong block shows.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
    struct Case {
        bool peek_first;
        std::size_t first;
        std::size_t second;
    };
    // The sizes fall around the buffer of 4096 bytes. After a first read of 4095, one byte is left
    // in the buffer, and 4097 is that byte and a whole buffer more. A first read of 10000 leaves
    // nothing for the second, which must give 0; 3 then 20000 asks for more than the file has, so
    // the two come to 10000.
    const Case cases[] = {{false, 0, 10000}, {false, 1, 9999}, {true, 100, 9000}, {false, 4095, 4097},
                          {true, 4096, 6000}, {false, 5000, 4096}, {true, 3, 20000}, {false, 10000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        InputFile input;
        ASSERT_TRUE(input.open(path.c_str()));
        const unsigned char* start = nullptr;
        // A peek shows a full buffer but moves nothing: the read after it still begins at the
        // file's first byte.
        if (c.peek_first) {
            EXPECT_EQ(input.peek(&start), 4096U);
        }
        std::vector<unsigned char> got(c.first + c.second);
        std::size_t one = input.read(got.data(), c.first);
        std::size_t two = input.read(got.data() + one, c.second);
        std::size_t expected = std::min<std::size_t>(c.first + c.second, bytes.size());
        EXPECT_EQ(one + two, expected);
        EXPECT_EQ(std::string(got.begin(), got.begin() + static_cast<long>(one + two)), bytes.substr(0, expected));
        EXPECT_EQ(input.offset(), static_cast<long long>(expected));
        // Goes back from wherever the reads ended, in several rows the end of the file. The bytes
        // and the place must both be those at 50, not what was read last.
        ASSERT_TRUE(input.seek(50));
        unsigned char ten[10];
        ASSERT_EQ(input.read(ten, sizeof ten), sizeof ten);
        EXPECT_EQ(std::string(ten, ten + sizeof ten), bytes.substr(50, 10));
        input.close();
    }
    std::remove(path.c_str());
}

// ---------------------------------------------------------------- undo and redo

// An editor's font and history, too big for the stack.
struct Session {
    std::unique_ptr<EditedFont> font = std::make_unique<EditedFont>();
    std::unique_ptr<History> history = std::make_unique<History>();
    std::unique_ptr<EditedFont> first = std::make_unique<EditedFont>();
    Session() {
        new_font(*font, "MAIN", "DEMO");
        *first = *font;
        // The history starts with no steps, and the new font counts as saved: the tables expect
        // the modified flag to be clear once everything is undone.
        start_history(*history);
    }
    // Inks one pixel the way an edit is made: begin_change notes the state before, the pixel is
    // set, and end_change records the difference, so the order matters. The answer is false when
    // nothing differs. With stroke, a change may join the step before it.
    bool ink(int glyph, int row, int column, bool stroke = false) {
        Change change = begin_change(*font, glyph, row, column);
        set_pixel(*font, glyph, row, column, true);
        return end_change(*history, *font, change, stroke);
    }
};

// The inked pixels of a font: "65:0,1 66:2,3".
std::string inked(const EditedFont& font) {
    // Goes by glyph, row and column, so the text depends on the font alone and not on the order of
    // the edits.
    std::string shown;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph)
        for (int row = 0; row < kRowCount; ++row)
            for (int column = 0; column < kColumnCount; ++column)
                if (pixel_at(font, glyph, row, column))
                    shown += (shown.empty() ? "" : " ") + std::to_string(glyph) + ":" + std::to_string(row) + "," +
                             std::to_string(column);
    return shown;
}

enum class Act { ink, stroke, end_stroke, undo, redo, save };

// A move to make and the state that has to hold after it. For end_stroke and save the glyph, row
// and column aren't looked at; those rows give zeros.
struct Move {
    Act act;
    int glyph;  // for ink and stroke: the pixel; for undo and redo: the glyph expected back, -1 for none
    int row;
    int column;
    const char* font;  // its inked pixels after
    bool modified;
};

// Plays the moves on a new session and checks the inked pixels and the modified flag after each,
// so the first failure names the move that went wrong. A move builds on those before it: leaving
// one out changes what the later ones have to expect.
void play(const char* what, std::initializer_list<Move> moves) {
    SCOPED_TRACE(what);
    Session session;
    int number = 0;
    for (const Move& move : moves) {
        SCOPED_TRACE("move " + std::to_string(++number));
        // Starts at -1, no glyph's index, so an undo that doesn't say where it was shows as a
        // wrong place.
        Change where{-1, -1, -1, 0, {}};
        switch (move.act) {
            case Act::ink:
            case Act::stroke:
                EXPECT_TRUE(session.ink(move.glyph, move.row, move.column, move.act == Act::stroke));
                break;
            case Act::end_stroke:
                end_stroke(*session.history);
                break;
            case Act::undo:
            case Act::redo: {
                int taken = move.act == Act::undo ? undo(*session.history, *session.font, where)
                                                  : redo(*session.history, *session.font, where);
                // These steps touch one glyph each, so undo and redo give 1; 0 means there was
                // nothing to take back or make again, and the place isn't checked then.
                EXPECT_EQ(taken, move.glyph >= 0 ? 1 : 0);
                if (move.glyph >= 0) {
                    EXPECT_EQ(where.target, move.glyph);
                    EXPECT_EQ(where.row, move.row);
                    EXPECT_EQ(where.column, move.column);
                }
                break;
            }
            case Act::save:
                mark_saved(*session.history);
                break;
        }
        EXPECT_EQ(inked(*session.font), move.font);
        EXPECT_EQ(is_modified(*session.history), move.modified);
    }
}

TEST(UndoRedo, ChangesTakenBackAndMadeAgain) {
    // Undo goes from the newest step to the oldest and redo the other way, giving the pixel a step
    // was made at. With both undone the flag clears, since the font is the one the session began
    // with. With nothing left, undo and redo change neither pixels nor flag.
    play("a sequence undone and redone, and nothing past either end",
         {
             {Act::ink, 65, 0, 1, "65:0,1", true},
             {Act::ink, 66, 2, 3, "65:0,1 66:2,3", true},
             {Act::undo, 66, 2, 3, "65:0,1", true},
             {Act::undo, 65, 0, 1, "", false},
             {Act::undo, -1, 0, 0, "", false},
             {Act::redo, 65, 0, 1, "65:0,1", true},
             {Act::redo, 66, 2, 3, "65:0,1 66:2,3", true},
             {Act::redo, -1, 0, 0, "65:0,1 66:2,3", true},
         });
    // Undoing 66 leaves it to be redone until 67 is inked in its place. From then on the history
    // is 65, 67: redo finds nothing, and going all the way back and forward brings 67, not 66.
    play("a new change after an undo drops what could be redone",
         {
             {Act::ink, 65, 0, 0, "65:0,0", true},
             {Act::ink, 66, 0, 0, "65:0,0 66:0,0", true},
             {Act::undo, 66, 0, 0, "65:0,0", true},
             {Act::ink, 67, 0, 0, "65:0,0 67:0,0", true},
             {Act::redo, -1, 0, 0, "65:0,0 67:0,0", true},
             {Act::undo, 67, 0, 0, "65:0,0", true},
             {Act::undo, 65, 0, 0, "", false},
             {Act::redo, 65, 0, 0, "65:0,0", true},
             {Act::redo, 67, 0, 0, "65:0,0 67:0,0", true},
             {Act::redo, -1, 0, 0, "65:0,0 67:0,0", true},
         });
    // Saved after one step, so the flag goes by the place in the history: clear at one step, set
    // at none and at two, whether one is reached by undo or by redo.
    play("the modified flag clears where the font was saved, from either side",
         {
             {Act::ink, 65, 0, 0, "65:0,0", true},
             {Act::save, 0, 0, 0, "65:0,0", false},
             {Act::ink, 66, 0, 0, "65:0,0 66:0,0", true},
             {Act::undo, 66, 0, 0, "65:0,0", false},
             {Act::undo, 65, 0, 0, "", true},
             {Act::redo, 65, 0, 0, "65:0,0", false},
             {Act::redo, 66, 0, 0, "65:0,0 66:0,0", true},
         });
    // Saved at two steps, 65 and 66. After the undo, 67 makes it two steps again, but not the
    // saved ones: counting steps alone would call the font unmodified. The flag has to stay set at
    // none, one and two.
    play("a saved state undone and then changed is gone",
         {
             {Act::ink, 65, 0, 0, "65:0,0", true},
             {Act::ink, 66, 0, 0, "65:0,0 66:0,0", true},
             {Act::save, 0, 0, 0, "65:0,0 66:0,0", false},
             {Act::undo, 66, 0, 0, "65:0,0", true},
             {Act::ink, 67, 0, 0, "65:0,0 67:0,0", true},
             {Act::undo, 67, 0, 0, "65:0,0", true},
             {Act::undo, 65, 0, 0, "", true},
             {Act::redo, 65, 0, 0, "65:0,0", true},
             {Act::redo, 67, 0, 0, "65:0,0 67:0,0", true},
         });
    // The first three strokes join into one step whose place is its first pixel, 0,0; undo and
    // redo move all three at once. Later, end_stroke cuts between the two pixels of 65, and the
    // move to 66 cuts again, so it takes three undos to clear them.
    play("a stroke is one step, until it ends or moves to another glyph",
         {
             {Act::stroke, 65, 0, 0, "65:0,0", true},
             {Act::stroke, 65, 0, 1, "65:0,0 65:0,1", true},
             {Act::stroke, 65, 1, 1, "65:0,0 65:0,1 65:1,1", true},
             {Act::undo, 65, 0, 0, "", false},  // back to where the stroke began
             {Act::redo, 65, 0, 0, "65:0,0 65:0,1 65:1,1", true},
             {Act::undo, 65, 0, 0, "", false},
             {Act::stroke, 65, 0, 0, "65:0,0", true},
             {Act::end_stroke, 0, 0, 0, "65:0,0", true},
             {Act::stroke, 65, 0, 1, "65:0,0 65:0,1", true},
             {Act::stroke, 66, 0, 2, "65:0,0 65:0,1 66:0,2", true},
             {Act::undo, 66, 0, 2, "65:0,0 65:0,1", true},
             {Act::undo, 65, 0, 1, "65:0,0", true},
             {Act::undo, 65, 0, 0, "", false},
         });
    // After the undo of 66, the last step in force is again a stroke on 65, which the next stroke
    // would join if the glyph were all that counted. It has to be a new step: the undos take back
    // 0,1 and then 0,0.
    play("a stroke after an undo starts a step of its own",
         {
             {Act::stroke, 65, 0, 0, "65:0,0", true},
             {Act::ink, 66, 0, 0, "65:0,0 66:0,0", true},
             {Act::undo, 66, 0, 0, "65:0,0", true},
             {Act::stroke, 65, 0, 1, "65:0,0 65:0,1", true},
             {Act::undo, 65, 0, 1, "65:0,0", true},
             {Act::undo, 65, 0, 0, "", false},
         });
}

TEST(UndoRedo, AllUndoneIsTheFontAsItBegan) {
    Session session;
    session.ink(65, 0, 0);
    session.ink(65, 5, 7);  // the glyph's numbers follow its drawing
    session.ink(200, 11, 7);
    // The names are edited like a glyph, with kNamesTarget in place of the glyph's index.
    Change change = begin_change(*session.font, kNamesTarget, 0, 0);
    set_names(*session.font, "OTHER", "NAME");
    EXPECT_TRUE(end_change(*session.history, *session.font, change, false));
    Change where{};
    // undo gives how many targets it took back, and 0 once the steps have run out, which ends the
    // loop.
    while (undo(*session.history, *session.font, where) > 0) {
    }
    // Compares the font's bytes, not just its pixels: they hold the names and the numbers that
    // follow a glyph's drawing too, and the pins are compared beside them. An undo that put back
    // the drawing alone would fail here.
    EXPECT_EQ(std::memcmp(session.font->bytes, session.first->bytes, sizeof session.font->bytes), 0);
    EXPECT_EQ(std::memcmp(session.font->pins, session.first->pins, sizeof session.font->pins), 0);
    EXPECT_FALSE(is_modified(*session.history));
}

TEST(UndoRedo, AChangeThatChangesNothingIsNoStep) {
    Session session;
    session.ink(65, 0, 0);
    // A step is made from the difference before and after, and here there is none. One undo
    // therefore takes back the first ink and a second finds nothing; an empty step would have used
    // one up.
    EXPECT_FALSE(session.ink(65, 0, 0));  // inked already
    Change where{};
    EXPECT_EQ(undo(*session.history, *session.font, where), 1);
    EXPECT_EQ(undo(*session.history, *session.font, where), 0);
}

TEST(UndoRedo, AChangePastAShortFilesEndLengthensItAndUndoShortensIt) {
    Session session;
    // The header and glyphs 0 to 9.
    const long short_length = kRecordsOffset + 10 * kRecordLength;
    std::string bytes = calculator_font(static_cast<std::size_t>(short_length), "MAIN", "DEMO");
    load_font(*session.font, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    ASSERT_EQ(session.font->length, short_length);
    // Glyph 100 lies past the end, so the font grows to hold records 0 to 100, 101 of them. Glyph
    // 5 is within that and leaves the length alone.
    session.ink(100, 0, 0);
    EXPECT_EQ(session.font->length, kRecordsOffset + 101L * kRecordLength);
    session.ink(5, 0, 0);  // within the file
    EXPECT_EQ(session.font->length, kRecordsOffset + 101L * kRecordLength);
    Change where{};
    // The first undo takes back glyph 5 and has no length to change; the second takes back glyph
    // 100 and with it the length, to 10 records. The length is thus part of a step, and redo
    // brings back the 101.
    undo(*session.history, *session.font, where);
    EXPECT_EQ(session.font->length, kRecordsOffset + 101L * kRecordLength);
    undo(*session.history, *session.font, where);
    EXPECT_EQ(session.font->length, short_length);
    redo(*session.history, *session.font, where);
    EXPECT_EQ(session.font->length, kRecordsOffset + 101L * kRecordLength);
}

TEST(UndoRedo, AWholeChangeIsOneUndo) {
    Session session;
    session.ink(1, 0, 0);
    // A copy of the font as it is now, with glyph 1 inked, then changed in four places: glyph 1
    // cleared, glyphs 2 and 200 inked, and the names.
    auto to = std::make_unique<EditedFont>(*session.font);
    set_pixel(*to, 2, 3, 4, true);
    set_pixel(*to, 200, 5, 6, true);
    set_pixel(*to, 1, 0, 0, false);
    set_names(*to, "NEW", "FONT");
    // Taken before the call, because record_whole_change turns the session's font into the new
    // one.
    auto before = std::make_unique<EditedFont>(*session.font);
    EXPECT_TRUE(record_whole_change(*session.history, *session.font, *to));
    Change where{};
    EXPECT_EQ(undo(*session.history, *session.font, where), 4);  // glyphs 1, 2 and 200, and the names
    EXPECT_EQ(where.target, 1);
    EXPECT_EQ(std::memcmp(session.font->bytes, before->bytes, sizeof before->bytes), 0);
    EXPECT_EQ(redo(*session.history, *session.font, where), 4);
    EXPECT_EQ(std::memcmp(session.font->bytes, to->bytes, sizeof to->bytes), 0);
    // The whole change is one step on top of the ink made first: one undo for it, one for the ink,
    // and then nothing.
    EXPECT_EQ(undo(*session.history, *session.font, where), 4);
    EXPECT_EQ(undo(*session.history, *session.font, where), 1);  // the first change, alone
    EXPECT_EQ(undo(*session.history, *session.font, where), 0);
}

TEST(UndoRedo, AWholeChangeOutsideTheGlyphsAndNamesIsTakenButNotUndone) {
    Session session;
    session.ink(1, 0, 0);
    auto header = std::make_unique<EditedFont>(*session.font);
    header->bytes[0] = 0x42;  // a byte of the header before the folder part
    // false says that no step was made, not that the change was refused: the byte is in the font
    // afterwards. With no step to hold it, the undo below takes back the ink before it and leaves
    // the byte.
    EXPECT_FALSE(record_whole_change(*session.history, *session.font, *header));
    EXPECT_EQ(session.font->bytes[0], 0x42);
    Change where{};
    EXPECT_EQ(undo(*session.history, *session.font, where), 1);  // the ink before it
    EXPECT_EQ(where.target, 1);
    EXPECT_EQ(session.font->bytes[0], 0x42);
}

TEST(UndoRedo, PastTheLastStepKeptTheOldestIsForgotten) {
    Session session;
    // Glyph 0's first pixel inked and cleared in turn, one step more than are kept.
    for (long step = 0; step <= kHistorySteps; ++step) {
        // The pixel is turned over each time, inked for step 0, cleared for 1 and so on, so each
        // change differs from the last state and makes a step. The loop includes kHistorySteps
        // itself, one more than can be kept. With stroke false the steps don't join.
        Change change = begin_change(*session.font, 0, 0, 0);
        set_pixel(*session.font, 0, 0, 0, step % 2 == 0);
        ASSERT_TRUE(end_change(*session.history, *session.font, change, false));
    }
    Change where{};
    long undone = 0;
    while (undo(*session.history, *session.font, where) > 0) ++undone;
    // kHistorySteps + 1 changes were made and the oldest is lost, so going back stops after that
    // first change, with the pixel inked.
    EXPECT_EQ(undone, kHistorySteps);
    // The first step stays: the font is not as it began, nor as it was saved.
    EXPECT_TRUE(pixel_at(*session.font, 0, 0, 0));
    // The state that counted as saved lay before the forgotten step and can't be reached again, so
    // the flag stays set with every undo used up.
    EXPECT_TRUE(is_modified(*session.history));
}

}  // namespace
