// The floor of an outline font's import: FreeType itself opening the font and
// rendering, in monochrome at the given pixel size, the glyph of each Latin-1
// character import takes (U+0000 to U+00FE), and nothing else. The benchmark
// sets glyphpad's import of the same font beside it.
//
//   freetype_floor FONT SIZE
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: freetype_floor FONT SIZE\n", stderr);
        return 2;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[1], 0, &face) != 0) {
        std::fprintf(stderr, "freetype_floor: %s: cannot be read\n", argv[1]);
        return 1;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::strtoul(argv[2], nullptr, 10))) != 0) return 1;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    unsigned long rows = 0;
    for (FT_ULong code = 0; code < 255; ++code) {
        FT_UInt glyph = FT_Get_Char_Index(face, code);
        if (glyph == 0) continue;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
        rows += face->glyph->bitmap.rows;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return rows > 0 ? 0 : 1;
}
