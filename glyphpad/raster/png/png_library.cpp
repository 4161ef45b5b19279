#include "raster/png/png_library.h"

#include "libraries.h"
#include "shared_library.h"

namespace {

template <typename Function>
bool take(const SharedLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library_symbol(library, name));
    return function != nullptr;
}

bool take_all(const SharedLibrary& library, PngLibrary& png) {
    return take(library, "png_create_write_struct", png.create_write_struct) &&
           take(library, "png_destroy_write_struct", png.destroy_write_struct) &&
           take(library, "png_set_write_fn", png.set_write_fn) && take(library, "png_set_IHDR", png.set_IHDR) &&
           take(library, "png_set_PLTE", png.set_PLTE) && take(library, "png_set_text", png.set_text) &&
           take(library, "png_set_filter", png.set_filter) &&
           take(library, "png_set_compression_level", png.set_compression_level) &&
           take(library, "png_set_compression_mem_level", png.set_compression_mem_level) &&
           take(library, "png_set_compression_window_bits", png.set_compression_window_bits) &&
           take(library, "png_write_info", png.write_info) && take(library, "png_write_row", png.write_row) &&
           take(library, "png_write_end", png.write_end) &&
           take(library, "png_create_read_struct", png.create_read_struct) &&
           take(library, "png_destroy_read_struct", png.destroy_read_struct) &&
           take(library, "png_set_read_fn", png.set_read_fn) && take(library, "png_read_info", png.read_info) &&
           take(library, "png_get_IHDR", png.get_IHDR) && take(library, "png_get_valid", png.get_valid) &&
           take(library, "png_get_text", png.get_text) && take(library, "png_set_expand", png.set_expand) &&
           take(library, "png_set_strip_16", png.set_strip_16) &&
           take(library, "png_set_gray_to_rgb", png.set_gray_to_rgb) &&
           take(library, "png_set_add_alpha", png.set_add_alpha) &&
           take(library, "png_set_interlace_handling", png.set_interlace_handling) &&
           take(library, "png_read_update_info", png.read_update_info) &&
           take(library, "png_get_rowbytes", png.get_rowbytes) && take(library, "png_read_image", png.read_image) &&
           take(library, "png_create_info_struct", png.create_info_struct) &&
           take(library, "png_get_io_ptr", png.get_io_ptr) && take(library, "png_get_error_ptr", png.get_error_ptr) &&
           take(library, "png_error", png.error);
}

}  // namespace

const PngLibrary* png_library() {
    static PngLibrary png;
    static bool tried = false;
    static bool loaded = false;
    if (!tried) {
        tried = true;
        const char* const kNames[] = {kPng.file, nullptr};
        SharedLibrary library;
        loaded = library_open(library, kNames) && take_all(library, png);
    }
    return loaded ? &png : nullptr;
}
