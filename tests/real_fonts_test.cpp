// glyphpad's import of Debian's own fonts, where the machine has them, checked
// glyph by glyph against FreeType's own reading of the same file (linked here
// directly): the X11 fonts as PCF (read through FreeType) and as the BDF that
// pcf2bdf makes of them (read by glyphpad itself), Terminus's OpenType bitmaps
// and DejaVu's outlines at 12 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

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
