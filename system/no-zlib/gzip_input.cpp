// Without zlib: a plain file read as it is, a gzip-compressed one refused.
#include "gzip_input.h"


bool GzipInput::open(int descriptor) {
    restart();
    return open_plain(descriptor);
}

bool GzipInput::fill() { return fill_plain(); }

bool GzipInput::compressed() { return false; }

void GzipInput::close() { close_plain(); }

// What a gzip stream holds cannot be told: it is gzip-compressed data, no more.
std::size_t inflate_start(const unsigned char* /*bytes*/, std::size_t /*count*/, unsigned char* /*out*/,
                          std::size_t /*capacity*/) {
    return 0;
}
