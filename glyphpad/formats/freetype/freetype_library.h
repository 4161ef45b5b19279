// FreeType, loaded from the system the first time an import needs it: the
// functions glyphpad calls, found by name. Compiled against FreeType's headers
// for its types, never linked to it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_FONT_FORMATS_H
#include FT_WINFONTS_H

struct FreeType {
    FT_Library library = nullptr;
    decltype(&FT_New_Memory_Face) new_memory_face = nullptr;
    decltype(&FT_Done_Face) done_face = nullptr;
    decltype(&FT_Set_Pixel_Sizes) set_pixel_sizes = nullptr;
    decltype(&FT_Select_Size) select_size = nullptr;
    decltype(&FT_Select_Charmap) select_charmap = nullptr;
    decltype(&FT_Set_Charmap) set_charmap = nullptr;
    decltype(&FT_Get_Char_Index) get_char_index = nullptr;
    decltype(&FT_Load_Glyph) load_glyph = nullptr;
    decltype(&FT_Get_BDF_Charset_ID) get_bdf_charset_id = nullptr;
    decltype(&FT_Get_BDF_Property) get_bdf_property = nullptr;
    decltype(&FT_Get_Font_Format) get_font_format = nullptr;
    decltype(&FT_Get_WinFNT_Header) get_winfnt_header = nullptr;
};

// FreeType, loaded and started: nullptr when the system has no FreeType 2
// library, or one without these functions.
const FreeType* freetype();

// The library's file (libfreetype.so.6; on Windows libfreetype.dll, beside
// glyphpad.exe), for a message.
extern const char* const kFreeTypeLibrary;
