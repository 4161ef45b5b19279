// glyphpad's import of Debian's own fonts, where the machine has them, checked
// glyph by glyph against FreeType's own reading of the same file (linked here
// directly): the X11 fonts as PCF (read through FreeType) and as the BDF that
// pcf2bdf makes of them (read by glyphpad itself), Terminus's OpenType bitmaps
// and DejaVu's outlines at 12 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "font_bytes.h"
#include "freetype_reading.h"
#include "process.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir) {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, "");
}

bool has_tool(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0; }

struct RealFont {
    const char* what;
    const char* path;
    const char* package;
    std::vector<std::string> options;
    bool through_pcf2bdf = false;  // the PCF made BDF first: glyphpad's own reader
    int size = 12;
};

// The font imported, and each of its 255 glyphs as FreeType reads the same
// file (the BDF, for one made by pcf2bdf), placed by the same rules.
void check_import(const RealFont& font) {
    SCOPED_TRACE(font.what);
    TempDir dir;
    std::string source = font.path;
    if (font.through_pcf2bdf) {
        if (!has_tool("pcf2bdf")) GTEST_SKIP() << "needs pcf2bdf";
        PipedRun run = run_piped({"/bin/sh", "-c", "gzip -dc '" + source + "' > f.pcf && pcf2bdf -o f.bdf f.pcf"},
                                 dir.path, "");
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        source = (dir.path / "f.bdf").string();
    }
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), font.options.begin(), font.options.end());
    arguments.insert(arguments.end(), {source, "out.fnt"});
    PipedRun run = glyphpad(arguments, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    RenderedFont rendered = render_with_freetype(source, font.size);
    ASSERT_EQ(rendered.error, "");
    int spacing = spacing_of(rendered);
    std::array<ExpectedCell, 255> cells = cells_of(rendered, spacing);
    std::string imported = read_file(dir.path / "out.fnt");
    // A spacing other than the default one is kept in the font's tail.
    ASSERT_EQ(imported.substr(kFullSize), spacing == 1 ? "" : "glyphpad spacing " + std::to_string(spacing) + "\n");
    int present = 0;
    for (int index = 0; index < 255; ++index) {
        SCOPED_TRACE("glyph " + std::to_string(index));
        GlyphRecord got = expected_glyph(imported, kHeaderSize, index);
        const ExpectedCell& cell = cells[static_cast<std::size_t>(index)];
        EXPECT_EQ(std::string(got.rows, got.rows + 12), std::string(cell.rows.begin(), cell.rows.end()));
        EXPECT_EQ(got.width, cell.width);
        present += rendered.glyphs[static_cast<std::size_t>(index)].present ? 1 : 0;
    }
    EXPECT_GT(present, 90) << "too few glyphs to tell anything";
}

void check_imports(const std::vector<RealFont>& fonts) {
    for (const RealFont& font : fonts) {
        if (!std::filesystem::exists(font.path)) GTEST_SKIP() << "needs " << font.package << " (" << font.path << ")";
        check_import(font);
    }
}

const char* const kMisc = "/usr/share/fonts/X11/misc/";
const char* const k75dpi = "/usr/share/fonts/X11/75dpi/";

TEST(RealFonts, X11FixedAsPcfAndBdf) {
    std::string latin1 = std::string(kMisc) + "6x12-ISO8859-1.pcf.gz";
    std::string koi8 = std::string(kMisc) + "6x12-KOI8-R.pcf.gz";
    check_imports({
        {"6x12, Latin-1, PCF", latin1.c_str(), "xfonts-base", {}},
        {"6x12, Latin-1, BDF", latin1.c_str(), "xfonts-base", {}, true},
        // Glyph N is KOI8-R's code N, as the font's own encoding is.
        {"6x12, KOI8-R, PCF", koi8.c_str(), "xfonts-base", {"--charset", "koi8-r"}},
        {"6x12, KOI8-R, BDF", koi8.c_str(), "xfonts-base", {"--charset", "koi8-r"}, true},
        // By position, glyph N is the font's own code N: KOI8-R's again, whatever character it stands for.
        {"6x12, KOI8-R, PCF, by position", koi8.c_str(), "xfonts-base", {"--codes", "index"}},
    });
}

// helvR08 of all Unicode has a box far wider than its Latin-1 glyphs'; its @
// reaches a column past the cell, and is cut.
TEST(RealFonts, X11HelveticaProportional) {
    std::string unicode = std::string(k75dpi) + "helvR08.pcf.gz";
    std::string latin1 = std::string(k75dpi) + "helvR08-ISO8859-1.pcf.gz";
    check_imports({
        {"helvR08, PCF", unicode.c_str(), "xfonts-75dpi", {"--clip"}},
        {"helvR08, BDF", unicode.c_str(), "xfonts-75dpi", {"--clip"}, true},
        {"helvR08, Latin-1, BDF", latin1.c_str(), "xfonts-75dpi", {"--clip"}, true},
    });
}

TEST(RealFonts, TerminusOpenTypeBitmaps) {
    check_imports({
        {"Terminus, its 12-pixel strike", "/usr/share/fonts/opentype/terminus/terminus-normal.otb", "fonts-terminus-otb",
         {}},
        {"Terminus, the strike nearest 13 pixels", "/usr/share/fonts/opentype/terminus/terminus-normal.otb",
         "fonts-terminus-otb", {"--size", "13", "--clip"}, false, 13},
    });
}

TEST(RealFonts, DejaVuOutlinesInMonochrome) {
    check_imports({
        {"DejaVu Sans at 12 pixels", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core",
         {"--size", "12", "--clip"}},
        {"DejaVu Sans, no size given: 12 pixels", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core",
         {"--clip"}},
        {"DejaVu Sans Mono at 9 pixels", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "fonts-dejavu-core",
         {"--size", "9", "--clip"}, false, 9},
    });
}

// A text set with sample from the imported font stands where the source's
// own advances set it: the same pixels, in the same columns, each glyph at its
// origin (one whose ink begins left of it moved right alone). helvR08 and
// courR08 ink the columns up to the next glyph's origin, so import sets them
// with no blank column between, and sample takes that spacing from the font;
// the letters that ink past their advance (helvR08's a, r, f, t, y, W;
// courR08's W) cannot stand where it sets them, and are not in the text.
TEST(RealFonts, SampleSetsATextWhereTheSourceSetsIt) {
    struct Case {
        const char* file;
        const char* text;  // in Latin-1
    };
    const Case cases[] = {
        {"helvR08-ISO8859-1.pcf.gz", "Bonjou, \xE7" "e qu'on voudl le plus ? Ho! Hum..."},
        {"courR08-ISO8859-1.pcf.gz", "Portez ce vieux whisky au juge blond qui fume: 1234567890 \xE7\xE0 {[|]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = std::string(k75dpi) + c.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "needs xfonts-75dpi";
        TempDir dir;
        ASSERT_EQ(exit_code(glyphpad({"import", "--clip", path, "f.fnt"}, dir).status), 0);
        std::string text;
        for (char latin1 : std::string(c.text)) {
            auto code = static_cast<unsigned char>(latin1);
            text += code < 0x80 ? std::string(1, latin1)
                                : std::string{static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
        }
        PipedRun run = glyphpad({"sample", "--wide", "--width", "10000", "f.fnt", text}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        RenderedFont font = render_with_freetype(path, 12);
        int top = 0;
        for (const RenderedGlyph& glyph : font.glyphs)
            if (glyph.present && glyph.bitmap.width() > 0) top = std::max(top, glyph.top);
        std::set<std::pair<int, int>> source;
        int pen = 0;
        for (char latin1 : std::string(c.text)) {
            const RenderedGlyph& glyph = font.glyphs[static_cast<unsigned char>(latin1)];
            int column = column_in_cell(glyph);
            for (int y = 0; y < glyph.bitmap.height(); ++y)
                for (int x = 0; x < glyph.bitmap.width(); ++x)
                    if (glyph.bitmap.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                        source.insert({pen + column + x, top - glyph.top + y});
            pen += glyph.advance;
        }
        EXPECT_EQ(sample_pixels(run.output), source);
    }
}

// A font whose advances are all one comes back so through import then export,
// each glyph's DWIDTH the source's advance (FreeType's reading of it), and its
// box-drawing lines join in a sample: its glyphs ink their cells' last column,
// so import sets them with no blank column between, and export and sample
// take that spacing from the font.
TEST(RealFonts, MonospacedFontsKeepTheirAdvances) {
    struct Case {
        const char* what;
        std::string path;
        const char* package;
        const char* spacing;  // the BDF's SPACING
        bool box_lines;       // it draws cp437's box lines
    };
    const Case cases[] = {
        {"clR8x12", std::string(kMisc) + "clR8x12.pcf.gz", "xfonts-base", "C", false},
        {"courR08", std::string(k75dpi) + "courR08-ISO8859-1.pcf.gz", "xfonts-75dpi", "P", false},
        {"Terminus 12x6", "/usr/share/consolefonts/Lat15-Terminus12x6.psf.gz", "console-setup-linux", "C", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!std::filesystem::exists(c.path)) GTEST_SKIP() << "needs " << c.package;
        TempDir dir;
        std::vector<std::string> import = {"import", "--clip", c.path, "f.fnt"};
        if (c.box_lines) import.insert(import.begin() + 1, {"--charset", "cp437"});
        PipedRun run = glyphpad(import, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_NE(run.errors.find(": spacing 0: "), std::string::npos) << run.errors;
        ASSERT_EQ(exit_code(glyphpad({"export", "f.fnt", "f.bdf"}, dir).status), 0);
        std::string bdf = read_file(dir.path / "f.bdf");
        EXPECT_NE(bdf.find("\nSPACING \"" + std::string(c.spacing) + "\"\n"), std::string::npos);
        if (!c.box_lines) {
            // Each glyph's advance the source's, by its code.
            RenderedFont font = render_with_freetype(c.path, 12);
            ASSERT_EQ(font.error, "");
            int checked = 0;
            for (std::size_t at = bdf.find("\nENCODING "); at != std::string::npos; at = bdf.find("\nENCODING ", at + 1)) {
                int code = std::stoi(bdf.substr(at + 10));
                std::size_t dwidth = bdf.find("\nDWIDTH ", at);
                int advance = std::stoi(bdf.substr(dwidth + 8));
                ASSERT_TRUE(code >= 0 && code < 255) << code;
                EXPECT_EQ(advance, font.glyphs[static_cast<std::size_t>(code)].advance) << "code " << code;
                ++checked;
            }
            EXPECT_GT(checked, 90);
            continue;
        }
        // U+2500 set three times over is one unbroken line.
        run = glyphpad({"sample", "--charset", "cp437", "--wide", "f.fnt", "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        std::set<std::pair<int, int>> pixels = sample_pixels(run.output);
        ASSERT_FALSE(pixels.empty());
        int row = pixels.begin()->second;
        int columns = 0;
        for (const auto& [x, y] : pixels) columns += y == row ? 1 : 0;
        EXPECT_EQ(columns, 18) << run.output;  // three cells of 6
    }
}

// DejaVu Sans at 10 pixels: each glyph placed by itself, only those whose
// own ink is wider than the cell are cut.
TEST(RealFonts, OnlyGlyphsWiderThanTheCellAreCut) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "needs fonts-dejavu-core";
    TempDir dir;
    PipedRun run = glyphpad({"import", "--size", "10", "--clip", path, "f.fnt"}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    RenderedFont font = render_with_freetype(path, 10);
    ASSERT_EQ(font.error, "");
    std::set<int> wide;
    for (int code = 0; code < 255; ++code) {
        const RenderedGlyph& glyph = font.glyphs[static_cast<std::size_t>(code)];
        int first = 1000;
        int last = -1;
        for (const std::string& row : glyph.bitmap.rows)
            for (int x = 0; x < static_cast<int>(row.size()); ++x)
                if (row[static_cast<std::size_t>(x)] == '#') {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (glyph.present && last - first + 1 > 8) wide.insert(code);
    }
    std::set<int> cut;
    for (std::size_t at = run.errors.find(": glyph "); at != std::string::npos; at = run.errors.find(": glyph ", at + 1)) {
        std::size_t end = run.errors.find('\n', at);
        if (run.errors.substr(at, end - at).find("cut at the cell's edges") != std::string::npos)
            cut.insert(std::stoi(run.errors.substr(at + 8)));
    }
    EXPECT_FALSE(wide.empty());
    EXPECT_EQ(cut, wide) << run.errors;
}

}  // namespace

// Windows bitmap fonts as fontforge writes them from xfonts-base's 6x12 and
// 5x8: a .fnt of code page 1252, one of 1251 (whose header fontforge leaves
// at 1252's set, so the test names 1251's there, as a font of that page has
// it), and a .fon of both strikes. Glyph N of each import, through --charset
// of the font's own page, is FreeType's code N; through another set, each
// glyph is the one of its character's code in the font's page.
TEST(RealFonts, WindowsBitmapFontsFromFontforge) {
    if (!has_tool("fontforge") || !has_tool("pcf2bdf")) GTEST_SKIP() << "needs fontforge and pcf2bdf";
    for (const char* font : {"6x12.pcf.gz", "5x8.pcf.gz"})
        if (!std::filesystem::exists(std::string(kMisc) + font)) GTEST_SKIP() << "needs xfonts-base";
    TempDir made;
    PipedRun run = run_piped(
        {"/bin/sh", "-c",
         std::string("gzip -dc ") + kMisc + "6x12.pcf.gz > 12.pcf && pcf2bdf -o 12.bdf 12.pcf && gzip -dc " + kMisc +
             "5x8.pcf.gz > 8.pcf && pcf2bdf -o 8.bdf 8.pcf && fontforge -quiet -lang=ff -c '"
             "Open(\"12.bdf\"); Reencode(\"win\"); Generate(\"ansi.fnt\", \"fnt\"); "
             "Open(\"12.bdf\"); Reencode(\"CP1251\"); Generate(\"cyrillic.fnt\", \"fnt\"); "
             "Open(\"12.bdf\"); Reencode(\"win\"); Import(\"8.bdf\"); Generate(\"both.fon\", \"fon\")' 2>/dev/null"},
        made.path, "");
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    // fontforge names each .fnt after its strike.
    const std::string ansi = (made.path / "ansi-12.fnt").string();
    const std::string fon = (made.path / "both.fon").string();
    std::string cyrillic = read_file(made.path / "cyrillic-12.fnt");
    ASSERT_GT(cyrillic.size(), 118U);
    ASSERT_EQ(cyrillic[85], '\0');  // the header's character set, 1252's
    cyrillic[85] = static_cast<char>(204);
    made.write("cp1251.fnt", cyrillic);
    const std::string cp1251 = (made.path / "cp1251.fnt").string();
    check_imports({
        {"6x12, code page 1252, .fnt", ansi.c_str(), "fontforge", {"--charset", "cp1252"}},
        {"6x12, code page 1251, .fnt", cp1251.c_str(), "fontforge", {"--charset", "cp1251"}},
        {"the .fon's 12-pixel strike", fon.c_str(), "fontforge", {"--charset", "cp1252"}},
        {"the .fon's 8-pixel strike, nearest 9", fon.c_str(), "fontforge", {"--size", "9", "--charset", "cp1252"}, false,
         8},
    });
    // Through another set: latin9's euro, Š and Œ are 1252's codes 0x80, 0x8A
    // and 0x8C, cyrillic's Ж 1251's 0xC6; the glyphs the set has not, said.
    struct Through {
        std::string source;
        const char* charset;
        int glyph;
        int code;
        const char* note;
    };
    const Through cases[] = {
        {ansi, "latin9", 0xA4, 0x80, "is a font of cp1252 (Windows code page 1252): 27 of its characters have no "
                                     "glyph in latin9 (ISO 8859-15) (--charset cp1252 keeps them)"},
        {ansi, "latin9", 0xA6, 0x8A, nullptr},
        {ansi, "latin9", 0xBC, 0x8C, nullptr},
        {ansi, "latin1", 0xE9, 0xE9, "is a font of cp1252 (Windows code page 1252): 27 of its characters have no "
                                     "glyph in latin1 (ISO 8859-1) (--charset cp1252 keeps them)"},
        {cp1251, "cyrillic", 0xB6, 0xC6, "is a font of cp1251 (Windows code page 1251): 32 of its characters have "
                                         "no glyph in cyrillic (ISO 8859-5) (--charset cp1251 keeps them)"},
    };
    TempDir dir;
    for (const Through& c : cases) {
        SCOPED_TRACE(std::string(c.charset) + " " + std::to_string(c.glyph));
        // One baseline for both imports, whichever glyphs each takes.
        run = glyphpad({"import", "--baseline", "10", "--charset", c.charset, c.source, "set.fnt"}, dir);
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        if (c.note != nullptr) {
            EXPECT_NE(run.errors.find(std::string(": ") + c.note + "\n"), std::string::npos) << run.errors;
        }
        std::string own_page = c.source == ansi ? "cp1252" : "cp1251";
        ASSERT_EQ(exit_code(glyphpad({"import", "--baseline", "10", "--charset", own_page, c.source, "page.fnt"}, dir)
                                .status),
                  0);
        GlyphRecord got = expected_glyph(read_file(dir.path / "set.fnt"), kHeaderSize, c.glyph);
        GlyphRecord page = expected_glyph(read_file(dir.path / "page.fnt"), kHeaderSize, c.code);
        EXPECT_EQ(std::string(got.rows, got.rows + 12), std::string(page.rows, page.rows + 12));
        EXPECT_NE(std::string(got.rows, got.rows + 12), std::string(12, '\0'));
    }
}

// DejaVu Sans Mono with the glyph records of A to J overwritten (through its
// loca table, its table directory left whole): FreeType cannot render them,
// nor the accented letters made of them. Each such glyph the import takes is
// named, the first eight, the rest counted, and nothing is written; --glyphs
// without them imports the rest as the whole font gives them.
TEST(RealFonts, GlyphsFreeTypeCannotRenderAreNamedAndFailTheImport) {
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "needs fonts-dejavu-core";
    TempDir dir;
    std::string font = read_file(path);
    auto big = [&font](std::size_t at, int bytes) {
        unsigned long value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | static_cast<unsigned char>(font.at(at + static_cast<std::size_t>(i)));
        return value;
    };
    std::map<std::string, std::size_t> tables;
    for (unsigned long i = 0; i < big(4, 2); ++i) tables[font.substr(12 + 16 * i, 4)] = big(12 + 16 * i + 8, 4);
    ASSERT_TRUE(tables.count("head") && tables.count("loca") && tables.count("glyf"));
    bool long_offsets = big(tables["head"] + 50, 2) == 1;
    std::vector<unsigned long> damaged_letters;
    for (unsigned long letter = 'A'; letter <= 'J'; ++letter) damaged_letters.push_back(letter);
    for (unsigned glyph : glyph_indexes(path, damaged_letters)) {
        ASSERT_NE(glyph, 0U);
        std::size_t at = tables["loca"] + (long_offsets ? 4 : 2) * glyph;
        unsigned long start = long_offsets ? big(at, 4) : 2 * big(at, 2);
        unsigned long end = long_offsets ? big(at + 4, 4) : 2 * big(at + 2, 2);
        ASSERT_LT(start, end);
        font.replace(tables["glyf"] + start, end - start, end - start, '\xFF');
    }
    dir.write("bad.ttf", font);
    RenderedFont rendered = render_with_freetype((dir.path / "bad.ttf").string(), 9);
    std::vector<int> unreadable;
    for (int code = 0; code < 255; ++code)
        if (rendered.unreadable[static_cast<std::size_t>(code)]) unreadable.push_back(code);
    ASSERT_GT(unreadable.size(), 10U) << "the letters and some made of them";
    // A font there before is left as it was.
    ASSERT_EQ(exit_code(glyphpad({"import", "--size", "9", "--clip", path, "out.fnt"}, dir).status), 0);
    const std::string before = read_file(dir.path / "out.fnt");
    PipedRun run = glyphpad({"import", "--size", "9", "--clip", "bad.ttf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_TRUE(read_file(dir.path / "out.fnt") == before);
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = run.errors.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(run.errors.substr(at, end - at));
    // After the note of ÿ, which no import takes.
    ASSERT_EQ(lines.size(), 11U) << run.errors;
    EXPECT_EQ(lines[0].rfind("glyphpad: bad.ttf: its glyph of U+00FF", 0), 0U);
    lines.erase(lines.begin());
    std::string kept;  // the --glyphs that takes the others
    for (int code = 0, first = -1; code <= 255; ++code) {
        bool taken = code < 255 && rendered.glyphs[static_cast<std::size_t>(code)].present;
        if (taken && first < 0) first = code;
        if (taken || first < 0) continue;
        kept += (kept.empty() ? "" : ",") + std::to_string(first) + (code - 1 > first ? "-" + std::to_string(code - 1) : "");
        first = -1;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        char named[80];
        std::snprintf(named, sizeof named, "glyphpad: bad.ttf: glyph %d (U+%04X): FreeType cannot render it: ",
                      unreadable[i], static_cast<unsigned>(unreadable[i]));
        EXPECT_EQ(lines[i].rfind(named, 0), 0U) << lines[i];
    }
    EXPECT_EQ(lines[8], "glyphpad: bad.ttf: and " + std::to_string(unreadable.size() - 8) + " other glyphs cannot be read");
    EXPECT_EQ(lines[9], "glyphpad: bad.ttf: " + std::to_string(unreadable.size()) +
                            " glyphs of the font cannot be read, so nothing is written: --glyphs leaves them out "
                            "(--glyphs " + kept + ")");
    // Those named by --glyphs alone count: the capitals, then the lower case.
    run = glyphpad({"import", "--size", "9", "--clip", "--glyphs", "'B'-'C'", "bad.ttf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors.find("glyph 65 "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("glyphpad: bad.ttf: glyph 67 (U+0043): FreeType cannot render it: "), std::string::npos);
    EXPECT_NE(run.errors.find(": 2 glyphs of the font cannot be read, so nothing is written: --glyphs leaves them out\n"),
              std::string::npos) << run.errors;
    for (const std::string& glyphs : {std::string("'a'-'z'"), kept}) {
        SCOPED_TRACE(glyphs);
        TempDir whole;
        ASSERT_EQ(exit_code(glyphpad({"import", "--size", "9", "--clip", "--glyphs", glyphs, path, "out.fnt"}, whole)
                                .status),
                  0);
        run = glyphpad({"import", "--size", "9", "--clip", "--glyphs", glyphs, "bad.ttf", "out.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "out.fnt") == read_file(whole.path / "out.fnt"));
    }
}
