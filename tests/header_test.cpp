// The header text the exporter renders, byte for byte.
#include <gtest/gtest.h>

#include "font_bytes.h"
#include "header_text.h"
#include "texts.h"

namespace {

// The header walk, then the header, as the exporter makes them.
std::string header_of(const std::string& bytes) {
    TempDir dir;
    std::filesystem::path path = dir.write("font.fnt", bytes);
    FontFile font;
    // Checks here use EXPECT, since googletest's ASSERT macros return without a value and so
    // cannot stand in a function that returns a string.
    EXPECT_TRUE(font.open(path.c_str()));
    walk_header(font);
    // One object serves each call, so the assignment below clears it first; otherwise the text and
    // length of the previous font could carry over.
    static HeaderText header;
    header = HeaderText{};
    render_header(font, header);
    font.close();
    EXPECT_FALSE(header.overflowed);
    return std::string(header.bytes, header.length);
}

TEST(HeaderText, DeclaresEveryRecordOfAFullFont) {
    EXPECT_TRUE(same_text(header_of(full_font("main", "grec")), golden_header()));
}

TEST(HeaderText, ShortFontGivesMinusOneAndFullRows) {
    // The header takes 88 bytes and the first record starts after it, so a cut at 80 leaves no
    // record and each of the 255 entries is a missing one.
    std::string header = header_of(full_font("main", "grec").substr(0, 80));
    std::string missing = "{-1,-1,-1,{255,255,255,255,255,255,255,255,255,255,255,255}}";
    std::string entries;
    for (int i = 0; i < 255; ++i) entries += missing + (i != 254 ? ",\n" : "");
    EXPECT_EQ(header.substr(header.find("CHAR ")), "CHAR grec_font[]={" + entries + "};");
}

TEST(HeaderText, NamesTheListAfterTheNamePartAsRead) {
    struct Case {
        std::string name_field;
        const char* head;
    };
    // The second name is built with an explicit length of 3, since a plain C string would end at
    // its leading NUL and lose the bytes after it.
    const Case cases[] = {
        {"abcdefg", "\n\nCHAR abcdefg_font[]={{"},
        {std::string("\0bc", 3), "\n\nCHAR _font[]={{"},     // an empty name part
        {"ab\n", "\n\nCHAR ab\n_font[]={{"},                   // a line feed breaks the declaration line
        {"1-2 3", "\n\nCHAR 1-2 3_font[]={{"},                 // no check that it is an identifier
        {"\x1b[1m\x9b", "\n\nCHAR \x1b[1m\x9b_font[]={{"},       // bytes masked on the console stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name_field));
        std::string header = header_of(full_font("main", c.name_field));
        EXPECT_NE(header.find(std::string("HAVE FUN!!!!!!*/") + c.head), std::string::npos) << header.substr(0, 200);
    }
}

TEST(HeaderText, TheLargestHeaderFits) {
    // 255 takes three digits, the longest a byte prints as, and the name has seven characters;
    // header_of itself fails the test if the text overflows.
    GlyphRecord widest{255, 255, 255, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}};
    std::string bytes = font_header("main", "abcdefg");
    for (int i = 0; i < 255; ++i) bytes += glyph_bytes(widest);
    std::string header = header_of(bytes);
    std::vector<std::string> entries = header_entries(header);
    ASSERT_EQ(entries.size(), 255U);
    for (const std::string& entry : entries) ASSERT_EQ(entry, "{255,255,255,{255,255,255,255,255,255,255,255,255,255,255,255}}");
    EXPECT_EQ(header.substr(header.size() - 3), "}};");
    EXPECT_NE(header.find("\nCHAR abcdefg_font[]={{255,"), std::string::npos);
}

}  // namespace
