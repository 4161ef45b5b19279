#include "fontfile.h"

#include <cstring>

namespace {

// The file's bytes as a source of the walk, as the reader's stream is one.
struct ByteSource {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at;
    int get() { return at < size ? bytes[at++] : -1; }
};

// The steps of the walk, over either source: skipped bytes, and a name of at
// most 7 bytes that stops after a line feed; a name that finds no byte leaves
// the old text.
template <typename Source>
void skip(Source& source, int count) {
    for (int i = 0; i < count; ++i) source.get();
}

template <typename Source>
void read_name(Source& source, char (&name)[kNameLength + 1]) {
    int stored = 0;
    while (stored < kNameLength) {
        int byte = source.get();
        if (byte < 0) break;
        name[stored++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    if (stored > 0) name[stored] = '\0';
}

template <typename Source>
void walk_to_folder_part(Source& source, char (&name)[kNameLength + 1]) {
    skip(source, kFolderOffset);
    read_name(source, name);
}

// From the folder part on, the name part read over it, to glyph record 0.
template <typename Source>
void walk_to_records(Source& source, char (&name)[kNameLength + 1]) {
    skip(source, kNameOffset - (kFolderOffset + kNameLength));
    read_name(source, name);
    skip(source, kRecordsOffset - (kNameOffset + kNameLength));
}

}  // namespace

bool FontFile::open(const char* path) {
    name[0] = '\0';
    return input.open(path);
}

const char* FontFile::read_folder_part() {
    walk_to_folder_part(input, name);
    return name;
}

const char* FontFile::read_name_part() {
    walk_to_records(input, name);
    return name;
}

void walk_to_names(const unsigned char* bytes, std::size_t size, char (&folder)[kNameLength + 1],
                   char (&name)[kNameLength + 1]) {
    ByteSource source{bytes, size, 0};
    name[0] = '\0';
    walk_to_folder_part(source, name);
    std::memcpy(folder, name, sizeof folder);
    walk_to_records(source, name);
}

void walk_to_name_part(const unsigned char* bytes, std::size_t size, char (&name)[kNameLength + 1]) {
    char folder[kNameLength + 1];
    walk_to_names(bytes, size, folder, name);
}
// The record is read in its order, one byte at a time.
static_assert(kRecordYOffset == 0 && kRecordWidth == 1 && kRecordHeight == 2 && kRecordRows == 3);

GlyphRecord FontFile::read_glyph() {
    GlyphRecord glyph{};
    glyph.y_offset = input.get();
    glyph.width = input.get();
    glyph.height = input.get();
    for (unsigned char& row : glyph.rows) {
        int byte = input.get();
        row = static_cast<unsigned char>(byte < 0 ? 255 : byte);
    }
    return glyph;
}

void FontFile::close() { input.close(); }

