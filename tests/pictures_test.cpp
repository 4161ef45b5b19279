// glyphpad's pictures as users meet them: sheets and samples in PNG and SVG,
// looked at through tools of their own (netpbm, librsvg, and a PNG reader and
// writer of the tests', fixtures/png_tool.py), PNG sheets brought back with
// import as a paint program would have saved them, fonts compared with diff,
// and diff as git shows a font's changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

#include "font_bytes.h"
#include "libraries.h"
#include "pictures.h"
#include "process.h"
#include "texts.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;
const std::string kPngTool = FIXTURES "/png_tool.py";
// Whether this glyphpad was built with libpng's header (libpng-dev), and what
// it says without.
constexpr bool kHasPng = kPng.found;
const std::string kNoPng = kWithoutPng;

// Runs the program with the test's folder as its working folder and an empty standard input, so
// arguments and expected messages can use bare file names such as font.fnt.
PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir, const PipedOptions& options = {}) {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, "", options);
}

// A command of the shell's, in the folder: its status.
int shell(const TempDir& dir, const std::string& command) {
    // The result is the raw wait status, not an exit code, so callers only compare it with 0. For
    // a pipeline it is the status of the last command alone.
    return std::system(("cd '" + dir.path.string() + "' && " + command).c_str());
}

// Only builds the command's text; shell() has to run it, which lets a caller join it to other
// commands with &&.
std::string png_tool(const std::string& arguments) { return "python3 '" + kPngTool + "' " + arguments; }

// The PNG sheet's grid as the manual describes it: 16 x 16 cells of 8 x 12
// pixels, a line of one pixel between them and around them, 5 columns of row
// labels at the left and 7 rows of column labels above.
constexpr int kSheetWidth = 150;
// Both sizes follow from the layout: 5 label columns + 1 line + 16 * (8 + 1) = 150 across, and 7
// label rows + 1 line + 16 * (12 + 1) = 216 down.
constexpr int kSheetHeight = 216;
// The left edge of a glyph's cell, past the labels and the first line. 'A' is 65, so column 65 %
// 16 = 1 and x = 6 + 9 = 15.
int cell_x(int glyph) { return 6 + glyph % 16 * 9; }
// The top edge of the cell, by the glyph's row of the grid: 65 / 16 = 4 for 'A', so y = 8 + 4 * 13
// = 60.
int cell_y(int glyph) { return 8 + glyph / 16 * 13; }

// The numbers a drawing gives: its first inked row, its rightmost inked
// column + 1, its inked rows.
void numbers_from_rows(GlyphRecord& glyph) {
    // -1 means that no inked row has been seen yet; a drawing whose ink starts in row 0 must stay
    // distinct from a blank one.
    int top = -1;
    int bottom = -1;
    int width = 0;
    for (int row = 0; row < 12; ++row) {
        // A blank row is passed over without ending the drawing, so the height below still counts
        // blank rows that lie between inked ones, such as the gap under the dot of an 'i'.
        if (glyph.rows[row] == 0) continue;
        if (top < 0) top = row;
        bottom = row;
        // Bit 0x80 is the leftmost column. The width only grows, so it ends as the widest row's: a
        // row of 0xFC has its last ink in column 5 and gives 6.
        for (int column = 0; column < 8; ++column)
            if ((glyph.rows[row] & (0x80 >> column)) != 0 && column + 1 > width) width = column + 1;
    }
    // A drawing without ink gets 0 for its three numbers. The demo font's 'A', inked from row 2 to
    // row 8 in five columns, gets offset 2, width 5 and height 8 - 2 + 1 = 7.
    glyph.y_offset = top < 0 ? 0 : top;
    glyph.width = width;
    glyph.height = top < 0 ? 0 : bottom - top + 1;
}

// The font that a sheet of `font` imports as from its drawings alone (a sheet
// without its band of font data): each glyph's drawing as the viewer reads
// it, its numbers the drawing's, and the name given.
std::string as_imported(const std::string& font, const std::string& folder, const std::string& name) {
    // Starting from zero bytes states what an import does not carry over: header bytes outside the
    // two names are expected as zero, and bytes after the last record are gone.
    std::string expected(kFullSize, '\0');
    expected.replace(kFolderField, folder.size(), folder);
    expected.replace(kNameField, name.size(), name);
    for (int index = 0; index < 255; ++index) {
        GlyphRecord glyph = expected_glyph(font, kHeaderSize, index);
        numbers_from_rows(glyph);
        // The replacement must be exactly one record long. A longer or shorter one would shift the
        // records after it and change the size of the font.
        expected.replace(record_at(index), kRecordSize, glyph_bytes(glyph));
    }
    return expected;
}

// The font with its name fields as --name FOLDER/NAME sets them.
std::string renamed(std::string font, const std::string& folder, const std::string& name) {
    font.replace(kFolderField, 7, (folder + std::string(7, '\0')).substr(0, 7));
    font.replace(kNameField, 7, (name + std::string(7, '\0')).substr(0, 7));
    return font;
}

// The font with glyph `index` drawn anew, its row `row` flipped at `column`:
// its numbers the new drawing's, but a width pinned apart from the old drawing kept.
std::string redrawn(std::string font, int index, int column, int row) {
    font[record_at(index) + 3 + static_cast<std::size_t>(row)] ^= static_cast<char>(0x80 >> column);
    GlyphRecord was = expected_glyph(font, kHeaderSize, index);
    was.rows[row] = static_cast<unsigned char>(was.rows[row] ^ (0x80 >> column));
    GlyphRecord was_drawn = was;
    numbers_from_rows(was_drawn);
    GlyphRecord glyph = expected_glyph(font, kHeaderSize, index);
    numbers_from_rows(glyph);
    if (was.width != was_drawn.width) glyph.width = was.width;
    font.replace(record_at(index), kRecordSize, glyph_bytes(glyph));
    return font;
}

// The fonts the sheets are drawn of: the demo font, and a font of patterns
// that ink every pixel of the cell somewhere, whose numbers are none of them
// their drawing's.
std::vector<std::pair<std::string, std::string>> sheet_fonts() {
    // The first of each pair must be the name stored in the font itself, since the round trip
    // without --name is compared against it.
    return {{"demo", read_file(DEMO_FONT_PATH)}, {"grec", full_font()}};
}

// python3 runs the tests' own PNG script; pngtopnm and pnmtopng stand for a program that decodes a
// sheet and encodes it anew.
bool has_png_tools() { return has_tool("python3") && has_tool("pngtopnm") && has_tool("pnmtopng"); }

TEST(PngSheet, OpenedAndSavedByAnotherToolImportsAsItsFont) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    struct Saving {
        const char* what;
        std::string command;  // makes saved.png of sheet.png
    };
    const Saving savings[] = {
        {"netpbm, through a plain pixel map", "pngtopnm sheet.png | pnmtopng > saved.png"},
        {"RGB, every filter", png_tool("resave sheet.png saved.png rgb")},
        {"RGBA, the ground transparent", png_tool("resave sheet.png saved.png clear")},
        {"RGB, interlaced", png_tool("resave sheet.png saved.png rgb interlaced")},
        {"greyscale", png_tool("resave sheet.png saved.png grey")},
        {"scaled up 3 times", png_tool("scale sheet.png saved.png 3")},
        {"drawn at --scale 4, then saved", "'" + kGlyphpad + "' sheet --scale 4 font.fnt big.png && " +
                                               png_tool("resave big.png saved.png rgba")},
    };
    for (const auto& [name, font] : sheet_fonts()) {
        SCOPED_TRACE(name);
        TempDir dir;
        dir.write("font.fnt", font);
        PipedRun run = glyphpad({"sheet", "font.fnt", "sheet.png"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        // Unchanged, it is the font, byte for byte.
        run = glyphpad({"import", "sheet.png", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == font);
        for (const Saving& saving : savings) {
            SCOPED_TRACE(saving.what);
            ASSERT_EQ(shell(dir, saving.command), 0);
            run = glyphpad({"import", "--name", "main/saved", "saved.png", "saved.fnt"}, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            EXPECT_TRUE(read_file(dir.path / "saved.fnt") == renamed(font, "main", "saved"));
        }
    }
}

// A font of random bytes whose every number is pinned apart from its drawing
// (Y offsets, widths over 8, heights that are not the ink's), named with
// control characters and bytes past ASCII, and glyphs 'A' and 'B' of known
// drawings: 'A' blank but for its right column, pinned 11 wide; 'B' its
// drawing's width but its own Y offset and height.
std::string pinned_font(std::size_t tail) {
    std::mt19937 random(1234);
    std::string bytes;
    for (std::size_t i = 0; i < kFullSize + tail; ++i) bytes += static_cast<char>(random() & 0xFF);
    bytes.replace(kFolderField, 7, std::string("\x01o\xE9" "d\nX ", 7));
    bytes.replace(kNameField, 7, std::string("n\tm \"/\x7F", 7));
    const unsigned char a[15] = {3, 11, 9, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
    const unsigned char b[15] = {5, 7, 2, 0, 0x3C, 0x42, 0x42, 0x7C, 0x42, 0x42, 0x7C, 0, 0, 0, 0};
    bytes.replace(record_at('A'), kRecordSize, reinterpret_cast<const char*>(a), kRecordSize);
    bytes.replace(record_at('B'), kRecordSize, reinterpret_cast<const char*>(b), kRecordSize);
    return bytes;
}

const char kPillow[] = "/usr/bin/python3 -c \"from PIL import Image; ";
bool has_pillow() { return std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") == 0; }

// The sheet's band of font data carries every number the drawings do not
// show, through a paint program's lossless save that drops the PNG's text:
// every font, whole, short or with a tail, comes back byte for byte.
TEST(PngSheet, ItsBandCarriesTheWholeFontThroughAnotherToolsSave) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    if (!has_pillow()) GTEST_SKIP() << "needs python3-pil";
    const std::string demo = read_file(DEMO_FONT_PATH);
    const std::pair<const char*, std::string> fonts[] = {
        {"the demo font", demo},
        {"the demo font with a spacing tail", demo + "glyphpad spacing 0\n"},
        {"pattern glyphs", full_font()},
        {"random, pinned", pinned_font(0)},
        {"random, pinned, with the longest tail carried", pinned_font(256)},
        {"cut short in a record", pinned_font(0).substr(0, 2000)},
        {"cut short in its header", pinned_font(0).substr(0, 50)},
    };
    const std::pair<const char*, std::string> savings[] = {
        {"netpbm", "pngtopnm sheet.png | pnmtopng > saved.png"},
        {"Pillow", std::string(kPillow) + "Image.open('sheet.png').save('saved.png')\""},
        {"Pillow, as RGB", std::string(kPillow) + "Image.open('sheet.png').convert('RGB').save('saved.png')\""},
        {"Pillow, as grey", std::string(kPillow) + "Image.open('sheet.png').convert('L').save('saved.png')\""},
        {"scaled up 3 times", png_tool("scale sheet.png saved.png 3")},
        {"drawn at --scale 2, then saved", "'" + kGlyphpad + "' sheet --scale 2 font.fnt big.png 2>/dev/null && " +
                                               png_tool("resave big.png saved.png rgb")},
    };
    for (const auto& [what, font] : fonts) {
        SCOPED_TRACE(what);
        TempDir dir;
        dir.write("font.fnt", font);
        ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
        for (const auto& [tool, command] : savings) {
            SCOPED_TRACE(tool);
            ASSERT_EQ(shell(dir, command), 0);
            // (A font of random bytes is no font by its records: --force writes over the last.)
            PipedRun run = glyphpad({"import", "--force", "saved.png", "back.fnt"}, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            EXPECT_TRUE(read_file(dir.path / "back.fnt") == font);
            EXPECT_EQ(run.errors.find("band"), std::string::npos) << run.errors;
        }
    }
    // A tail longer than the band holds: its first 256 bytes, said.
    TempDir dir;
    const std::string font = pinned_font(300);
    dir.write("font.fnt", font);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
    ASSERT_EQ(shell(dir, "pngtopnm sheet.png | pnmtopng > saved.png"), 0);
    PipedRun run = glyphpad({"import", "saved.png", "back.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == font.substr(0, kFullSize + 256));
    EXPECT_NE(run.errors.find("glyphpad: saved.png: carries the first 256 bytes of its font's tail, which was longer: "
                              "import --onto FONT keeps it whole\n"),
              std::string::npos)
        << run.errors;
}

// A glyph redrawn in the picture takes its drawing's numbers, but for a width
// pinned apart from its drawing; every other glyph, the names, the header and
// the tail stay the font's.
TEST(PngSheet, AGlyphRedrawnTakesItsDrawingsNumbersTheOthersTheirOwn) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    if (!has_pillow()) GTEST_SKIP() << "needs python3-pil";
    const std::string font = pinned_font(19);
    struct Case {
        const char* what;
        int glyph, column, row;
    };
    const Case cases[] = {
        {"A, its width pinned, a pixel inked", 'A', 0, 0},
        {"A, its only ink cleared", 'A', 7, 3},
        {"B, its drawing's width, a pixel inked past it", 'B', 7, 11},
        {"glyph 254, a pixel flipped", 254, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", font);
        ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
        const std::string flip = std::string(kPillow) + "p = Image.open('sheet.png').convert('RGB'); x, y = " +
                                 std::to_string(cell_x(c.glyph) + c.column) + ", " +
                                 std::to_string(cell_y(c.glyph) + c.row) +
                                 "; p.putpixel((x, y), (255, 255, 255) if sum(p.getpixel((x, y))) < 384 else (0, 0, 0)); "
                                 "p.save('painted.png')\"";
        ASSERT_EQ(shell(dir, flip), 0);
        PipedRun run = glyphpad({"import", "painted.png", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == redrawn(font, c.glyph, c.column, c.row));
    }
    // A's drawn width is 8: pinned, it stays 11.
    EXPECT_EQ(static_cast<unsigned char>(redrawn(font, 'A', 0, 0)[record_at('A') + 1]), 11);
    EXPECT_EQ(static_cast<unsigned char>(redrawn(font, 'B', 7, 11)[record_at('B') + 1]), 8);
}

// Past a short font's end the sheet shows inked rows, as the viewer reads
// there; a glyph drawn anew there grows the font to hold it, as the editor
// does, the records it grows over blank; with --onto alike. The font comes
// back as it was where nothing was drawn there.
TEST(PngSheet, AGlyphDrawnPastAShortFontsEndGrowsIt) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_pillow()) GTEST_SKIP() << "needs python3-pil";
    const std::string demo = read_file(DEMO_FONT_PATH);
    const int glyph = 100;
    for (std::size_t size : {std::size_t{0}, std::size_t{845}}) {
        SCOPED_TRACE(size);
        TempDir dir;
        const std::string font = demo.substr(0, size);
        dir.write("short.fnt", font);
        ASSERT_EQ(exit_code(glyphpad({"sheet", "short.fnt", "sheet.png"}, dir).status), 0);
        // Glyph 100's cell cleared, then one pixel inked at row 3, column 2.
        const std::string draw = std::string(kPillow) + "p = Image.open('sheet.png').convert('RGB'); x, y = " +
                                 std::to_string(cell_x(glyph)) + ", " + std::to_string(cell_y(glyph)) +
                                 "; [p.putpixel((x + c, y + r), (255, 255, 255)) for c in range(8) for r in range(12)]; "
                                 "p.putpixel((x + 2, y + 3), (0, 0, 0)); p.save('drawn.png')\"";
        ASSERT_EQ(shell(dir, draw), 0);
        std::string grown = font + std::string(static_cast<std::size_t>(record_at(glyph + 1)) - font.size(), '\0');
        grown[record_at(glyph)] = 3;  // its Y offset, width and height, from its drawing
        grown[record_at(glyph) + 1] = 3;
        grown[record_at(glyph) + 2] = 1;
        grown[record_at(glyph) + 3 + 3] = 0x20;
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"import", "drawn.png", "back.fnt"},
              std::vector<std::string>{"import", "--onto", "short.fnt", "drawn.png", "back.fnt"}}) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            PipedRun run = glyphpad(arguments, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            EXPECT_TRUE(read_file(dir.path / "back.fnt") == grown) << read_file(dir.path / "back.fnt").size();
        }
        ASSERT_EQ(exit_code(glyphpad({"import", "sheet.png", "same.fnt"}, dir).status), 0);
        EXPECT_TRUE(read_file(dir.path / "same.fnt") == font);
    }
}

// A band whose check holds gives the font's header whole, but no header that
// would make the font another kind's: one made a PNG's (its check made anew)
// is refused, and nothing is written.
TEST(PngSheet, ABandThatWouldMakeTheFontAnotherKindsIsRefused) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_pillow()) GTEST_SKIP() << "needs python3-pil";
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
    // The band's bit i stands at column 5 + i % 144, row 223 + i / 144; its
    // header bytes from byte 8, its length at byte 3, the CRC-32 after it.
    const std::string script = "/usr/bin/python3 - <<'END'\n"
                               "import zlib\n"
                               "from PIL import Image\n"
                               "p = Image.open('sheet.png').convert('RGB')\n"
                               "at = lambda i: (5 + i % 144, 223 + i // 144)\n"
                               "bit = lambda i: 1 if sum(p.getpixel(at(i))) < 384 else 0\n"
                               "byte = lambda n: sum(bit(8 * n + k) << (7 - k) for k in range(8))\n"
                               "length = byte(3) << 8 | byte(4)\n"
                               "band = bytearray(byte(n) for n in range(length))\n"
                               "band[8:16] = b'\\x89PNG\\r\\n\\x1a\\n'\n"
                               "band += zlib.crc32(bytes(band)).to_bytes(4, 'big')\n"
                               "for n, value in enumerate(band):\n"
                               "    for k in range(8):\n"
                               "        p.putpixel(at(8 * n + k), (0, 0, 0) if value >> (7 - k) & 1 else (255, 255, 255))\n"
                               "p.save('crafted.png')\n"
                               "END";
    ASSERT_EQ(shell(dir, script), 0);
    PipedRun run = glyphpad({"import", "crafted.png", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: crafted.png: gives a font that would be read as a PNG picture, not a font, by its "
                          "first bytes: nothing is written\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
}

// A sheet whose band a tool changed (its check fails), or one drawn before
// sheets had a band, is read from its drawings alone, as such, said.
TEST(PngSheet, WithoutItsBandWholeItIsReadFromItsDrawings) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    if (!has_pillow()) GTEST_SKIP() << "needs python3-pil";
    const std::string font = pinned_font(19);
    const std::string kFromDrawings = ", so each glyph's numbers are its drawing's; import --onto FONT takes the font's own\n";
    struct Case {
        const char* what;
        std::string change;  // Pillow's, of p, the sheet
        std::string said;
    };
    // The band's bits begin 7 rows below the grid (row 223), at column 5.
    const std::string kChanged = "has a band of font data below its grid that was changed: its check fails";
    const Case cases[] = {
        {"a bit of its mark flipped", "flip(5, 223)", kChanged},
        {"a bit of its numbers flipped", "flip(60, 230)", kChanged},
        {"a row of its bits painted white", "[p.putpixel((x, 226), (255, 255, 255)) for x in range(5, 149)]", kChanged},
        {"cut off, as an older sheet", "p = p.crop((0, 0, 150, 216))",
         "has no band of font data below its grid (an older sheet)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", font);
        ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
        const std::string change = std::string(kPillow) +
                                   "p = Image.open('sheet.png').convert('RGB')\n"
                                   "flip = lambda x, y: p.putpixel((x, y), (255, 255, 255) if sum(p.getpixel((x, y))) "
                                   "< 384 else (0, 0, 0))\n" +
                                   c.change + "\np.save('changed.png')\"";
        ASSERT_EQ(shell(dir, change), 0);
        PipedRun run = glyphpad({"import", "--name", "main/back", "changed.png", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(run.errors, "glyphpad: changed.png: " + c.said + kFromDrawings);
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == as_imported(font, "main", "back"));
        // --onto mends it, as it mends any sheet.
        run = glyphpad({"import", "--onto", "font.fnt", "changed.png", "onto.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(run.errors.find("band"), std::string::npos) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "onto.fnt") == font);
    }
}

// A sheet re-saved by a tool that drops its title and keeps only the pixels
// comes back whole onto the font it was drawn from (--onto): the names, the
// header bytes, the tail and every glyph's numbers the base's, the drawings
// the sheet's; a glyph drawn anew takes its drawing's numbers, but a width the
// base pinned apart from its drawing (the space's).
TEST(PngSheet, ImportedOntoItsFontComesBackByteForByte) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    // Debian's python3-pil is Debian's own python3's.
    if (std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3-pil";
    const std::pair<const char*, std::string> savings[] = {
        {"netpbm", "pngtopnm sheet.png | pnmtopng > saved.png"},
        {"Pillow", "/usr/bin/python3 -c \"from PIL import Image; Image.open('sheet.png').convert('RGB').save('saved.png')\""},
    };
    for (const auto& [name, font] : sheet_fonts()) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::string with_tail = font + "glyphpad spacing 0\n";
        dir.write("font.fnt", with_tail);
        ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
        for (const auto& [tool, command] : savings) {
            SCOPED_TRACE(tool);
            ASSERT_EQ(shell(dir, command), 0);
            PipedRun run = glyphpad({"import", "--onto", "font.fnt", "saved.png", "back.fnt"}, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            EXPECT_TRUE(read_file(dir.path / "back.fnt") == with_tail);
        }
    }
    // The demo font's space, pinned 3 wide, keeps its width when its drawing changes.
    TempDir dir;
    std::string demo = read_file(DEMO_FONT_PATH);
    dir.write("demo.fnt", demo);
    dir.write("dot.txt", "glyph 32\nwidth 3\n#.......\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "--onto", "demo.fnt", "dot.txt", "dotted.fnt"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "dotted.fnt", "sheet.png"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"import", "--onto", "demo.fnt", "sheet.png", "back.fnt"}, dir).status), 0);
    EXPECT_EQ(expected_glyph(read_file(dir.path / "back.fnt"), kHeaderSize, ' ').width, 3);
    EXPECT_EQ(expected_glyph(read_file(dir.path / "back.fnt"), kHeaderSize, ' ').rows[0], 0x80);
    // --onto is for a sheet alone.
    ASSERT_EQ(exit_code(glyphpad({"export", "demo.fnt", "demo.bdf"}, dir).status), 0);
    PipedRun run = glyphpad({"import", "--onto", "demo.fnt", "demo.bdf", "x.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 2);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1),
              "glyphpad: demo.bdf: --onto puts a PNG sheet's drawings over the font it was drawn from: "
              "this source is no sheet\n");
}

TEST(PngSheet, OnePixelChangedChangesThatGlyphAlone) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    TempDir dir;
    const std::string font = read_file(DEMO_FONT_PATH);
    dir.write("font.fnt", font);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
    const std::string& unchanged = font;
    struct Case {
        const char* what;
        int x, y;
        const char* colour;
        int glyph;  // whose pixel it is, -1 for none
        int column, row;
    };
    // Demo 'A' (65): .###.... in row 2, #...#... in row 3.
    const Case cases[] = {
        {"a blank pixel of A inked", cell_x('A') + 1, cell_y('A') + 3, "000000", 'A', 1, 3},
        {"an inked pixel of A cleared", cell_x('A') + 1, cell_y('A') + 2, "ffffff", 'A', 1, 2},
        {"a blank pixel of 'a' inked in another dark colour", cell_x('a') + 7, cell_y('a') + 11, "7f7f7f", 'a', 7, 11},
        {"glyph 254's bottom right corner inked", cell_x(254) + 7, cell_y(254) + 11, "102030", 254, 7, 11},
        {"glyph 0's top left corner inked", cell_x(0), cell_y(0), "000000", 0, 0, 0},
        {"a pixel of A's box painted light", cell_x('A') + 2, cell_y('A') + 4, "808080", -1, 0, 0},
        {"the grid line after A inked", cell_x('A') + 8, cell_y('A') + 3, "000000", -1, 0, 0},
        {"the grid line under A inked", cell_x('A') + 3, cell_y('A') + 12, "000000", -1, 0, 0},
        {"a label cleared", 1, cell_y(64) + 5, "ffffff", -1, 0, 0},
        {"the cell of no glyph inked", cell_x(255) + 3, cell_y(255) + 3, "000000", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(shell(dir, png_tool("paint sheet.png painted.png " + std::to_string(c.x) + " " + std::to_string(c.y) +
                                      " " + c.colour)),
                  0);
        PipedRun run = glyphpad({"import", "--name", "main/demo", "painted.png", "painted.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        // That glyph's numbers are its new drawing's, the others' the font's.
        std::string changed = c.glyph >= 0 ? redrawn(font, c.glyph, c.column, c.row) : font;
        EXPECT_TRUE(read_file(dir.path / "painted.fnt") == changed);
        // diff agrees: that glyph and nothing else.
        dir.write("back.fnt", unchanged);
        run = glyphpad({"diff", "back.fnt", "painted.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), c.glyph >= 0 ? 1 : 0);
        EXPECT_EQ(run.output.substr(0, run.output.find('\n')),
                  c.glyph >= 0 ? "back.fnt and painted.fnt differ: 1 glyph" : "");
    }
    // At --scale 2 a font pixel is a square of four: it is ink where two or
    // more of them are dark.
    ASSERT_EQ(exit_code(glyphpad({"sheet", "--scale", "2", "font.fnt", "big.png"}, dir).status), 0);
    const int x = 2 * (cell_x('A') + 1);
    const int y = 2 * (cell_y('A') + 3);  // a blank pixel of A
    for (const auto& [painted, inked] : {std::pair<const char*, bool>{"1 1", false}, {"2 1", true}, {"1 2", true}}) {
        SCOPED_TRACE(painted);
        ASSERT_EQ(shell(dir, png_tool("paint big.png painted.png " + std::to_string(x) + " " + std::to_string(y) +
                                      " 000000 " + painted)),
                  0);
        ASSERT_EQ(exit_code(glyphpad({"import", "--name", "main/demo", "painted.png", "painted.fnt"}, dir).status), 0);
        EXPECT_TRUE(read_file(dir.path / "painted.fnt") == (inked ? redrawn(font, 'A', 1, 3) : font));
    }
}

TEST(PngSheet, APictureOfAnotherSizeOrABrokenOneIsRefused) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_png_tools()) GTEST_SKIP() << "needs python3, and pngtopnm and pnmtopng (netpbm)";
    TempDir scratch;
    scratch.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, scratch).status), 0);
    const std::string sheet = read_file(scratch.path / "sheet.png");
    // A picture's size is known from its header: those refused need no pixels.
    auto picture = [&](const char* kind, int width, int height) {
        EXPECT_EQ(shell(scratch, png_tool(std::string(kind) + " made.png " + std::to_string(width) + " " +
                                          std::to_string(height))),
                  0);
        return read_file(scratch.path / "made.png");
    };
    std::string broken_check = sheet;
    broken_check[30] ^= 1;  // inside IHDR's numbers: its check no longer holds
    const std::string kSizes = "a sheet is 150 wide, 216 high or 232 to 331 with its font data (times --scale, up to 8)";
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        std::string message;  // after "glyphpad: source.png: "
        int status = 1;
    };
    const Case cases[] = {
        {"a column short", picture("blank", 149, 216), {}, "is a picture of 149x216 pixels, not a sheet: " + kSizes + "\n"},
        {"a row too many", picture("header", 150, 217), {}, "is a picture of 150x217 pixels, not a sheet: " + kSizes + "\n"},
        {"a band too short", picture("header", 150, 231), {}, "is a picture of 150x231 pixels, not a sheet: " + kSizes + "\n"},
        {"a band too tall", picture("header", 300, 664), {}, "is a picture of 300x664 pixels, not a sheet: " + kSizes + "\n"},
        {"a band's height not a whole multiple", picture("header", 300, 465), {}, "is a picture of 300x465 pixels, not a sheet: " + kSizes + "\n"},
        {"twice as wide only", picture("header", 300, 216), {}, "is a picture of 300x216 pixels, not a sheet: " + kSizes + "\n"},
        {"beyond --scale 8", picture("header", 1350, 1944), {}, "is a picture of 1350x1944 pixels, not a sheet: " + kSizes + "\n"},
        {"of a sheet's size, without its pixels", picture("header", 150, 216), {}, "is a broken PNG picture: "},
        {"cut short", sheet.substr(0, sheet.size() / 2), {}, "is a broken PNG picture: its data ends early\n"},
        {"its header's check broken", broken_check, {}, "is a broken PNG picture: IHDR: CRC error\n"},
        {"with --baseline", sheet, {"--baseline", "9"},
         "is a PNG sheet: --baseline places a font by its baseline, a sheet's glyphs stand in their cells\nusage: ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("source.png", c.bytes);
        dir.write("out.fnt", full_font());
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"source.png", "out.fnt"});
        PipedRun run = glyphpad(arguments, dir);
        EXPECT_EQ(exit_code(run.status), c.status);
        EXPECT_EQ(run.errors.substr(0, std::string("glyphpad: source.png: " + c.message).size()),
                  "glyphpad: source.png: " + c.message);
        EXPECT_EQ(run.errors.back(), '\n');
        EXPECT_TRUE(read_file(dir.path / "out.fnt") == full_font());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2) << "a file was left";
    }
    // The sizes it takes: a blank sheet is a blank font.
    for (int scale : {1, 2}) {
        TempDir dir;
        dir.write("blank.png", picture("blank", 150 * scale, 216 * scale));
        PipedRun run = glyphpad({"import", "blank.png", "blank.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        std::string empty(kFullSize, '\0');
        empty.replace(kFolderField, 4, "main");
        empty.replace(kNameField, 5, "blank");
        EXPECT_TRUE(read_file(dir.path / "blank.fnt") == empty);
    }
}

// What a cell's pixel shows, told by its colour.
std::string kind_of_colour(int red, int green, int blue) {
    // One entry for each colour that is recognised. Several colours can share a kind, since the
    // marks of neighbouring rows alternate between two shades.
    struct Known {
        int red, green, blue;
        const char* kind;
    };
    const Known known[] = {
        {0, 0, 0, "ink"},           {255, 255, 255, "ground"},      {220, 232, 245, "box"},
        {235, 235, 235, "shaded"},  {202, 213, 225, "shaded box"},  {160, 160, 160, "rule"},
        {212, 212, 212, "rule"},    {216, 120, 72, "baseline rule"}, {240, 192, 168, "baseline rule"},
    };
    const Known* nearest = nullptr;
    int distance = 0;
    for (const Known& k : known) {
        // The distance is the sum of the three channels' differences. For 215,215,215 it is 9 to
        // the light rule colour 212 and 60 to the shade 235, so that pixel is a rule.
        int d = std::abs(k.red - red) + std::abs(k.green - green) + std::abs(k.blue - blue);
        // The first entry is taken unconditionally, so distance has a meaning before it is
        // compared; on a tie the earlier entry stays.
        if (nearest == nullptr || d < distance) {
            nearest = &k;
            distance = d;
        }
    }
    // The tolerance absorbs small colour shifts from a renderer. The two closest entries, the
    // light rule and the shaded box, are 24 apart, so a colour less than 12 from one of them is
    // nearer to that one.
    return distance <= 12 ? nearest->kind : "other";
}

// Both sheets, each seen by a tool of its own, show the same at each place:
// ink, the box, the shade below the baseline, and the rows' marks at the cell's
// left, grey above the baseline and orange below.
TEST(PngSheet, ShowsTheGridBoxesAndBaselineAsTheSvgSheetDoes) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_tool("pngtopnm") || !has_tool("rsvg-convert"))
        GTEST_SKIP() << "needs pngtopnm (netpbm) and rsvg-convert (librsvg2-bin)";
    TempDir dir;
    std::string font = read_file(DEMO_FONT_PATH);  // its capitals stand on row 9
    font[record_at('W') + 1] = 40;                 // a box far larger than the cell
    font[record_at('W') + 2] = 40;
    dir.write("font.fnt", font);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.svg"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "SHEET.PNG"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "SHEET.PNG") == read_file(dir.path / "sheet.png")) << "an ending in capitals is the same";
    Picture png;
    Picture svg;
    ASSERT_TRUE(read_png_picture(dir.path, "sheet.png", png));
    ASSERT_TRUE(draw_svg_picture(dir.path, "sheet.svg", 4, svg));
    EXPECT_EQ(png.width, kSheetWidth);
    EXPECT_GT(png.height, kSheetHeight);  // and the band of font data below
    // The band is black and white but for its caption, in the labels' grey.
    for (int y = kSheetHeight; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            ASSERT_TRUE(png.brightness(x, y) == 0 || png.brightness(x, y) == 255 ||
                        (png.brightness(x, y) == 96 && y < kSheetHeight + 7))
                << x << "," << y;
    struct Case {
        int glyph, column, row;  // column -1: the mark at the cell's left
        const char* kind;
    };
    const Case cases[] = {
        {'A', 1, 2, "ink"},           {'A', 1, 3, "box"},        {'A', 6, 5, "ground"},  {'A', 1, 0, "ground"},
        {'A', 1, 8, "box"},           {'A', 1, 9, "shaded"},     {'A', 6, 11, "shaded"}, {'g', 1, 9, "shaded box"},
        {'g', 1, 10, "ink"},          {'W', 7, 11, "shaded box"}, {'W', 7, 2, "box"},     {' ', 3, 5, "ground"},
        {'A', -1, 0, "rule"},         {'A', -1, 8, "rule"},      {'A', -1, 9, "baseline rule"},
        {'A', -1, 11, "baseline rule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.glyph) + " at " + std::to_string(c.column) + "," + std::to_string(c.row));
        int x = cell_x(c.glyph) + c.column;
        int y = cell_y(c.glyph) + c.row;
        EXPECT_EQ(kind_of_colour(png.red(x, y), png.green(x, y), png.blue(x, y)), c.kind);
        // The SVG at 16 pixels a glyph pixel: cells 160 x 256 apart, a margin of
        // 32; its marks 4.8 pixels wide at the cell's left.
        int svg_x = 32 + c.glyph % 16 * 160 + (c.column < 0 ? -3 : c.column * 16 + 8);
        int svg_y = 32 + c.glyph / 16 * 256 + c.row * 16 + 8;
        EXPECT_EQ(kind_of_colour(svg.red(svg_x, svg_y), svg.green(svg_x, svg_y), svg.blue(svg_x, svg_y)), c.kind);
    }
    // Rows alternate in the marks, as in the grid lines between the PNG's cells.
    EXPECT_NE(png.brightness(cell_x('A') - 1, cell_y('A')), png.brightness(cell_x('A') - 1, cell_y('A') + 1));
    EXPECT_NE(svg.brightness(32 + 160 * 1 - 3, 32 + 256 * 4 + 8), svg.brightness(32 + 160 - 3, 32 + 256 * 4 + 24));
    // The SVG draws the baseline itself, under row 8.
    EXPECT_EQ(kind_of_colour(svg.red(32 + 160 + 40, 32 + 1024 + 144), svg.green(32 + 160 + 40, 32 + 1024 + 144),
                             svg.blue(32 + 160 + 40, 32 + 1024 + 144)),
              "baseline rule");
    // The grid: a line of its own colour between two cells, and round the last.
    EXPECT_EQ(kind_of_colour(png.red(cell_x('A') + 3, cell_y('A') - 1), png.green(cell_x('A') + 3, cell_y('A') - 1),
                             png.blue(cell_x('A') + 3, cell_y('A') - 1)),
              "rule");
    EXPECT_EQ(png.brightness(kSheetWidth - 1, kSheetHeight - 1), 160);
}

TEST(PngSheet, ScaledEachPixelIsASquare) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_tool("pngtopnm")) GTEST_SKIP() << "needs pngtopnm (netpbm)";
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "one.png"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "--scale", "3", "font.fnt", "three.png"}, dir).status), 0);
    Picture one;
    Picture three;
    ASSERT_TRUE(read_png_picture(dir.path, "one.png", one));
    ASSERT_TRUE(read_png_picture(dir.path, "three.png", three));
    ASSERT_EQ(three.width, 3 * kSheetWidth);
    ASSERT_EQ(three.height, 3 * one.height);
    for (int y = 0; y < three.height; ++y)
        for (int x = 0; x < three.width; ++x)
            ASSERT_EQ(three.brightness(x, y), one.brightness(x / 3, y / 3)) << x << "," << y;
}

// A PNG output replaces nothing but a PNG, an empty file or no file; a PNG
// given where a font belongs is refused, and nothing is written.
TEST(PngSheet, ReplacesOnlyAPictureOfItsKind) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    const std::string font = read_file(DEMO_FONT_PATH);
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string existing;  // out's, before; "none" for no file
        std::string message;   // "" when it is written
    };
    TempDir scratch;
    scratch.write("font.fnt", font);
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "old.png"}, scratch).status), 0);
    const std::string png = read_file(scratch.path / "old.png");
    const std::string kRemove = " (--force replaces it)\n";
    const Case cases[] = {
        {"no file", {"sheet", "font.fnt", "out.png"}, "none", ""},
        {"an empty file", {"sheet", "font.fnt", "out.png"}, "", ""},
        {"a PNG picture", {"sheet", "font.fnt", "out.png"}, png, ""},
        {"a sample over a PNG picture", {"sample", "font.fnt", "Ab", "out.png"}, png, ""},
        {"a font", {"sheet", "font.fnt", "out.png"}, font, "glyphpad: out.png: is a calculator font: a PNG picture would be written over it" + kRemove},
        {"a text", {"sample", "font.fnt", "Ab", "out.png"}, "notes\n", "glyphpad: out.png: is a plain text: a PNG picture would be written over it" + kRemove},
        {"an SVG picture", {"sheet", "font.fnt", "out.png"}, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n", "glyphpad: out.png: is an SVG picture: a PNG picture would be written over it" + kRemove},
        {"a PNG under an SVG's name", {"sheet", "font.fnt", "out.svg"}, png, "glyphpad: out.svg: is a PNG picture: an SVG picture would be written over it" + kRemove},
        {"a PNG under a font's name", {"import", "sheet.png", "out.fnt"}, png, "glyphpad: out.fnt: is a PNG picture: a calculator font would be written over it" + kRemove},
        {"a PNG given as a font", {"dump", "sheet.png", "out.txt"}, "none", "glyphpad: sheet.png: is a PNG picture, not a calculator font (did you mean glyphpad import SOURCE FONT?)\n"},
        {"a PNG given as a font to draw", {"sheet", "sheet.png", "out.png"}, "none", "glyphpad: sheet.png: is a PNG picture, not a calculator font (did you mean glyphpad import SOURCE FONT?)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", font);
        dir.write("sheet.png", png);
        std::string out = c.arguments.back();
        if (c.existing != "none") dir.write(out, c.existing);
        PipedRun run = glyphpad(c.arguments, dir);
        EXPECT_EQ(run.errors, c.message);
        EXPECT_EQ(exit_code(run.status), c.message.empty() ? 0 : 1);
        bool exists = std::filesystem::exists(dir.path / out);
        if (c.message.empty()) {
            EXPECT_EQ(read_file(dir.path / out).substr(0, 8), "\x89PNG\r\n\x1a\n");
        } else if (c.existing == "none") {
            EXPECT_FALSE(exists);
        } else {
            EXPECT_TRUE(read_file(dir.path / out) == c.existing);
        }
        EXPECT_TRUE(read_file(dir.path / "sheet.png") == png);
    }
}

// libpng is loaded by the commands that read or write PNG, and by no other: a
// system without it runs the rest, and says what a PNG needs.
TEST(PngSheet, LibpngIsLoadedForAPictureOnly) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"sheet", "font.fnt", "sheet.png"}, dir).status), 0);
    PipedOptions traced;
    traced.environment = {"LD_DEBUG=libs"};
    PipedRun run = glyphpad({"dump", "font.fnt", "font.txt"}, dir, traced);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.errors.find("libpng"), std::string::npos) << run.errors;
    run = glyphpad({"sheet", "font.fnt", "again.png"}, dir, traced);
    EXPECT_NE(run.errors.find("libpng16.so.16"), std::string::npos) << "LD_DEBUG shows no libpng";

    const std::string kMissing = ": PNG needs the library libpng16.so.16, which was not found (Debian package libpng16-16)\n";
    const PipedOptions without = hiding_library("libpng16.so.16");
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const Case cases[] = {
        {{"sheet", "font.fnt", "new.png"}, "glyphpad: new.png" + kMissing},
        {{"sample", "font.fnt", "Ab", "new.png"}, "glyphpad: new.png" + kMissing},
        {{"import", "sheet.png", "new.fnt"}, "glyphpad: sheet.png" + kMissing},
        {{"sheet", "font.fnt", "new.svg"}, ""},
        {{"import", "font.txt", "new.fnt"}, "glyphpad: font.txt: is a glyphpad text, not what import reads (a PSF, BDF, PCF, OpenType or TrueType, WOFF, Type 1 or Windows bitmap font, or a PNG picture) (did you mean glyphpad build TEXT FONT?)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        run = glyphpad(c.arguments, dir, without);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(exit_code(run.status), c.errors.empty() ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(dir.path / c.arguments.back()), c.errors.empty());
    }
}

// Built without libpng's header, glyphpad says so for each PNG, and writes
// nothing.
TEST(PngSheet, WithoutLibpngItSaysSo) {
    // The opposite condition to the other PNG tests: this one runs only where they skip, so either
    // build has its PNG behaviour checked.
    if (kHasPng) GTEST_SKIP() << "this glyphpad has PNG";
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    // The signature alone has to be enough for the import to take this for a PNG. The zero bytes
    // after it are no valid picture, and the expected message is about the missing support, not
    // about broken data.
    dir.write("sheet.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\0'));
    struct Case {
        std::vector<std::string> arguments;
        const char* named;  // the file the message names
    };
    const Case cases[] = {
        {{"sheet", "font.fnt", "new.png"}, "new.png"},
        {{"sample", "font.fnt", "Ab", "new.png"}, "new.png"},
        {{"import", "sheet.png", "new.fnt"}, "sheet.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        PipedRun run = glyphpad(c.arguments, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        // The message is compared whole, so the reason is the only thing said, and it is tied to
        // the picture rather than to the font.
        EXPECT_EQ(run.errors, "glyphpad: " + std::string(c.named) + ": " + kNoPng + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path / c.arguments.back()));
    }
}

// The sample as the test lays it out itself, word by word: the glyphs of a
// line, one blank column between, cut before a word (and the blank before it)
// that would not fit `width` columns. Rows of '#' and ' ', 12 for each line,
// their blanks at the end left out.
std::vector<std::string> laid_out(const std::string& font, const std::string& text, int width) {
    // The expected layout is worked out here from the font's bytes alone, so a mistake in the
    // program's own layout is not repeated in what the tests compare it with.
    std::vector<std::string> lines;
    // The cast matters for characters from 0x80 up: where char is signed, 0xE7 would otherwise
    // become a negative glyph number.
    auto glyph = [&](char c) { return expected_glyph(font, kHeaderSize, static_cast<unsigned char>(c)); };
    auto columns = [&](const std::string& glyphs) {
        int total = 0;
        for (char c : glyphs) total += glyph(c).width;
        // n glyphs have n - 1 blank columns between them, so two glyphs of width 5 take 11
        // columns. An empty text is handled apart, as the formula would give -1.
        return glyphs.empty() ? 0 : total + static_cast<int>(glyphs.size()) - 1;
    };
    // Adds twelve rows even for an empty text, which is how an empty line keeps its height in the
    // sample.
    auto draw = [&](const std::string& glyphs) {
        for (int row = 0; row < 12; ++row) {
            std::string pixels;
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                if (i > 0) pixels += ' ';
                GlyphRecord g = glyph(glyphs[i]);
                // The glyph's width decides how many columns are drawn, so ink to the right of it
                // is left out. For a width over 8 the shifted bit is 0 and the extra columns are
                // blank.
                for (int column = 0; column < g.width; ++column) pixels += (g.rows[row] & (0x80 >> column)) != 0 ? '#' : ' ';
            }
            // For a row without ink find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // row becomes an empty string.
            lines.push_back(pixels.substr(0, pixels.find_last_not_of(' ') + 1));
        }
    };
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string placed;
        // The bound includes line.size(), so an empty line, or a blank at the end of a line, still
        // yields one empty word. The loop ends once the position is set past the size.
        for (std::size_t at = 0; at <= line.size();) {
            std::size_t blank = line.find(' ', at);
            std::string word = line.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
            std::string longer = placed.empty() ? word : placed + " " + word;
            // A line is broken only if something stands on it already. A word that is too wide by
            // itself is therefore kept whole here, and a test of such a word has to build its
            // expected rows in pieces.
            if (!placed.empty() && columns(longer) > width) {
                draw(placed);
                longer = word;
            }
            placed = longer;
            // After a word the position moves past the blank that ended it; after the last word it
            // becomes size + 1, one more than the loop allows.
            at = blank == std::string::npos ? line.size() + 1 : blank + 1;
        }
        // What was placed last has not been drawn yet. For an empty line this draws nothing but
        // its twelve blank rows.
        draw(placed);
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

// The half blocks read back as pixel rows, two for each line, '#' for ink;
// and the widest line, in characters.
std::vector<std::string> read_half_blocks(const std::string& output, std::size_t& widest) {
    // The reverse of the terminal drawing: each output line becomes two pixel rows, in the form
    // laid_out gives, so the two can be compared directly.
    std::vector<std::string> rows;
    widest = 0;
    std::size_t start = 0;
    // Only lines that end in a line feed are read, so output missing its last one would come up
    // two rows short in the comparison.
    for (std::size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string top;
        std::string bottom;
        std::string line = output.substr(start, end - start);
        for (std::size_t at = 0; at < line.size();) {
            // The three characters are the full, the upper half and the lower half block, each
            // three bytes in UTF-8. A full block inks both rows, which is why it counts as upper
            // and lower.
            bool full = line.compare(at, 3, "\xE2\x96\x88") == 0;
            bool upper = full || line.compare(at, 3, "\xE2\x96\x80") == 0;
            bool lower = full || line.compare(at, 3, "\xE2\x96\x84") == 0;
            EXPECT_TRUE(upper || lower || line[at] == ' ') << "a character of another kind in " << line;
            top += upper ? '#' : ' ';
            bottom += lower ? '#' : ' ';
            // Steps over the bytes of one character: three for a block, one for a blank. An
            // unexpected byte also advances by one, so the loop ends even after a failed check.
            at += upper || lower ? 3 : 1;
        }
        // Measured before the blanks at the end are cut off, since blanks printed at the end of a
        // line would also take up columns of the terminal.
        widest = std::max(widest, top.size());
        // Trailing blanks go, as in laid_out; a comparison should not depend on how far the
        // program pads its lines.
        rows.push_back(top.substr(0, top.find_last_not_of(' ') + 1));
        rows.push_back(bottom.substr(0, bottom.find_last_not_of(' ') + 1));
    }
    return rows;
}

const std::string kFortyCharacters = "Portez ce vieux whisky au juge blond qui";

TEST(Sample, CompactItFitsFortyCharactersInEightyColumns) {
    ASSERT_EQ(kFortyCharacters.size(), 40U);
    const std::string font = read_file(DEMO_FONT_PATH);
    // Three lines of twelve rows make the 36 checked below. That makes sure the text wraps at this
    // width, so the comparisons really test the breaking of lines.
    const std::vector<std::string> expected = laid_out(font, kFortyCharacters, 80);
    ASSERT_EQ(expected.size(), 36U) << "the text takes three lines of 80 columns";
    TempDir dir;
    dir.write("font.fnt", font);
    // The terminal's width, COLUMNS where there is no terminal, or --width.
    PtyOptions terminal;
    // The terminal is 80 columns wide while COLUMNS says 200, so a program that trusted the
    // variable first would break the lines elsewhere and fail the comparison.
    terminal.columns = 80;
    // LC_ALL and LC_CTYPE are set but empty, so the UTF-8 locale has to be found in LANG. The two
    // piped runs below name it in LC_ALL and in LC_CTYPE instead.
    terminal.environment = {"LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE=", "COLUMNS=200"};
    PtySession session(with_arguments(kGlyphpad, {"sample", "font.fnt", kFortyCharacters}), dir.path, terminal);
    ASSERT_EQ(exit_code(session.wait_exit()), 0) << session.output;
    // A terminal turns each line feed into a carriage return and a line feed. The loop drops the
    // carriage return of such a pair, so this output can be compared with the piped ones.
    std::string on_terminal;
    for (std::size_t at = 0; at < session.output.size(); ++at)
        if (session.output.compare(at, 2, "\r\n") != 0) on_terminal += session.output[at];
    PipedOptions piped;
    piped.environment = {"LC_ALL=C.UTF-8", "COLUMNS=80"};
    PipedRun from_columns = run_piped(with_arguments(kGlyphpad, {"sample", "font.fnt", kFortyCharacters}), dir.path, "", piped);
    // COLUMNS is 30 here, and --width 80 has to win over it. The encoding is spelled utf8, without
    // the hyphen, which must be recognised too.
    piped.environment = {"LC_ALL=", "LC_CTYPE=fr_FR.utf8", "COLUMNS=30"};
    PipedRun from_width =
        run_piped(with_arguments(kGlyphpad, {"sample", "--width", "80", "font.fnt", kFortyCharacters}), dir.path, "", piped);
    // Three ways to the same width have to give the same picture; besides the pixels, no line may
    // be wider than the 80 columns, blanks at its end included.
    for (const std::string& output : {on_terminal, from_columns.output, from_width.output}) {
        std::size_t widest = 0;
        EXPECT_EQ(read_half_blocks(output, widest), expected) << output;
        EXPECT_LE(widest, 80U);
    }
    // Given room, one line.
    piped.environment = {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8", "COLUMNS=1000"};
    PipedRun wide = run_piped(with_arguments(kGlyphpad, {"sample", "font.fnt", kFortyCharacters}), dir.path, "", piped);
    std::size_t widest = 0;
    EXPECT_EQ(read_half_blocks(wide.output, widest), laid_out(font, kFortyCharacters, 1000));
    // Makes sure that the text is really wider than the widths used above, so a limit that stayed
    // in force would be noticed.
    EXPECT_GT(widest, 200U);
}

TEST(Sample, SetsEachLineOfTheTextApart) {
    const std::string font = read_file(DEMO_FONT_PATH);
    TempDir dir;
    dir.write("font.fnt", font);
    PipedOptions piped;
    piped.environment = {"LC_ALL=C.UTF-8", "COLUMNS=80"};
    // The same text with the line ends of Unix and of Windows. Both are compared with the layout
    // of the first, so a carriage return may not be drawn as a glyph or add width.
    for (const std::string& text : {std::string("Ab\nc d\n\nE"), std::string("Ab\r\nc d\r\n\r\nE")}) {
        SCOPED_TRACE(testing::PrintToString(text));
        PipedRun run = run_piped(with_arguments(kGlyphpad, {"sample", "font.fnt", text}), dir.path, "", piped);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        std::size_t widest = 0;
        EXPECT_EQ(read_half_blocks(run.output, widest), laid_out(font, "Ab\nc d\n\nE", 80));
        // The text has four lines, the empty third included. Each is twelve pixel rows high, and
        // two rows share a line of output, which makes six.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 4 * 6);
    }
    // A word wider than the width stands alone, cut where it must be.
    PipedRun run = run_piped(with_arguments(kGlyphpad, {"sample", "--width", "12", "font.fnt", "ABC"}), dir.path, "", piped);
    std::size_t widest = 0;
    std::vector<std::string> rows = read_half_blocks(run.output, widest);
    // laid_out never cuts inside a word, so the expected rows are put together from two calls: AB,
    // which fits into 12 columns, and C, which has to start a new line.
    std::vector<std::string> expected = laid_out(font, "AB", 12);
    std::vector<std::string> c = laid_out(font, "C", 12);
    expected.insert(expected.end(), c.begin(), c.end());
    EXPECT_EQ(rows, expected);
}

// The two-column cells the viewer draws stay, asked for or where the locale
// is not UTF-8 (half blocks would not show there).
TEST(Sample, WideItDrawsEachPixelAsTheViewerDoes) {
    const std::string font = read_file(DEMO_FONT_PATH);
    TempDir dir;
    dir.write("font.fnt", font);
    const std::string X = "\xE2\x96\x88\xE2\x96\x88";
    std::string expected;
    // A pixel takes two columns in this form, so the 80 columns of the terminal hold 40 pixels,
    // and the text is laid out for that width.
    for (const std::string& row : laid_out(font, kFortyCharacters, 40)) {
        for (char pixel : row) expected += pixel == '#' ? X : "  ";
        expected += '\n';
    }
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    // The first asks for the wide form in a UTF-8 locale. In the second LC_ALL=C overrides a UTF-8
    // LANG, and in the third LANG=POSIX decides alone, while --width 80 has to win over COLUMNS=9.
    const Case cases[] = {
        {{"sample", "--wide", "font.fnt", kFortyCharacters}, {"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8", "COLUMNS=80"}},
        {{"sample", "font.fnt", kFortyCharacters}, {"LC_ALL=C", "LANG=C.UTF-8", "COLUMNS=80"}},
        {{"sample", "--width", "80", "font.fnt", kFortyCharacters}, {"LC_ALL=", "LC_CTYPE=", "LANG=POSIX", "COLUMNS=9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + testing::PrintToString(c.environment));
        PipedOptions options;
        options.environment = c.environment;
        PipedRun run = run_piped(with_arguments(kGlyphpad, c.arguments), dir.path, "", options);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(same_text(run.output, expected));
    }
}

// The sample as a picture: the same pixels in PNG as on the terminal, with a
// margin of 2, the text's lines one under the other.
TEST(Sample, APngOfItHoldsTheSamePixels) {
    if (!kHasPng) GTEST_SKIP() << kNoPng;
    if (!has_tool("pngtopnm")) GTEST_SKIP() << "needs pngtopnm (netpbm)";
    const std::string font = read_file(DEMO_FONT_PATH);
    TempDir dir;
    dir.write("font.fnt", font);
    // The literal is split after the two UTF-8 bytes of the c with a cedilla, because a
    // hexadecimal escape goes on for as long as hexadecimal digits follow and would take in the
    // letter a.
    const std::string text = "Bonjour,\n\xC3\xA7" "a va ?";
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        PipedRun run = glyphpad({"sample", "--scale", std::to_string(scale), "font.fnt", text, "sample.png"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        Picture picture;
        ASSERT_TRUE(read_png_picture(dir.path, "sample.png", picture));
        // The program is given UTF-8, but the layout needs glyph numbers, and that letter is glyph
        // 0xE7. With a width of 1000 the text is broken only at its own line feed.
        std::vector<std::string> rows = laid_out(font, "Bonjour,\n\xE7" "a va ?", 1000);
        std::size_t columns = 0;
        for (const std::string& row : rows) columns = std::max(columns, row.size());
        // Two lines of 12 rows make 24, and the margin adds 2 above and 2 below, so the picture is
        // 28 pixels high at scale 1 and 56 at scale 2.
        EXPECT_EQ(picture.height, (24 + 4) * scale);
        // Only a lower bound, since laid_out cuts the blanks at the end of each row and the widest
        // glyph line may really extend further to the right.
        EXPECT_GE(picture.width, static_cast<int>(columns + 4) * scale);
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Back from picture to glyph pixels: at scale 2, x = 0 to 3 gives columns -2 and
                // -1, the margin, and x = 4 is the first column of the text.
                int column = x / scale - 2;
                int row = y / scale - 2;
                // The range tests stand first, so the rows are indexed only within bounds. Columns
                // past the end of a trimmed row count as blank paper.
                bool ink = row >= 0 && row < 24 && column >= 0 &&
                           static_cast<std::size_t>(column) < rows[static_cast<std::size_t>(row)].size() &&
                           rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] == '#';
                ASSERT_EQ(picture.brightness(x, y), ink ? 0 : 255) << x << "," << y;
            }
        }
    }
}

// Two lower-case digits, as diff prints header bytes: 0x5a gives 5a. The value is made unsigned
// first, or a byte from 0x80 up could be shifted as a negative number and index outside the
// digits.
std::string hex_byte(char byte) {
    const char digits[] = "0123456789abcdef";
    auto value = static_cast<unsigned char>(byte);
    return {digits[value >> 4], digits[value & 15]};
}

// A line of diff's: the first side padded to `width`, a '|' between the two
// where they differ.
std::string sides(const std::string& left, const std::string& right, std::size_t width = 24) {
    // A left side longer than the width is not cut, only left unpadded. For length 3913, which is
    // 11 characters, 13 blanks are added before the separator.
    return left + std::string(width > left.size() ? width - left.size() : 0, ' ') + (left == right ? "   " : " | ") +
           right + "\n";
}

// diff compares the parts a dump shows, byte for byte, and draws each glyph
// that differs beside the other: exit 0 the same, 1 they differ, 2 trouble.
TEST(Diff, ListsThePartsThatDifferAndDrawsTheGlyphs) {
    const std::string font = full_font("main", "grec");
    std::string a_wider = read_file(DEMO_FONT_PATH);
    std::string demo = a_wider;
    a_wider[record_at('A') + 1] = 6;                               // width 6
    a_wider[record_at('A') + 3 + 5] = static_cast<char>(0xFC);     // #####... to ######..
    std::string header = font;
    header[20] = 0x5a;
    header[21] = 0x01;
    header[80] = 0x7f;
    std::string renamed = font;
    renamed.replace(kNameField, 7, std::string("mi\\ne\n\0", 7));
    struct Case {
        const char* what;
        std::string a;
        std::string b;
        int status;
        std::string output;
    };
    const std::string kA = ".###....       .###....\n";
    const Case cases[] = {
        {"the same", font, font, 0, ""},
        {"a glyph", demo, a_wider, 1,
         "a.fnt and b.fnt differ: 1 glyph\n"
         "\n"
         "glyph 65  # A\n"
         "y-offset 2     y-offset 2\n"
         "width 5      | width 6\n"
         "height 7       height 7\n"
         "........       ........\n"
         "........       ........\n" +
             kA +
             "#...#...       #...#...\n"
             "#...#...       #...#...\n"
             "#####...     | ######..\n"
             "#...#...       #...#...\n"
             "#...#...       #...#...\n"
             "#...#...       #...#...\n"
             "........       ........\n"
             "........       ........\n"
             "........       ........\n"},
        {"header bytes", font, header, 1,
         "a.fnt and b.fnt differ: 3 header bytes\n" +
             sides("header 20 " + hex_byte(font[20]) + " " + hex_byte(font[21]), "header 20 5a 01") +
             sides("header 80 " + hex_byte(font[80]), "header 80 7f")},
        {"the name", font, renamed, 1,
         "a.fnt and b.fnt differ: the name\n" + sides("name grec", "name mi\\\\ne\\x0a")},
        {"the length", font, font.substr(0, 3000), 1, ""},
        {"the tail, one byte longer", font + "tail", font + "tail!", 1,
         "a.fnt and b.fnt differ: the tail\n" + sides("tail 4 bytes", "tail 5 bytes")},
        {"the tail, as long", font + "tail", font + "tall", 1,
         "a.fnt and b.fnt differ: the tail\n" + sides("tail 4 bytes", "tail 4 bytes") +
             "the tails differ from byte 2 of them on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("a.fnt", c.a);
        dir.write("b.fnt", c.b);
        PipedRun run = glyphpad({"diff", "a.fnt", "b.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), c.status);
        // A line feed in the new name, which the viewer would read the records after shifted, is said once.
        EXPECT_EQ(run.errors, std::string(c.what) != "the name"
                                  ? ""
                                  : "glyphpad: b.fnt: holds a line feed in its folder or name: the viewer and brimlet "
                                    "read every record after it shifted, glyphpad reads each at its place\n");
        if (!c.output.empty() || c.status == 0) {
            EXPECT_TRUE(same_text(run.output, c.output));
        }
        // From standard input too, and the other way round.
        PipedRun piped = run_piped(with_arguments(kGlyphpad, {"diff", "-", "b.fnt"}), dir.path, c.a);
        EXPECT_EQ(exit_code(piped.status), c.status);
        EXPECT_EQ(exit_code(glyphpad({"diff", "b.fnt", "a.fnt"}, dir).status), c.status);
    }
    // A short font: its length, and every glyph its end cut off.
    TempDir dir;
    dir.write("a.fnt", font);
    dir.write("b.fnt", font.substr(0, record_at(254) + 5));
    PipedRun run = glyphpad({"diff", "a.fnt", "b.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.output.substr(0, run.output.find("\n\n") + 1),
              "a.fnt and b.fnt differ: the length, 1 glyph\n" + sides("length 3913", "length 3903"));
    EXPECT_NE(run.output.find("\nglyph 254\n"), std::string::npos);
}

TEST(Diff, TroubleIsStatusTwo) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    dir.write("text.txt", "glyph 1\n");
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    // /proc/self/mem can be opened but fails when read from its start, which tests a read error
    // apart from the missing file in the first case.
    const Case cases[] = {
        {{"diff", "font.fnt", "missing.fnt"}, "glyphpad: missing.fnt: cannot be opened: No such file or directory\n"},
        {{"diff", "text.txt", "font.fnt"}, "glyphpad: text.txt: is a glyphpad text, not a calculator font (did you mean glyphpad build TEXT FONT?)\n"},
        {{"diff", "font.fnt", "/proc/self/mem"}, "glyphpad: /proc/self/mem: cannot be read: Input/output error\n"},
        {{"diff", "-", "-"}, "glyphpad: standard input cannot be both fonts\n"},
        {{"diff", "font.fnt"}, "glyphpad: too few files for 'diff'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        PipedRun run = glyphpad(c.arguments, dir);
        EXPECT_EQ(exit_code(run.status), 2);
        // The expected text may be only the beginning, because the case with too few files is
        // followed by more output.
        EXPECT_EQ(run.errors.substr(0, c.errors.size()), c.errors);
        EXPECT_EQ(run.output, "");
        // Trouble, as cmp's 2, is no usage error: no usage follows it.
        if (c.arguments.size() == 3) {
            EXPECT_EQ(run.errors.find("usage:"), std::string::npos) << run.errors;
        }
    }
    // The two fonts differ in their name, so diff has something to print and meets the full device
    // below.
    dir.write("other.fnt", full_font("main", "autre"));
    // The shell is needed for the redirection, and exec makes the status the program's own. Writes
    // to /dev/full fail for lack of space, so the result must be 2 and not the 1 that differing
    // fonts would give.
    PipedRun full = run_piped({"/bin/sh", "-c", "exec '" + kGlyphpad + "' diff font.fnt other.fnt > /dev/full"}, dir.path, "");
    EXPECT_EQ(exit_code(full.status), 2);
    EXPECT_EQ(full.errors, "glyphpad: standard output: cannot be written: No space left on device\n");
}

// The manual's set-up: a .gitattributes line and dump as the textconv.
TEST(Diff, GitShowsAFontsChangesAsRowsOfPixels) {
    if (!has_tool("git")) GTEST_SKIP() << "needs git";
    TempDir dir;
    // The identity and the branch name are passed with each command, so commits work on a machine
    // where git has not been configured and its own settings do not matter here.
    const std::string git = "git -c user.name=Tester -c user.email=tester@example.invalid -c init.defaultBranch=main ";
    // The attribute ties the fonts to a diff driver, whose textconv turns each version into a dump
    // before git compares them. The xfuncname pattern picks the glyph lines as headings of the
    // hunks.
    ASSERT_EQ(shell(dir, git + "init -q . && echo '*.fnt diff=glyphpad' > .gitattributes && git config diff.glyphpad.textconv '" +
                             kGlyphpad + " dump' && git config diff.glyphpad.xfuncname '^glyph .*'"),
              0);
    std::string demo = read_file(DEMO_FONT_PATH);
    dir.write("demo.fnt", demo);
    ASSERT_EQ(shell(dir, git + "add .gitattributes demo.fnt && " + git + "commit -q -m 'The demo font'"), 0);
    std::string wider = demo;
    wider[record_at('A') + 1] = 6;  // A's crossbar one pixel longer, as build makes it
    wider[record_at('A') + 3 + 5] = static_cast<char>(0xFC);
    dir.write("demo.fnt", wider);
    // The working tree has to be compared before the commit, after which it would show no change.
    // The log is taken last, so that it holds both commits.
    ASSERT_EQ(shell(dir, "git diff > worktree.diff && " + git + "commit -q -am 'A wider crossbar' && git log -p > log.txt"),
              0);
    for (const char* file : {"worktree.diff", "log.txt"}) {
        SCOPED_TRACE(file);
        std::string shown = read_file(dir.path / file);
        EXPECT_EQ(shown.find("Binary files"), std::string::npos) << shown;
        // Comes from the xfuncname pattern: git puts the last matching line before a hunk behind
        // its @@ mark, so a reader sees which glyph the changed row belongs to.
        EXPECT_NE(shown.find("@@ glyph 65  # A\n"), std::string::npos) << shown;
        // The old and the new crossbar directly after one another: one byte of the font changed
        // there, and one row of the dump shows it.
        EXPECT_NE(shown.find("\n-#####...\n+######..\n"), std::string::npos) << shown;
    }
    // The first commit has nothing to be compared with, so its font appears as added lines, and
    // the glyph's heading carries a plus sign.
    EXPECT_NE(read_file(dir.path / "log.txt").find("+glyph 65  # A\n"), std::string::npos) << "the first commit as rows";
}

}  // namespace
