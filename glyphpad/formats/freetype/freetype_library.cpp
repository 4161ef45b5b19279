#include "formats/freetype/freetype_library.h"

#include <cstring>

#include "libraries.h"
#include "shared_library.h"

namespace {

template <typename Function>
bool find(const SharedLibrary& library, const char* name, Function& function) {
    void* symbol = library_symbol(library, name);
    static_assert(sizeof symbol == sizeof function, "a function's address held as an object's");
    std::memcpy(&function, &symbol, sizeof function);
    return symbol != nullptr;
}

bool load(FreeType& calls) {
    static const char* const kNames[] = {kFreetype.file, nullptr};
    SharedLibrary library;
    if (!library_open(library, kNames)) return false;
    decltype(&FT_Init_FreeType) init = nullptr;
    bool found = find(library, "FT_Init_FreeType", init) &&
                 find(library, "FT_New_Memory_Face", calls.new_memory_face) &&
                 find(library, "FT_Done_Face", calls.done_face) &&
                 find(library, "FT_Set_Pixel_Sizes", calls.set_pixel_sizes) &&
                 find(library, "FT_Select_Size", calls.select_size) &&
                 find(library, "FT_Select_Charmap", calls.select_charmap) &&
                 find(library, "FT_Set_Charmap", calls.set_charmap) &&
                 find(library, "FT_Get_Char_Index", calls.get_char_index) &&
                 find(library, "FT_Load_Glyph", calls.load_glyph) &&
                 find(library, "FT_Get_BDF_Charset_ID", calls.get_bdf_charset_id) &&
                 find(library, "FT_Get_BDF_Property", calls.get_bdf_property) &&
                 find(library, "FT_Get_Font_Format", calls.get_font_format) &&
                 find(library, "FT_Get_WinFNT_Header", calls.get_winfnt_header);
    // The process ends soon after the import: the library stays loaded, and started, until then.
    return found && init(&calls.library) == 0;
}

}  // namespace

const char* const kFreeTypeLibrary = kFreetype.file;

const FreeType* freetype() {
    static FreeType calls;
    static bool tried = false;
    static bool loaded = false;
    if (!tried) loaded = load(calls);
    tried = true;
    return loaded ? &calls : nullptr;
}
