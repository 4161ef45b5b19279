// glyphpad's import, export and sample, as a user meets them: real processes,
// fonts of the other formats made here byte by byte, real tools that read them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

#include "font_bytes.h"
#include "foreign_fonts.h"
#include "libraries.h"
#include "pictures.h"
#include "process.h"
#include "texts.h"

namespace {

// An sfnt's table directory of `tables` records, each table 4 zero bytes after
// it, and nothing a reader could make a font of: with its binary search's hints
// (16 times the largest power of 2 not above the count, and so on), or zeros.
std::string sfnt_directory(int tables, bool hints) {
    auto be16 = [](unsigned value) { return std::string{static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)}; };
    auto be32 = [&](unsigned long value) { return be16(static_cast<unsigned>(value >> 16)) + be16(value & 0xFFFF); };
    unsigned range = 16;
    unsigned selector = 0;
    while (range * 2 <= static_cast<unsigned>(tables) * 16) {
        range *= 2;
        ++selector;
    }
    std::string font = std::string("\0\1\0\0", 4) + be16(static_cast<unsigned>(tables));
    font += hints ? be16(range) + be16(selector) + be16(static_cast<unsigned>(tables) * 16 - range) : std::string(6, '\0');
    const char* const tags[] = {"cmap", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name", "post", "OS/2"};
    unsigned long offset = 12 + 16UL * static_cast<unsigned long>(tables);
    for (int i = 0; i < tables; ++i) font += std::string(tags[i % 10]) + be32(0) + be32(offset + 4UL * static_cast<unsigned long>(i)) + be32(4);
    return font + std::string(4 * static_cast<std::size_t>(tables), '\0');
}

const std::string kGlyphpad = GLYPHPAD_PATH;

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir, const std::string& input = "") {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, input);
}
PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir, const PipedOptions& options) {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, "", options);
}

// A file squeezed by the real gzip.
std::string gzipped(const TempDir& dir, const std::string& bytes) {
    dir.write("plain", bytes);
    EXPECT_EQ(std::system(("cd '" + dir.path.string() + "' && gzip -9 -c plain > plain.gz").c_str()), 0);
    return read_file(dir.path / "plain.gz");
}

// A glyphpad built without zlib (the preset "bare") takes no gzip-compressed
// font in or out: where a test gives one, it checks that glyphpad says which
// package brings zlib, fails, and writes nothing.
bool refused_without_zlib(const std::string& bytes) { return !kZlib.found && bytes.rfind("\x1F\x8B", 0) == 0; }
const std::string kInflatedWithoutZlib = ": cannot be inflated: " + std::string(kWithoutZlib) + "\n";

// `text` with the first `from` in it made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// How often `what` stands in `text`.
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

std::string rows_of(const GlyphRecord& glyph) { return std::string(glyph.rows, glyph.rows + 12); }
std::string rows_of(const std::array<unsigned char, 12>& rows) { return std::string(rows.begin(), rows.end()); }

// 256 glyphs of `width` x `height`, each a pattern of its own.
std::vector<Bitmap> patterned(int width, int height) {
    std::vector<Bitmap> glyphs;
    for (int i = 0; i < 256; ++i) glyphs.push_back(pattern_bitmap(width, height, i));
    return glyphs;
}

// A table that lists character U+00NN for glyph 255 - N (so that a font read
// by position shows), and U+0100 and beyond for some.
std::vector<std::vector<int>> reversed_table() {
    std::vector<std::vector<int>> table(256);
    for (int code = 0; code < 256; ++code) table[static_cast<std::size_t>(255 - code)].push_back(code);
    table[3].push_back(0x2500);
    return table;
}

// Where each calculator glyph must come from: the source glyph shown, and its
// top-left in the cell.
struct Expected {
    int index;
    const Bitmap* bitmap;  // nullptr for a glyph the source lacks: blank
    int left;
    int top;
};

struct ImportCase {
    const char* what;
    std::string source;
    std::vector<std::string> options;
    std::vector<Expected> glyphs;
    std::string note;  // what standard error says, each line after "glyphpad: source: "
};

// zlib is loaded for gzip data only: a plain font is read without it, and a
// system without it runs the rest and says what gzip data needs.
TEST(Gzip, ZlibIsLoadedForGzipDataOnly) {
    if (!kZlib.found) GTEST_SKIP() << "needs zlib";
    TempDir dir;
    dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    dir.write("font.psf", psf2_font({pattern_bitmap(8, 12, 1), pattern_bitmap(8, 12, 2)}, {{65}, {66}}));
    ASSERT_EQ(exit_code(run_piped({"/bin/sh", "-c", "gzip -c font.psf > font.psf.gz"}, dir.path, "").status), 0);
    PipedOptions traced;
    traced.environment = {"LD_DEBUG=libs"};
    PipedRun run = glyphpad({"import", "--name", "main/font", "--spacing", "0", "font.psf", "plain.fnt"}, dir, traced);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.errors.find("libz.so"), std::string::npos) << run.errors;
    run = glyphpad({"import", "--name", "main/font", "--spacing", "0", "font.psf.gz", "inflated.fnt"}, dir, traced);
    EXPECT_NE(run.errors.find("libz.so.1"), std::string::npos) << "LD_DEBUG shows no zlib";
    EXPECT_TRUE(read_file(dir.path / "inflated.fnt") == read_file(dir.path / "plain.fnt"));

    const std::string kMissing = "gzip data needs the library libz.so.1, which was not found (Debian package zlib1g)\n";
    const PipedOptions without = hiding_library("libz.so.1");
    struct Case {
        std::vector<std::string> arguments;
        std::string errors;
    };
    const Case cases[] = {
        {{"import", "font.psf.gz", "new.fnt"}, "glyphpad: font.psf.gz: cannot be inflated: " + kMissing},
        {{"export", "demo.fnt", "new.psf.gz"}, "glyphpad: new.psf.gz: " + kMissing},
        {{"import", "--spacing", "0", "font.psf", "new.fnt"}, ""},
        {{"export", "demo.fnt", "new.bdf"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        std::filesystem::remove(dir.path / c.arguments.back());
        run = glyphpad(c.arguments, dir, without);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_EQ(exit_code(run.status), c.errors.empty() ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(dir.path / c.arguments.back()), c.errors.empty());
    }
}

TEST(Import, BringsEachFormatsGlyphsIntoTheCell) {
    TempDir scratch;
    const std::vector<Bitmap> eight = patterned(8, 8);
    const std::vector<Bitmap> six = patterned(6, 12);
    // A BDF font of glyphs that reach left of the origin and below the
    // baseline: 8 columns from x = -1, 10 rows from y = -2, so that the box of
    // the glyphs taken has its baseline under row 7. Its own box is wider: a
    // glyph it has but no glyph of the 255 takes widens it, and does not count.
    BdfFont bdf{{12, 16, -3, -4}, "ISO10646", "1", {}};
    const Bitmap a = pattern_bitmap(5, 7, 1);
    const Bitmap g = pattern_bitmap(4, 9, 2);  // a descender, from y = -2
    const Bitmap wide = pattern_bitmap(7, 3, 3);  // from x = -1
    // A second glyph of code 65 is dropped, not merged into the first; the
    // largest code a BDF font may give is read.
    bdf.glyphs = {{65, 6, 0, 0, a},           {103, 5, 1, -2, g},      {200, 7, -1, 5, wide},
                  {0x1F600, 6, -3, -4, a},    {65, 6, 0, 0, wide},     {0x7FFFFFFF, 6, 0, 0, a}};
    auto of_registry = [&](const char* registry, const char* encoding) {
        BdfFont font = bdf;
        font.registry = registry;
        font.encoding = encoding;
        return bdf_text(font);
    };
    // One character listed for two glyphs: the first glyph has it.
    std::vector<std::vector<int>> listed_twice = reversed_table();
    listed_twice[200].push_back('A');
    // A glyph whose bitmap has blank columns at its left: moved left, its ink stays in the cell.
    const Bitmap margined{{"..##..", ".#..#."}};
    BdfFont margin{{6, 2, 0, 0}, "ISO10646", "1", {{65, 6, 0, 0, margined}}};
    // A row whose bits past the glyph's BBX width are set: they are padding, not ink.
    const Bitmap five{{"#####", "#...#"}};
    std::string padded = bdf_text(BdfFont{{5, 2, 0, 0}, "ISO10646", "1", {{65, 6, 0, 0, five}}});
    padded.replace(padded.find("BITMAP\nF8\n88\n"), 13, "BITMAP\nFF\n8F\n");
    const std::string kByPosition = "tells no characters of its glyphs: read by position\n";
    const std::string kLatin2 = "is a font of latin2 (ISO 8859-2): 1 of its characters has no glyph in latin1 (ISO 8859-1) "
                                "(--charset latin2 keeps it)\n";
    // g inks its advance's last column: no blank column between glyphs. A
    // glyph left of its origin moves right alone, the others stay at theirs.
    const std::string kBdfCells = "spacing 0: 1 of its 3 inked glyphs ink the last column of their advance, so each "
                                  "width is its advance, and the font keeps that spacing for export and sample\n";
    const std::string kWideMoved = kBdfCells + "glyph 200 (U+00C8, 7x3): its ink begins 1 column left of its origin: moved right alone\n";
    // A PSF font's glyphs fill their cells: set with no blank column between.
    const std::string kEightCells = "spacing 0: 255 of its 255 inked glyphs ink the last column of their advance, so each "
                                    "width is its advance, and the font keeps that spacing for export and sample\n";
    const std::string kSixCells = "spacing 0: 187 of its 255 inked glyphs ink the last column of their advance, so each "
                                  "width is its advance, and the font keeps that spacing for export and sample\n";
    // A table that lists U+00FF, Latin-1's 255: the glyph that has no place, said.
    const std::string kPast = "its glyph of U+00FF, code 255 of latin1 (ISO 8859-1), is left out: the font's glyphs "
                              "end at 254\n";
    const ImportCase cases[] = {
        // Glyph N is the one whose table lists U+00NN; a sequence (glyph 0's lists A) does not count.
        {"PSF 1 with a table", psf1_font(eight, reversed_table()), {},
         {{65, &eight[255 - 65], 0, 0}, {0, &eight[255], 0, 0}, {254, &eight[1], 0, 0}}, kPast + kEightCells},
        {"PSF 1 with a table, by position", psf1_font(eight, reversed_table()), {"--codes", "index"},
         {{65, &eight[65], 0, 0}}, kEightCells},
        {"PSF 1 without a table", psf1_font(eight, {}), {}, {{65, &eight[65], 0, 0}}, kByPosition + kEightCells},
        {"PSF 2, 6x12, with a UTF-8 table", psf2_font(six, reversed_table()), {},
         {{65, &six[255 - 65], 0, 0}, {233, &six[255 - 233], 0, 0}}, kPast + kSixCells},
        {"PSF 2, gzip-compressed", gzipped(scratch, psf2_font(six, reversed_table())), {},
         {{65, &six[255 - 65], 0, 0}, {254, &six[1], 0, 0}}, kPast + kSixCells},
        {"PSF 1, moved", psf1_font(eight, {}), {"--shift", "0,3"}, {{65, &eight[65], 0, 3}}, kByPosition + kEightCells},
        // Each glyph at its own origin, its left bearing kept; all on the baseline of the box of the glyphs.
        {"BDF, each glyph at its origin", bdf_text(bdf), {},
         {{65, &a, 0, 1}, {103, &g, 1, 1}, {200, &wide, 0, 0}, {66, nullptr, 0, 0}}, kWideMoved},
        {"BDF, gzip-compressed", gzipped(scratch, bdf_text(bdf)), {}, {{65, &a, 0, 1}}, kWideMoved},
        {"BDF, its baseline under row 9", bdf_text(bdf), {"--baseline", "10"},
         {{65, &a, 0, 3}, {103, &g, 1, 3}, {200, &wide, 0, 2}}, kWideMoved},
        {"BDF, moved", bdf_text(bdf), {"--shift", "1,0"}, {{65, &a, 1, 1}, {200, &wide, 1, 0}}, kWideMoved},
        {"BDF, bits set past its glyph's width", padded, {}, {{65, &five, 0, 0}}, ""},
        {"BDF, moved left into its own margin", bdf_text(margin), {"--shift", "-1,0"}, {{65, &margined, -1, 0}}, ""},
        {"BDF, its baseline given, then moved", bdf_text(bdf), {"--baseline", "9", "--shift", "1,1"},
         {{65, &a, 1, 3}, {103, &g, 2, 3}, {200, &wide, 1, 2}}, kWideMoved},
        // Aligned by their ink, every glyph at the cell's left edge.
        {"BDF, aligned by the ink", bdf_text(bdf), {"--align", "ink"},
         {{65, &a, 0, 1}, {103, &g, 0, 1}, {200, &wide, 0, 0}}, kBdfCells},
        {"BDF of another registry", of_registry("FontSpecific", "0"), {}, {{65, &a, 0, 1}}, kByPosition + kWideMoved},
        {"BDF by ENCODING", of_registry("FontSpecific", "0"), {"--codes", "index"}, {{65, &a, 0, 1}},
         replaced(kWideMoved, "U+00C8, ", "")},
        // Another part of ISO 8859 is read through its own characters: 0xC8 is
        // C with a caron in ISO8859-2, which Latin-1 has not (but latin2 has),
        // E grave in ISO8859-15 as in Latin-1.
        {"BDF of ISO8859-1", of_registry("ISO8859", "1"), {}, {{65, &a, 0, 1}, {200, &wide, 0, 0}}, kWideMoved},
        {"BDF of ISO8859-2", of_registry("ISO8859", "2"), {}, {{65, &a, 0, 0}, {200, nullptr, 0, 0}},
         kLatin2 + replaced(kBdfCells, "1 of its 3", "1 of its 2")},
        {"BDF of ISO8859-2 as latin2", of_registry("ISO8859", "2"), {"--charset", "latin2"},
         {{65, &a, 0, 1}, {200, &wide, 0, 0}}, replaced(kWideMoved, "U+00C8", "U+010C")},
        {"BDF of ISO8859-15", of_registry("ISO8859", "15"), {}, {{65, &a, 0, 1}, {200, &wide, 0, 0}}, kWideMoved},
        {"PSF 2 listing A for two glyphs", psf2_font(six, listed_twice), {}, {{65, &six[255 - 65], 0, 0}},
         kPast + kSixCells},
        {"PSF 1 listing A for two glyphs", psf1_font(eight, listed_twice), {}, {{65, &eight[255 - 65], 0, 0}},
         kPast + kEightCells},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("source", c.source);
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"source", "out.fnt"});
        PipedRun run = glyphpad(arguments, dir);
        if (refused_without_zlib(c.source)) {
            EXPECT_EQ(exit_code(run.status), 1);
            EXPECT_EQ(run.errors, "glyphpad: source" + kInflatedWithoutZlib);
            EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
            continue;
        }
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::string note;
        for (std::size_t at = 0; at < c.note.size();) {
            std::size_t end = c.note.find('\n', at) + 1;
            note += "glyphpad: source: " + c.note.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(run.errors, note);
        std::string font = read_file(dir.path / "out.fnt");
        // A spacing other than the default one is kept in the font's tail.
        bool kept = c.note.find("spacing 0") != std::string::npos;
        ASSERT_EQ(font.size(), kept ? kFullSize + std::string("glyphpad spacing 0\n").size() : kFullSize);
        if (kept) {
            EXPECT_EQ(font.substr(kFullSize), "glyphpad spacing 0\n");
        }
        EXPECT_EQ(font.substr(kFolderField, 7), std::string("main\0\0\0", 7));
        EXPECT_EQ(font.substr(kNameField, 7), std::string("out\0\0\0\0", 7));  // the font file's name
        for (const Expected& expected : c.glyphs) {
            SCOPED_TRACE("glyph " + std::to_string(expected.index));
            GlyphRecord got = expected_glyph(font, kHeaderSize, expected.index);
            std::array<unsigned char, 12> want{};
            if (expected.bitmap != nullptr) want = cell_of(*expected.bitmap, expected.left, expected.top);
            EXPECT_EQ(rows_of(got), rows_of(want));
        }
    }
}

// The name part comes from the font's file name, cut to 7 bytes but not inside
// a character, with no control character in it.
TEST(Import, NamesTheFontAfterItsFile) {
    TempDir dir;
    dir.write("source.psf", psf2_font(patterned(6, 12), {}));
    const std::pair<std::string, std::string> cases[] = {
        {"Terminus12.fnt", "Terminu"},
        {"\xC3\xBCn\xC3\xAF\x63\xC3\xB8" "de.fnt", "\xC3\xBCn\xC3\xAF\x63"},  // "ünïcøde": ø would be cut
        {"a\x1B[2Jb.fnt", "a_[2Jb"},
        {"\xC2\x85" "next.fnt", "_next"},                  // a C1 control, in UTF-8
        {"ab\xE2\x80\xAE" "cd.fnt", "ab_cd"},              // a right-to-left override
        {"abcdef\xC3\xC3.fnt", "abcdef_"},                 // a lead byte without its continuation
        {"ab\xC0\xAF" "cd.fnt", "ab__cd"},                 // an overlong '/'
    };
    for (const auto& [file, name] : cases) {
        SCOPED_TRACE(file);
        ASSERT_EQ(exit_code(glyphpad({"import", "source.psf", file}, dir).status), 0);
        EXPECT_EQ(read_file(dir.path / file).substr(kNameField, 7), name + std::string(7 - name.size(), '\0'));
    }
    // Standard output, under any name, tells nothing: the source's name is taken.
    for (const char* output : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(output);
        PipedRun run = run_piped({"/bin/sh", "-c", "'" + kGlyphpad + "' import source.psf " + output + " > out.fnt"}, dir.path, "");
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(read_file(dir.path / "out.fnt").substr(kNameField, 7), std::string("source\0", 7));
    }
}

// A glyph's Y offset and height are its drawing's, its width its advance less
// the spacing (so that glyphs set one after the other stand as the source
// sets them), as far as the cell allows; ink wider than that is kept, and said.
TEST(Import, GivesEachGlyphItsAdvanceLessTheSpacingAsItsWidth) {
    BdfFont bdf{{6, 10, 0, -2}, "ISO10646", "1", {}};
    bdf.glyphs = {{65, 6, 0, 0, Bitmap{{".##.", "#..#", "####", "#..#"}}},
                  {32, 4, 0, 0, Bitmap{}},
                  {33, 12, 0, 0, Bitmap{}},
                  {34, 2, 0, 0, Bitmap{}}};
    struct Case {
        const char* spacing;
        int letter_width;        // an advance of 6, ink 4 wide
        int space_width;
        int wide_space_width;    // an advance of 12, at most 8
        int narrow_space_width;  // an advance of 2, at least 0
    };
    for (const Case& c : {Case{"1", 5, 3, 8, 1}, Case{"0", 6, 4, 8, 2}, Case{"4", 2, 0, 8, 0}}) {
        SCOPED_TRACE(c.spacing);
        TempDir dir;
        dir.write("f.bdf", bdf_text(bdf));
        PipedRun run = glyphpad({"import", "--spacing", c.spacing, "f.bdf", "f.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.errors, c.letter_width < 4 ? "glyphpad: f.bdf: glyph 65 (U+0041, 4x4): its ink reaches column 3, "
                                                   "past its width of 2 (its advance 6 less the spacing 4): the ink is kept\n"
                                                 : "");
        std::string font = read_file(dir.path / "f.fnt");
        GlyphRecord letter = expected_glyph(font, kHeaderSize, 65);
        EXPECT_EQ(letter.y_offset, 0);  // the box of the glyphs is the letter's
        EXPECT_EQ(letter.width, c.letter_width);
        EXPECT_EQ(letter.height, 4);
        EXPECT_EQ(expected_glyph(font, kHeaderSize, 32).width, c.space_width);
        EXPECT_EQ(expected_glyph(font, kHeaderSize, 33).width, c.wide_space_width);
        EXPECT_EQ(expected_glyph(font, kHeaderSize, 34).width, c.narrow_space_width);
    }
}

// Glyphs whose ink falls outside the cell are refused, with where it falls
// and the --shift that would bring it in, if one would; --clip cuts them.
// Glyphs whose ink falls outside the cell are refused, with where it falls
// and the --shift that would bring it in, if one would; --clip cuts them.
TEST(Import, RefusesAGlyphThatDoesNotFitUnlessToldToCutIt) {
    // 8x14, as VGA's: the ink of rows 2 to 13 only, so that two rows up it fits.
    std::vector<Bitmap> vga = patterned(8, 14);
    for (Bitmap& glyph : vga) glyph.rows[0] = glyph.rows[1] = glyph.rows[12] = glyph.rows[13] = "........";
    vga[66].rows[13] = "#.......";
    vga[67].rows[12] = "...#....";
    // The same with ink in its top row as well: 14 rows of ink, no shift fits.
    std::vector<Bitmap> tall = vga;
    tall[70].rows[0] = "#.......";
    BdfFont wide{{10, 8, 0, 0}, "ISO10646", "1", {{65, 10, 0, 0, pattern_bitmap(10, 8, 1)}}};
    BdfFont nine{{9, 2, 0, 0}, "ISO10646", "1", {{65, 9, 0, 0, Bitmap{{"#########", "#.......#"}}}}};
    BdfFont left{{8, 2, -2, 0}, "ISO10646", "1",
                 {{65, 8, -2, 0, Bitmap{{"###", "#.."}}}, {66, 8, 0, 0, Bitmap{{"######", "#....."}}}}};
    // Inked whole, and moved so that it is cut on every side: a note too long for a short buffer.
    BdfFont solid{{40, 40, 0, 0}, "ISO10646", "1",
                  {{65, 40, 0, 0, Bitmap{std::vector<std::string>(40, std::string(40, '#'))}}}};
    const std::string kPosition = "glyphpad: source: tells no characters of its glyphs: read by position\n";
    const std::string kCells = "glyphpad: source: spacing 0: 255 of its 255 inked glyphs ink the last column of their "
                               "advance, so each width is its advance, and the font keeps that spacing for export and "
                               "sample\n";
    struct Case {
        const char* what;
        std::string source;
        std::vector<std::string> options;
        std::string errors;  // none: it fits
    };
    const Case cases[] = {
        {"VGA, 8x14", psf2_font(vga, {}), {},
         kPosition + "glyphpad: source: glyph 66 (U+0042, 8x14) and 1 other glyph do not fit the 8x12 cell: their ink "
                     "reaches 2 rows below it (rows 12 to 13)\n"
                     "glyphpad: source: --shift 0,-2 moves them in; --clip cuts them at the cell's edges\n"},
        {"VGA, 8x14, moved up 2", psf2_font(vga, {}), {"--shift", "0,-2"}, kPosition + kCells},
        // The shift that fits them said in full, beside the one given.
        {"VGA, 8x14, moved up 1", psf2_font(vga, {}), {"--shift", "0,-1"},
         kPosition + "glyphpad: source: glyph 66 (U+0042, 8x14) does not fit the 8x12 cell: its ink reaches 1 row "
                     "below it (row 12)\n"
                     "glyphpad: source: --shift 0,-2 in place of 0,-1 moves them in; --clip cuts them at the cell's "
                     "edges\n"},
        {"14 rows of ink", psf2_font(tall, {}), {},
         kPosition + "glyphpad: source: glyph 66 (U+0042, 8x14) and 1 other glyph do not fit the 8x12 cell: their ink "
                     "reaches 2 rows below it (rows 12 to 13)\n"
                     "glyphpad: source: no --shift fits them: their ink spans 14 rows, the cell 12; --clip cuts them at "
                     "its edges\n"},
        {"10 columns of ink", bdf_text(wide), {},
         "glyphpad: source: glyph 65 (U+0041, 10x8) does not fit the 8x12 cell: its ink reaches 2 columns right of it "
         "(columns 8 to 9)\n"
         "glyphpad: source: no --shift fits them: their ink spans 10 columns, the cell 8; --clip cuts them at its "
         "edges\n"},
        {"9 columns of ink", bdf_text(nine), {},
         "glyphpad: source: glyph 65 (U+0041, 9x2) does not fit the 8x12 cell: its ink reaches 1 column right of it "
         "(column 8)\n"
         "glyphpad: source: no --shift fits them: their ink spans 9 columns, the cell 8; --clip cuts them at its "
         "edges\n"},
        {"9 columns of ink, cut", bdf_text(nine), {"--clip"},
         "glyphpad: source: glyph 65 (U+0041, 9x2): cut at the cell's edges, losing column 8 (2 pixels)\n"
         "glyphpad: source: spacing 0: 1 of its 1 inked glyphs ink the last column of their advance, so each width "
         "is its advance, and the font keeps that spacing for export and sample\n"},
        {"40x40, moved to be cut on every side", bdf_text(solid), {"--clip", "--shift", "-3,-2"},
         "glyphpad: source: glyph 65 (U+0041, 40x40): cut at the cell's edges, losing rows -2 to -1 (80 pixels), rows "
         "12 to 37 (1040 pixels), columns -3 to -1 (36 pixels), columns 8 to 36 (348 pixels)\n"
         "glyphpad: source: spacing 0: 1 of its 1 inked glyphs ink the last column of their advance, so each width "
         "is its advance, and the font keeps that spacing for export and sample\n"},
        {"moved off the cell's left and top", bdf_text(left), {"--shift", "-1,-1"},
         "glyphpad: source: glyph 65 (U+0041, 3x2) and 1 other glyph do not fit the 8x12 cell: their ink reaches 1 row "
         "above it (row -1) and 1 column left of it (column -1)\n"
         "glyphpad: source: without --shift -1,-1 they fit; --clip cuts them at the cell's edges\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("source", c.source);
        dir.write("out.fnt", kOldFont);
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"source", "out.fnt"});
        PipedRun run = glyphpad(arguments, dir);
        EXPECT_EQ(run.errors, c.errors);
        bool fits = c.errors.find("does not fit") == std::string::npos && c.errors.find("do not fit") == std::string::npos;
        EXPECT_EQ(exit_code(run.status), fits ? 0 : 1);
        if (!fits) {
            EXPECT_TRUE(read_file(dir.path / "out.fnt") == kOldFont);
        }
    }
    TempDir dir;
    dir.write("vga.psf", psf2_font(vga, {}));
    ASSERT_EQ(exit_code(glyphpad({"import", "--shift", "0,-2", "vga.psf", "up.fnt"}, dir).status), 0);
    EXPECT_EQ(rows_of(expected_glyph(read_file(dir.path / "up.fnt"), kHeaderSize, 66)), rows_of(cell_of(vga[66], 0, -2)));
    PipedRun run = glyphpad({"import", "--clip", "vga.psf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0);
    // Each cut glyph named, with the rows it lost and their pixels.
    EXPECT_EQ(run.errors, "glyphpad: vga.psf: tells no characters of its glyphs: read by position\n"
                          "glyphpad: vga.psf: glyph 66 (U+0042, 8x14): cut at the cell's edges, losing rows 12 to 13 (1 pixel)\n"
                          "glyphpad: vga.psf: glyph 67 (U+0043, 8x14): cut at the cell's edges, losing row 12 (1 pixel)\n"
                          "glyphpad: vga.psf: spacing 0: 255 of its 255 inked glyphs ink the last column of their "
                          "advance, so each width is its advance, and the font keeps that spacing for export and "
                          "sample\n");
    GlyphRecord cut = expected_glyph(read_file(dir.path / "out.fnt"), kHeaderSize, 66);
    EXPECT_EQ(rows_of(cut), rows_of(cell_of(vga[66], 0, 0)));
}

TEST(Import, RefusesABadSourceAndWritesNothing) {
    TempDir scratch;
    std::string psf2 = psf2_font(patterned(6, 12), reversed_table());
    std::string psf1 = psf1_font(patterned(8, 8), {});
    BdfFont bdf{{6, 10, 0, -2}, "ISO10646", "1", {}};
    bdf.glyphs = {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)}};
    std::string text = bdf_text(bdf);
    std::string no_bitmap = text;
    no_bitmap.replace(no_bitmap.find("BITMAP\n"), no_bitmap.find("ENDCHAR") - no_bitmap.find("BITMAP\n"), "");
    BdfFont with_a_huge_glyph = bdf;
    with_a_huge_glyph.glyphs.push_back({200, 300, 0, 0, pattern_bitmap(300, 2, 2)});
    std::string huge = bdf_text(with_a_huge_glyph);
    std::string gzip = gzipped(scratch, psf2);
    std::string psf2_header_16 = psf2;
    psf2_header_16[8] = 16;  // the glyphs would be read from inside the header
    // Fonts none of whose glyphs lands in the 255: an all-blank font is no import.
    auto bdf_of = [&](const std::vector<int>& encodings) {
        BdfFont font = bdf;
        font.glyphs.clear();
        for (int encoding : encodings) font.glyphs.push_back({encoding, 6, 0, 0, pattern_bitmap(5, 7, 1)});
        return bdf_text(font);
    };
    std::vector<std::vector<int>> past_the_font(256);
    for (std::size_t glyph = 0; glyph < 256; ++glyph) past_the_font[glyph] = {0x100 + static_cast<int>(glyph)};
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        const char* message;  // after "glyphpad: source"
    };
    const Case cases[] = {
        // PSF 1 is told by its header and its room for the glyphs: two bytes are too few to tell.
        {"a PSF 1 cut short", psf1.substr(0, 4 + 100 * 8), {}, ": is no font glyphpad reads: "},
        {"a PSF 1 with a mode it does not know", "\x36\x04\x08\x08" + psf1.substr(4), {}, ": is no font glyphpad reads: "},
        {"a PSF 1 of glyphs 0 bytes high", std::string("\x36\x04\x00\x00", 4) + psf1.substr(4), {}, ": is no font glyphpad reads: "},
        {"a PSF 2 cut short in its glyphs", psf2.substr(0, 32 + 10), {}, ": a PSF font cut short: 256 glyphs of 12 bytes, but 10 bytes after its header"},
        {"a PSF 2 cut short in its table", psf2.substr(0, psf2.size() - 3), {}, ": a PSF font cut short in its Unicode table"},
        {"a PSF 2 header cut short", psf2.substr(0, 20), {}, ": a PSF font cut short in its header"},
        {"a PSF 2 of no sound size", psf2.substr(0, 20) + std::string(12, '\0') + psf2.substr(32), {},
         ": a PSF header that gives no sound glyph size or count"},
        {"a BDF glyph without a BITMAP", no_bitmap, {}, ":12: a glyph without a BITMAP"},
        {"a BDF cut short", text.substr(0, text.size() - 8), {}, ":25: a BDF font cut short: no ENDFONT"},
        {"a BDF cut short in a glyph", text.substr(0, text.find("ENDCHAR")), {}, ":24: a BDF font cut short inside a glyph"},
        {"a BDF bitmap row not in hex", text.substr(0, text.find("BITMAP\n") + 7) + "zz\n" + text.substr(text.find("ENDCHAR")), {},
         ":18: a bitmap row in hex, as wide as the glyph's BBX"},
        {"a BDF without its box", text.substr(0, text.find("FONTBOUNDINGBOX")) + text.substr(text.find("STARTPROPERTIES")), {},
         ":11: a glyph before the font's FONTBOUNDINGBOX"},
        {"a gzip stream cut short", gzip.substr(0, gzip.size() / 2), {}, ": cannot be inflated: the gzip data is cut short"},
        {"broken gzip data", gzip.substr(0, 10) + std::string(40, '\x55') + gzip.substr(50), {}, ": cannot be inflated: "},
        {"a gzip stream whose check fails", gzip.substr(0, gzip.size() - 8) + std::string(8, '\0'), {},
         ": cannot be inflated: incorrect data check\n"},
        {"a BDF number beyond any font's", replaced(text, "DWIDTH 6 0", "DWIDTH 99999999999 0"), {},
         ":15: DWIDTH: 99999999999 is out of range (from -100000 to 100000)\n"},
        {"a BDF number after a vertical tab", replaced(text, "DWIDTH 6 0", "DWIDTH \v99999999999 0"), {},
         ":15: DWIDTH takes 1 number\n"},
        // A BDF font's header, whole: the glyphs are read by it.
        {"a word that begins with STARTFONT", "STARTFONTX 2.1\nENDFONT\n", {},
         ": is a plain text, not what import reads (a PSF, BDF, PCF, OpenType or TrueType, WOFF, Type 1 or Windows bitmap font, or a PNG picture)\n"},
        {"a BDF without its version", replaced(text, "STARTFONT 2.1", "STARTFONT"), {},
         ":1: a BDF font begins with STARTFONT and its version, 2.1 (or another 2.x)\n"},
        {"a BDF of another version", replaced(text, "STARTFONT 2.1", "STARTFONT 1.0"), {},
         ":1: a BDF font begins with STARTFONT and its version, 2.1 (or another 2.x)\n"},
        {"a BDF of nothing but its first and last lines", "STARTFONT 2.1\nENDFONT\n", {},
         ":2: a BDF font without its FONTBOUNDINGBOX\n"},
        {"a BDF without CHARS", replaced(text, "CHARS 1\n", ""), {}, ":11: a glyph before the font's CHARS\n"},
        {"a BDF of no glyphs without CHARS", text.substr(0, text.find("\nCHARS ") + 1) + "ENDFONT\n", {},
         ":11: a BDF font without its CHARS\n"},
        {"a BDF that gives CHARS twice", replaced(text, "CHARS 1\n", "CHARS 1\nCHARS 1\n"), {},
         ":12: CHARS is given twice\n"},
        {"a BDF with fewer glyphs than CHARS says", replaced(text, "CHARS 1", "CHARS 2"), {},
         ":11: CHARS says 2 glyphs, but the font has 1\n"},
        {"a zero byte inside a BDF line", replaced(text, "ENCODING 65", std::string("ENCODING 6\0" "5", 11)), {},
         ":13: a zero byte in column 11: a BDF font is text\n"},
        {"a BDF line too long to hold", replaced(text, "made by the tests", std::string(5000, 'x')), {},
         ":2: a line of more than 4095 bytes: a BDF font's lines are short\n"},
        {"a PSF 2 header size below 32", psf2_header_16, {},
         ": a PSF 2 header that says it is 16 bytes long: it is 32 at least\n"},
        {"no font at all", std::string("\0\1\2 some bytes", 14), {}, ": is no font glyphpad reads: it reads a PSF, BDF, PCF, OpenType or TrueType, WOFF, Type 1 or Windows bitmap font, or a PNG picture\n"},
        {"a gzip stream of no font", gzipped(scratch, std::string("\0\1\2 some bytes", 14)), {}, ": is no font glyphpad reads: it reads a PSF, BDF, PCF, OpenType or TrueType, WOFF, Type 1 or Windows bitmap font, or a PNG picture\n"},
        {"an empty file", "", {}, ": is an empty file, not what import reads (a PSF, BDF, PCF, OpenType or TrueType, WOFF, Type 1 or Windows bitmap font, or a PNG picture)\n"},
        {"a BDF glyph of a box wider than its rows", replaced(text, "BBX 5 7 0 0", "BBX 300 7 0 0"), {},
         ":18: a bitmap row in hex, as wide as the glyph's BBX\n"},
        {"a BDF glyph too large to be one", huge, {},
         ": glyph 200 (U+00C8) is 300x2: a glyph of more than 256 pixels a side is none for the 8x12 cell\n"
         "glyphpad: source: 1 glyph of the font cannot be read, so nothing is written: --glyphs leaves it out "
         "(--glyphs 65)\n"},
        {"a BDF font of no glyph", bdf_of({}), {}, ": no glyph of the source lands in the 255: it has no glyph at all\n"},
        {"a BDF font whose glyphs have no code", bdf_of({-1, -1}), {},
         ": no glyph of the source lands in the 255: none of its 2 glyphs has a code\n"},
        {"a BDF font past the 255", bdf_of({0x2603, -1, 0x100, 0x3000}), {},
         ": no glyph of the source lands in the 255: its 3 glyphs have codes U+0100 to U+3000, the others none\n"},
        {"the same by index", bdf_of({300}), {"--codes", "index"},
         ": no glyph of the source lands in the 255: its 1 glyph has code 300\n"},
        {"a PSF font whose table lists none of the 255", psf2_font(patterned(6, 12), past_the_font), {},
         ": no glyph of the source lands in the 255: its 256 glyphs have codes U+0100 to U+01FF\n"},
        {"larger than any font", "STARTFONT 2.1\n" + std::string(17 << 20, '\n'), {},
         ": is larger than 16 MiB, more than any font of 8x12 glyphs needs\n"},
        {"a gzip stream that inflates past that", gzipped(scratch, std::string(17 << 20, '\0')), {},
         ": inflates to more than 16 MiB, more than any font of 8x12 glyphs needs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("source", c.bytes);
        dir.write("out.fnt", kOldFont);
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {"source", "out.fnt"});
        PipedRun run = glyphpad(arguments, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        std::string message = "glyphpad: source" + (refused_without_zlib(c.bytes) ? kInflatedWithoutZlib : c.message);
        EXPECT_EQ(run.errors.substr(0, message.size()), message);
        EXPECT_EQ(run.errors.find("<fd:"), std::string::npos) << "zlib's own name for the file";
        EXPECT_TRUE(read_file(dir.path / "out.fnt") == kOldFont);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2) << "a file was left";
    }
    // The glyph too large decides nothing once --glyphs leaves it out.
    TempDir dir;
    dir.write("source", huge);
    PipedRun run = glyphpad({"import", "--glyphs", "65", "source", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(read_file(dir.path / "out.fnt").size(), 3913U);
}

// A font whose numbers are its drawings', exported and imported again, comes
// back whole, names and all, through glyphpad's own BDF and through the X
// tools' (compiled to PCF and back to BDF).
TEST(Export, ItsBdfReadsBackAsTheSameFont) {
    TempDir dir;
    const std::string demo = read_file(DEMO_FONT_PATH);
    dir.write("demo.fnt", demo);
    PipedRun run = glyphpad({"export", "demo.fnt", "demo.bdf"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string bdf = read_file(dir.path / "demo.bdf");
    EXPECT_NE(bdf.find("\nFONTBOUNDINGBOX 8 12 0 -3\n"), std::string::npos);  // the capitals stand on row 8
    EXPECT_NE(bdf.find("\nFONT_ASCENT 9\nFONT_DESCENT 3\n"), std::string::npos);
    EXPECT_NE(bdf.find("\nCALCULATOR_FOLDER \"main\"\nCALCULATOR_NAME \"demo\"\n"), std::string::npos);
    ASSERT_EQ(exit_code(glyphpad({"import", "demo.bdf", "back.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == demo);
    // Named .bdf.gz, the same BDF, gzip-compressed.
    run = glyphpad({"export", "demo.fnt", "demo.bdf.gz"}, dir);
    if (kZlib.found) {
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(run_piped({"/bin/sh", "-c", "gzip -d -c demo.bdf.gz"}, dir.path, "").output == bdf);
    } else {
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.errors, "glyphpad: demo.bdf.gz: " + std::string(kWithoutZlib) + "\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path / "demo.bdf.gz"));
    }
    // A quote in a name is doubled, as in any BDF string; a backslash is escaped.
    ASSERT_EQ(exit_code(glyphpad({"import", "--name", "a\"b/c\\d", "demo.bdf", "named.fnt"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"export", "named.fnt", "named.bdf"}, dir).status), 0);
    EXPECT_NE(read_file(dir.path / "named.bdf").find("\nCALCULATOR_FOLDER \"a\"\"b\"\nCALCULATOR_NAME \"c\\x5cd\"\n"),
              std::string::npos);
    ASSERT_EQ(exit_code(glyphpad({"import", "named.bdf", "named-back.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "named-back.fnt") == read_file(dir.path / "named.fnt"));

    if (!has_tool("bdftopcf") || !has_tool("pcf2bdf")) GTEST_SKIP() << "needs bdftopcf (xfonts-utils) and pcf2bdf";
    run = run_piped({"/bin/sh", "-c", "bdftopcf -o demo.pcf demo.bdf && pcf2bdf -o again.bdf demo.pcf"}, dir.path, "");
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(run.output + run.errors, "") << "the X tools had something to say";
    // pcf2bdf gives the box of the ink, but keeps the ascent the cell was exported with.
    ASSERT_EQ(exit_code(glyphpad({"import", "again.bdf", "again.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "again.fnt") == demo);
    // And the PCF itself, through FreeType.
    if (!kFreetype.found) return;
    run = glyphpad({"import", "demo.pcf", "pcf.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_TRUE(read_file(dir.path / "pcf.fnt") == demo);
}

TEST(Export, WritesPsf2WithATableOfItsCharacters) {
    TempDir dir;
    const std::string demo = read_file(DEMO_FONT_PATH);
    dir.write("demo.fnt", demo);
    for (const char* codes : {"unicode", "index"}) {
        SCOPED_TRACE(codes);
        PipedRun run = glyphpad({"export", "--codes", codes, "demo.fnt", "demo.psf"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        PsfRead psf = read_psf2(read_file(dir.path / "demo.psf"));
        ASSERT_TRUE(psf.ok);
        EXPECT_EQ(psf.count, 256);
        EXPECT_EQ(psf.width, 8);
        EXPECT_EQ(psf.height, 12);
        for (int index = 0; index < 255; ++index)
            EXPECT_EQ(psf.glyphs[static_cast<std::size_t>(index)], rows_of(expected_glyph(demo, kHeaderSize, index)));
        EXPECT_EQ(psf.glyphs[255], std::string(12, '\0'));
        // Named .psf.gz, the same font, gzip-compressed.
        run = glyphpad({"export", "--codes", codes, "demo.fnt", "demo.psf.gz"}, dir);
        if (kZlib.found) {
            EXPECT_EQ(exit_code(run.status), 0) << run.errors;
            PipedRun gunzip = run_piped({"/bin/sh", "-c", "gzip -d -c demo.psf.gz"}, dir.path, "");
            EXPECT_EQ(exit_code(gunzip.status), 0) << gunzip.errors;
            EXPECT_TRUE(gunzip.output == read_file(dir.path / "demo.psf"));
        } else {
            EXPECT_EQ(exit_code(run.status), 1);
            EXPECT_EQ(run.errors, "glyphpad: demo.psf.gz: " + std::string(kWithoutZlib) + "\n");
            EXPECT_FALSE(std::filesystem::exists(dir.path / "demo.psf.gz"));
        }
        // An ending in capitals is the same ending.
        run = glyphpad({"export", "--codes", codes, "demo.fnt", "DEMO.PSF"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "DEMO.PSF") == read_file(dir.path / "demo.psf"));
        std::string exported = read_file(dir.path / "demo.psf");
        if (std::string(codes) == "index") {
            // No table, and the header says so: glyphpad's own import reads it by position.
            EXPECT_TRUE(psf.first_character.empty());
            EXPECT_EQ(exported.substr(12, 4), std::string(4, '\0')) << "the header's table flag";
            run = glyphpad({"import", "demo.psf", "back.fnt"}, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            EXPECT_EQ(run.errors, "glyphpad: demo.psf: tells no characters of its glyphs: read by position\n");
            EXPECT_EQ(rows_of(expected_glyph(read_file(dir.path / "back.fnt"), kHeaderSize, 'A')),
                      rows_of(expected_glyph(demo, kHeaderSize, 'A')));
            continue;
        }
        ASSERT_EQ(psf.first_character.size(), 256U);
        // The table lists only the characters a console draws: for a code of a
        // C0 or C1 control or DEL it would map that control to a glyph. Those
        // glyphs are in the font, by position, but no character is theirs.
        for (int control = 0; control < 0xA0; control = control == 0x1F ? 0x7F : control + 1)
            EXPECT_EQ(psf.first_character[static_cast<std::size_t>(control)], -1) << "U+" << std::hex << control;
        EXPECT_EQ(psf.first_character['A'], 'A');
        EXPECT_EQ(psf.first_character[0xE9], 0xE9);  // é
        EXPECT_EQ(psf.first_character[255], -1);
        // And imported again, the drawings come back.
        ASSERT_EQ(exit_code(glyphpad({"import", "demo.psf", "back.fnt"}, dir).status), 0);
        std::string back = read_file(dir.path / "back.fnt");
        for (int index : {int{'A'}, int{'g'}, 0xE9})
            EXPECT_EQ(rows_of(expected_glyph(back, kHeaderSize, index)), rows_of(expected_glyph(demo, kHeaderSize, index)));
    }
}

// The picture as the viewer draws a glyph, each pixel two cells, and the
// glyphs side by side as wide as their widths say, one blank column between.
TEST(Sample, SetsATextInTheFont) {
    TempDir dir;
    dir.write("hand.fnt", "");
    ASSERT_EQ(exit_code(glyphpad({"build", FIXTURES "/hand.glyphs", "hand.fnt"}, dir).status), 0);
    // Two cells a pixel, as where the locale is not UTF-8 (pictures_test has
    // the half blocks).
    PipedOptions wide;
    wide.environment = {"LC_ALL=C"};
    PipedRun run = run_piped(with_arguments(kGlyphpad, {"sample", "hand.fnt", "AB"}), dir.path, "", wide);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    const std::string X = "\xE2\x96\x88\xE2\x96\x88";
    EXPECT_EQ(run.output, "  " + X + X + "\n" +                   // .##.  ....
                          X + "    " + X + "  " + X + "\n" +     // #..#  #...
                          X + X + X + X + "\n" +                 // ####  ....
                          X + "    " + X + "\n"                   // #..#  ....
                          "\n\n\n\n\n\n\n\n");
    EXPECT_EQ(run.errors, "");

    run = glyphpad({"sample", "--spacing", "0", "hand.fnt", "AB", "ab.svg"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    std::string svg = read_file(dir.path / "ab.svg");
    EXPECT_NE(svg.find("width=\"48\" height=\"64\""), std::string::npos) << svg;  // 8 columns, 12 rows, a margin
    EXPECT_NE(svg.find("<title>AB</title>"), std::string::npos);
    EXPECT_NE(svg.find("<path class=\"ink\" d=\"M1 0h2v1h-2zM0 1h1v1h-1zM3 1h2v1h-2zM0 2h4v1h-4zM0 3h1v1h-1zM3 3h1v1h-1z"),
              std::string::npos)
        << svg;

    const std::string kSampleUsage =
        "usage: glyphpad sample [--charset NAME] [--spacing N] [--width N] [--wide] [--scale N] [--force] FONT TEXT [PICTURE]\n"
        "Try 'glyphpad sample --help'.\n";
    for (const char* text : {"c\xC5\x93ur", "\xFF"}) {
        run = glyphpad({"sample", "hand.fnt", text}, dir);
        EXPECT_EQ(exit_code(run.status), 2);  // a usage error
        EXPECT_EQ(run.errors, std::string(text)[0] == 'c'
                                  ? "glyphpad: U+0153 has no glyph in latin1 (ISO 8859-1): --charset names the font's "
                                    "characters\n" + kSampleUsage
                                  : "glyphpad: the text is not UTF-8\n" + kSampleUsage);
        EXPECT_EQ(run.output, "");
    }
}

// A text set with sample from an imported proportional font stands where the
// source's advances set it (its glyphs' left bearings kept as the columns
// before their ink; the one left of its origin moved right alone, the others
// where they stand), one blank column between glyphs.
TEST(Sample, SetsAnImportedTextWhereItsSourceSetsIt) {
    BdfFont bdf{{8, 9, -1, -2}, "ISO10646", "1", {}};
    bdf.glyphs = {
        {'A', 6, 0, 0, Bitmap{{".##.", "#..#", "####", "#..#", "#..#"}}},
        {'j', 3, -1, -2, Bitmap{{".#", "..", ".#", ".#", ".#", "#."}}},
        {'l', 5, 1, 0, Bitmap{{"#", "#", "#", "#", "#"}}},
        {'W', 7, 0, 0, Bitmap{{"#...#", "#...#", "#.#.#", "##.##", "#...#"}}},
        {' ', 3, 0, 0, Bitmap{}},
    };
    TempDir dir;
    dir.write("f.bdf", bdf_text(bdf));
    PipedRun run = glyphpad({"import", "f.bdf", "f.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(run.errors, "glyphpad: f.bdf: glyph 106 (U+006A, 2x6): its ink begins 1 column left of its origin: "
                          "moved right alone\n");
    const std::string text = "WAll jAj lW";
    run = glyphpad({"sample", "--wide", "--width", "10000", "f.fnt", text}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    // The source's own setting: each glyph's ink at its origin plus its box's
    // offsets (j's ink, a column left of it, at it), the origin moved on by
    // each advance; the glyphs' box begins 4 rows above the baseline.
    std::set<std::pair<int, int>> source;
    int pen = 0;
    for (char c : text) {
        const BdfGlyph& glyph = *std::find_if(bdf.glyphs.begin(), bdf.glyphs.end(),
                                              [&](const BdfGlyph& g) { return g.encoding == c; });
        for (int y = 0; y < glyph.bitmap.height(); ++y)
            for (int x = 0; x < glyph.bitmap.width(); ++x)
                if (glyph.bitmap.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    source.insert({pen + std::max(glyph.x_offset, 0) + x, 5 - (glyph.y_offset + glyph.bitmap.height()) + y});
        pen += glyph.advance;
    }
    EXPECT_EQ(sample_pixels(run.output), source) << run.output;
}

// The character maps: each set's characters at the codes its standard gives
// them (checked against the system's iconv), export's codes the characters
// (in the BDF and the PSF table), and import, sample and a map file by them.
TEST(Charsets, AreTheStandardsOwn) {
    if (!has_tool("iconv")) GTEST_SKIP() << "needs iconv (libc-bin)";
    const std::pair<const char*, const char*> sets[] = {
        {"latin1", "ISO-8859-1"},   {"latin2", "ISO-8859-2"},   {"latin3", "ISO-8859-3"},
        {"latin4", "ISO-8859-4"},   {"cyrillic", "ISO-8859-5"}, {"greek", "ISO-8859-7"},
        {"latin5", "ISO-8859-9"},   {"latin6", "ISO-8859-10"},  {"latin7", "ISO-8859-13"},
        {"latin8", "ISO-8859-14"},  {"latin9", "ISO-8859-15"},  {"iso8859-16", "ISO-8859-16"},
        {"cp437", "CP437"},         {"cp850", "CP850"},         {"koi8-r", "KOI8-R"},
        {"KOI8-U", "KOI8-U"},
    };
    TempDir dir;
    dir.write("full.fnt", full_font());
    // Bytes 0x20 to 0xFE, a line each.
    std::string bytes;
    for (int code = 0x20; code < 255; ++code) bytes += std::string(1, static_cast<char>(code)) + "\n";
    for (const auto& [name, standard] : sets) {
        SCOPED_TRACE(name);
        PipedRun iconv =
            run_piped({"/bin/sh", "-c", "iconv -c -f " + std::string(standard) + " -t UTF-32BE"}, dir.path, bytes);
        std::vector<long> characters;  // of codes 0x20 to 0xFE, -1 for none
        long character = -1;
        for (std::size_t at = 0; at + 4 <= iconv.output.size(); at += 4) {
            long value = 0;
            for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(iconv.output[at + static_cast<std::size_t>(i)]);
            if (value == '\n') {
                characters.push_back(character);
                character = -1;
            } else {
                character = value;
            }
        }
        ASSERT_EQ(characters.size(), 255U - 0x20);
        // Through a BDF and back by the same set, every glyph, those of codes
        // the set gives no character (written by their index alone) too.
        ASSERT_EQ(exit_code(glyphpad({"export", "--charset", name, "full.fnt", "full.bdf"}, dir).status), 0);
        ASSERT_EQ(exit_code(glyphpad({"import", "--charset", name, "full.bdf", "back.fnt"}, dir).status), 0);
        std::string back = read_file(dir.path / "back.fnt");
        for (int index = 0; index < 255; ++index) {
            if (std::string(name) == "cp850" && (index == 244 || index == 245)) continue;  // its second ¶ and §, read as 20 and 21
            EXPECT_EQ(rows_of(expected_glyph(back, kHeaderSize, index)), rows_of(expected_glyph(full_font(), kHeaderSize, index)))
                << "glyph " << index;
        }
        ASSERT_EQ(exit_code(glyphpad({"export", "--charset", name, "full.fnt", "full.psf"}, dir).status), 0);
        PsfRead psf = read_psf2(read_file(dir.path / "full.psf"));
        ASSERT_TRUE(psf.ok);
        for (int code = 0x20; code < 255; ++code) {
            long expected = characters[static_cast<std::size_t>(code - 0x20)];
            if (expected == 0x7F || (expected >= 0x80 && expected < 0xA0)) expected = -1;  // controls: no table entry
            if (code == 0x7F && std::string(name).rfind("cp", 0) == 0) expected = 0x2302;  // the PC's house
            // Code page 850 has § and ¶ twice, as the PC draws 20 and 21: the first is theirs.
            if (std::string(name) == "cp850" && (code == 0xF4 || code == 0xF5)) expected = -1;
            EXPECT_EQ(psf.first_character[static_cast<std::size_t>(code)], expected) << "code " << code;
        }
    }
    // The PC's symbols for the controls, as the console's fonts list them.
    ASSERT_EQ(exit_code(glyphpad({"export", "--charset", "cp437", "full.fnt", "pc.psf"}, dir).status), 0);
    PsfRead pc = read_psf2(read_file(dir.path / "pc.psf"));
    EXPECT_EQ(pc.first_character[1], 0x263A);
    EXPECT_EQ(pc.first_character[31], 0x25BC);
}

// Every named set takes each glyph back through export then import, BDF and
// PSF: code page 850's second § and ¶ (244 and 245, of no code of their own)
// by their places.
TEST(Charsets, EveryNamedSetRoundTripsWhole) {
    TempDir dir;
    std::string font = full_font();
    dir.write("full.fnt", font);
    for (const char* name : {"latin1", "latin2", "latin3", "latin4", "latin5", "latin6", "latin7", "latin8", "latin9",
                             "latin10", "greek", "cyrillic", "cp437", "cp850", "koi8-r", "koi8-u", "cp1250", "cp1251",
                             "cp1252", "cp1253", "cp1254", "cp1255", "cp1256", "cp1257", "cp1258", "cp874"}) {
        for (const char* ending : {".bdf", ".psf"}) {
            SCOPED_TRACE(std::string(name) + ending);
            std::string file = std::string("out") + ending;
            ASSERT_EQ(exit_code(glyphpad({"export", "--charset", name, "full.fnt", file}, dir).status), 0);
            PipedRun run = glyphpad({"import", "--charset", name, file, "back.fnt"}, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            std::string back = read_file(dir.path / "back.fnt");
            for (int index = 0; index < 255; ++index) {
                GlyphRecord got = expected_glyph(back, kHeaderSize, index);
                GlyphRecord want = expected_glyph(font, kHeaderSize, index);
                EXPECT_EQ(rows_of(got), rows_of(want)) << "glyph " << index;
                // Through BDF the numbers too; PSF has none.
                if (std::string(ending) == ".bdf") {
                    EXPECT_EQ(std::vector<int>({got.y_offset, got.width, got.height}),
                              std::vector<int>({want.y_offset, want.width, want.height})) << "glyph " << index;
                }
            }
        }
    }
}

TEST(Charsets, NameTheCharacterEachGlyphStandsFor) {
    TempDir dir;
    // The euro sign drawn at 164, Latin-9's place for it (Latin-1's currency sign).
    dir.write("euro.txt", "glyph 164\n.###....\n#.......\n###.....\n#.......\n.###....\n"
                          "glyph 'A'\n.##.....\n#..#....\n####....\n#..#....\n#..#....\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "euro.txt", "euro.fnt"}, dir).status), 0);
    const std::string euro = "\xE2\x82\xAC";
    const std::string usage =
        "usage: glyphpad sample [--charset NAME] [--spacing N] [--width N] [--wide] [--scale N] [--force] FONT TEXT [PICTURE]\n"
        "Try 'glyphpad sample --help'.\n";
    PipedRun run = glyphpad({"sample", "euro.fnt", euro}, dir);
    EXPECT_EQ(exit_code(run.status), 2);
    EXPECT_EQ(run.errors,
              "glyphpad: U+20AC has no glyph in latin1 (ISO 8859-1): --charset names the font's characters\n" + usage);
    run = glyphpad({"sample", "--wide", "--charset", "latin9", "euro.fnt", euro + "A"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(sample_pixels(run.output).count({1, 0}), 1U) << run.output;  // the euro's top stroke
    // Latin-1's currency sign, which Latin-9 lacks: not the euro in its place.
    run = glyphpad({"sample", "--charset", "latin9", "euro.fnt", "\xC2\xA4"}, dir);
    EXPECT_EQ(exit_code(run.status), 2);
    EXPECT_EQ(run.errors,
              "glyphpad: U+00A4 has no glyph in latin9 (ISO 8859-15): --charset names the font's characters\n" + usage);
    // Out, as U+20AC; and back in by it, at 164 of Latin-9 and nowhere in Latin-1.
    ASSERT_EQ(exit_code(glyphpad({"export", "--charset", "latin9", "euro.fnt", "euro.bdf"}, dir).status), 0);
    std::string bdf = read_file(dir.path / "euro.bdf");
    EXPECT_NE(bdf.find("STARTCHAR uni20AC\nENCODING 8364\n"), std::string::npos) << bdf;
    EXPECT_NE(bdf.find("\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"), std::string::npos);
    ASSERT_EQ(exit_code(glyphpad({"export", "--charset", "latin9", "euro.fnt", "euro.psf"}, dir).status), 0);
    EXPECT_EQ(read_psf2(read_file(dir.path / "euro.psf")).first_character[164], 0x20AC);
    for (const char* source : {"euro.bdf", "euro.psf"}) {
        SCOPED_TRACE(source);
        ASSERT_EQ(exit_code(glyphpad({"import", "--charset", "latin9", source, "back.fnt"}, dir).status), 0);
        EXPECT_EQ(rows_of(expected_glyph(read_file(dir.path / "back.fnt"), kHeaderSize, 164)),
                  rows_of(expected_glyph(read_file(dir.path / "euro.fnt"), kHeaderSize, 164)));
        ASSERT_EQ(exit_code(glyphpad({"import", source, "latin1.fnt"}, dir).status), 0);
        EXPECT_EQ(expected_glyph(read_file(dir.path / "latin1.fnt"), kHeaderSize, 164).rows[0], 0);
    }
    // A map file: the euro at 128, as Windows puts it.
    dir.write("mine.map", "# my calculator's\n128 U+20AC\n65 U+0041   # A\n\n");
    dir.write("moved.txt", "glyph 128\n.###....\n#.......\n###.....\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "moved.txt", "moved.fnt"}, dir).status), 0);
    run = glyphpad({"sample", "--charset", "mine.map", "moved.fnt", euro}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    run = glyphpad({"sample", "--charset", "mine.map", "moved.fnt", "B"}, dir);
    EXPECT_EQ(run.errors, "glyphpad: U+0042 has no glyph in mine.map: --charset names the font's characters\n" + usage);
    const std::pair<std::string, std::string> bad_maps[] = {
        {"65 U+0041\n65 U+0042\n", "glyphpad: bad.map:2: glyph 65 is given a character twice (line 1 and this one)\n"},
        {"65 U+0041\n66 U+0041\n", "glyphpad: bad.map:2: U+0041 is given to two glyphs, 65 (line 1) and 66\n"},
        {"\n255 U+0041\n", "glyphpad: bad.map:2: a map line is a glyph, 0 to 254, and the character it stands for, "
                           "U+0000 to U+10FFFF\n"},
        {"65 U+D800\n", "glyphpad: bad.map:1: a map line is a glyph, 0 to 254, and the character it stands for, "
                        "U+0000 to U+10FFFF\n"},
    };
    for (const auto& [map, message] : bad_maps) {
        dir.write("bad.map", map);
        run = glyphpad({"export", "--charset", "bad.map", "euro.fnt", "out.bdf"}, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.errors, message);
    }
    run = glyphpad({"sample", "--charset", "latin99", "euro.fnt", "A"}, dir);
    EXPECT_EQ(exit_code(run.status), 2);
    EXPECT_NE(run.errors.find("glyphpad: latin99: is no character set (--charset takes latin1 to latin10,"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.bdf"));
}

// PSF's table lists no control: a glyph of one (0 to 31, 127 to 159 in
// Latin-1) comes back from its place, so that every drawing does.
TEST(Export, ThePsfRoundTripKeepsEveryDrawing) {
    TempDir dir;
    const std::string font = full_font();
    dir.write("full.fnt", font);
    for (const char* charset : {"latin1", "cp437", "koi8-r"}) {
        SCOPED_TRACE(charset);
        ASSERT_EQ(exit_code(glyphpad({"export", "--charset", charset, "full.fnt", "full.psf"}, dir).status), 0);
        PipedRun run = glyphpad({"import", "--charset", charset, "full.psf", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::string back = read_file(dir.path / "back.fnt");
        for (int index = 0; index < 255; ++index)
            EXPECT_EQ(rows_of(expected_glyph(back, kHeaderSize, index)), rows_of(expected_glyph(font, kHeaderSize, index)))
                << "glyph " << index;
    }
}

// export's BDF as X11 and fontconfig take a font made by hand: the properties
// they read, the spacing its advances were made with (which import takes
// back), and a glyph even for a font of none.
TEST(Export, WritesABdfThatX11AndFontconfigTake) {
    TempDir dir;
    dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"export", "--spacing", "0", "demo.fnt", "demo.bdf"}, dir).status), 0);
    std::string bdf = read_file(dir.path / "demo.bdf");
    for (const char* property :
         {"\nFONT -glyphpad-demo-Medium-R-Normal--12-120-72-72-P-", "\nFAMILY_NAME \"demo\"\n", "\nWEIGHT_NAME \"Medium\"\n",
          "\nSLANT \"R\"\n", "\nSETWIDTH_NAME \"Normal\"\n", "\nPIXEL_SIZE 12\n", "\nPOINT_SIZE 120\n", "\nRESOLUTION_X 72\n",
          "\nRESOLUTION_Y 72\n", "\nSPACING \"P\"\n", "\nAVERAGE_WIDTH ", "\nCHARSET_REGISTRY \"ISO10646\"\n",
          "\nCHARSET_ENCODING \"1\"\n", "\nDEFAULT_CHAR 32\n", "\nCALCULATOR_SPACING 0\n"})
        EXPECT_NE(bdf.find(property), std::string::npos) << property;
    // A font whose glyph 1 is inked still has the space as its default; the
    // FONT name ends in the registry and encoding its properties give.
    dir.write("low.txt", "name low\nglyph 1\n#.......\nglyph 32\nwidth 3\nglyph 65\n##......\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "low.txt", "low.fnt"}, dir).status), 0);
    for (const auto& [codes, registry] : {std::pair<const char*, const char*>{"unicode", "ISO10646-1"}, {"index", "FontSpecific-0"}}) {
        SCOPED_TRACE(codes);
        ASSERT_EQ(exit_code(glyphpad({"export", "--codes", codes, "low.fnt", "low.bdf"}, dir).status), 0);
        std::string low = read_file(dir.path / "low.bdf");
        std::size_t name_at = low.find("\nFONT ");
        ASSERT_NE(name_at, std::string::npos);
        std::string name = low.substr(name_at + 1, low.find('\n', name_at + 1) - name_at - 1);
        EXPECT_EQ(name.substr(name.rfind('-', name.rfind('-') - 1) + 1), registry) << name;
        EXPECT_NE(low.find("\nDEFAULT_CHAR 32\n"), std::string::npos);
    }
    // Imported without --spacing, it takes the one it was made with: the blank glyphs as wide as they were.
    ASSERT_EQ(exit_code(glyphpad({"import", "demo.bdf", "back.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == read_file(dir.path / "demo.fnt"));
    // A font of equal advances, each glyph's ink within its own, is of character cells.
    dir.write("mono.txt", "name mono\nglyph 'I'\nwidth 5\n###.....\n.#......\n###.....\nglyph 'L'\nwidth 5\n#.......\n###.....\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "mono.txt", "mono.fnt"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"export", "mono.fnt", "mono.bdf"}, dir).status), 0);
    EXPECT_NE(read_file(dir.path / "mono.bdf").find("\nSPACING \"C\"\n"), std::string::npos);
    // A font of no glyph at all.
    dir.write("empty.txt", "name empty\n");
    ASSERT_EQ(exit_code(glyphpad({"build", "empty.txt", "empty.fnt"}, dir).status), 0);
    ASSERT_EQ(exit_code(glyphpad({"export", "empty.fnt", "empty.bdf"}, dir).status), 0);
    EXPECT_NE(read_file(dir.path / "empty.bdf").find("\nCHARS 1\nSTARTCHAR uni0020\nENCODING 32\n"), std::string::npos);
    ASSERT_EQ(exit_code(glyphpad({"import", "empty.bdf", "empty-back.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "empty-back.fnt") == read_file(dir.path / "empty.fnt"));

    if (!has_tool("bdftopcf") || !has_tool("fc-scan")) GTEST_SKIP() << "needs bdftopcf (xfonts-utils) and fc-scan (fontconfig)";
    for (const char* name : {"demo", "mono", "empty"}) {
        SCOPED_TRACE(name);
        std::string file = name;
        PipedRun run = run_piped({"/bin/sh", "-c", "bdftopcf -o " + file + ".pcf " + file + ".bdf && fc-scan --format "
                                  "'%{family}|%{spacing}|%{pixelsize}' " + file + ".pcf"}, dir.path, "");
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(run.errors, "") << "the X tools had something to say";
        std::string family = file == "demo" ? "demo" : file == "mono" ? "mono" : "empty";
        EXPECT_EQ(run.output.substr(0, run.output.find('|')), family);
        EXPECT_NE(run.output.find("|12"), std::string::npos) << run.output;
        if (file == "mono") {
            EXPECT_NE(run.output.find("|110|"), std::string::npos) << run.output;  // fontconfig's character cell
        }
    }
}

// A font of random drawings, half its glyphs with numbers pinned apart from
// their drawing (a Y offset or height other than the ink's, a width past the
// cell's, a blank glyph of numbers alone), comes back byte for byte through
// export then import, and through bdftopcf's PCF; so does one that keeps a
// spacing of its own in its tail.
TEST(Export, CarriesEveryNumberBackThroughImport) {
    std::mt19937 random(20270104);
    std::string font(kFullSize, '\0');
    font.replace(kFolderField, 6, "pinned");
    font.replace(kNameField, 6, "random");
    int pinned = 0;
    for (int index = 0; index < 255; ++index) {
        std::size_t at = record_at(index);
        for (int row = 0; row < 12; ++row)
            font[at + 3 + static_cast<std::size_t>(row)] = static_cast<char>(random() % 3 == 0 ? 0 : random() % 256);
        if (index % 7 == 0) font.replace(at + 3, 12, 12, '\0');  // blank
        GlyphRecord drawn = expected_glyph(font, kHeaderSize, index);
        std::array<unsigned char, 12> rows{};
        std::copy(drawn.rows, drawn.rows + 12, rows.begin());
        int top = 12;
        int bottom = -1;
        for (int row = 0; row < 12; ++row)
            if (rows[static_cast<std::size_t>(row)] != 0) {
                top = std::min(top, row);
                bottom = row;
            }
        bool inked = bottom >= 0;
        font[at] = static_cast<char>(inked ? top : 0);
        font[at + 1] = static_cast<char>(random() % 9);
        font[at + 2] = static_cast<char>(inked ? bottom - top + 1 : 0);
        if (index % 2 == 1) {
            font[at] = static_cast<char>(random() % 256);
            font[at + 1] = static_cast<char>(random() % 256);
            font[at + 2] = static_cast<char>(random() % 256);
            ++pinned;
        }
    }
    ASSERT_GT(pinned, 100);
    bool pcf = has_tool("bdftopcf") && kFreetype.found;  // PCF is FreeType's to read
    for (const std::string& tail : {std::string(), std::string("glyphpad spacing 0\n")}) {
        SCOPED_TRACE(tail.empty() ? "no tail" : "a spacing kept");
        TempDir dir;
        dir.write("random.fnt", font + tail);
        ASSERT_EQ(exit_code(glyphpad({"export", "random.fnt", "random.bdf"}, dir).status), 0);
        PipedRun run = glyphpad({"import", "random.bdf", "back.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == font + tail);
        if (!pcf) continue;
        ASSERT_EQ(std::system(("cd '" + dir.path.string() + "' && bdftopcf -o random.pcf random.bdf").c_str()), 0);
        run = glyphpad({"import", "random.pcf", "pcf.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "pcf.fnt") == font + tail);
    }
    if (!pcf) GTEST_SKIP() << "needs bdftopcf (xfonts-utils) and FreeType for the PCF";
}

// Every place a character comes in reads UTF-8 one way, strictly: sample's
// text, a character in quotes (--glyphs, a text's glyph line) and a PSF font's
// table. A character refused is named by its code, never shown as its bytes.
TEST(Characters, AreReadTheSameStrictWayEverywhere) {
    struct Case {
        const char* what;
        std::string bytes;
        long code;  // -1: not UTF-8
    };
    const Case cases[] = {
        {"a letter", "A", 'A'},
        {"the space", " ", ' '},
        {"the quote", "'", '\''},
        {"e acute", "\xC3\xA9", 0xE9},
        {"the no-break space", "\xC2\xA0", 0xA0},
        {"the font's last", "\xC3\xBE", 0xFE},
        {"y diaeresis, past the font's last", "\xC3\xBF", 0xFF},
        {"oe", "\xC5\x93", 0x153},
        {"a right-to-left override", "\xE2\x80\xAE", 0x202E},
        {"the last character", "\xF4\x8F\xBF\xBF", 0x10FFFF},
        {"next line, a C1 control", "\xC2\x85", 0x85},
        {"an overlong A in 2 bytes", "\xC1\x81", -1},
        {"an overlong A in 3 bytes", "\xE0\x81\x81", -1},
        {"an overlong A in 4 bytes", "\xF0\x80\x81\x81", -1},
        {"an overlong zero", "\xC0\x80", -1},
        {"a surrogate", "\xED\xA0\x80", -1},
        {"the last surrogate", "\xED\xBF\xBF", -1},
        {"past U+10FFFF", "\xF4\x90\x80\x80", -1},
        {"a 5-byte form", "\xF8\x88\x80\x80\x80", -1},
        {"a continuation byte alone", "\x80", -1},
        {"a 2-byte sequence cut short", "\xC3", -1},
        {"a 3-byte sequence cut short", "\xE2\x82", -1},
    };
    TempDir dir;
    const std::string demo = read_file(DEMO_FONT_PATH);
    dir.write("demo.fnt", demo);
    const std::vector<Bitmap> six = patterned(6, 12);
    char code_text[16];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::snprintf(code_text, sizeof code_text, "U+%04lX", c.code);
        bool in_font = c.code >= 0 && c.code < 255;
        bool printable = (c.code >= ' ' && c.code < 0x7F) || (c.code >= 0xA0 && c.code < 255);
        std::string quotes_refused =
            c.code < 0   ? "the character in quotes is not UTF-8"
            : !in_font   ? "the character in quotes, " + std::string(code_text) +
                             ", is not in the font: it holds U+0001 to U+00FE"
                         : "the character in quotes, " + std::string(code_text) +
                             ", is a control: name its glyph by its index, " + std::to_string(c.code);
        auto never_shown = [&](const PipedRun& run) {
            if (static_cast<unsigned char>(c.bytes[0]) >= 0x80) {
                EXPECT_EQ(run.errors.find(c.bytes), std::string::npos) << "the bytes reached the terminal";
            }
        };

        PipedRun run = glyphpad({"sample", "demo.fnt", c.bytes}, dir);
        EXPECT_EQ(exit_code(run.status), in_font ? 0 : 2);  // a usage error, its usage after it
        const std::string usage =
            "usage: glyphpad sample [--charset NAME] [--spacing N] [--width N] [--wide] [--scale N] [--force] FONT TEXT [PICTURE]\n"
            "Try 'glyphpad sample --help'.\n";
        // A glyph the demo font leaves blank, and of no width, is named.
        bool blank = false;
        if (in_font) {
            GlyphRecord glyph = expected_glyph(read_file(dir.path / "demo.fnt"), kHeaderSize, static_cast<int>(c.code));
            blank = glyph.width == 0 && std::all_of(glyph.rows, glyph.rows + 12, [](unsigned char row) { return row == 0; });
        }
        EXPECT_EQ(run.errors, in_font      ? blank ? "glyphpad: demo.fnt: has blank glyphs for 1 character of the text: " +
                                                         std::string(code_text) + "\n" : ""
                              : c.code < 0 ? "glyphpad: the text is not UTF-8\n" + usage
                                           : "glyphpad: " + std::string(code_text) +
                                                 " has no glyph in latin1 (ISO 8859-1): --charset names the font's "
                                                 "characters\n" + usage);
        never_shown(run);

        run = glyphpad({"dump", "--glyphs", "'" + c.bytes + "'", "demo.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), printable ? 0 : 2);
        if (printable) {
            std::string line = "\nglyph " + std::to_string(c.code);
            std::size_t at = run.output.find(line);
            EXPECT_TRUE(at != std::string::npos &&
                        (run.output[at + line.size()] == '\n' || run.output[at + line.size()] == ' '))
                << run.output;
        } else {
            EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1), "glyphpad: --glyphs: " + quotes_refused + "\n");
        }
        never_shown(run);

        dir.write("glyph.txt", "glyph '" + c.bytes + "'\n#.......\n");
        run = glyphpad({"build", "glyph.txt", "glyph.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), printable ? 0 : 1);
        EXPECT_EQ(run.errors, printable ? "" : "glyphpad: glyph.txt:1: " + quotes_refused + "\n");
        if (printable) {
            EXPECT_EQ(expected_glyph(read_file(dir.path / "glyph.fnt"), kHeaderSize, static_cast<int>(c.code)).rows[0], 0x80);
        }
        never_shown(run);

        // Glyph 5's entry in the table holds the character, the others none.
        std::string psf = psf2_font(six, {});
        psf[12] = 1;
        for (int glyph = 0; glyph < 256; ++glyph) psf += (glyph == 5 ? c.bytes : "") + "\xFF";
        dir.write("source.psf", psf);
        run = glyphpad({"import", "source.psf", "out.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), c.code < 0 ? 1 : 0);
        // The spacing chosen aside.
        std::size_t spacing_note = run.errors.find("glyphpad: source.psf: spacing 0: ");
        if (spacing_note != std::string::npos) run.errors.erase(spacing_note, run.errors.find('\n', spacing_note) + 1 - spacing_note);
        // U+00FF, Latin-1's 255, has no glyph among the 255: said.
        EXPECT_EQ(run.errors, c.code < 0     ? "glyphpad: source.psf: the PSF Unicode table is not UTF-8 in glyph 5's entry\n"
                              : c.code == 0xFF ? "glyphpad: source.psf: its glyph of U+00FF, code 255 of latin1 (ISO 8859-1), "
                                                 "is left out: the font's glyphs end at 254\n"
                                               : "");
        if (in_font) {
            EXPECT_EQ(rows_of(expected_glyph(read_file(dir.path / "out.fnt"), kHeaderSize, static_cast<int>(c.code))),
                      rows_of(cell_of(six[5], 0, 0)));
        }
        never_shown(run);
    }
}

// A picture's title is the font's folder and name as characters: any
// character as it is, a control or bytes that are not UTF-8 (an overlong '<'
// among them) as '?'.
TEST(Sheet, TitlesThePictureWithTheFontsName) {
    const std::pair<const char*, const char*> cases[] = {
        {"caf\\xc3\\xa9", "main/caf\xC3\xA9"},
        {"\\xe2\\x82\\xac", "main/\xE2\x82\xAC"},
        {"a<b&c", "main/a&lt;b&amp;c"},
        {"\\xc0\\xbc", "main/??"},
        {"\\xe2\\x80\\xae", "main/?"},
        {"\\xc2\\x85", "main/?"},
        {"\\xe9t\\xe9", "main/?t?"},
    };
    for (const auto& [name, title] : cases) {
        SCOPED_TRACE(name);
        TempDir dir;
        dir.write("font.txt", "folder main\nname " + std::string(name) + "\nglyph 65\n#.......\n");
        ASSERT_EQ(exit_code(glyphpad({"build", "font.txt", "font.fnt"}, dir).status), 0);
        PipedRun run = glyphpad({"sheet", "font.fnt", "font.svg"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::string svg = read_file(dir.path / "font.svg");
        EXPECT_NE(svg.find("<title>" + std::string(title) + "</title>"), std::string::npos) << svg.substr(0, 200);
    }
}

// The baseline export gives is the bottom row most capitals and digits share
// (not the lowest ink of any, which is Q's tail); without them, the one most
// glyphs share; and the glyphs come back where they were.
TEST(Export, PutsTheBaselineUnderTheRowMostLettersStandOn) {
    struct Case {
        const char* what;
        std::string text;
        const char* box;  // FONTBOUNDINGBOX, FONT_ASCENT, FONT_DESCENT
    };
    const std::string kO = "\n.##.....\n#..#....\n#..#....\n.##.....\n";
    const Case cases[] = {
        {"capitals, Q's tail lower", "glyph 'O'" + kO + "glyph 'Q'" + kO + "...#....\nglyph '0'" + kO,
         "8 12 0 -8\n", },
        {"lower case alone", "glyph 'a'\n........\n........\n.###....\n#..#....\n.###....\n"
                             "glyph 'g'\n........\n........\n.###....\n#..#....\n.###....\n...#....\n"
                             "glyph 'o'\n........\n........\n.##.....\n#..#....\n.##.....\n",
         "8 12 0 -7\n"},
        {"no ink", "glyph 32\nwidth 3\n", "8 12 0 -3\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.txt", c.text);
        ASSERT_EQ(exit_code(glyphpad({"build", "font.txt", "font.fnt"}, dir).status), 0);
        PipedRun run = glyphpad({"export", "font.fnt", "font.bdf"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::string bdf = read_file(dir.path / "font.bdf");
        EXPECT_NE(bdf.find("\nFONTBOUNDINGBOX " + std::string(c.box)), std::string::npos) << bdf;
        int descent = -std::atoi(std::strrchr(c.box, ' ') + 1);
        EXPECT_NE(bdf.find("\nFONT_ASCENT " + std::to_string(12 - descent) + "\nFONT_DESCENT " + std::to_string(descent) +
                           "\n"),
                  std::string::npos);
        ASSERT_EQ(exit_code(glyphpad({"import", "font.bdf", "back.fnt"}, dir).status), 0);
        EXPECT_TRUE(read_file(dir.path / "back.fnt") == read_file(dir.path / "font.fnt"));
    }
}

// Some glyphs taken out, edited, and put back onto the font: the rest of it,
// tail and all, stays as it was.
TEST(BuildOnto, PutsBackTheGlyphsADumpOfSomeTookOut) {
    TempDir dir;
    const std::string demo = read_file(DEMO_FONT_PATH);
    const std::string font = demo + "and a tail";
    dir.write("font.fnt", font);
    PipedRun run = glyphpad({"dump", "--glyphs", "'A'-'B',0", "font.fnt", "some.txt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string text = read_file(dir.path / "some.txt");
    EXPECT_EQ(text.find("folder"), std::string::npos);
    EXPECT_NE(text.find("\n#   glyphpad build --onto FONT THIS-FILE FONT\n"), std::string::npos)
        << "built alone, the glyphs would make a font of nothing else";
    EXPECT_EQ(text.find("glyph 67"), std::string::npos);
    EXPECT_NE(text.find("\nglyph 0\n"), std::string::npos) << "a blank glyph of the set, to draw on";
    std::size_t stroke = text.find("#####...", text.find("\nglyph 65"));
    text.replace(stroke, 8, "#######.");
    dir.write("some.txt", text);
    // Built without --onto over a font, they would leave it these glyphs alone;
    // over a new name (or an empty file), they make a font of them alone.
    const std::string kPutBack = ":1: holds some glyphs of a font, which would replace all of font.fnt: put them back "
                                 "with glyphpad build --onto font.fnt ";
    const std::string kOrNew = " font.fnt; to make a font of these glyphs alone, name a new file\n";
    run = glyphpad({"build", "some.txt", "font.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: some.txt" + kPutBack + "some.txt" + kOrNew);
    run = glyphpad({"build", "-", "font.fnt"}, dir, "\xEF\xBB\xBF" + text);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: standard input" + kPutBack + "-" + kOrNew);
    EXPECT_TRUE(read_file(dir.path / "font.fnt") == font);
    dir.write("empty.fnt", "");
    for (const char* alone : {"alone.fnt", "empty.fnt"}) {
        run = glyphpad({"build", "some.txt", alone}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_EQ(read_file(dir.path / alone).size(), kFullSize);
    }
    run = glyphpad({"build", "--onto", "font.fnt", "some.txt", "font.fnt"}, dir);  // onto itself
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string built = read_file(dir.path / "font.fnt");
    ASSERT_EQ(built.size(), font.size());
    std::string expected = font;
    expected[record_at('A') + 1] = 7;                          // its width follows the drawing
    expected[record_at('A') + 3 + 5] = static_cast<char>(0xFE);  // the stroke, row 5
    EXPECT_TRUE(built == expected);

    // The first glyph and the last of a whole font, each as dump takes it out.
    for (const char* index : {"0", "254"}) {
        SCOPED_TRACE(index);
        dir.write("ends.fnt", demo);
        ASSERT_EQ(exit_code(glyphpad({"dump", "--glyphs", index, "ends.fnt", "end.txt"}, dir).status), 0);
        std::string end = read_file(dir.path / "end.txt");
        end.replace(end.rfind("........"), 8, "#######.");  // its last row
        dir.write("end.txt", end);
        run = glyphpad({"build", "--onto", "ends.fnt", "end.txt", "ends.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::string edited = read_file(dir.path / "ends.fnt");
        ASSERT_EQ(edited.size(), kFullSize);
        std::size_t record = record_at(std::atoi(index));
        EXPECT_EQ(static_cast<unsigned char>(edited[record + 3 + 11]), 0xFE);
        EXPECT_TRUE(edited.substr(0, record) == demo.substr(0, record));
    }

    dir.write("zip.txt", "header 0 37 7a bc af 27 1c\n");
    run = glyphpad({"build", "--onto", "font.fnt", "zip.txt", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: zip.txt:1: the font built would be read as a 7z archive, not a font: its first "
                          "bytes are 37 7a bc af 27 1c 00 00\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
    dir.write("more.txt", "length 100\n");
    run = glyphpad({"build", "--onto", "font.fnt", "more.txt", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: more.txt:1: built onto a font, a text gives no length or tail: the font's own are kept\n");
    // Onto a short font, a glyph past its end that is blank (as its dump shows
    // it) puts back nothing; one drawn would be lost, and is refused.
    dir.write("short.fnt", demo.substr(0, 100));
    run = glyphpad({"build", "--onto", "short.fnt", "some.txt", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors.substr(run.errors.find(": glyph")), ": glyph 65 lies past the end of the font built onto (length 100)\n");
    dir.write("short.fnt", demo.substr(0, 1000));
    ASSERT_EQ(exit_code(glyphpad({"dump", "--glyphs", "250-254", "short.fnt", "end.txt"}, dir).status), 0);
    EXPECT_NE(read_file(dir.path / "end.txt").find("\n# The font is 1000 bytes long: glyph 250 and those after it lie past its end"),
              std::string::npos);
    run = glyphpad({"build", "--onto", "short.fnt", "end.txt", "out.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == demo.substr(0, 1000));

    PipedRun sheet = glyphpad({"sheet", "--glyphs", "'A'-'C'", "font.fnt", "some.svg"}, dir);
    ASSERT_EQ(exit_code(sheet.status), 0) << sheet.errors;
    std::string svg = read_file(dir.path / "some.svg");
    std::size_t glyphs = 0;
    for (std::size_t at = svg.find("<g transform"); at != std::string::npos; at = svg.find("<g transform", at + 1)) ++glyphs;
    EXPECT_EQ(glyphs, 3U);
    EXPECT_NE(svg.find(">65 A</text>"), std::string::npos);
}

// A file of each kind glyphpad tells apart, made here, with the kind its
// messages name. What has no signature of its own (a calculator font) is any
// file of none of these kinds.
struct KindFile {
    std::string name;
    std::string bytes;
    std::string kind;
};

std::vector<KindFile> files_of_every_kind(const TempDir& scratch) {
    auto bytes = [](const char* text, std::size_t size) { return std::string(text, size); };
    std::string little_endian_40(bytes("\x28\0\0\0", 4));
    std::string bmp = "BM" + bytes("\x3A\0\0\0\0\0\0\0\x36\0\0\0", 12) + little_endian_40 +
                      bytes("\x01\0\0\0\x01\0\0\0\x01\0\x18\0", 12) + std::string(24, '\0');
    std::string exe = "MZ" + std::string(58, '\0') + bytes("\x40\0\0\0", 4) + bytes("PE\0\0\x64\x86", 6) + std::string(40, '\0');
    const std::string notes = "Fonts to draw: a bold one, a narrow one.\n";
    BdfFont bdf{{6, 10, 0, -2}, "ISO10646", "1", {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)}}};
    const std::string psf = psf2_font(patterned(6, 12), {});
    const std::string psf_gz = gzipped(scratch, psf);
    std::vector<KindFile> files = {
        {"drawn.svg", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- drawn by hand -->\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"4\" height=\"4\"/></svg>\n",
         "an SVG picture"},
        {"fonts.xml", "<?xml version=\"1.0\"?>\n<fonts><font name=\"demo\"/></fonts>\n", "an XML document"},
        {"page.html", "<!DOCTYPE html>\n<html><body>Fonts</body></html>\n", "an HTML page"},
        {"picture.png", bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29), "a PNG picture"},
        {"photo.jpg", bytes("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20), "a JPEG picture"},
        {"moving.gif", bytes("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xFF\xFF\xFF", 19), "a GIF picture"},
        {"image.bmp", bmp, "a BMP picture"},
        {"scan.tif", bytes("II*\0\x08\0\0\0\0\0", 10), "a TIFF picture"},
        {"photo.webp", "RIFF" + bytes("\x1A\0\0\0", 4) + "WEBPVP8 " + std::string(14, '\0'), "a WebP picture"},
        {"manual.pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n", "a PDF document"},
        {"empty.zip", "PK\x05\x06" + std::string(18, '\0'), "a zip archive"},
        {"pack.7z", "7z\xBC\xAF\x27\x1C" + bytes("\0\x04", 2) + std::string(24, '\0'), "a 7z archive"},
        {"libfont.a", "!<arch>\nnotes.txt/      0           0     0     644     41        `\n" + notes, "an ar archive"},
        {"notes.zst", bytes("\x28\xB5\x2F\xFD\x24\x29\x49\x01\0", 9) + notes, "a zstd-compressed file"},
        {"prog.exe", exe, "a Windows program"},
        {"data.sqlite", bytes("SQLite format 3\0\x10\0\x01\x01", 20) + std::string(80, '\0'), "an SQLite database"},
        {"utf16.txt", bytes("\xFF\xFEh\0i\0\n\0", 8), "a UTF-16 text"},
        {"utf16be.txt", bytes("\xFE\xFF\0h\0i\0\n", 8), "a UTF-16 text"},
        {"nomark16.txt", bytes("F\0o\0n\0t\0s\0 \0t\0o\0 \0d\0r\0a\0w\0\r\0\n\0", 30), "a UTF-16 text"},
        {"letter.doc", bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'),
         "an OLE document (an older Office file)"},
        {"tagged.mp3", bytes("ID3\x04\0\0\0\0\0\0", 10) + std::string(20, '\0'), "an MP3 or AAC audio file"},
        // Frames of 417 bytes (128 kbit/s at 44.1 kHz), the second where the first's header says.
        {"frames.mp3", bytes("\xFF\xFB\x90\x64", 4) + std::string(413, '\0') + bytes("\xFF\xFB\x90\x64", 4) +
                           std::string(413, '\0'), "an MP3 or AAC audio file"},
        {"sound.ogg", bytes("OggS\0\x02\0\0\0\0\0\0\0\0", 14), "an Ogg audio or video file"},
        {"sound.wav", bytes("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22), "a RIFF audio or video file (WAV, AVI)"},
        {"sound.flac", bytes("fLaC\0\0\0\x22\x10\0", 10), "a FLAC audio file"},
        {"clip.mp4", bytes("\0\0\0\x18" "ftypmp42\0\0\0\0", 16), "an MP4, QuickTime or HEIF file"},
        {"clip.webm", bytes("\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01", 9), "a Matroska or WebM video"},
        {"pack.rar", bytes("Rar!\x1A\x07\x01\0", 8), "a RAR archive"},
        {"notes.lz4", bytes("\x04\x22\x4D\x18\x64\x40\xA7", 7) + notes, "an lz4-compressed file"},
        {"notes.lz", bytes("LZIP\x01\x0C\0", 7) + notes, "an lzip-compressed file"},
        {"data.h5", bytes("\x89HDF\r\n\x1A\n\0\0\0\0", 12), "an HDF5 file"},
        {"Main.class", bytes("\xCA\xFE\xBA\xBE\0\0\0\x37", 8), "a Java class or Mach-O universal program"},
        {"prog.macho", bytes("\xCF\xFA\xED\xFE\x07\0\0\x01", 8), "a Mach-O program or library"},
        {"module.wasm", bytes("\0asm\x01\0\0\0", 8), "a WebAssembly module"},
        {"files.cpio", "070701" + std::string(104, '0') + "TRAILER!!!", "a cpio archive"},
        {"old.cpio", bytes("\xC7\x71\0\0", 4) + std::string(22, '\0'), "a cpio archive"},
        {"icon.ico", bytes("\0\0\x01\0\x01\0\x10\x10", 8) + std::string(14, '\0'), "an ICO icon"},
        {".font.fnt.recovery", "gprecov1" + std::string(12384, '\0'), "a glyphpad recovery file"},
        {"glyphpad", read_file(kGlyphpad), "an ELF program or library"},
        {"font.psf", psf, "a PSF font"},
        {"font1.psf", psf1_font(patterned(8, 8), {}), "a PSF font"},
        {"font.bdf", bdf_text(bdf), "a BDF font"},
        {"font.psf.gz", psf_gz, "a gzip-compressed PSF font"},
        {"font.bdf.gz", gzipped(scratch, bdf_text(bdf)), "a gzip-compressed BDF font"},
        // The fonts FreeType reads, by their first bytes alone.
        {"font.ttf", sfnt_directory(10, true), "an OpenType or TrueType font"},
        // Its search hints zero, which readers do without.
        {"hintless.ttf", sfnt_directory(10, false), "an OpenType or TrueType font"},
        {"font.otf", "OTTO" + std::string(40, '\0'), "an OpenType or TrueType font"},
        {"font.woff", "wOFF" + std::string(40, '\0'), "a WOFF font"},
        {"font.pfb", bytes("\x80\x01\x10\0\0\0%!PS-AdobeFont-1.0: X\n", 28), "a Type 1 font"},
        {"twice.psf.gz", gzipped(scratch, psf_gz), "gzip-compressed twice"},
        {"drawn.svgz", gzipped(scratch, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n"), "a gzip-compressed SVG picture"},
        {"os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
                       "ID=debian\nHOME_URL=\"https://www.debian.org/\"\n", "a plain text"},
        {"LICENSE", read_file(PROJECT_FOLDER "/LICENSE"), "a plain text"},
        {"README.md", "# Fonts\n\nname them, then glyph by glyph draw them.\n", "a plain text"},  // # and words
        // Notes whose first item looks like one of a glyphpad text, but not the rest.
        {"todo.txt", "# TODO\nname Alice\nBuy milk\n", "a plain text"},
        {"folders.txt", "folder Music\nfolder Photos\n", "a plain text"},
        {"config.txt", "# Config\nlength 100\nwidth=5\n", "a plain text"},
        {"stuff.txt", "tail 00\nsome other stuff\n", "a plain text"},
        {"french.txt", "D\xC3\xA9j\xC3\xA0 vu: \xC2\xAB caract\xC3\xA8res \xC2\xBB\r\n\x1B[1mgras\x1B[0m\n", "a plain text"},
        {"short.fnt", full_font().substr(0, 10), "a plain text"},  // line feeds and bytes from 0xA0 only
        {"about-tar.txt", std::string(256, '-') + "\nustar, the archive of POSIX\n" + std::string(300, '-') + "\n",
         "a plain text"},  // at 257, as in tar's header
        {"text.txt", "glyph 'A'\n#.......\n", "a glyphpad text"},
    };
    // Made by the tools themselves, where the machine has them.
    const std::pair<const char*, const char*> compressed[] = {{"xz", "an xz-compressed file"}, {"bzip2", "a bzip2-compressed file"}};
    for (const auto& [tool, kind] : compressed) {
        if (!has_tool(tool)) continue;
        scratch.write("notes", notes);
        EXPECT_EQ(std::system(("cd '" + scratch.path.string() + "' && " + tool + " -c notes > notes.packed").c_str()), 0);
        files.push_back({std::string("notes.") + tool, read_file(scratch.path / "notes.packed"), kind});
    }
    if (has_tool("tar")) {
        EXPECT_EQ(std::system(("cd '" + scratch.path.string() + "' && tar -cf notes.tar notes").c_str()), 0);
        files.push_back({"notes.tar", read_file(scratch.path / "notes.tar"), "a tar archive"});
    }
    if (has_tool("bdftopcf")) {
        scratch.write("font.fnt", read_file(DEMO_FONT_PATH));
        EXPECT_EQ(exit_code(glyphpad({"export", "font.fnt", "font.bdf"}, scratch).status), 0);
        EXPECT_EQ(std::system(("cd '" + scratch.path.string() + "' && bdftopcf -o font.pcf font.bdf").c_str()), 0);
        files.push_back({"font.pcf", read_file(scratch.path / "font.pcf"), "a PCF font"});
    }
    return files;
}

// Each of them given where a font is read, or where an output goes: refused,
// its kind named, and every file as it was.
TEST(FileKinds, NoFileOfAnotherKindIsReadAsAFontOrWrittenOver) {
    TempDir scratch;
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    dir.write("glyph.txt", "glyph 65\n");
    glyphpad({"sheet", "font.fnt", "sheet.svg"}, dir);
    glyphpad({"export", "font.fnt", "exported.bdf"}, dir);
    std::vector<KindFile> files = files_of_every_kind(scratch);
    // What a gzip stream holds is told only with zlib; without it, import says it needs zlib.
    if (!kZlib.found) {
        for (KindFile& file : files)
            if (file.bytes.rfind("\x1F\x8B", 0) == 0) file.kind = "a gzip-compressed file";
    }
    files.push_back({"sheet.svg", read_file(dir.path / "sheet.svg"), "an SVG picture"});
    files.push_back({"exported.bdf", read_file(dir.path / "exported.bdf"), "a BDF font"});
    // Under a name each picture and export writes too, for what its name does not ask for.
    for (const KindFile& file : files) {
        dir.write(file.name, file.bytes);
        dir.write(file.name + ".as.svg", file.bytes);
        dir.write(file.name + ".as.bdf", file.bytes);
    }
    const auto before = contents_of(dir.path);
    // What import reads (a PNG picture as a sheet, which this small one is not).
    auto is_font_of_another_format = [](const std::string& kind) {
        for (const char* font :
             {"PSF font", "BDF font", "PCF font", "TrueType font", "WOFF font", "Type 1 font", "PNG picture"})
            if (kind.find(font) != std::string::npos) return true;
        return false;
    };
    for (const KindFile& file : files) {
        SCOPED_TRACE(file.name + ", " + file.kind);
        const std::string& f = file.name;
        std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
            {{"dump", f, "out.txt"}, "not a calculator font"},
            {{"sheet", f, "out.svg"}, "not a calculator font"},
            {{"export", f, "out.bdf"}, "not a calculator font"},
            {{"export", f, "out.psf"}, "not a calculator font"},
            {{"sample", f, "Hi", "out.svg"}, "not a calculator font"},
            {{"build", "--onto", f, "glyph.txt", "out.fnt"}, "not a calculator font"},
        };
        if (!is_font_of_another_format(file.kind) && !refused_without_zlib(file.bytes))
            refusals.push_back({{"import", f, "out.fnt"}, "not what import reads"});
        // A text of another kind than glyphpad's is left to the text's reading, which names the line at fault.
        if (file.kind != "a plain text" && file.kind != "a glyphpad text")
            refusals.push_back({{"build", f, "out.fnt"}, "not a glyphpad text"});
        for (const auto& [arguments, what] : refusals) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            PipedRun run = glyphpad(arguments, dir);
            EXPECT_EQ(exit_code(run.status), 1);
            std::string message = "glyphpad: " + f + ": is " + file.kind + ", " + what;
            EXPECT_EQ(run.errors.substr(0, message.size()), message);
        }
        // As an output, it is written over only by a file of its own kind.
        auto ends_in = [&f](const std::string& ending) {
            return f.size() > ending.size() && f.substr(f.size() - ending.size()) == ending;
        };
        std::string exported = ends_in(".psf")      ? "a PSF font"
                               : ends_in(".psf.gz") ? "a gzip-compressed PSF font"
                               : ends_in(".bdf.gz") ? "a gzip-compressed BDF font"
                                                    : "a BDF font";
        std::string picture = f.size() > 4 && f.substr(f.size() - 4) == ".png" ? "a PNG picture" : "an SVG picture";
        // A name of an ending the command does not write is refused for that, before its kind is looked at.
        std::string base = f.substr(f[0] == '.' ? 1 : 0);
        bool plain = base.find('.') == std::string::npos;
        bool a_picture = plain || ends_in(".svg") || ends_in(".png");
        bool an_export = plain || ends_in(".bdf") || ends_in(".psf") || ends_in(".bdf.gz") || ends_in(".psf.gz");
        const std::string as_svg = a_picture ? f : f + ".as.svg";
        const std::string as_bdf = an_export ? f : f + ".as.bdf";
        if (!a_picture) picture = "an SVG picture";
        if (!an_export) exported = "a BDF font";
        const std::pair<std::vector<std::string>, std::string> writes[] = {
            {{"dump", "font.fnt", f}, "a glyphpad text"},
            {{"build", "glyph.txt", f}, "a calculator font"},
            {{"import", "exported.bdf", f}, "a calculator font"},
            {{"sheet", "font.fnt", as_svg}, picture},
            {{"sample", "font.fnt", "Hi", as_svg}, picture},
            {{"export", "font.fnt", as_bdf}, exported},
        };
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"sheet", "font.fnt", f}, {"sample", "font.fnt", "Hi", f}, {"export", "font.fnt", f}}) {
            if (arguments[0] == "export" ? an_export : a_picture) continue;
            SCOPED_TRACE(testing::PrintToString(arguments));
            PipedRun run = glyphpad(arguments, dir);
            EXPECT_EQ(exit_code(run.status), 2);
            const std::string message = "glyphpad: " + f + ": is no name glyphpad writes here: it writes ";
            EXPECT_EQ(run.errors.substr(0, message.size()), message);
        }
        for (const auto& [arguments, written] : writes) {
            if (written == file.kind || arguments[1] == f) continue;  // written over, or the input itself
            const std::string& out = arguments.back();
            SCOPED_TRACE(testing::PrintToString(arguments));
            PipedRun run = glyphpad(arguments, dir);
            EXPECT_EQ(exit_code(run.status), 1);
            // --force is offered where the name may take what is written (kinds_test holds it).
            const std::string said = "glyphpad: " + out + ": is " + file.kind + ": " + written + " would be written over it";
            EXPECT_EQ(run.errors.substr(0, said.size()), said);
        }
    }
    EXPECT_TRUE(contents_of(dir.path) == before) << "a file was written or changed";
}

// Nothing is lost where an output is written over: an empty file, or one of
// the kind written (the same command's output from another input), is replaced.
TEST(FileKinds, AnEmptyFileOrOneOfTheKindWrittenIsReplaced) {
    TempDir dir;
    std::string other = read_file(DEMO_FONT_PATH);
    other[record_at('A') + 3] = '\x55';
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    dir.write("other.fnt", other);
    dir.write("glyph.txt", "glyph 65\n#.......\n");
    dir.write("other.txt", "glyph 66\n.#......\n");
    glyphpad({"export", "font.fnt", "font.bdf"}, dir);
    glyphpad({"export", "other.fnt", "other.bdf"}, dir);
    struct Case {
        std::vector<std::string> other;      // what writes another file of the kind there
        std::vector<std::string> arguments;  // and what writes over it
    };
    const Case cases[] = {
        {{"dump", "other.fnt", "out.txt"}, {"dump", "font.fnt", "out.txt"}},
        {{"dump", "--glyphs", "65", "other.fnt", "out.txt"}, {"dump", "font.fnt", "out.txt"}},
        {{"build", "other.txt", "out.fnt"}, {"build", "glyph.txt", "out.fnt"}},
        {{"import", "other.bdf", "out.fnt"}, {"import", "font.bdf", "out.fnt"}},
        {{"sheet", "other.fnt", "out.svg"}, {"sheet", "font.fnt", "out.svg"}},
        {{"sample", "other.fnt", "Ah", "out.svg"}, {"sample", "font.fnt", "Ah", "out.svg"}},
        {{"export", "other.fnt", "out.bdf"}, {"export", "font.fnt", "out.bdf"}},
        {{"export", "other.fnt", "out.psf"}, {"export", "font.fnt", "out.psf"}},
        {{"export", "other.fnt", "out.psf.gz"}, {"export", "font.fnt", "out.psf.gz"}},
        {{"export", "other.fnt", "out.bdf.gz"}, {"export", "font.fnt", "out.bdf.gz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        if (!kZlib.found && c.arguments.back().find(".gz") != std::string::npos) continue;  // written only with zlib
        const std::string& out = c.arguments.back();
        dir.write(out, "");
        PipedRun run = glyphpad(c.arguments, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        const std::string written = read_file(dir.path / out);
        run = glyphpad(c.other, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_FALSE(read_file(dir.path / out) == written);
        run = glyphpad(c.arguments, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / out) == written);
    }
    // A text longer than what is looked at to tell a glyphpad text, cut there
    // inside a row, is still one: the row cut short is not looked at.
    std::string rows;
    for (int glyph = 0; glyph < 20; ++glyph) {  // some 2 KiB
        rows += "glyph " + std::to_string(glyph) + "\n";
        for (int row = 0; row < 12; ++row) rows += "#.......\n";
    }
    std::string drawn = "# drawn by hand\n" + rows;
    while (drawn.substr(1021, 3) != "\n#.") drawn.insert(2, "-");
    dir.write("drawn.txt", drawn);
    EXPECT_EQ(exit_code(glyphpad({"dump", "font.fnt", "drawn.txt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "drawn.txt") == glyphpad({"dump", "font.fnt"}, dir).output);
    // An empty font reads as the viewer reads it: a file that ends before its first byte.
    dir.write("empty.fnt", "");
    PipedRun run = glyphpad({"dump", "empty.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_NE(run.output.find("\nlength 0\n"), std::string::npos);
}

// A font that begins as a PSF 1 font does, but without its sound header (or
// room for its glyphs), is built and read back as the font it is.
TEST(FileKinds, AFontThatBeginsAsAPsfOneFontMightIsStillAFont) {
    for (const char* text : {"header 0 36 04\nglyph 65\n#.......\n", "header 0 36 04 08 08\n", "header 0 36 04 00 21\n",
                             "length 100\nheader 0 36 04 00 08\n"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        dir.write("font.txt", text);
        ASSERT_EQ(exit_code(glyphpad({"build", "font.txt", "font.fnt"}, dir).status), 0);
        PipedRun run = glyphpad({"dump", "font.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_NE(run.output.find("\nheader 0 36 04"), std::string::npos);
        run = glyphpad({"import", "font.fnt", "out.fnt"}, dir);
        EXPECT_EQ(run.errors.rfind("glyphpad: font.fnt: is no font glyphpad reads: ", 0), 0U) << run.errors;
    }
}

// An output that cannot be read, whose kind cannot be told, is not written over.
TEST(FileKinds, AnOutputThatCannotBeReadIsNotWrittenOver) {
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    std::filesystem::path out = dir.write("out.txt", "notes that may be read by none\n");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);  // run as nobody, who owns it
    }
    std::filesystem::permissions(out, std::filesystem::perms::owner_write);
    PipedOptions as_its_owner;
    as_its_owner.unprivileged = true;
    PipedRun run = run_piped({kGlyphpad, "dump", "font.fnt", "out.txt"}, dir.path, "", as_its_owner);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: out.txt: cannot be read, so its kind cannot be told (--force replaces it): Permission denied\n");
    EXPECT_EQ(read_file(out), "notes that may be read by none\n");
}

// A font only FreeType reads, where glyphpad was built without it, where the
// system has no FreeType to load, and where FreeType cannot read it: each
// says so, and nothing is written. FreeType is loaded for such a font only.
TEST(Import, SaysWhyAFontFreeTypeReadsCannotBeRead) {
    TempDir dir;
    // An sfnt header of 10 tables, and none of them.
    dir.write("broken.ttf", sfnt_directory(10, true));
    dir.write("out.fnt", kOldFont);
    const std::string kind = "glyphpad: broken.ttf: is an OpenType or TrueType font, which glyphpad reads through FreeType: ";
    PipedRun run = glyphpad({"import", "broken.ttf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    if (!kFreetype.found) {
        EXPECT_EQ(run.errors, kind + std::string(kWithoutFreetype) + "\n");
        return;
    }
    EXPECT_EQ(run.errors, "glyphpad: broken.ttf: FreeType cannot read it: unknown file format (error 2)\n");
    PipedOptions traced;
    traced.environment = {"LD_DEBUG=libs"};
    dir.write("font.bdf", bdf_text(BdfFont{{6, 10, 0, -2}, "ISO10646", "1", {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)}}}));
    run = glyphpad({"import", "font.bdf", "bdf.fnt"}, dir, traced);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.errors.find("libfreetype"), std::string::npos) << "FreeType loaded for a BDF font";
    run = glyphpad({"import", "broken.ttf", "out.fnt"}, dir, traced);
    EXPECT_NE(run.errors.find("libfreetype.so.6"), std::string::npos) << "LD_DEBUG shows no FreeType";
    run = glyphpad({"import", "broken.ttf", "out.fnt"}, dir, hiding_library("libfreetype.so.6"));
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, kind + "the library libfreetype.so.6 was not found (Debian package libfreetype6)\n");
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == kOldFont);
}

// A Windows bitmap font is read through FreeType too, and says so alike
// without it (fixtures/windows-6x12.fnt, fontforge's: see kinds_test).
TEST(Import, AWindowsFontIsReadThroughFreeType) {
    TempDir dir;
    dir.write("win.fnt", read_file(FIXTURES "/windows-6x12.fnt"));
    dir.write("out.fnt", kOldFont);
    const std::string kind = "glyphpad: win.fnt: is a Windows bitmap font, which glyphpad reads through FreeType: ";
    PipedRun run = glyphpad({"import", "win.fnt", "out.fnt"}, dir, hiding_library(kFreetype.found ? "libfreetype.so.6" : "none"));
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, kind + (kFreetype.found ? "the library libfreetype.so.6 was not found (Debian package libfreetype6)"
                                                  : kWithoutFreetype) + "\n");
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == kOldFont);
    if (!kFreetype.found) return;
    run = glyphpad({"import", "win.fnt", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    const std::string ansi = read_file(dir.path / "out.fnt");
    EXPECT_EQ(expected_glyph(ansi, kHeaderSize, 'A').height, 7);
    // A header of the OEM set, the system's own code page, names no map: read by position.
    std::string oem = read_file(FIXTURES "/windows-6x12.fnt");
    oem[85] = static_cast<char>(255);
    dir.write("oem.fnt", oem);
    run = glyphpad({"import", "oem.fnt", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(run.errors.rfind("glyphpad: oem.fnt: tells its characters in Windows character set 255, which glyphpad "
                               "has no map of: read by position\n", 0), 0U) << run.errors;
    EXPECT_TRUE(read_file(dir.path / "out.fnt").substr(kHeaderSize) == ansi.substr(kHeaderSize));
}

// A font FreeType reads is mapped into memory: cut short by another program
// meanwhile, it ends the import with a message, not a fault, and nothing is
// written.
TEST(Import, AFontCutShortWhileItIsReadEndsTheImportWithAMessage) {
    if (!kFreetype.found) GTEST_SKIP() << "needs FreeType";
    TempDir dir;
    dir.write("cut.ttf", sfnt_directory(10, true));
    dir.write("out.fnt", kOldFont);
    PipedOptions cut_short = hiding_library("none");
    cut_short.environment.push_back("CUT_SHORT_AFTER_MAP=" + (dir.path / "cut.ttf").string());
    PipedRun run = glyphpad({"import", "cut.ttf", "out.fnt"}, dir, cut_short);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: the font being imported was cut short while it was read\n");
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == kOldFont);
}

// Real fonts from Debian's packages, where the machine has them.
// --glyphs takes those glyphs alone, and they alone decide the fit: VGA's
// ASCII fits a row up, though its Latin-1 accents and fractions do not.
TEST(Import, TakesTheGlyphsNamedAndTheyAloneDecideTheFit) {
    const std::filesystem::path vga = "/usr/share/consolefonts/Lat15-VGA14.psf.gz";
    if (!std::filesystem::exists(vga)) GTEST_SKIP() << "needs console-setup-linux";
    if (!kZlib.found) GTEST_SKIP() << "needs zlib";
    TempDir dir;
    PipedRun run = glyphpad({"import", "--shift", "0,-1", vga.string(), "all.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_NE(run.errors.find("do not fit the 8x12 cell"), std::string::npos) << run.errors;
    run = glyphpad({"import", "--glyphs", "32-126", "--shift", "0,-1", vga.string(), "ascii.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    std::string font = read_file(dir.path / "ascii.fnt");
    EXPECT_NE(expected_glyph(font, kHeaderSize, 'A').rows[3], 0);
    for (int index : {31, 127, 0xBD, 0xE9}) {
        GlyphRecord glyph = expected_glyph(font, kHeaderSize, index);
        EXPECT_EQ(rows_of(glyph), std::string(12, '\0')) << "glyph " << index;
        EXPECT_EQ(glyph.width, 0) << "glyph " << index;
    }
}

TEST(Import, ReadsTheConsoleFontsOfDebian) {
    const std::filesystem::path terminus = "/usr/share/consolefonts/Lat15-Terminus12x6.psf.gz";
    if (!std::filesystem::exists(terminus)) GTEST_SKIP() << "needs console-setup-linux";
    TempDir dir;
    PipedRun run = glyphpad({"import", terminus.string(), "t.fnt"}, dir);
    if (!kZlib.found) {
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.errors, "glyphpad: " + terminus.string() + kInflatedWithoutZlib);
        return;
    }
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    // Its box-drawing glyphs ink their cells' last column: set with no blank column between.
    EXPECT_EQ(run.errors, "glyphpad: " + terminus.string() + ": its glyph of U+00FF, code 255 of latin1 (ISO 8859-1), "
                          "is left out: the font's glyphs end at 254\n"
                          "glyphpad: " + terminus.string() + ": spacing 0: 11 of its 188 inked glyphs ink the last "
                          "column of their advance, so each width is its advance, and the font keeps that spacing for "
                          "export and sample\n");
    std::string font = read_file(dir.path / "t.fnt");
    EXPECT_EQ(font.substr(kNameField, 7), std::string("t\0\0\0\0\0\0", 7));
    EXPECT_EQ(expected_glyph(font, kHeaderSize, ' ').width, 6);  // its cell's
    // Exported, it is a font of character cells again, each as wide as the source's.
    ASSERT_EQ(exit_code(glyphpad({"export", "t.fnt", "t.bdf"}, dir).status), 0);
    std::string bdf = read_file(dir.path / "t.bdf");
    EXPECT_NE(bdf.find("\nSPACING \"C\"\n"), std::string::npos);
    EXPECT_EQ(count_of(bdf, "\nDWIDTH "), count_of(bdf, "\nDWIDTH 6 0\n"));
    // Each letter is the glyph the font's own table gives it: 6 pixels wide, one byte a row.
    ASSERT_EQ(std::system(("gzip -dc '" + terminus.string() + "' > '" + (dir.path / "t.psf").string() + "'").c_str()), 0);
    PsfRead psf = read_psf2(read_file(dir.path / "t.psf"));
    ASSERT_TRUE(psf.ok);
    for (int letter : {int{'A'}, int{'g'}, 0xE9}) {
        SCOPED_TRACE(letter);
        auto glyph = std::find(psf.first_character.begin(), psf.first_character.end(), letter);
        ASSERT_NE(glyph, psf.first_character.end());
        EXPECT_EQ(rows_of(expected_glyph(font, kHeaderSize, letter)),
                  psf.glyphs[static_cast<std::size_t>(glyph - psf.first_character.begin())]);
    }
}

}  // namespace
