// Font files made in the tests, byte by byte, and a scratch folder to put them in.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "fontfile.h"

// The layout as the tests know it. They name it themselves, apart from the
// code's constants (fontfile.h), so that a wrong constant there shows here.
constexpr std::size_t kFolderField = 10;
constexpr std::size_t kNameField = 64;
constexpr std::size_t kHeaderSize = 88;
constexpr std::size_t kRecordSize = 15;
constexpr std::size_t kFullSize = kHeaderSize + 255 * kRecordSize;  // 3913
// Where record `index` begins.
constexpr std::size_t record_at(int index) { return kHeaderSize + static_cast<std::size_t>(index) * kRecordSize; }

// 88 header bytes: the two 7-byte name fields at offsets 10 and 64 (zero-padded),
// the skipped bytes filled with a pattern that includes line feeds and zeros.
std::string font_header(const std::string& folder_field, const std::string& name_field);

// 15 bytes: Y offset, width, height, 12 rows.
std::string glyph_bytes(const GlyphRecord& glyph);

// Record i of the full test font: every field differs from its neighbours, so a
// record read one byte off shows.
GlyphRecord pattern_glyph(int index);

// What an output held before a command that may write over it: a few bytes
// of each kind, short enough to compare. A font's are binary (a file is read
// as one when it is no other kind); a glyphpad text's begin with an item.
inline const std::string kOldFont("\0an old font", 12);
inline const std::string kOldText = "# an old text\nglyph 1\n";

// A complete 3913-byte font of pattern glyphs.
std::string full_font(const std::string& folder_field = "main", const std::string& name_field = "grec");

// The record a reader must give for glyph `index` of `bytes` read from offset
// `records_start`: missing numbers -1, missing rows 255.
GlyphRecord expected_glyph(const std::string& bytes, std::size_t records_start, int index);

// The header walk, without the console: afterwards the font stands at glyph
// record 0 and its name storage holds the name part.
struct HeaderNames {
    std::string folder;
    std::string name;
};
HeaderNames walk_header(FontFile& font);

struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Writes `bytes` to a file of that name in the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;
    static std::filesystem::path write_in(const std::filesystem::path& folder, const std::string& name,
                                          const std::string& bytes);
};

std::string read_file(const std::filesystem::path& path);
// Every file of a folder with its bytes: what a refused command must leave as it was.
std::map<std::string, std::string> contents_of(const std::filesystem::path& folder);

bool same_glyph(const GlyphRecord& a, const GlyphRecord& b);
// A record's numbers and rows, for a failure message.
std::string describe(const GlyphRecord& glyph);
