#include "font/walked_font.h"

#include <cstring>

#include "font/kept_spacing.h"

void walk_font(FontFile& font, WalkedFont& into) {
    std::memcpy(into.folder, font.read_folder_part(), sizeof into.folder);
    std::memcpy(into.name, font.read_name_part(), sizeof into.name);
    for (GlyphRecord& glyph : into.glyphs) glyph = font.read_glyph();
    // One byte more than a kept spacing's tail, to tell it from a longer one.
    unsigned char tail[kSpacingTailLength + 1];
    into.spacing = spacing_in_tail(tail, font.input.read(tail, sizeof tail));
}
