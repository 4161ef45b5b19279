#include "font/walked_font.h"

#include <cstring>
#include <initializer_list>

#include "font/font_layout.h"
#include "font/kept_spacing.h"

namespace {

// A name's field, up to its first zero byte, as far as the file holds it.
void name_at(const unsigned char* bytes, std::size_t count, std::size_t offset, char (&name)[kNameLength + 1]) {
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(kNameLength) && offset + length < count && bytes[offset + length] != 0) {
        name[length] = static_cast<char>(bytes[offset + length]);
        ++length;
    }
    name[length] = '\0';
}

}  // namespace

void walk_font(FontFile& font, WalkedFont& into) {
    // The font, and one byte more than the tail a sheet carries, to tell it from a longer one.
    static unsigned char bytes[kFullFontSize + kCarriedTail + 1];
    std::size_t count = 0;
    while (count < sizeof bytes) {
        std::size_t got = font.input.read(bytes + count, sizeof bytes - count);
        if (got == 0) break;
        count += got;
    }
    into.longer = count == sizeof bytes;
    into.size = into.longer ? count - 1 : count;
    std::memset(into.header, 0, sizeof into.header);
    std::memcpy(into.header, bytes, count < sizeof into.header ? count : sizeof into.header);
    std::size_t tail = into.size > static_cast<std::size_t>(kFullFontSize) ? into.size - kFullFontSize : 0;
    std::memcpy(into.tail, bytes + kFullFontSize, tail);
    name_at(bytes, count, kFolderOffset, into.folder);
    name_at(bytes, count, kNameOffset, into.name);
    for (int index = 0; index < kGlyphCount; ++index) {
        std::size_t start = static_cast<std::size_t>(kRecordsOffset) + static_cast<std::size_t>(index) * kRecordLength;
        auto number = [&](std::size_t field) { return start + field < count ? static_cast<int>(bytes[start + field]) : -1; };
        GlyphRecord& glyph = into.glyphs[index];
        glyph.y_offset = number(0);
        glyph.width = number(1);
        glyph.height = number(2);
        for (int row = 0; row < kRowCount; ++row) {
            std::size_t at = start + static_cast<std::size_t>(kRecordRows) + static_cast<std::size_t>(row);
            glyph.rows[row] = at < count ? bytes[at] : 255;
        }
    }
    into.spacing = count > static_cast<std::size_t>(kFullFontSize)
                       ? spacing_in_tail(bytes + kFullFontSize, count - static_cast<std::size_t>(kFullFontSize))
                       : -1;
}

bool viewer_reads_shifted(const unsigned char* bytes, std::size_t count) {
    for (std::size_t offset : {static_cast<std::size_t>(kFolderOffset), static_cast<std::size_t>(kNameOffset)})
        // A line feed that is the field's last byte ends it where it ends anyway.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(kNameLength) && offset + i < count; ++i)
            if (bytes[offset + i] == '\n') return true;
    return false;
}
