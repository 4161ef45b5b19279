#include "header_text.h"

#include <cstdio>

#include "portability.h"

namespace {

void append_glyph(const GlyphRecord& glyph, HeaderText& header) {
    header.append('{');
    const int numbers[] = {glyph.y_offset, glyph.width, glyph.height};
    for (int number : numbers) {
        header.append_int(number);
        header.append(',');
    }
    header.append('{');
    for (int row = 0; row < kRowCount; ++row) {
        if (row != 0) header.append(',');
        header.append_int(glyph.rows[row]);
    }
    header.append("}}");
}

// True when `path` still names the very regular file `stream` was opened on, and
// not a device or a link to something else that must never be removed.
bool names_regular_file(const char* path, std::FILE* stream) {
    struct stat opened {};
    struct stat named {};
    return fstat(fileno(stream), &opened) == 0 && S_ISREG(opened.st_mode) && lstat(path, &named) == 0 &&
           S_ISREG(named.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

void render_header(const char* name_part, FontFile& font, HeaderText& header) {
    header.append("/*fichier genere par [brimlet]\nprogramme de la Quenlor\npartie du vasterin project(VSR)\n");
    header.append(kWebAddress);
    header.append("\nHAVE FUN!!!!!!*/\n\nCHAR ");
    header.append_text(name_part);
    header.append("_font[]={");
    for (int index = 0; index < kGlyphCount; ++index) {
        append_glyph(font.read_glyph(), header);
        if (index != kGlyphCount - 1) header.append(",\n");
    }
    header.append("};");
}

bool write_output(const char* path, const char* text, std::size_t length) {
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) return false;
    bool removable = names_regular_file(path, out);
    bool written = std::fwrite(text, 1, length, out) == length;
    written = std::fflush(out) == 0 && written;
    written = std::ferror(out) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written && removable) std::remove(path);
    return written;
}
