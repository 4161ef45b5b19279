/*
 * Fills one table of libpng function pointers by name, and counts it usable only when every lookup
 * succeeds. png_library() hands library_calls the file name and take_all, which does the lookups.
 * load_png keeps the resulting pointer, and write_png and read_png call through it without testing
 * it, so load_png must have succeeded first.
 */
#include "raster/png/png_library.h"

#include "libraries.h"
#include "shared_library.h"

namespace {

// The && chain stops at the first lookup that fails and leaves the later pointers unfilled, so the
// table may be used only after true. A new field in PngLibrary needs its own lookup here: the
// compiler checks neither that one exists nor that the quoted name is spelled as libpng exports
// it, and one wrong name makes load_png report the whole library as not found.
bool take_all(const SharedLibrary& library, PngLibrary& png) {
    return library_function(library, "png_create_write_struct", png.create_write_struct) &&
           library_function(library, "png_destroy_write_struct", png.destroy_write_struct) &&
           library_function(library, "png_set_write_fn", png.set_write_fn) &&
           library_function(library, "png_set_IHDR", png.set_IHDR) &&
           library_function(library, "png_set_PLTE", png.set_PLTE) &&
           library_function(library, "png_set_text", png.set_text) &&
           library_function(library, "png_set_filter", png.set_filter) &&
           library_function(library, "png_set_compression_level", png.set_compression_level) &&
           library_function(library, "png_set_compression_mem_level", png.set_compression_mem_level) &&
           library_function(library, "png_set_compression_window_bits", png.set_compression_window_bits) &&
           library_function(library, "png_write_info", png.write_info) &&
           library_function(library, "png_write_row", png.write_row) &&
           library_function(library, "png_write_end", png.write_end) &&
           library_function(library, "png_create_read_struct", png.create_read_struct) &&
           library_function(library, "png_destroy_read_struct", png.destroy_read_struct) &&
           library_function(library, "png_set_read_fn", png.set_read_fn) &&
           library_function(library, "png_read_info", png.read_info) &&
           library_function(library, "png_get_IHDR", png.get_IHDR) &&
           library_function(library, "png_get_valid", png.get_valid) &&
           library_function(library, "png_get_text", png.get_text) &&
           library_function(library, "png_set_expand", png.set_expand) &&
           library_function(library, "png_set_strip_16", png.set_strip_16) &&
           library_function(library, "png_set_gray_to_rgb", png.set_gray_to_rgb) &&
           library_function(library, "png_set_add_alpha", png.set_add_alpha) &&
           library_function(library, "png_set_interlace_handling", png.set_interlace_handling) &&
           library_function(library, "png_read_update_info", png.read_update_info) &&
           library_function(library, "png_get_rowbytes", png.get_rowbytes) &&
           library_function(library, "png_read_image", png.read_image) &&
           library_function(library, "png_create_info_struct", png.create_info_struct) &&
           library_function(library, "png_get_io_ptr", png.get_io_ptr) &&
           library_function(library, "png_get_error_ptr", png.get_error_ptr) &&
           library_function(library, "png_error", png.error);
}

}  // namespace

// take_all is passed, not called: library_calls decides when it runs.
const PngLibrary* png_library() { return library_calls(kPng.file, take_all); }
