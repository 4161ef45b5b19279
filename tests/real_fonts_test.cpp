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
    std::array<ExpectedCell, 255> cells = cells_of(rendered, 1);
    std::string imported = read_file(dir.path / "out.fnt");
    ASSERT_EQ(imported.size(), kFullSize);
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
// own advances set it: the same pixels, in the same columns (but for the
// blank ones the box of the glyphs begins with). helvR08 inks the columns up
// to the next glyph's origin, where --spacing 1 would leave one blank: it is
// set with none; its letters that ink past their advance (a, r, f, t, y, W)
// cannot stand where it sets them, and are not in the text.
TEST(RealFonts, SampleSetsATextWhereTheSourceSetsIt) {
    std::string path = std::string(k75dpi) + "helvR08-ISO8859-1.pcf.gz";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "needs xfonts-75dpi";
    TempDir dir;
    ASSERT_EQ(exit_code(glyphpad({"import", "--clip", "--spacing", "0", path, "helv.fnt"}, dir).status), 0);
    const std::string text = "Bonjou, \xC3\xA7" "e qu'on voudl le plus ? Ho! Hum...";
    PipedRun run = glyphpad({"sample", "--wide", "--width", "10000", "--spacing", "0", "helv.fnt", text}, dir);
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    RenderedFont font = render_with_freetype(path, 12);
    int left = 0;
    int top = 0;
    for (const RenderedGlyph& glyph : font.glyphs) {
        if (!glyph.present || glyph.bitmap.width() == 0) continue;
        left = std::min(left, glyph.left);
        top = std::max(top, glyph.top);
    }
    std::set<std::pair<int, int>> source;
    int pen = 0;
    for (char c : std::string("Bonjou, \xE7" "e qu'on voudl le plus ? Ho! Hum...")) {
        const RenderedGlyph& glyph = font.glyphs[static_cast<unsigned char>(c)];
        for (int y = 0; y < glyph.bitmap.height(); ++y)
            for (int x = 0; x < glyph.bitmap.width(); ++x)
                if (glyph.bitmap.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                    source.insert({pen + glyph.left - left + x, top - glyph.top + y});
        pen += glyph.advance;
    }
    EXPECT_EQ(sample_pixels(run.output), source);
}

}  // namespace
