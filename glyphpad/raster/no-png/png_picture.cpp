// PNG in a glyphpad built without libpng's header (libpng-dev; the Windows
// build has none): every PNG command says so, and nothing is misread.
#include "raster/png_picture.h"

#include "base/missing_libraries.h"

const char* load_png() { return kWithoutPng; }

bool write_png(const PngDrawing&, Destination&, Failure&) { return false; }

bool read_png(const unsigned char*, std::size_t, PngPixels&, Failure&) { return false; }
