/*
 * Builds font files for the tests byte by byte, works out what a reader should report for them,
 * and keeps them in a scratch folder. full_font joins one header to 255 pattern records;
 * expected_glyph goes the other way and decodes a record straight from raw bytes, to be set
 * against what FontFile returns. The folder lasts as long as its TempDir object.
 */
#include "font_bytes.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string font_header(const std::string& folder_field, const std::string& name_field) {
    std::string header(kHeaderSize, '\0');
    // Before the fields go in, every third byte is a line feed and the others lie in 0xA0 to 0xBF,
    // which are negative where char is signed.
    for (std::size_t i = 0; i < kHeaderSize; ++i) header[i] = static_cast<char>(i % 3 == 0 ? '\n' : 0xA0 + i % 32);
    auto put_field = [&](std::size_t offset, const std::string& field) {
        std::string padded = field;
        // resize both pads and cuts: "main" gains three zeros, and a longer field loses what
        // follows its seventh byte, so the header keeps its length.
        padded.resize(7, '\0');
        header.replace(offset, 7, padded);
    };
    put_field(kFolderField, folder_field);
    put_field(kNameField, name_field);
    return header;
}

std::string glyph_bytes(const GlyphRecord& glyph) {
    std::string bytes;
    bytes += static_cast<char>(glyph.y_offset);
    bytes += static_cast<char>(glyph.width);
    bytes += static_cast<char>(glyph.height);
    for (unsigned char row : glyph.rows) bytes += static_cast<char>(row);
    return bytes;
}

GlyphRecord pattern_glyph(int index) {
    // For indexes 0 to 254 these numbers fit in a byte: 254 gives 7, 204 and 1. The rows wrap at
    // 256, so its row 0 is 1779 - 1536 = 243.
    GlyphRecord glyph{index % 13, 200 + index % 50, 255 - index, {}};
    for (int row = 0; row < 12; ++row) glyph.rows[row] = static_cast<unsigned char>(index * 7 + row * 31 + 1);
    return glyph;
}

std::string full_font(const std::string& folder_field, const std::string& name_field) {
    std::string bytes = font_header(folder_field, name_field);
    for (int i = 0; i < 255; ++i) bytes += glyph_bytes(pattern_glyph(i));
    return bytes;
}

GlyphRecord expected_glyph(const std::string& bytes, std::size_t records_start, int index) {
    auto byte_at = [&](std::size_t field) {
        std::size_t offset = records_start + static_cast<std::size_t>(index) * kRecordSize + field;
        // The cast keeps bytes from 0x80 up positive, so -1 can only mean past the end. A record
        // may be cut midway: with 5 bytes left, the three numbers and rows 0 and 1 are real, and
        // rows 2 to 11 become 255.
        return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : -1;
    };
    GlyphRecord glyph{byte_at(0), byte_at(1), byte_at(2), {}};
    for (int row = 0; row < 12; ++row) {
        int value = byte_at(3 + static_cast<std::size_t>(row));
        glyph.rows[row] = static_cast<unsigned char>(value < 0 ? 255 : value);
    }
    return glyph;
}

HeaderNames walk_header(FontFile& font) {
    HeaderNames names;
    names.folder = font.read_folder_part();
    names.name = font.read_name_part();
    return names;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fontfile-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in this buffer, so the path is taken from it
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    // Traversable by the unprivileged user some process tests run as.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                           std::filesystem::perms::others_exec);
}

TempDir::~TempDir() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& bytes) const {
    return write_in(path, name, bytes);
}

std::filesystem::path TempDir::write_in(const std::filesystem::path& folder, const std::string& name,
                                        const std::string& bytes) {
    std::filesystem::path file = folder / name;
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::map<std::string, std::string> contents_of(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    // Opening a FIFO to read would block until a writer came, so FIFOs are left out.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!entry.is_fifo()) contents[entry.path().filename().string()] = read_file(entry.path());
    return contents;
}

bool same_glyph(const GlyphRecord& a, const GlyphRecord& b) {
    return a.y_offset == b.y_offset && a.width == b.width && a.height == b.height &&
           std::memcmp(a.rows, b.rows, sizeof a.rows) == 0;
}

std::string describe(const GlyphRecord& glyph) {
    std::ostringstream text;
    text << glyph.y_offset << ' ' << glyph.width << ' ' << glyph.height << " rows";
    for (unsigned char row : glyph.rows) text << ' ' << static_cast<int>(row);
    return text.str();
}
