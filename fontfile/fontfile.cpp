#include "fontfile.h"

#include "file_names.h"
#include "portability.h"

namespace {

bool is_directory(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

// 0..255, or -1 once the file has ended; a read error counts as the end.
// After the end nothing more is read, whatever the stream would give. These
// programs have one thread: the stream needs no lock for each of its 3913 reads.
int read_byte(FontFile& font) {
    if (font.ended) return -1;
    int byte = getc_unlocked(font.stream);
    if (byte == EOF) font.ended = true;
    return byte == EOF ? -1 : byte;
}

}  // namespace

bool FontFile::open(const char* path) {
    stream = open_for_reading(path);
    if (stream != nullptr && is_directory(stream)) close();
    ended = false;
    name[0] = '\0';
    return stream != nullptr;
}

void FontFile::skip(int count) {
    for (int i = 0; i < count; ++i) read_byte(*this);
}

const char* FontFile::read_folder_part() {
    skip(kFolderOffset);
    return read_name();
}

const char* FontFile::read_name_part() {
    skip(kNameOffset - (kFolderOffset + kNameLength));
    read_name();
    skip(kRecordsOffset - (kNameOffset + kNameLength));
    return name;
}

const char* FontFile::read_name() {
    int stored = 0;
    while (stored < kNameLength) {
        int byte = read_byte(*this);
        if (byte < 0) break;
        name[stored++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    if (stored > 0) name[stored] = '\0';
    return name;
}

GlyphRecord FontFile::read_glyph() {
    GlyphRecord glyph{};
    glyph.y_offset = read_byte(*this);
    glyph.width = read_byte(*this);
    glyph.height = read_byte(*this);
    for (unsigned char& row : glyph.rows) {
        int byte = read_byte(*this);
        row = static_cast<unsigned char>(byte < 0 ? 255 : byte);
    }
    return glyph;
}

void FontFile::close() {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
}

