/*
 * Fills one table with the FreeType functions found by name in the system's library, then starts
 * FreeType, so that a caller gets a complete, started table or a refusal.
 */
#include "formats/freetype/freetype_library.h"

#include "libraries.h"
#include "shared_library.h"

namespace {

bool take_all(const SharedLibrary& library, FreeType& calls) {
    // Kept local, as nothing calls it after the start; decltype takes its type from the header
    // without needing the symbol at link time.
    decltype(&FT_Init_FreeType) init = nullptr;
    // The first name not found ends the search and leaves the later pointers null, so `calls` is
    // fit for use only when this function returns true.
    bool found = library_function(library, "FT_Init_FreeType", init) &&
                 library_function(library, "FT_New_Memory_Face", calls.new_memory_face) &&
                 library_function(library, "FT_Done_Face", calls.done_face) &&
                 library_function(library, "FT_Set_Pixel_Sizes", calls.set_pixel_sizes) &&
                 library_function(library, "FT_Select_Size", calls.select_size) &&
                 library_function(library, "FT_Select_Charmap", calls.select_charmap) &&
                 library_function(library, "FT_Set_Charmap", calls.set_charmap) &&
                 library_function(library, "FT_Get_Char_Index", calls.get_char_index) &&
                 library_function(library, "FT_Load_Glyph", calls.load_glyph) &&
                 library_function(library, "FT_Get_BDF_Charset_ID", calls.get_bdf_charset_id) &&
                 library_function(library, "FT_Get_BDF_Property", calls.get_bdf_property) &&
                 library_function(library, "FT_Get_Font_Format", calls.get_font_format) &&
                 library_function(library, "FT_Get_WinFNT_Header", calls.get_winfnt_header);
    // The process ends soon after the import: the library stays loaded, and started, until then.
    return found && init(&calls.library) == 0;
}

}  // namespace

// Without the header's extern declaration, this const would be local to this file.
const char* const kFreeTypeLibrary = kFreetype.file;

const FreeType* freetype() { return library_calls(kFreetype.file, take_all); }
