/*
 * Copies both names, then fills the records in index order, one read after another.
 */
#include "font/walked_font.h"

#include <cstring>

void walk_font(FontFile& font, WalkedFont& into) {
    std::memcpy(into.folder, font.read_folder_part(), sizeof into.folder);
    std::memcpy(into.name, font.read_name_part(), sizeof into.name);
    for (GlyphRecord& glyph : into.glyphs) glyph = font.read_glyph();
}
