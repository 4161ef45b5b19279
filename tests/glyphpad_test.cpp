// glyphpad as a user meets it: a real process, real files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <utility>

#include "font_bytes.h"
#include "foreign_fonts.h"
#include "libraries.h"
#include "pictures.h"
#include "process.h"
#include "texts.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir, const std::string& input = "") {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, input);
}

std::string every_byte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// What a run costs is mostly the loading of the libraries a program links:
// glyphpad and brimlet load the C library alone at start, never the C++
// library, which a function-local static whose first value is not a constant
// would bring in (its guard); zlib, libpng and FreeType are loaded by the
// commands that meet their data, not linked.
TEST(Glyphpad, LinksOnlyTheCLibrary) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a sanitizer's runtime links more";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "a sanitizer's runtime links more";
#endif
#endif
    TempDir dir;
    for (const char* program : {GLYPHPAD_PATH, BRIMLET_PATH}) {
        SCOPED_TRACE(program);
        PipedRun run = run_piped({"/usr/bin/objdump", "-p", program}, dir.path, "");
        ASSERT_EQ(exit_code(run.status), 0) << "objdump (Debian package binutils): " << run.errors;
        std::vector<std::string> needed;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string word;
            std::string library;
            if (words >> word >> library && word == "NEEDED") needed.push_back(library);
        }
        EXPECT_EQ(needed, std::vector<std::string>{"libc.so.6"});
    }
}

TEST(Glyphpad, BuildGivesBackWhatDumpWasGiven) {
    std::string full = full_font();
    struct Case {
        std::string what;
        std::string bytes;
    };
    // Its skipped header bytes begin with a zero, as a font's do: cut short, it
    // is still no text (tests of the file kinds cut a font that is one).
    const std::string every_value = (every_byte() + every_byte()).substr(0, kHeaderSize) + full.substr(kHeaderSize);
    std::vector<Case> cases = {
        {"a full font", full},
        {"the demo font", read_file(DEMO_FONT_PATH)},
        {"names with a line feed, a blank, a zero inside, \\ and #", full_font("a\nb c", std::string("x\0y\\#\x7f\xff", 7))},
        {"names that begin with #, one of them #", full_font("#", "#main")},
        {"a tail after the last record", full + every_byte() + every_byte()},
        {"a zero tail", full + std::string(100, '\0')},
        {"all zero", std::string(kFullSize, '\0')},
        {"every byte value in the header and records", every_value},
    };
    // Every edge of a field: just before it, at its first byte, at its last.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, kFolderField - 1, kFolderField, kFolderField + 6,
                            kFolderField + 7, kNameField - 1, kNameField, kNameField + 6, kNameField + 7,
                            kHeaderSize - 1, kHeaderSize, kHeaderSize + 1, record_at(1) - 1, record_at(1), kFullSize - 1})
        cases.push_back({"a file cut after " + std::to_string(cut) + " bytes", every_value.substr(0, cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", c.bytes);
        PipedRun dumped = glyphpad({"dump", "font.fnt", "font.txt"}, dir);
        ASSERT_EQ(exit_code(dumped.status), 0) << dumped.errors;
        PipedRun built = glyphpad({"build", "font.txt", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(built.status), 0) << built.errors << read_file(dir.path / "font.txt");
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == c.bytes) << read_file(dir.path / "font.txt");
    }
}

TEST(Glyphpad, ReadsAndWritesStandardInputAndOutput) {
    TempDir dir;
    std::string bytes = full_font() + "tail";
    dir.write("font.fnt", bytes);
    PipedRun dumped = glyphpad({"dump", "font.fnt"}, dir);
    EXPECT_EQ(exit_code(dumped.status), 0);
    EXPECT_EQ(dumped.output, glyphpad({"dump", "font.fnt", "-"}, dir).output);
    EXPECT_EQ(dumped.output, glyphpad({"dump", "-"}, dir, bytes).output);
    PipedRun built = glyphpad({"build", "-", "-"}, dir, dumped.output);
    EXPECT_EQ(exit_code(built.status), 0) << built.errors;
    EXPECT_TRUE(built.output == bytes);
    glyphpad({"sheet", "font.fnt", "sheet.svg"}, dir);
    EXPECT_EQ(glyphpad({"sheet", "-", "-"}, dir, bytes).output, read_file(dir.path / "sheet.svg"));
}

TEST(Glyphpad, DumpShowsAGlyphsDrawingAndTheNumbersItDoesNotGive) {
    TempDir dir;
    std::string bytes = full_font("main", "grec");
    // 'A' with the numbers of its drawing; 'B', the same drawing, 6 wide in a box two rows lower.
    std::string a = {2, 5, 7, 0, 0, 0x70, '\x88', '\x88', '\xF8', '\x88', '\x88', '\x88', 0, 0, 0};
    std::string b = a;
    b[0] = 4;
    b[1] = 6;
    bytes.replace(record_at('A'), kRecordSize, a);
    bytes.replace(record_at('B'), kRecordSize, b);
    dir.write("font.fnt", bytes);
    std::string text = glyphpad({"dump", "font.fnt"}, dir).output;
    const std::string drawing = "........\n........\n.###....\n#...#...\n#...#...\n#####...\n"
                                "#...#...\n#...#...\n#...#...\n........\n........\n........\n";
    EXPECT_NE(text.find("\nfolder main\nname grec\n"), std::string::npos);
    EXPECT_NE(text.find("\nheader 0 0a a1 a2 0a a4 a5 0a a7 a8 0a\n"), std::string::npos);
    EXPECT_NE(text.find("\n\nglyph 65  # A\n" + drawing), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nglyph 66  # B\ny-offset 4\nwidth 6\n" + drawing), std::string::npos) << text;
}

// A glyph drawn wider, and its width follows: the dump left the width to the drawing.
TEST(Glyphpad, AfterAnEditAGlyphsNumbersFollowItsDrawing) {
    TempDir dir;
    glyphpad({"dump", DEMO_FONT_PATH, "demo.txt"}, dir);
    std::string text = read_file(dir.path / "demo.txt");
    std::size_t crossbar = text.find("#####...", text.find("\nglyph 65"));
    ASSERT_NE(crossbar, std::string::npos);
    text.replace(crossbar, 8, "#######.");
    dir.write("demo.txt", text);
    PipedRun run = glyphpad({"build", "demo.txt", "wide.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    GlyphRecord wide = expected_glyph(read_file(dir.path / "wide.fnt"), kHeaderSize, 'A');
    EXPECT_EQ(wide.width, 7);
    EXPECT_EQ(wide.y_offset, 2);
    EXPECT_EQ(wide.height, 7);
}

TEST(Glyphpad, AHandWrittenTextLeavesOutWhatItMay) {
    TempDir dir;
    PipedRun run = glyphpad({"build", FIXTURES "/hand.glyphs", "hand.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string expected(kFullSize, '\0');
    expected.replace(kNameField, 4, "hand");
    const char a[] = {0, 4, 4, 0x60, static_cast<char>(0x90), static_cast<char>(0xF0), static_cast<char>(0x90)};
    expected.replace(record_at('A'), sizeof a, a, sizeof a);
    const char b[] = {3, 4, 1, 0, static_cast<char>(0x80)};
    expected.replace(record_at('B'), sizeof b, b, sizeof b);
    EXPECT_TRUE(read_file(dir.path / "hand.fnt") == expected);
    // The same text with CR LF line ends, as a Windows editor saves it.
    dir.write("crlf.glyphs", crlf(read_file(FIXTURES "/hand.glyphs")));
    run = glyphpad({"build", "crlf.glyphs", "crlf.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_TRUE(read_file(dir.path / "crlf.fnt") == expected);
}

TEST(Glyphpad, RefusesABadTextWithItsLineAndWritesNothing) {
    struct Case {
        std::string text;
        std::string message;  // after "glyphpad: bad.txt:"
    };
    const char* const kNotAText = "not a glyphpad text (is it a font? build takes TEXT then FONT)";
    const std::string kPlainText = "a plain text, not a glyphpad text: its lines are folder, name, header, length, "
                                   "glyph, y-offset, width, height, rows and tail";
    const char* const kCells = "a row's cells are '#' (inked) or '.' (blank)";
    std::string thirteen_rows = "glyph 1\n";
    for (int i = 0; i < 13; ++i) thirteen_rows += "........\n";
    const Case cases[] = {
        // A note, a README, a licence: the first item is none of a text's, in UTF-8.
        {"colour red\n", "1: " + kPlainText},
        {"MIT License\n\nCopyright (c) 2026\n", "1: " + kPlainText},
        {"# Fonts\n\nD\xC3\xA9j\xC3\xA0 vu: 8\xC3\x97" "12 glyphs\n", "3: " + kPlainText},
        {"glyph 1\n#.#.#\n", "2: a row of 5 cells: a row has 8, each '#' (inked) or '.' (blank)"},
        {"glyph 1\n#.#.#.#.#\n", "2: a row of 9 cells: a row has 8, each '#' (inked) or '.' (blank)"},
        {"glyph 1\n..#x....\n", "2: 'x' in column 4: "},
        {"glyph 1\n#.#.#.#.x\n", "2: 'x' in column 9: "},
        {"glyph 1\n..#. ...\n", "2: a blank in column 5: "},
        {"glyph 1\n..\xC3\xA9.....\n", "2: U+00E9 in column 3: "},  // a character by its code, not its bytes
        {"glyph 1\n..\xE2\x80\xAE.....\n", "2: U+202E in column 3: "},
        {"glyph 1\n..\xC0\xAE.....\n", "2: byte 0xc0 (not UTF-8) in column 3: "},
        {"glyph 1\nX.......\n", "2: 'X' in column 1: "},  // meant as a row: one word of cells, or of 8 characters
        {"glyph 1\n#.......\nXXXXXXXX\n", "3: 'X' in column 1: "},
        {"glyph 1\ncolour red\n", "2: an unknown line"},
        {thirteen_rows, "14: a glyph has at most 12 rows"},
        {"glyph 255\n", "1: a glyph is named by its index, 0 to 254, or its character in quotes, as 'A'"},
        {"glyph 'AB'\n", "1: a glyph is named by its index, 0 to 254, or its character in quotes, as 'A'"},
        {"glyph 'A'\n\nglyph 65\n", "3: this glyph is given twice: first at line 1"},
        {"folder a\n# b\nfolder b\n", "3: the folder is given twice: first at line 1"},
        {"name a\nname a\n", "2: the name is given twice: first at line 1"},
        {"length 9\nglyph 1\nlength 9\n", "3: the length is given twice: first at line 1"},
        {"glyph 1\nwidth 256\n", "2: a number from 0 to 255"},
        {"glyph 1\nwidth 3\nheight 1\nwidth 4\n", "4: this number is given twice"},
        {"glyph 1\nheight -1\n", "2: a number from 0 to 255"},
        {"........\n", "1: a row of cells outside a glyph"},
        {"name abcdefgh\n", "1: a name of at most 7 bytes: printable ASCII, \\\\ or \\xNN"},
        {"folder \xC3\xA9\n", "1: a name of at most 7 bytes: printable ASCII, \\\\ or \\xNN"},
        {"header 10 00\n", "1: header bytes lie at 0-9, 17-63 and 71-87 only"},
        {"header 99999999999999999999 00\n", "1: header bytes lie at 0-9, 17-63 and 71-87 only"},
        {"header -9 00\n", "1: header OFFSET, then bytes in hex"},
        {"header 5\n", "1: header OFFSET, then bytes in hex"},
        {"length 3913\n", "1: a length from 0 to 3912, for a file shorter than a whole font"},
        {"length 100\nglyph 200\n#.......\n", "2: glyph 200 has bytes past the end of the file (length 100)"},
        {"glyph 200\n#.......\n\nlength 100\n", "4: glyph 200 has bytes past the end of the file (length 100)"},
        {"length 12\nfolder main\n", "2: the folder has bytes past the end of the file (length 12)"},
        // A byte exactly at the length is past the end: the file holds bytes 0 to length - 1.
        {"length 13\nfolder main\n", "2: the folder has bytes past the end of the file (length 13)"},
        {"length 20\nheader 17 00 00 00 01\n", "2: header byte 20 lies past the end of the file (length 20)"},
        {"length 67\nname abcd\n", "2: the name has bytes past the end of the file (length 67)"},
        {"length 103\nglyph 1\ny-offset 1\n", "2: glyph 1 has bytes past the end of the file (length 103)"},
        {"tail 00 0g\n", "1: tail, then bytes in hex"},
        {"tail 00\nglyph 1\n", "2: after the tail, only tail lines"},
        {"tail 00 11 22\ntail zz\n", "2: tail, then bytes in hex"},
        {"length 100\ntail 00\n", "2: a file with a length has no tail"},
        // A font whose header bytes glyphpad would take for another kind of file, which it would not read back:
        // a signature of 5 bytes or more, or one whose structure checks out (a few bytes alone are a font's).
        {"header 0 7f 45 4c 46 02 01 01\n", "1: the font built would be read as an ELF program or library, not a "
                                            "font: its first bytes are 7f 45 4c 46 02 01 01 00"},
        {"glyph 1\n\nheader 2 4e 47 0d 0a 1a 0a\nheader 0 89 50\n", "4: the font built would be read as a PNG picture, "
                                                                   "not a font: its first bytes are 89 50 4e 47 0d 0a 1a 0a"},
        {"header 0 fd 37 7a 58 5a 00\n", "1: the font built would be read as an xz-compressed file, not a font: its "
                                         "first bytes are fd 37 7a 58 5a 00 00 00"},
        {"header 0 3c 3f 78 6d 6c 20\n", "1: the font built would be read as an XML document, not a font: its first "
                                         "bytes are 3c 3f 78 6d 6c 20 00 00"},
        {"header 0 44 49 52 43 00 00 00 02\n", "1: the font built would be read as a git index, not a font: its first "
                                               "bytes are 44 49 52 43 00 00 00 02"},
        // Binary bytes: a slip in a text, or no text at all (a font given where a text belongs).
        {std::string("folder ma\0XYZ\n", 14), "1: a zero byte in column 10: a text holds none"},
        {"glyph 'A'\n.#......\n\x1b[2J\n", "3: a control byte (0x1b) in column 1: a text holds none"},
        {"tail 00\ntail 0\x07\n", "2: a control byte (0x07) in column 7: a text holds none"},
        {std::string("tail 00\ntail 00\0\n", 17), "2: a zero byte in column 8: a text holds none"},
        {"tail 00\ntail" + std::string(1200, '0') + "\n", "2: the line is too long: at most 1023 bytes"},
        // Nothing at all: the wrong file rather than an empty font.
        {"", "1: the text gives nothing to build: no name, header byte, length or glyph"},
        {"\n\n\n", "3: the text gives nothing to build: no name, header byte, length or glyph"},
        {"# a comment, and nothing else\n", "1: the text gives nothing to build: no name, header byte, length or glyph"},
        {read_file(DEMO_FONT_PATH), "1: "},
        {full_font(), "2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 40)));
        TempDir dir;
        dir.write("bad.txt", c.text);
        dir.write("out.fnt", kOldFont);
        PipedRun run = glyphpad({"build", "bad.txt", "out.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        std::string message = c.message;
        if (message.back() == ' ') message += message.find("column") != std::string::npos ? kCells : kNotAText;
        EXPECT_EQ(run.errors, "glyphpad: bad.txt:" + message + "\n");
        EXPECT_EQ(contents_of(dir.path), (std::map<std::string, std::string>{{"bad.txt", c.text}, {"out.fnt", kOldFont}}));
    }
}

TEST(Glyphpad, SaysWhatIsWrongWithItsCommandLineAndFiles) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* output;  // what standard output begins with
        const char* errors;  // what standard error begins with
        std::string input = "";
    };
    const std::string font = full_font();
    const std::string kText = "glyph 1\n";
    const char* const kUsage = "usage: glyphpad dump [--glyphs RANGES] [--force] [--textconv] FONT [TEXT]\n";
    const Case cases[] = {
        {{}, 2, "", "glyphpad: a command is needed\nusage: glyphpad dump [--glyphs RANGES] [--force] [--textconv] FONT [TEXT]\n"},
        {{"draw", "a"}, 2, "", "glyphpad: unknown command 'draw'\nusage: "},
        {{"--frobnicate"}, 2, "", "glyphpad: unknown option '--frobnicate'\nusage: "},
        {{"dump", "--frobnicate", "font.fnt"}, 2, "", "glyphpad: unknown option '--frobnicate'\nusage: "},
        {{"build", "a.txt"}, 2, "", "glyphpad: too few files for 'build'\nusage: "},
        {{"dump", "a", "b", "c"}, 2, "", "glyphpad: too many files for 'dump'\nusage: "},
        {{"--help"}, 0, kUsage, ""},
        {{"-h"}, 0, kUsage, ""},
        {{"build", "--help"}, 0, "usage: glyphpad build [--onto BASE] [--force] TEXT FONT\n", ""},
        {{"sheet", "font.fnt", "-h"}, 0, "usage: glyphpad sheet [--glyphs RANGES] [--scale N] [--force] FONT PICTURE\n", ""},
        {{"diff", "--help"}, 0, "usage: glyphpad diff A B\n", ""},
        // Options, each with what it takes.
        {{"dump", "--onto", "x", "font.fnt"}, 2, "", "glyphpad: unknown option '--onto'\n"},
        {{"dump", "--glyphs", "1-300", "font.fnt"}, 2, "", "glyphpad: --glyphs takes ranges such as 32-126,160-254 or 'A'-'Z', not '1-300'\n"},
        {{"dump", "--glyphs"}, 2, "", "glyphpad: a value is needed after '--glyphs'\n"},
        {{"import", "--codes=latin", "a", "b"}, 2, "", "glyphpad: --codes takes unicode or index, not 'latin'\n"},
        {{"import", "--baseline", "13", "a", "b"}, 2, "", "glyphpad: --baseline takes a row from 1 to 12, not '13'\n"},
        {{"export", "--spacing", "9", "a", "b"}, 2, "", "glyphpad: --spacing takes a number of columns from 0 to 8, not '9'\n"},
        {{"import", "--name", "folder78/x", "a", "b"}, 2, "", "glyphpad: --name takes FOLDER/NAME, each of at most 7 characters of printable ASCII, not 'folder78/x'\n"},
        {{"import", "--name", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9/x", "a", "b"}, 2, "", "glyphpad: --name takes FOLDER/NAME, each of at most 7 characters of printable ASCII, not '"},
        {{"import", "--clip=yes", "a", "b"}, 2, "", "glyphpad: --clip takes no value: '--clip=yes'\n"},
        {{"sheet", "--scale", "9", "font.fnt", "out.png"}, 2, "", "glyphpad: --scale takes a number from 1 to 8, not '9'\n"},
        {{"sample", "--width=0", "font.fnt", "A"}, 2, "", "glyphpad: --width takes a number of columns from 1 to 10000, not '0'\n"},
        {{"sample", "--wide=yes", "font.fnt", "A"}, 2, "", "glyphpad: --wide takes no value: '--wide=yes'\n"},
        {{"dump", "--scale", "2", "font.fnt"}, 2, "", "glyphpad: unknown option '--scale'\n"},
        {{"diff", "font.fnt"}, 2, "", "glyphpad: too few files for 'diff'\n"},
        // Options that go with some pictures only.
        {{"sheet", "--scale", "2", "font.fnt", "out.svg"}, 2, "", "glyphpad: out.svg: --scale is for a PNG sheet\n"},
        {{"sheet", "--glyphs", "65", "font.fnt", "out.png"}, 2, "", "glyphpad: out.png: --glyphs is for an SVG sheet: "},
        {{"sample", "--scale", "2", "font.fnt", "A", "out.svg"}, 2, "", "glyphpad: out.svg: --scale is for a PNG picture\n"},
        {{"sample", "--scale", "2", "font.fnt", "A"}, 2, "", "glyphpad: --scale is for a PNG picture\n"},
        {{"sample", "--wide", "font.fnt", "A", "out.png"}, 2, "", "glyphpad: out.png: --wide is for the sample on the terminal\n"},
        {{"export", "--baseline", "9", "font.fnt", "out.psf"}, 2, "", "glyphpad: out.psf: a PSF font has neither a baseline nor spacing: --baseline and --spacing are for a BDF output\n"},
        {{"--version"}, 0, "glyphpad 0.5\n", ""},
        // A value after = is the option's alone: the next argument stays a file.
        {{"dump", "--glyphs=65", "font.fnt", "out.txt"}, 0, "", ""},
        {{"dump", "--", "-font.fnt"}, 0, "# A calculator font as text", ""},
        {{"dump", "-", "-"}, 0, "# A calculator font as text", "", font},
        {{"dump", "font.fnt", std::string(250, 'n')}, 0, "", ""},  // the new file's name beside it is cut short
        {{"dump", "missing.fnt"}, 1, "", "glyphpad: missing.fnt: cannot be opened: No such file or directory\n"},
        {{"dump", "miss\x1b[2J\xc2\x9bing\n.fnt"}, 1, "", "glyphpad: miss?[2J?ing?.fnt: cannot be opened: No such file"},
        // A right-to-left override, an overlong ESC: they would act on the terminal. A letter is shown.
        {{"dump", "miss\xe2\x80\xaeing\xc0\x9b.fnt"}, 1, "", "glyphpad: miss?ing??.fnt: cannot be opened: No such file"},
        {{"dump", "caf\xc3\xa9.fnt"}, 1, "", "glyphpad: caf\xc3\xa9.fnt: cannot be opened: No such file"},
        {{"dump", "--glyphs", "1-\xe2\x80\xae", "font.fnt"}, 2, "", "glyphpad: --glyphs takes ranges such as 32-126,160-254 or 'A'-'Z', not '1-?'\n"},
        {{"build", "missing.txt", "out.fnt"}, 1, "", "glyphpad: missing.txt: cannot be opened: No such file or directory\n"},
        {{"dump", "font.fnt", "nodir/out.txt"}, 1, "", "glyphpad: nodir/out.txt: cannot be written: No such file or directory\n"},
        {{"sheet", "font.fnt", "/dev/full"}, 1, "", "glyphpad: /dev/full: cannot be written: No space left on device\n"},
        {{"dump", "/dev/zero", "/dev/full"}, 1, "", "glyphpad: /dev/full: cannot be written: No space left on device\n"},
        {{"build", "-", "out.fnt"}, 1, "", "glyphpad: standard input:2: an unknown line\n", "glyph 1\ncolour red\n"},
        // A read error is no end of file.
        {{"dump", "/proc/self/mem"}, 1, "", "glyphpad: /proc/self/mem: cannot be read: Input/output error\n"},
        {{"sheet", "/proc/self/mem", "out.svg"}, 1, "", "glyphpad: /proc/self/mem: cannot be read: Input/output error\n"},
        {{"build", "/proc/self/mem", "out.fnt"}, 1, "", "glyphpad: /proc/self/mem: cannot be read: Input/output error\n"},
        // Slips that would lose a file.
        {{"build", "font.fnt", "out.fnt"}, 1, "", "glyphpad: font.fnt:2: not a glyphpad text (is it a font? build takes TEXT then FONT)\n"},
        {{"build", "font.fnt", "text.txt"}, 1, "", "glyphpad: text.txt: is a glyphpad text: a calculator font would be written over it\n"},
        {{"build", "/dev/zero", "out.fnt"}, 1, "", "glyphpad: /dev/zero:1: not a glyphpad text"},
        {{"dump", "text.txt", "font.fnt"}, 1, "", "glyphpad: text.txt: is a glyphpad text, not a calculator font (did you mean glyphpad build TEXT FONT?)\n"},
        {{"dump", "bom.txt", "font.fnt"}, 1, "", "glyphpad: bom.txt: is a glyphpad text, not a calculator font"},
        {{"build", "/dev/null", "font.fnt"}, 1, "", "glyphpad: /dev/null:1: the text gives nothing to build"},
        {{"dump", "font.fnt", "copy"}, 1, "", "glyphpad: copy: is a calculator font: a glyphpad text would be "
                                                  "written over it (--force replaces it)\n"},
        {{"sheet", "font.fnt", "copy.svg"}, 1, "", "glyphpad: copy.svg: is a calculator font: an SVG picture would "},
        // An output's name says what is written: one of no ending a command writes is refused.
        {{"sheet", "font.fnt", "copy.fnt"}, 2, "", "glyphpad: copy.fnt: is no name glyphpad writes here: it writes an "
                                                   "SVG picture (.svg) or a PNG picture (.png)\n"},
        {{"sheet", "font.fnt", "new.JPG"}, 2, "", "glyphpad: new.JPG: is no name glyphpad writes here: it writes an SVG"},
        {{"sample", "font.fnt", "Hi", "new.txt"}, 2, "", "glyphpad: new.txt: is no name glyphpad writes here: it writes "},
        {{"export", "font.fnt", "new.pcf"}, 2, "", "glyphpad: new.pcf: is no name glyphpad writes here: it writes a BDF "
                                                  "font (.bdf) or a PSF font (.psf), gzip-compressed with .gz after, or C "
                                                  "tables (.h, .c); for PCF, X11's compiled form, write a .bdf and run "
                                                  "bdftopcf on it\n"},
        {{"export", "font.fnt", "new.h.gz"}, 2, "", "glyphpad: new.h.gz: is no name export writes: C tables are not "
                                                    "gzip-compressed\n"},
        {{"sheet", "font.fnt", "new.h"}, 2, "", "glyphpad: new.h: is no name glyphpad writes here: it writes an SVG "
                                                "picture (.svg) or a PNG picture (.png); glyphpad export writes a font as "
                                                "C tables\n"},
        {{"export", "font.fnt", "new.svg.gz"}, 2, "", "glyphpad: new.svg.gz: is no name glyphpad writes here: "},
        // A calculator font takes any name but another kind's, a text .glyphs, .txt or another.
        {{"build", "text.txt", "new.png"}, 2, "", "glyphpad: new.png: is a PNG picture's name (.png): a calculator font "
                                                 "is written here, under a name ending .fnt, or of another ending or none\n"},
        {{"build", "text.txt", "new.BDF"}, 2, "", "glyphpad: new.BDF: is a BDF font's name (.bdf): a calculator font "},
        {{"build", "text.txt", "new.fnt.gz"}, 2, "", "glyphpad: new.fnt.gz: is a gzip-compressed file's name (.gz): "},
        {{"import", "source.psf", "new.psf"}, 2, "", "glyphpad: new.psf: is a PSF font's name (.psf): a calculator font "},
        {{"build", "text.txt", "new.c"}, 2, "", "glyphpad: new.c: is a C source glyphpad wrote's name (.c): "},
        {{"build", "text.txt", "new.JPEG"}, 2, "", "glyphpad: new.JPEG: is a JPEG picture's name (.jpeg): "},
        {{"import", "source.psf", "new.md"}, 2, "", "glyphpad: new.md: is a plain text's name (.md): "},
        {{"dump", "font.fnt", "new.fnt"}, 2, "", "glyphpad: new.fnt: is a calculator font's name (.fnt): a glyphpad "
                                                "text is written here, under a name ending .glyphs or .txt, or of "
                                                "another ending or none\n"},
        {{"dump", "font.fnt", "new.text"}, 0, "", ""},
        {{"dump", "font.fnt", "new.svg"}, 2, "", "glyphpad: new.svg: is an SVG picture's name (.svg): a glyphpad text "},
        {{"build", "text.txt", "new.FNT"}, 0, "", ""},
        {{"build", "text.txt", "new.bin"}, 0, "", ""},
        {{"dump", "font.fnt", "new.glyphs"}, 0, "", ""},
        {{"build", "text.txt", "old"}, 1, "", "glyphpad: old: is a glyphpad text: a calculator font would be "
                                                  "written over it (--force replaces it)\n"},
        {{"sheet", "font.fnt", "old.svg"}, 1, "", "glyphpad: old.svg: is a glyphpad text: an SVG picture would be "},
        {{"export", "font.fnt", "old.bdf"}, 1, "", "glyphpad: old.bdf: is a glyphpad text: a BDF font would be "},
        {{"sheet", "-", "out.svg"}, 1, "", "glyphpad: standard input: is a glyphpad text, not a calculator font", kText},
        {{"dump", "font.fnt", "font.fnt"}, 1, "", "glyphpad: font.fnt: is also the input: the output needs a name of its own\n"},
        {{"sheet", "font.fnt", "link.svg"}, 1, "", "glyphpad: link.svg: is also the input: "},
        {{"build", "text.txt", "text.txt"}, 1, "", "glyphpad: text.txt: is also the input: "},
        // Standard output sent to the font itself, where a command writes there.
        {{"-c", "exec \"$0\" sample font.fnt A 1<>font.fnt", kGlyphpad}, 1, "", "glyphpad: standard output: is also the input: "},
        {{"-c", "exec \"$0\" sample font.fnt A >>font.fnt", kGlyphpad}, 1, "", "glyphpad: standard output: is also the input: "},
        {{"-c", "exec \"$0\" dump font.fnt >>font.fnt", kGlyphpad}, 1, "", "glyphpad: standard output: is also the input: "},
        {{"-c", "exec \"$0\" diff font.fnt /dev/null >>font.fnt", kGlyphpad}, 2, "", "glyphpad: standard output: is also the input: "},
        // Started without standard output, it says so: the font opened is not taken for it.
        {{"-c", "exec \"$0\" dump font.fnt >&-", kGlyphpad}, 1, "", "glyphpad: standard output: cannot be written: Bad file descriptor\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        TempDir dir;
        dir.write("font.fnt", font);
        dir.write("-font.fnt", font);
        dir.write("text.txt", kText);
        dir.write("old.txt", kText);
        dir.write("old.svg", kText);
        dir.write("old.bdf", kText);
        dir.write("bom.txt", "\xEF\xBB\xBF" + kText);
        dir.write("copy.fnt", font);
        dir.write("copy", font);
        dir.write("source.psf", psf2_font({pattern_bitmap(8, 8, 1)}, {}));
        dir.write("old", kText);
        dir.write("copy.svg", font);
        std::filesystem::create_symlink("font.fnt", dir.path / "link.svg");
        bool through_a_shell = !c.arguments.empty() && c.arguments.front() == "-c";
        PipedRun run = through_a_shell ? run_piped(with_arguments("/bin/sh", c.arguments), dir.path, c.input)
                                       : glyphpad(c.arguments, dir, c.input);
        EXPECT_EQ(exit_code(run.status), c.status);
        EXPECT_EQ(run.output.substr(0, std::strlen(c.output)), c.output);
        EXPECT_EQ(run.errors.substr(0, std::strlen(c.errors)), c.errors);
        if (*c.errors == '\0') {
            EXPECT_EQ(run.errors, "");
        }
        EXPECT_TRUE(read_file(dir.path / "font.fnt") == font);
        EXPECT_TRUE(read_file(dir.path / "copy.fnt") == font);
        EXPECT_EQ(read_file(dir.path / "text.txt"), kText);
        EXPECT_EQ(read_file(dir.path / "old.txt"), kText);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "link.svg"));
    }
}

// A text that can be read twice is read to its end before anything is
// written: even standard output gets nothing from a text with an error. From a
// pipe, the bytes after the last record go out as they are read, and the
// message says how many did.
TEST(Glyphpad, ARejectedTextWritesNothingWhereItCan) {
    TempDir dir;
    dir.write("font.fnt", full_font() + std::string(32000, 'x'));
    glyphpad({"dump", "font.fnt", "font.txt"}, dir);
    std::string text = read_file(dir.path / "font.txt") + "bogus\n";
    dir.write("bad.txt", text);
    long bogus_line = std::count(text.begin(), text.end(), '\n');
    std::string where = ":" + std::to_string(bogus_line) + ": after the tail, only tail lines";

    PipedRun from_file = glyphpad({"build", "bad.txt", "-"}, dir);
    EXPECT_EQ(exit_code(from_file.status), 1);
    EXPECT_EQ(from_file.output, "");
    EXPECT_EQ(from_file.errors, "glyphpad: bad.txt" + where + "\n");

    PipedRun from_pipe = glyphpad({"build", "-", "-"}, dir, text);
    EXPECT_EQ(exit_code(from_pipe.status), 1);
    EXPECT_GT(from_pipe.output.size(), kFullSize);
    EXPECT_EQ(from_pipe.errors, "glyphpad: standard input" + where + "; " + std::to_string(from_pipe.output.size()) +
                                    " bytes had already been written to standard output\n");

    // Into a file that is replaced whole, nothing was written to it.
    dir.write("keep.fnt", kOldFont);
    PipedRun into_file = glyphpad({"build", "-", "keep.fnt"}, dir, text);
    EXPECT_EQ(exit_code(into_file.status), 1);
    EXPECT_EQ(into_file.errors, "glyphpad: standard input" + where + "\n");
    EXPECT_TRUE(read_file(dir.path / "keep.fnt") == kOldFont);
}

// A write that fails ends the run: an endless font into a pipe whose reader
// has gone quietly, as that ends other programs; with a message, a file-size
// limit on standard output (the message counting what did reach it), the help
// into a full device.
TEST(Glyphpad, AFailedWriteEndsTheRun) {
    TempDir dir;
    PipedOptions closing;
    closing.meanwhile = [](pid_t, int& output) {
        close(output);
        output = -1;
    };
    PipedRun run = run_piped({kGlyphpad, "dump", "/dev/zero"}, dir.path, "", closing);
    EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGPIPE) << run.status;
    EXPECT_EQ(run.errors, "");

    PipedOptions limited;
    limited.file_size_limit = 5000;
    run = run_piped({"/bin/sh", "-c", "'" + kGlyphpad + "' dump /dev/zero > out.txt"}, dir.path, "", limited);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: standard output: cannot be written: File too large; 5000 bytes had already been "
                          "written to standard output\n");
    EXPECT_EQ(std::filesystem::file_size(dir.path / "out.txt"), 5000U);

    run = run_piped({"/bin/sh", "-c", "'" + kGlyphpad + "' --help > /dev/full"}, dir.path, "");
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: standard output: cannot be written: No space left on device\n");
}

// Waiting for its input, glyphpad has touched no output: a signal ends it there
// and then, and nothing is written.
TEST(Glyphpad, ASignalWhileItReadsEndsItAtOnce) {
    std::string font = full_font();
    TempDir texts;
    texts.write("font.fnt", font);
    glyphpad({"dump", "font.fnt", "font.txt"}, texts);
    const std::string text = read_file(texts.path / "font.txt");
    struct Case {
        std::vector<std::string> arguments;
        std::string input;  // sent through the FIFO once the signal is sent
    };
    const Case cases[] = {
        {{"dump", "fifo", "out.txt"}, font},
        {{"build", "fifo", "out.fnt"}, text},
        {{"sheet", "fifo", "out.svg"}, font},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        TempDir dir;
        std::filesystem::path fifo = dir.path / "fifo";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        PipedOptions options;
        std::string input = c.input;
        options.meanwhile = [fifo, input](pid_t pid, int&) {
            int writer = -1;
            keep_trying([&] { return (writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });  // it has opened it
            // It has taken the first bytes and waits for the rest.
            ASSERT_EQ(write(writer, input.data(), 100), 100);
            keep_trying([&] {
                int unread = -1;
                return ioctl(writer, FIONREAD, &unread) == 0 && unread == 0;
            });
            kill(pid, SIGTERM);
            fcntl(writer, F_SETFL, 0);
            if (write(writer, input.data() + 100, input.size() - 100) < 0) {
                // it has gone already
            }
            close(writer);
        };
        Command command = with_arguments(kGlyphpad, c.arguments);
        PipedRun run = run_piped(command, dir.path, "", options);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM) << run.status << run.errors;
        EXPECT_EQ(contents_of(dir.path), (std::map<std::string, std::string>{})) << "a file was written";
    }
}

// A font built onto one that a FIFO delivers takes its writer's bytes: the
// writer, let in by the first open of its reader, writes and is gone at once.
TEST(Glyphpad, BuildsOntoAFontAFifoDelivers) {
    std::string font = full_font();
    TempDir dir;
    dir.write("font.fnt", font);
    glyphpad({"dump", "font.fnt", "font.txt"}, dir);
    std::filesystem::path fifo = dir.path / "base";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PipedOptions options;
    options.meanwhile = [fifo, font, &dir](pid_t pid, int&) {
        int writer = open(fifo.c_str(), O_WRONLY);  // until glyphpad opens it
        ASSERT_GE(writer, 0);
        ASSERT_EQ(write(writer, font.data(), font.size()), static_cast<long>(font.size()));
        close(writer);
        // Else it waits for a writer that has come and gone.
        if (!keep_trying([&] { return std::filesystem::exists(dir.path / "out.fnt"); })) kill(pid, SIGKILL);
    };
    PipedRun run = run_piped(with_arguments(kGlyphpad, {"build", "--onto", "base", "font.txt", "out.fnt"}), dir.path,
                             "", options);
    ASSERT_EQ(exit_code(run.status), 0) << run.status << run.errors;
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == font);
}

// Once all it writes is known, a signal that would end glyphpad waits for the
// new file to be in place; while it still streams what it reads, such a signal
// removes the new file first.
TEST(Glyphpad, ASignalDuringTheWriteLeavesTheOldFileOrTheNewOne) {
    TempDir reference;
    reference.write("font.fnt", full_font());
    glyphpad({"dump", "font.fnt", "font.txt"}, reference);
    const std::string text = read_file(reference.path / "font.txt");
    struct Case {
        const char* font;  // dumped into out.txt
        int signal_number;
        bool waits;
    };
    const Case cases[] = {
        {"font.fnt", SIGTERM, true},    {"font.fnt", SIGINT, true},     {"font.fnt", SIGUSR1, true},
        {"font.fnt", SIGALRM, true},    {"/dev/zero", SIGTERM, false},  {"/dev/zero", SIGUSR1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + ", " + strsignal(c.signal_number));
        TempDir dir;
        dir.write("font.fnt", full_font());
        dir.write("out.txt", kOldText);
        int signal_number = c.signal_number;
        PipedOptions options = paused_in_its_write(dir.path, [signal_number](pid_t pid, int&) { kill(pid, signal_number); });
        PipedRun run = run_piped({kGlyphpad, "dump", c.font, "out.txt"}, dir.path, "", options);
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == c.signal_number) << run.status;
        EXPECT_EQ(contents_of(dir.path), (std::map<std::string, std::string>{
                                             {"font.fnt", full_font()}, {"out.txt", c.waits ? text : kOldText}}));
    }
}

// While glyphpad streams a text's tail into a font, a hang-up removes the new
// file and ends it; started with the hang-up ignored (nohup), it keeps it
// ignored and writes the font whole.
TEST(Glyphpad, AHangUpIgnoredFromTheStartStaysIgnoredWhileItStreams) {
    TempDir reference;
    // A tail longer than glyphpad's write buffer: the font is written while the text is still being read.
    std::string font = full_font();
    for (int i = 0; i < 24; ++i) font += every_byte();
    reference.write("font.fnt", font);
    glyphpad({"dump", "font.fnt", "font.txt"}, reference);
    const std::string text = read_file(reference.path / "font.txt");
    for (bool ignored : {true, false}) {
        SCOPED_TRACE(ignored ? "SIGHUP ignored from the start" : "SIGHUP at its default action");
        TempDir dir;
        PipedOptions options = paused_in_its_write(dir.path, [](pid_t pid, int&) { kill(pid, SIGHUP); });
        if (ignored) options.ignored_signals = {SIGHUP};
        PipedRun run = run_piped({kGlyphpad, "build", "-", "font.fnt"}, dir.path, text, options);
        if (ignored) {
            EXPECT_EQ(exit_code(run.status), 0) << run.status << run.errors;
            EXPECT_TRUE(contents_of(dir.path) == (std::map<std::string, std::string>{{"font.fnt", font}}))
                << "the font is not whole, or a file was left beside it";
        } else {
            EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGHUP) << run.status;
            EXPECT_TRUE(contents_of(dir.path).empty()) << "a file was left";
        }
    }
}

// A file the user may write but not replace is written in place; as the input
// itself it is refused, since writing it would destroy what is being read.
TEST(Glyphpad, WritesInPlaceWhereTheFileCannotBeReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run glyphpad as another user";
    TempDir reference;
    reference.write("font.fnt", full_font());
    glyphpad({"dump", "font.fnt", "font.txt"}, reference);
    const std::string text = read_file(reference.path / "font.txt");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* written;  // the file that gets the output, if any
        bool sticky;          // else the folder refuses nobody new files
    };
    const Case cases[] = {
        {{"dump", "font.fnt", "out"}, 0, "out", false},
        {{"build", "text.txt", "out"}, 0, "out", false},
        {{"dump", "font.fnt", "out"}, 0, "out", true},  // a file of another user's in a sticky folder
        {{"dump", "font.fnt", "font.fnt"}, 1, "", false},
        {{"sheet", "font.fnt", "font.fnt"}, 2, "", false},  // of no ending sheet writes, before the rest
        {{"build", "text.txt", "text.txt"}, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + (c.sticky ? " in a sticky folder" : ""));
        TempDir dir;
        const std::string old = c.arguments[0] == "dump" ? kOldText : kOldFont;  // of the kind written
        std::filesystem::path files[] = {dir.write("font.fnt", full_font()), dir.write("text.txt", text),
                                         dir.write("out", old)};
        for (const std::filesystem::path& file : files) ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        if (c.sticky) {
            ASSERT_EQ(chown(files[2].c_str(), 0, 0), 0);
            std::filesystem::permissions(files[2], std::filesystem::perms::all & ~(std::filesystem::perms::owner_exec |
                                                                                   std::filesystem::perms::group_exec |
                                                                                   std::filesystem::perms::others_exec));
            std::filesystem::permissions(dir.path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        }
        Command command = with_arguments(kGlyphpad, c.arguments);
        PipedOptions options;
        options.unprivileged = true;
        PipedRun run = run_piped(command, dir.path, "", options);
        EXPECT_EQ(exit_code(run.status), c.status) << run.errors;
        auto after = contents_of(dir.path);
        after.erase("glyphpad");  // the copy that ran
        std::map<std::string, std::string> expected = {{"font.fnt", full_font()}, {"text.txt", text}, {"out", old}};
        if (*c.written != '\0') expected[c.written] = c.arguments[0] == "dump" ? text : full_font();
        EXPECT_EQ(after, expected);
    }
}

// In a folder anyone may write and none may rename in (such as /tmp), a link
// that neither the user nor the folder's owner made is not followed: another
// user may have planted it to lead the output to a file of the user's. The
// kernel refuses the same where it guards such links, but not everywhere does.
TEST(Glyphpad, FollowsNoLinkAnotherUserPlantedInAFolderAnyoneMayWrite) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to make links of another user's";
    struct Case {
        uid_t link_owner;
        uid_t folder_owner;
        bool followed;
    };
    const Case cases[] = {{65534, 0, false}, {0, 0, true}, {65534, 65534, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a link of user " << c.link_owner << " in a folder of user " << c.folder_owner);
        TempDir dir;
        TempDir elsewhere;
        dir.write("font.fnt", full_font());
        std::filesystem::create_symlink(elsewhere.path / "target.txt", dir.path / "out.txt");
        ASSERT_EQ(lchown((dir.path / "out.txt").c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(chown(dir.path.c_str(), c.folder_owner, c.folder_owner), 0);
        std::filesystem::permissions(dir.path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        PipedRun run = glyphpad({"dump", "font.fnt", "out.txt"}, dir);
        EXPECT_EQ(exit_code(run.status), c.followed ? 0 : 1) << run.errors;
        EXPECT_EQ(std::filesystem::exists(elsewhere.path / "target.txt"), c.followed);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "out.txt"));
        EXPECT_EQ(run.errors, c.followed ? "" : "glyphpad: out.txt: cannot be written: Permission denied\n");
    }
}

// A file written in place is emptied only as its first byte is written: a text
// from a pipe that fails after its tail begins but before anything reached the
// file leaves it as it was; one that fails later leaves what reached it, and
// the message says how much, and that the file was emptied first.
TEST(Glyphpad, AFileWrittenInPlaceKeepsItsBytesUntilItsFirstIsWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run glyphpad as another user";
    const std::string old_font = full_font("main", "old");
    TempDir reference;
    reference.write("font.fnt", full_font());
    glyphpad({"dump", "font.fnt", "font.txt"}, reference);
    const std::string dumped = read_file(reference.path / "font.txt");
    std::string short_tail = "tail 00 11 22\n";
    std::string long_tail;  // longer than glyphpad's write buffer
    std::string long_tail_bytes;
    for (int i = 0; i < 600; ++i) {
        long_tail += "tail 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff\n";
        for (int byte = 0; byte < 256; byte += 0x11) long_tail_bytes += static_cast<char>(byte);
    }
    struct Case {
        const char* what;
        std::string tail;
        bool sticky;  // else the folder refuses nobody new files
        bool reached;
    };
    const Case cases[] = {
        {"a folder that takes no new file", short_tail, false, false},
        {"another user's file in a sticky folder", short_tail, true, false},
        {"bytes reached it", long_tail, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string text = dumped + c.tail + "bogus\n";
        std::filesystem::path out = dir.write("out.fnt", old_font);
        if (c.sticky) {
            std::filesystem::permissions(out, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                  std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                                  std::filesystem::perms::others_read | std::filesystem::perms::others_write);
            std::filesystem::permissions(dir.path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
        } else {
            ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
        }
        PipedOptions options;
        options.unprivileged = true;
        PipedRun run = run_piped(with_arguments(kGlyphpad, {"build", "-", "out.fnt"}), dir.path, text, options);
        EXPECT_EQ(exit_code(run.status), 1);
        std::string message = "glyphpad: standard input:" + std::to_string(std::count(text.begin(), text.end(), '\n')) +
                              ": after the tail, only tail lines";
        std::string after = read_file(out);
        if (!c.reached) {
            EXPECT_EQ(run.errors, message + "\n");
            EXPECT_TRUE(after == old_font) << "the file was changed";
            continue;
        }
        EXPECT_GT(after.size(), kFullSize);
        EXPECT_EQ(run.errors, message + "; " + std::to_string(after.size()) +
                                  " bytes had already been written to out.fnt, which was emptied of its " +
                                  std::to_string(old_font.size()) + " bytes first\n");
        EXPECT_TRUE(after == (full_font() + long_tail_bytes).substr(0, after.size())) << "not what the text gave";
    }
}

// A font's bytes (its names may hold a terminal's escape sequences) are not
// sent to a terminal, under any name; its text is, its names masked.
TEST(Glyphpad, ABinaryOutputIsNotSentToATerminal) {
    TempDir dir;
    const std::string font = full_font("\x1b]0;own", "ed\x07\x1b[2J");
    dir.write("font.fnt", font);
    ASSERT_EQ(exit_code(glyphpad({"dump", "font.fnt", "font.txt"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"export", "font.fnt", "font.bdf"}, dir).status), 0);
    const std::string kRefused = ": is a terminal: a font or a picture is not written to one; redirect it to a file";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // "" for none
    };
    const Case cases[] = {
        {{"build", "font.txt", "-"}, "glyphpad: standard output" + kRefused},
        {{"build", "font.txt", "/dev/tty"}, "glyphpad: /dev/tty" + kRefused},
        // The BDF's names hold the font's escapes, which import makes no name of.
        {{"import", "font.bdf", "/dev/stdout"},
         "glyphpad: font.bdf: names the font with control characters: each is taken as '_'\nglyphpad: /dev/stdout" +
             kRefused},
        {{"dump", "font.fnt", "-"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        PtySession session(with_arguments(kGlyphpad, c.arguments), dir.path);
        int status = session.wait_exit();
        EXPECT_EQ(session.output.find('\x1b'), std::string::npos) << "an escape sequence reached the terminal";
        if (c.message.empty()) {
            EXPECT_EQ(exit_code(status), 0) << session.output;
            EXPECT_NE(session.output.find("folder \\x1b]0;own"), std::string::npos) << session.output;
        } else {
            EXPECT_EQ(exit_code(status), 1);
            EXPECT_EQ(session.output, crlf(c.message + "\n"));
        }
    }
    EXPECT_TRUE(read_file(dir.path / "font.fnt") == font);
}

// /dev/stdout, in any spelling or through a link, names the descriptor as the
// shell opened it: ">>" appends.
TEST(Glyphpad, WritesToStandardOutputAsItWasOpened) {
    for (const char* name : {"/dev/stdout", "//dev/stdout", "/dev/./stdout", "/dev/fd//1", "/proc/self/fd/1",
                             "/proc/thread-self/fd/1", "out.link"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        dir.write("font.fnt", full_font());
        dir.write("log", "LOG\n");
        std::filesystem::create_symlink("/dev/stdout", dir.path / "out.link");
        PipedRun run = run_piped({"/bin/sh", "-c", "'" + kGlyphpad + "' dump font.fnt " + name + " >>log"}, dir.path, "");
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(same_text(read_file(dir.path / "log"), "LOG\n" + glyphpad({"dump", "font.fnt"}, dir).output));
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "out.link"));
    }
}

// A slip in the command line is status 2, said once, with the usage of the
// command at fault (of all of them when there is none) and where to read more.
TEST(Glyphpad, AUsageErrorIsStatusTwoWithItsCommandsUsage) {
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"export", "font.fnt", "font.psf"}, dir).status), 0);
    ASSERT_EQ(std::system(("cd '" + dir.path.string() + "' && gzip -c font.psf > font.psf.gz").c_str()), 0);
    const auto before = contents_of(dir.path);
    const std::string kNoPsfPlacing =
        "a PSF font has neither a baseline nor spacing: --baseline and --spacing are for a BDF output";
    const std::string kPsfBaseline =
        "is a PSF font: --baseline places a font by its baseline, which PSF has not (--shift moves it)";
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // the first line, after "glyphpad: "
        std::string input = "";
    };
    std::vector<Case> cases = {
        {{}, "a command is needed"},
        {{"draw"}, "unknown command 'draw'"},
        {{"dump", "--frobnicate", "font.fnt"}, "unknown option '--frobnicate'"},
        {{"dump", "--glyphs"}, "a value is needed after '--glyphs'"},
        {{"build", "a.txt"}, "too few files for 'build'"},
        {{"sheet", "a", "b", "c"}, "too many files for 'sheet'"},
        {{"export", "--baseline", "9", "font.fnt", "out.psf"}, "out.psf: " + kNoPsfPlacing},
        {{"export", "--spacing", "2", "font.fnt", "out.psf"}, "out.psf: " + kNoPsfPlacing},
        {{"export", "--spacing=0", "font.fnt", "out.psf.gz"}, "out.psf.gz: " + kNoPsfPlacing},
        {{"import", "--baseline", "9", "font.psf", "out.fnt"}, "font.psf: " + kPsfBaseline},
        {{"import", "--baseline=9", "-", "out.fnt"}, "standard input: " + kPsfBaseline, read_file(dir.path / "font.psf")},
        {{"sheet", "--scale", "2", "font.fnt", "out.svg"}, "out.svg: --scale is for a PNG sheet"},
        {{"sample", "--wide", "font.fnt", "Ab", "out.png"}, "out.png: --wide is for the sample on the terminal"},
        {{"sample", "--scale=2", "font.fnt", "Ab"}, "--scale is for a PNG picture"},
        {{"sample", "font.fnt", "\xFF"}, "the text is not UTF-8"},
        {{"sample", "font.fnt", std::string(1001, 'a'), "out.svg"}, "the text is longer than 1000 characters"},
        {{"build", "--onto", "-", "-", "out.fnt"},
         "standard input: is given as both BASE and TEXT, but can be read as one of them only", "glyph 1\n"},
        {{"--version", "extra"}, "nothing may follow --version: 'extra'"},
        {{"--help", "dump"}, "nothing may follow --help: 'dump'"},
        {{"dump", "--help", "extra"}, "nothing may follow --help: 'extra'"},
        {{"dump", "--glyphs", "65", "--glyphs=97", "font.fnt"}, "an option is given once only, not twice: '--glyphs=97'"},
        {{"export", "--spacing", "1", "--spacing", "2", "font.fnt", "out.bdf"},
         "an option is given once only, not twice: '--spacing'"},
        {{"dump", "font.fnt", ""}, "an empty file name for 'dump'"},
        {{"sample", "", "A"}, "an empty file name for 'sample'"},
        {{"build", "--onto", "", "a.txt", "out.fnt"}, "--onto takes the name of a font, not ''"},
        {{"export", "font.fnt", "font.gz"},
         "font.gz: is no name glyphpad writes here: it writes a BDF font (.bdf) or a PSF font (.psf), gzip-compressed with "
         ".gz after, or C tables (.h, .c)"},
    };
    // What a gzip stream holds is told only with zlib.
    if (kZlib.found) cases.push_back({{"import", "--baseline=9", "font.psf.gz", "out.fnt"}, "font.psf.gz: " + kPsfBaseline});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments).substr(0, 100));
        PipedRun run = glyphpad(c.arguments, dir, c.input);
        EXPECT_EQ(exit_code(run.status), 2);
        EXPECT_EQ(run.output, "");
        // The usage as the help gives it: of the command alone, or of all.
        bool of_a_command = !c.arguments.empty() && c.arguments[0] != "draw" && c.arguments[0][0] != '-';
        std::string help = glyphpad(of_a_command ? std::vector<std::string>{c.arguments[0], "--help"}
                                                 : std::vector<std::string>{"--help"},
                                    dir)
                               .output;
        std::string usage = help.substr(0, of_a_command ? help.find('\n') + 1 : help.find("\n\n") + 1);
        EXPECT_EQ(usage.substr(0, 16), "usage: glyphpad ");
        EXPECT_EQ(run.errors, "glyphpad: " + c.message + "\n" + usage + "Try 'glyphpad" +
                                  (of_a_command ? " " + c.arguments[0] : "") + " --help'.\n");
        EXPECT_TRUE(contents_of(dir.path) == before) << "a file was written";
    }
}

// Built as the text says, a font may still hold what the programs do not take
// so: a width wider than the cell, a name brimlet's header cannot declare its
// glyphs under. Each is noted once, and the font written. The name is the one
// brimlet finds (a folder with a line feed moves it), and the note comes
// exactly when a C compiler refuses the header.
TEST(Glyphpad, NotesWhatTheOtherProgramsWillNotTakeAsGiven) {
    TempDir dir;
    dir.write("wide.txt", "glyph 65\n#.......\nwidth 9\n\nglyph 66\nwidth 12\nglyph 67\nwidth 8\nglyph 68\nwidth 255\n");
    PipedRun run = glyphpad({"build", "wide.txt", "wide.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.errors, "glyphpad: wide.txt:3: width 9 is wider than the cell's 8 columns, as are 2 more widths\n");
    EXPECT_EQ(read_file(dir.path / "wide.fnt")[record_at(65) + 1], 9);
    dir.write("wide.txt", "glyph 66\nwidth 9\n");
    EXPECT_EQ(glyphpad({"build", "wide.txt", "-"}, dir).errors,
              "glyphpad: wide.txt:2: width 9 is wider than the cell's 8 columns\n");

    const std::string kNoCompiler = ": brimlet's header of this font would not compile: it would declare CHAR ";
    // Each note says how to name the font so that it does, as the command at hand takes a name.
    auto would = [](const std::string& how) {
        return "_font[] (a name of letters, digits and _ that begins with no digit would, as " + how + " gives)\n";
    };
    struct Case {
        const char* names;     // the text's lines
        const char* declared;  // the name brimlet declares, if no compiler takes it
        const char* better;    // and the name the note offers
    };
    const Case cases[] = {
        {"name demo_2\n", nullptr, nullptr},
        {"name _9\n", nullptr, nullptr},
        {"", nullptr, nullptr},  // no name: "_font"
        {"name 3x-5\n", "3x-5", "_3x_5"},
        {"name 9lives\n", "9lives", "_9lives"},
        {"name a\\x0ab\n", "a?", "a_"},  // the line feed ends it, and is shown as '?'
        {"name caf\\xc3\\xa9\n", nullptr, nullptr},  // C99's compilers take UTF-8 in names
        {"name caf\\xe9\n", "caf?", "caf_"},  // but no byte that is not UTF-8
        {"name a\\xc2\\xa0b\n", "a\xc2\xa0" "b", "a__b"},  // nor a no-break space
        {"folder a\\x0a\nname ok\n", nullptr, nullptr},        // the name is read from byte 59 on: zeros, so none
        {"folder a\\x0a\nname ok\nheader 59 37\n", "7", "_7"},  // byte 59 then begins it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        // A name with a line feed builds only from a dump of a font that holds one.
        const std::string from_a_dump = std::string(c.names).find("\\x0a") != std::string::npos
                                            ? "# A calculator font as text: edit it, then make the font with\n"
                                            : "";
        dir.write("font.txt", from_a_dump + c.names + "glyph 65\n#.......\n");
        run = glyphpad({"build", "font.txt", "font.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.errors, c.declared == nullptr ? ""
                                                    : "glyphpad: font.fnt" + kNoCompiler + c.declared +
                                                          would("the line name " + std::string(c.better)));
        if (c.better != nullptr && std::string(c.names).find("folder") == std::string::npos) {
            // The name offered is one brimlet's header compiles under.
            dir.write("better.txt", "name " + std::string(c.better) + "\nglyph 65\n#.......\n");
            run = glyphpad({"build", "better.txt", "better.fnt"}, dir);
            EXPECT_EQ(run.errors, "");
        }
        ASSERT_EQ(exit_code(run_piped({BRIMLET_PATH}, dir.path, "font.fnt font.h\n").status), 0);
        dir.write("use.c", "typedef struct { int y_offset, width, height; unsigned char rows[12]; } CHAR;\n"
                           "#include \"font.h\"\n");
        int compiled = std::system(("cd '" + dir.path.string() + "' && cc -std=c99 -c use.c 2>/dev/null").c_str());
        EXPECT_EQ(compiled == 0, c.declared == nullptr) << read_file(dir.path / "font.h").substr(0, 200);
    }
    // import's name: the font file's, or --name's.
    dir.write("font.bdf", bdf_text(BdfFont{{6, 10, 0, -2}, "ISO10646", "1", {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)}}}));
    run = glyphpad({"import", "--name", "FONTS/3x-5", "font.bdf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.errors, "glyphpad: out.fnt" + kNoCompiler + "3x-5" + would("--name FONTS/_3x_5"));
    run = glyphpad({"import", "--name", "FONTS/x_5", "font.bdf", "my-font.fnt"}, dir);
    EXPECT_EQ(run.errors, "");
    run = glyphpad({"import", "font.bdf", "my-font.fnt"}, dir);
    EXPECT_EQ(run.errors, "glyphpad: my-font.fnt" + kNoCompiler + "my-font" + would("--name main/my_font"));
    EXPECT_EQ(read_file(dir.path / "my-font.fnt").size(), kFullSize);
}

TEST(Glyphpad, TheSheetDrawsEachGlyphsPixelsAndBox) {
    if (!has_tool("rsvg-convert") || !has_tool("pngtopnm"))
        GTEST_SKIP() << "needs rsvg-convert (librsvg2-bin) and pngtopnm (netpbm)";
    TempDir dir;
    // The demo font, its 'W' given a box far larger than its cell.
    std::string font = read_file(DEMO_FONT_PATH);
    font[record_at('W') + 1] = 40;  // width
    font[record_at('W') + 2] = 40;  // height
    dir.write("demo.fnt", font);
    PipedRun run = glyphpad({"sheet", "demo.fnt", "demo.svg"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    Picture picture;
    ASSERT_TRUE(draw_svg_picture(dir.path, "demo.svg", 1, picture));
    // Glyph 65, 'A' of the demo font (Y offset 2, width 5, height 7), stands in
    // column 1 of row 4: each glyph pixel is 4 x 4, cells 40 x 64, margin 8.
    auto centre = [](int glyph, int column, int row) {
        return std::pair<int, int>{8 + glyph % 16 * 40 + column * 4 + 2, 8 + glyph / 16 * 64 + row * 4 + 2};
    };
    struct Case {
        int glyph, column, row;
        const char* looks;
    };
    const Case cases[] = {
        {'A', 1, 2, "dark"},   // .###....
        {'A', 0, 5, "dark"},   // #####...
        {'A', 1, 3, "light"},  // #...#... : blank, inside its box
        {'A', 6, 5, "white"},  // right of its 5-pixel box
        {'A', 1, 0, "white"},  // above its box
        {'.', 2, 7, "dark"},
        {'W', 7, 11, "light"},  // its box, 40 x 40 from row 2, is cut at the cell's edges:
        {'W', 9, 5, "white"},   // nothing of it in the gap beside the cell
        {' ', 3, 5, "white"},  // a blank glyph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.glyph) + " at " + std::to_string(c.column) + "," + std::to_string(c.row));
        auto [x, y] = centre(c.glyph, c.column, c.row);
        std::string looks = picture.dark(x, y) ? "dark" : picture.white(x, y) ? "white" : picture.light(x, y) ? "light" : "grey";
        EXPECT_EQ(looks, c.looks) << "brightness " << picture.brightness(x, y);
    }
}

}  // namespace
