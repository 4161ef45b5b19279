// The bundled demo font, as its drawing makes it.
#include <gtest/gtest.h>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"

namespace {

TEST(DemoFont, HoldsTheDrawnGlyphsAtTheirCharacterCodes) {
    std::string bytes = read_file(DEMO_FONT_PATH);
    // Fatal, because the substr calls and glyph reads below count on a whole font.
    ASSERT_EQ(bytes.size(), kFullSize);
    // The length is passed because a plain literal would end at its first NUL, leaving four
    // characters instead of seven.
    EXPECT_EQ(bytes.substr(10, 7), std::string("main\0\0\0", 7));
    EXPECT_EQ(bytes.substr(64, 7), std::string("demo\0\0\0", 7));
    struct Case {
        int index;
        GlyphRecord glyph;
    };
    // Each record is Y offset, width, height, then twelve row bytes with the leftmost pixel in the
    // top bit. For 'A', two blank rows give offset 2, and 136 is 10001000 in binary, whose last
    // ink in the fifth column gives width 5. Width counts from the left edge: 96 is 01100000, so
    // '.' is 3 wide with two inked columns.
    const Case cases[] = {
        {'A', {2, 5, 7, {0, 0, 112, 136, 136, 248, 136, 136, 136, 0, 0, 0}}},
        {'1', {2, 4, 7, {0, 0, 32, 96, 32, 32, 32, 32, 112, 0, 0, 0}}},
        {'.', {7, 3, 2, {0, 0, 0, 0, 0, 0, 0, 96, 96, 0, 0, 0}}},
        {' ', {0, 3, 0, {}}},  // no ink, 3 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        GlyphRecord got = expected_glyph(bytes, kHeaderSize, c.index);
        EXPECT_TRUE(same_glyph(got, c.glyph)) << describe(got);
    }
    // After '9' the loop jumps to 'A', passing over the punctuation between them.
    for (char digit = '0'; digit <= 'Z'; digit = digit == '9' ? 'A' : static_cast<char>(digit + 1))
        EXPECT_EQ(expected_glyph(bytes, kHeaderSize, digit).height, 7) << digit;
    // Printable ASCII and the letters French needs, at their Latin-1 codes, are drawn.
    std::vector<int> drawn;
    // Starts just after the space, which has no ink.
    for (int index = '!'; index <= '~'; ++index) drawn.push_back(index);
    for (int letter : {0xC0, 0xC2, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCE, 0xCF, 0xD4, 0xD9, 0xDB, 0xDC, 0xE0, 0xE2, 0xE7,
                       0xE8, 0xE9, 0xEA, 0xEB, 0xEE, 0xEF, 0xF4, 0xF9, 0xFB, 0xFC, 0xAB, 0xBB, 0xB0})
        drawn.push_back(letter);
    for (int index : drawn) {
        GlyphRecord glyph = expected_glyph(bytes, kHeaderSize, index);
        EXPECT_NE(std::string(glyph.rows, glyph.rows + 12), std::string(12, '\0')) << index;
    }
}

// The README shows these pictures of the demo font: they are the font's own.
TEST(DemoFont, ThePicturesInTheReadmeAreTheFonts) {
    struct Case {
        std::vector<std::string> command;  // after glyphpad, and before the picture's name
        const char* picture;
    };
    // The sample text is split after \xA7 because a hex escape takes in every hex digit that
    // follows, and the 'a' after it is one.
    const Case cases[] = {
        {{"sheet", DEMO_FONT_PATH}, DEMO_FOLDER "/demo-sheet.svg"},
        {{"sample", DEMO_FONT_PATH, "Bonjour, \xC3\xA7" "a va ?"}, DEMO_FOLDER "/sample.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        TempDir dir;
        Command command = with_arguments(GLYPHPAD_PATH, c.command);
        command.push_back("picture.svg");
        PipedRun run = run_piped(command, dir.path, "");
        ASSERT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_TRUE(same_text(read_file(dir.path / "picture.svg"), read_file(c.picture)))
            << "make it again with glyphpad (build/default/glyphpad), as this test does";
    }
}

}  // namespace
