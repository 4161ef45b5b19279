// The bundled demo font, as its drawing makes it.
#include <gtest/gtest.h>

#include "font_bytes.h"
#include "process.h"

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

TEST(DemoFont, ToolRefusesABadDrawing) {
    TempDir dir;
    struct Case {
        const char* source;
        const char* message;
    };
    const Case cases[] = {
        {"glyph 255\n", "no glyph index from 0 to 254"},
        {"glyph 12x\n", "no glyph index from 0 to 254"},
        {"colour red\n", "unknown line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        dir.write("bad.glyphs", c.source);
        PipedRun run = run_piped({MAKE_FONT_PATH, "bad.glyphs", "out.fnt"}, dir.path, "");
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
    }
}

}  // namespace
