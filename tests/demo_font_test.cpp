// The bundled demo font, as its drawing makes it.
#include <gtest/gtest.h>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"

namespace {

TEST(DemoFont, HoldsTheDrawnGlyphsAtTheirCharacterCodes) {
    std::string bytes = read_file(DEMO_FONT_PATH);
    ASSERT_EQ(bytes.size(), kFullSize);
    EXPECT_EQ(bytes.substr(10, 7), std::string("main\0\0\0", 7));
    EXPECT_EQ(bytes.substr(64, 7), std::string("demo\0\0\0", 7));
    struct Case {
        int index;
        GlyphRecord glyph;
    };
    const Case cases[] = {
        {'A', {2, 5, 7, {0, 0, 112, 136, 136, 248, 136, 136, 136, 0, 0, 0}}},
        {'1', {2, 4, 7, {0, 0, 32, 96, 32, 32, 32, 32, 112, 0, 0, 0}}},
        {'.', {7, 3, 2, {0, 0, 0, 0, 0, 0, 0, 96, 96, 0, 0, 0}}},
        {' ', {0, 0, 0, {}}},  // not drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GlyphRecord got = expected_glyph(bytes, kHeaderSize, c.index);
        EXPECT_TRUE(same_glyph(got, c.glyph)) << describe(got);
    }
    for (char digit = '0'; digit <= 'Z'; digit = digit == '9' ? 'A' : static_cast<char>(digit + 1))
        EXPECT_EQ(expected_glyph(bytes, kHeaderSize, digit).height, 7) << digit;
}

// The README shows this picture of the demo font: it is the font's own.
TEST(DemoFont, TheSheetInTheReadmeIsTheFonts) {
    TempDir dir;
    PipedRun run = run_piped({GLYPHPAD_PATH, "sheet", DEMO_FONT_PATH, "sheet.svg"}, dir.path, "");
    ASSERT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_TRUE(same_text(read_file(dir.path / "sheet.svg"), read_file(DEMO_SHEET_PATH)))
        << "run: glyphpad sheet build/default/demo.fnt demo/demo-sheet.svg";
}

}  // namespace
