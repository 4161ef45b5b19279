// glyphpad as a user meets it: a real process, real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir, const std::string& input = "") {
    Command command = {kGlyphpad};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_piped(command, dir.path, input);
}

std::string every_byte() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

TEST(Glyphpad, BuildGivesBackWhatDumpWasGiven) {
    std::string full = full_font();
    struct Case {
        std::string what;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"a full font", full},
        {"the demo font", read_file(DEMO_FONT_PATH)},
        {"names with a line feed, a blank, a zero inside, \\ and #", full_font("a\nb c", std::string("x\0y\\#\x7f\xff", 7))},
        {"a tail after the last record", full + every_byte() + every_byte()},
        {"a zero tail", full + std::string(100, '\0')},
        {"all zero", std::string(3913, '\0')},
        {"every byte value in the header and records", (every_byte() + every_byte()).substr(0, 88) + full.substr(88)},
    };
    for (std::size_t cut : {0U, 1U, 9U, 10U, 16U, 17U, 63U, 64U, 70U, 71U, 87U, 88U, 89U, 102U, 103U, 3912U})
        cases.push_back({"a file cut after " + std::to_string(cut) + " bytes", full.substr(0, cut)});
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

TEST(Glyphpad, DumpsToStandardOutputAndBuildsFromStandardInput) {
    TempDir dir;
    std::string bytes = full_font() + "tail";
    dir.write("font.fnt", bytes);
    PipedRun dumped = glyphpad({"dump", "font.fnt"}, dir);
    EXPECT_EQ(exit_code(dumped.status), 0);
    EXPECT_EQ(dumped.output, glyphpad({"dump", "font.fnt", "-"}, dir).output);
    PipedRun built = glyphpad({"build", "-", "back.fnt"}, dir, dumped.output);
    EXPECT_EQ(exit_code(built.status), 0) << built.errors;
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == bytes);
}

TEST(Glyphpad, DumpShowsAGlyphAsItsNumbersAndDrawing) {
    TempDir dir;
    std::string bytes = full_font("main", "grec");
    const char record[] = {2, 5, 7, 0, 0, 0x70, static_cast<char>(0x88), static_cast<char>(0x88),
                           static_cast<char>(0xF8), static_cast<char>(0x88), static_cast<char>(0x88),
                           static_cast<char>(0x88), 0, 0, 0};
    bytes.replace(88 + 65 * 15, 15, record, 15);
    dir.write("font.fnt", bytes);
    std::string text = glyphpad({"dump", "font.fnt"}, dir).output;
    EXPECT_NE(text.find("\nfolder main\nname grec\n"), std::string::npos);
    EXPECT_NE(text.find("\nheader 0 0a a1 a2 0a a4 a5 0a a7 a8 0a\n"), std::string::npos);
    EXPECT_NE(text.find("\n\nglyph 65  # A\ny-offset 2\nwidth 5\nheight 7\n"
                        "........\n........\n.###....\n#...#...\n#...#...\n#####...\n"
                        "#...#...\n#...#...\n#...#...\n........\n........\n........\n"),
              std::string::npos)
        << text;
}

TEST(Glyphpad, AHandWrittenTextLeavesOutWhatItMay) {
    TempDir dir;
    PipedRun run = glyphpad({"build", FIXTURES "/hand.glyphs", "hand.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string expected(3913, '\0');
    expected.replace(64, 4, "hand");
    const char a[] = {0, 4, 4, 0x60, static_cast<char>(0x90), static_cast<char>(0xF0), static_cast<char>(0x90)};
    expected.replace(88 + 65 * 15, sizeof a, a, sizeof a);
    const char b[] = {3, 4, 1, 0, static_cast<char>(0x80)};
    expected.replace(88 + 66 * 15, sizeof b, b, sizeof b);
    EXPECT_TRUE(read_file(dir.path / "hand.fnt") == expected);
}

TEST(Glyphpad, RefusesABadTextWithItsLineAndWritesNothing) {
    struct Case {
        const char* text;
        const char* message;  // after "glyphpad: bad.txt:"
    };
    const Case cases[] = {
        {"colour red\n", "1: an unknown line"},
        {"glyph 1\n#.#.#\n", "2: a row has 8 cells, each '#' (inked) or '.' (blank)"},
        {"glyph 1\n#.#.#.#.x\n", "2: an unknown line"},
        {"glyph 255\n", "1: a glyph is named by its index, 0 to 254, or its character in quotes, as 'A'"},
        {"glyph 'AB'\n", "1: a glyph is named by its index, 0 to 254, or its character in quotes, as 'A'"},
        {"glyph 'A'\n\nglyph 65\n", "3: this glyph is given twice"},
        {"glyph 1\nwidth 256\n", "2: a number from 0 to 255"},
        {"glyph 1\nheight -1\n", "2: a number from 0 to 255"},
        {"........\n", "1: a row of cells outside a glyph"},
        {"name abcdefgh\n", "1: a name of at most 7 bytes: printable characters, \\\\ or \\xNN"},
        {"header 10 00\n", "1: header bytes lie at 0-9, 17-63 and 71-87 only"},
        {"header 99999999999999999999 00\n", "1: header bytes lie at 0-9, 17-63 and 71-87 only"},
        {"header -9 00\n", "1: header OFFSET, then bytes in hex"},
        {"header 5\n", "1: header OFFSET, then bytes in hex"},
        {"length 3913\n", "1: a length from 0 to 3912, for a file shorter than a whole font"},
        {"tail 00 0g\n", "1: tail, then bytes in hex"},
        {"tail 00\nglyph 1\n", "2: after the tail, only tail lines"},
    };
    std::string thirteen_rows = "glyph 1\n";
    for (int i = 0; i < 13; ++i) thirteen_rows += "........\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        dir.write("bad.txt", c.text);
        dir.write("out.fnt", "what was there");
        PipedRun run = glyphpad({"build", "bad.txt", "out.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.errors, std::string("glyphpad: bad.txt:") + c.message + "\n");
        EXPECT_EQ(read_file(dir.path / "out.fnt"), "what was there");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2) << "a file was left";
    }
    TempDir dir;
    dir.write("bad.txt", thirteen_rows);
    PipedRun run = glyphpad({"build", "bad.txt", "out.fnt"}, dir);
    EXPECT_EQ(run.errors, "glyphpad: bad.txt:14: a glyph has at most 12 rows\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
}

TEST(Glyphpad, SaysWhatIsWrongWithItsCommandLineAndFiles) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* output;  // what standard output begins with
        const char* errors;  // what standard error begins with
        const char* input = "";
    };
    const Case cases[] = {
        {{}, 2, "", "glyphpad: a command is needed\nusage: glyphpad dump FONT [TEXT]\n"},
        {{"draw", "a"}, 2, "", "glyphpad: unknown command\nusage: "},
        {{"build", "a.txt"}, 2, "", "glyphpad: wrong number of files\nusage: "},
        {{"dump", "a", "b", "c"}, 2, "", "glyphpad: wrong number of files\nusage: "},
        {{"--help"}, 0, "usage: glyphpad dump FONT [TEXT]\n", ""},
        {{"--version"}, 0, "glyphpad 0.5\n", ""},
        {{"dump", "missing.fnt"}, 1, "", "glyphpad: missing.fnt: cannot be opened: No such file or directory\n"},
        {{"build", "missing.txt", "out.fnt"}, 1, "", "glyphpad: missing.txt: cannot be opened: No such file or directory\n"},
        {{"dump", "font.fnt", "nodir/out.txt"}, 1, "", "glyphpad: nodir/out.txt: cannot be written: No such file or directory\n"},
        {{"sheet", "font.fnt", "/dev/full"}, 1, "", "glyphpad: /dev/full: cannot be written: No space left on device\n"},
        {{"build", "-", "out.fnt"}, 1, "", "glyphpad: standard input:1: an unknown line\n", "colour red\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        TempDir dir;
        dir.write("font.fnt", full_font());
        PipedRun run = glyphpad(c.arguments, dir, c.input);
        EXPECT_EQ(exit_code(run.status), c.status);
        EXPECT_EQ(run.output.substr(0, std::strlen(c.output)), c.output);
        EXPECT_EQ(run.errors.substr(0, std::strlen(c.errors)), c.errors);
        if (*c.errors == '\0') {
            EXPECT_EQ(run.errors, "");
        }
    }
}

// The picture as a real SVG renderer draws it: rsvg-convert, then the PNG as a
// plain pixel map (pngtopnm), pixel by pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;  // red, green, blue

    bool dark(int x, int y) const { return brightness(x, y) < 100; }
    bool light(int x, int y) const { return brightness(x, y) > 180; }
    int brightness(int x, int y) const {
        std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return (static_cast<unsigned char>(pixels[at]) + static_cast<unsigned char>(pixels[at + 1]) +
                static_cast<unsigned char>(pixels[at + 2])) / 3;
    }
    bool white(int x, int y) const { return brightness(x, y) > 245; }
};

TEST(Glyphpad, TheSheetDrawsEachGlyphsPixelsAndBox) {
    if (std::system("command -v rsvg-convert >/dev/null && command -v pngtopnm >/dev/null") != 0)
        GTEST_SKIP() << "needs rsvg-convert (librsvg2-bin) and pngtopnm (netpbm)";
    TempDir dir;
    PipedRun run = glyphpad({"sheet", DEMO_FONT_PATH, "demo.svg"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    ASSERT_EQ(std::system(("cd '" + dir.path.string() + "' && rsvg-convert demo.svg | pngtopnm > demo.ppm").c_str()), 0);
    std::string ppm = read_file(dir.path / "demo.ppm");
    Picture picture;
    int max_value = 0;
    int header_length = 0;
    ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &max_value, &header_length), 3);
    picture.pixels = ppm.substr(static_cast<std::size_t>(header_length) + 1);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width * picture.height * 3));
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
