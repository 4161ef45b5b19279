/*
 * Walks a font through input.get(), each step starting where the previous one stopped: open,
 * read_folder_part, read_name_part, then read_glyph once per record.
 */
#include "fontfile.h"

bool FontFile::open(const char* path) {
    name[0] = '\0';
    return input.open(path);
}

void FontFile::skip(int count) {
    for (int i = 0; i < count; ++i) input.get();
}

const char* FontFile::read_folder_part() {
    skip(kFolderOffset);
    return read_name();
}

const char* FontFile::read_name_part() {
    // 64 - (10 + 7) = 47 bytes are skipped, however many the folder part really took.
    skip(kNameOffset - (kFolderOffset + kNameLength));
    read_name();
    skip(kRecordsOffset - (kNameOffset + kNameLength));
    return name;
}

const char* FontFile::read_name() {
    int stored = 0;
    while (stored < kNameLength) {
        int byte = input.get();
        if (byte < 0) break;
        name[stored++] = static_cast<char>(byte);
        // The line feed is stored before the loop stops, so it counts among the 7 bytes and stays
        // in the name.
        if (byte == '\n') break;
    }
    if (stored > 0) name[stored] = '\0';
    return name;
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

