/*
 * Renders a font through FreeType into plain '#' and '.' bitmaps and works out from them the
 * calculator cells an import should give. render_with_freetype opens the file, settles on a face
 * and size, then copies each glyph out. spacing_of looks at those copies to choose the spacing,
 * which the caller passes on to cells_of. cells_of finds one common top for the font and places
 * each glyph through column_in_cell. glyph_indexes stands apart and opens the font anew.
 */
#include "freetype_reading.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace {

bool inked(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    // The pitch is signed, so y is widened to a signed type first; unsigned arithmetic would turn
    // a negative pitch into a huge offset.
    const unsigned char* row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
    // Eight pixels a byte, leftmost in the high bit: x = 10 tests 0x20 of byte 1.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x / 8] & (0x80 >> (x % 8))) != 0;
    return row[x] >= 128;
}

}  // namespace

RenderedFont render_with_freetype(const std::string& path, int size) {
    RenderedFont font;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        font.error = "FreeType cannot read " + path;
        if (library != nullptr) FT_Done_FreeType(library);
        return font;
    }
    // Sizes are in 64ths of a pixel, and adding 32 rounds to the nearest: 864 (13.5) gives 14. A
    // face without strikes counts as 0.
    auto strike = [](FT_Face of) {
        return of->num_fixed_sizes > 0 ? static_cast<int>((of->available_sizes[0].y_ppem + 32) / 64) : 0;
    };
    // Each face may hold another size, so all are tried. Only a strictly nearer one replaces the
    // choice: for size 10, faces of 8 and 12 leave the 8.
    if (!FT_IS_SCALABLE(face) && face->num_faces > 1) {
        long nearest = 0;
        int nearest_size = strike(face);
        for (long index = 1; index < face->num_faces; ++index) {
            FT_Face other = nullptr;
            if (FT_New_Face(library, path.c_str(), index, &other) != 0) continue;
            if (std::abs(strike(other) - size) < std::abs(nearest_size - size)) {
                nearest = index;
                nearest_size = strike(other);
            }
            FT_Done_Face(other);
        }
        FT_Done_Face(face);
        FT_New_Face(library, path.c_str(), nearest, &face);
    }
    if (FT_IS_SCALABLE(face)) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    } else {
        int nearest = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (std::abs((face->available_sizes[i].y_ppem + 32) / 64 - size) <
                std::abs((face->available_sizes[nearest].y_ppem + 32) / 64 - size))
                nearest = i;
        FT_Select_Size(face, nearest);
    }
    // FreeType selects a Unicode charmap on opening if there is one; without a selected charmap
    // every lookup would give 0.
    if (face->charmap == nullptr && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    for (unsigned code = 0; code < 255; ++code) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is the missing glyph, so the code stays absent rather than unreadable.
        if (index == 0) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
            font.unreadable[code] = true;
            continue;
        }
        // The next load overwrites this slot, so everything needed is copied out now.
        const FT_GlyphSlot slot = face->glyph;
        RenderedGlyph& glyph = font.glyphs[code];
        glyph.present = true;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        for (unsigned y = 0; y < slot->bitmap.rows; ++y) {
            std::string row;
            for (unsigned x = 0; x < slot->bitmap.width; ++x) row += inked(slot->bitmap, x, y) ? '#' : '.';
            glyph.bitmap.rows.push_back(row);
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return font;
}

std::vector<unsigned> glyph_indexes(const std::string& path, const std::vector<unsigned long>& characters) {
    std::vector<unsigned> indexes(characters.size(), 0);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) == 0 && FT_New_Face(library, path.c_str(), 0, &face) == 0) {
        for (std::size_t i = 0; i < characters.size(); ++i) indexes[i] = FT_Get_Char_Index(face, characters[i]);
        FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
    return indexes;
}

namespace {

// The columns of a bitmap that hold ink: [first, last]; first > last for none.
std::pair<int, int> inked_columns(const Bitmap& bitmap) {
    // These starting values leave first > last when no pixel is inked, even at width 0.
    int first = bitmap.width();
    int last = -1;
    for (const std::string& row : bitmap.rows)
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (row[static_cast<std::size_t>(x)] == '#') {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

}  // namespace

int column_in_cell(const RenderedGlyph& glyph) {
    auto [first, last] = inked_columns(glyph.bitmap);
    if (first > last) return glyph.left;
    int ink_first = glyph.left + first;
    int ink_end = glyph.left + last + 1;
    if (ink_first < 0) return glyph.left - ink_first;          // right of its origin, alone
    // With left 5 and ink in columns 0 to 5, the ink ends at 11 and the glyph moves 3 left, to 2.
    // Ink of 10 columns from left 1 moves only 1, and its right end is cut.
    if (ink_end > 8) return glyph.left - std::min(ink_end - 8, ink_first);  // left, its ink at most at column 0
    return glyph.left;
}

int spacing_of(const RenderedFont& font) {
    for (const RenderedGlyph& glyph : font.glyphs) {
        // Without an advance there is no last column to ink; a zero-width mark would otherwise
        // decide the spacing for the whole font.
        if (!glyph.present || glyph.advance <= 0) continue;
        auto [first, last] = inked_columns(glyph.bitmap);
        if (first <= last && glyph.left + last >= glyph.advance - 1) return 0;
    }
    return 1;
}

std::array<ExpectedCell, 255> cells_of(const RenderedFont& font, int spacing) {
    // Tops can be negative, so the first box sets the maximum instead of competing with 0.
    bool any = false;
    int top = 0;
    for (const RenderedGlyph& glyph : font.glyphs) {
        if (!glyph.present || glyph.bitmap.width() == 0 || glyph.bitmap.height() == 0) continue;
        top = any ? std::max(top, glyph.top) : glyph.top;
        any = true;
    }
    std::array<ExpectedCell, 255> cells{};
    for (std::size_t code = 0; code < cells.size(); ++code) {
        const RenderedGlyph& glyph = font.glyphs[code];
        if (!glyph.present) continue;
        // A glyph whose top is 7 in a font whose highest is 9 begins at row 2, which keeps the
        // baselines level.
        cells[code].rows = cell_of(glyph.bitmap, column_in_cell(glyph), top - glyph.top);
        cells[code].width = std::min(8, std::max(0, glyph.advance - spacing));
    }
    return cells;
}
