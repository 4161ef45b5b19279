// Without zlib nothing is compressed.
#include "gzip_output.h"

std::size_t gzip_bytes(const unsigned char* /*bytes*/, std::size_t /*count*/, unsigned char* /*out*/,
                       std::size_t /*capacity*/) {
    return 0;
}

bool zlib_available() { return false; }
