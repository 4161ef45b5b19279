// The forward-only reader over whole, truncated and shifted font files.
#include <gtest/gtest.h>

#include <vector>

#include "font_bytes.h"

namespace {

struct Walk {
    bool opened = false;
    std::string folder;
    std::string name;
    std::vector<GlyphRecord> glyphs;
};

// The header walk and record walk both programs make.
Walk walk(const std::filesystem::path& path) {
    Walk result;
    FontFile font;
    result.opened = font.open(path.c_str());
    if (!result.opened) return result;
    HeaderNames names = walk_header(font);
    result.folder = names.folder;
    result.name = names.name;
    for (int i = 0; i < 255; ++i) result.glyphs.push_back(font.read_glyph());
    font.close();
    return result;
}

void expect_records(const Walk& walked, const std::string& bytes, std::size_t records_start) {
    ASSERT_EQ(walked.glyphs.size(), 255U);
    for (int i = 0; i < 255; ++i) {
        GlyphRecord want = expected_glyph(bytes, records_start, i);
        ASSERT_TRUE(same_glyph(walked.glyphs[static_cast<std::size_t>(i)], want))
            << "record " << i << ": got " << describe(walked.glyphs[static_cast<std::size_t>(i)]) << ", want "
            << describe(want);
    }
}

// The walk of `bytes`: opened, the two names, and every record as the model
// reads it from `records_start`.
void expect_walk(const Walk& walked, const char* folder, const char* name, const std::string& bytes,
                 std::size_t records_start = kHeaderSize) {
    ASSERT_TRUE(walked.opened);
    EXPECT_EQ(walked.folder, folder);
    EXPECT_EQ(walked.name, name);
    expect_records(walked, bytes, records_start);
}

TEST(FontReader, FullFileGivesAllRecordsAndIgnoresTrailingBytes) {
    TempDir dir;
    for (const std::string& tail : {std::string(), std::string(1000, '\n'), std::string("\x01\x02", 2)}) {
        std::string bytes = full_font("abc", "abcdefg");  // "abc" then four zero bytes; a name with no room for a zero
        ASSERT_EQ(bytes.size(), kFullSize);
        Walk walked = walk(dir.write("font.bin", bytes + tail));
        expect_walk(walked, "abc", "abcdefg", bytes);
        EXPECT_TRUE(same_glyph(walked.glyphs[254], pattern_glyph(254)));
    }
}

TEST(FontReader, ShortFilesGiveMissingNumbersAndInkedRows) {
    struct Case {
        const char* where;
        std::size_t length;
        const char* folder;
        const char* name;
        int index = -1;       // a record shown as it must read, beside the model's
        GlyphRecord literal = {};  // (expected_glyph) for every record
    };
    const GlyphRecord missing = {-1, -1, -1, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}};
    const Case cases[] = {
        {"empty file", 0, "", ""},
        {"before offset 10", 5, "", ""},
        {"inside the folder part", 13, "mai", "mai"},
        {"40 bytes: the name part repeats the folder part", 40, "main", "main", 0, missing},
        {"inside the name part", 66, "main", "gr"},
        {"inside the header after the names", 80, "main", "grec"},
        {"inside record 0", kHeaderSize + 7, "main", "grec"},
        {"record 10 holds only its Y offset", record_at(10) + 1, "main", "grec", 10,
         {10, -1, -1, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}}},
        {"one byte short", kFullSize - 1, "main", "grec"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::string bytes = full_font().substr(0, c.length);
        Walk walked = walk(dir.write("short.bin", bytes));
        expect_walk(walked, c.folder, c.name, bytes);
        if (c.index >= 0) {
            const GlyphRecord& read = walked.glyphs[static_cast<std::size_t>(c.index)];
            EXPECT_TRUE(same_glyph(read, c.literal)) << describe(read);
        }
    }
}

TEST(FontReader, LineFeedInANameShiftsEveryLaterField) {
    // The folder part stops after its third byte, so the name part is read from
    // offset 60 and the records from 84: nothing re-aligns them.
    std::string bytes = font_header("ab\nmain", "");
    bytes.resize(60);
    bytes += "shifted";
    bytes += std::string(17, '\n');
    std::size_t records_start = bytes.size();
    ASSERT_EQ(records_start, 84U);
    for (int i = 0; i < 255; ++i) bytes += glyph_bytes(pattern_glyph(i));

    TempDir dir;
    Walk walked = walk(dir.write("shifted.bin", bytes));
    expect_walk(walked, "ab\n", "shifted", bytes, records_start);
    EXPECT_TRUE(same_glyph(walked.glyphs[0], pattern_glyph(0)));
}

TEST(FontReader, ZeroByteInsideANameIsKeptButEndsTheText) {
    // Zero bytes do not stop the read: the field still takes its 7 bytes.
    TempDir dir;
    std::string bytes = full_font(std::string("a\0bc\0de", 7), std::string("\0xyz", 4));
    Walk walked = walk(dir.write("zero.bin", bytes));
    expect_walk(walked, "a", "", bytes);
}

TEST(FontReader, OpensOnlyReadableFiles) {
    TempDir dir;
    std::filesystem::path read_only = dir.write("ro.bin", full_font());
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    std::filesystem::create_directory(dir.path / "folder");

    FontFile font;
    EXPECT_TRUE(font.open(read_only.c_str()));
    font.close();
    EXPECT_FALSE(font.open((dir.path / "missing.bin").c_str()));
    EXPECT_FALSE(font.open((dir.path / "folder").c_str()));
    EXPECT_FALSE(font.open(""));
}

}  // namespace
