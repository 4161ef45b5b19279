// The header text the exporter renders, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "font_bytes.h"
#include "header_text.h"

namespace {

// The header walk, then the header, as the exporter makes them.
std::string header_of(const std::string& bytes) {
    TempDir dir;
    std::filesystem::path path = dir.write("font.fnt", bytes);
    FontFile font;
    EXPECT_TRUE(font.open(path.c_str()));
    walk_header(font);
    static HeaderText header;
    header = HeaderText{};
    render_header(font.name, font, header);
    font.close();
    EXPECT_FALSE(header.overflowed);
    return std::string(header.bytes, header.length);
}

TEST(HeaderText, DeclaresEveryRecordOfAFullFont) {
    std::string bytes = full_font("main", "grec");
    std::string header = header_of(bytes);
    EXPECT_EQ(header, expected_header("grec", bytes));
    EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 5 + 1 + 254);
    EXPECT_EQ(header.substr(header.size() - 2), "};");
    std::string separators = "}},\n{";
    std::size_t count = 0;
    for (std::size_t at = header.find(separators); at != std::string::npos; at = header.find(separators, at + 1)) ++count;
    EXPECT_EQ(count, 254U);
}

TEST(HeaderText, ShortFontGivesMinusOneAndFullRows) {
    std::string header = header_of(full_font("main", "grec").substr(0, 80));
    std::string missing = "{-1,-1,-1,{255,255,255,255,255,255,255,255,255,255,255,255}}";
    std::string entries;
    for (int i = 0; i < kGlyphCount; ++i) entries += missing + (i != kGlyphCount - 1 ? ",\n" : "");
    EXPECT_EQ(header.substr(header.find("CHAR ")), "CHAR grec_font[]={" + entries + "};");
}

TEST(HeaderText, NamesTheListAfterTheNamePartAsRead) {
    struct Case {
        std::string name_field;
        const char* head;
    };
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
    GlyphRecord widest{255, 255, 255, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}};
    std::string bytes = font_header("main", "abcdefg");
    for (int i = 0; i < kGlyphCount; ++i) bytes += glyph_bytes(widest);
    EXPECT_EQ(header_of(bytes), expected_header("abcdefg", bytes));
}

}  // namespace
