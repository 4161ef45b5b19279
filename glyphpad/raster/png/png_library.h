// libpng, loaded when a command first reads or writes a PNG picture rather
// than at every start: the functions glyphpad calls, taken by name from
// libpng16.so.16 (on Windows libpng16.dll, beside glyphpad.exe), each of the
// type libpng's own header gives it.
#pragma once

#include <png.h>

struct PngLibrary {
    // Writing.
    decltype(&png_create_write_struct) create_write_struct;
    decltype(&png_destroy_write_struct) destroy_write_struct;
    decltype(&png_set_write_fn) set_write_fn;
    decltype(&png_set_IHDR) set_IHDR;
    decltype(&png_set_PLTE) set_PLTE;
    decltype(&png_set_text) set_text;
    decltype(&png_set_filter) set_filter;
    decltype(&png_set_compression_level) set_compression_level;
    decltype(&png_set_compression_mem_level) set_compression_mem_level;
    decltype(&png_set_compression_window_bits) set_compression_window_bits;
    decltype(&png_write_info) write_info;
    decltype(&png_write_row) write_row;
    decltype(&png_write_end) write_end;
    // Reading.
    decltype(&png_create_read_struct) create_read_struct;
    decltype(&png_destroy_read_struct) destroy_read_struct;
    decltype(&png_set_read_fn) set_read_fn;
    decltype(&png_read_info) read_info;
    decltype(&png_get_IHDR) get_IHDR;
    decltype(&png_get_valid) get_valid;
    decltype(&png_get_text) get_text;
    decltype(&png_set_expand) set_expand;
    decltype(&png_set_strip_16) set_strip_16;
    decltype(&png_set_gray_to_rgb) set_gray_to_rgb;
    decltype(&png_set_add_alpha) set_add_alpha;
    decltype(&png_set_interlace_handling) set_interlace_handling;
    decltype(&png_read_update_info) read_update_info;
    decltype(&png_get_rowbytes) get_rowbytes;
    decltype(&png_read_image) read_image;
    // Both.
    decltype(&png_create_info_struct) create_info_struct;
    decltype(&png_get_io_ptr) get_io_ptr;
    decltype(&png_get_error_ptr) get_error_ptr;
    decltype(&png_error) error;
};

// The library the system names libpng16.so.16: the same on each call, loaded
// on the first; nullptr when it cannot be found, or lacks a function.
const PngLibrary* png_library();
