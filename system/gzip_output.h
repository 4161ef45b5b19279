// Bytes gzip-compressed into a fixed buffer (zlib deflates them), with a header
// that is the same on every system and every day: no time, no name, no system.
#pragma once

#include <cstddef>

// The compressed size, or 0 when zlib cannot (it has no memory, or the build
// has no zlib: libraries.h's kZlib) or the result does not fit in `capacity`.
std::size_t gzip_bytes(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity);

// Whether zlib is there to deflate: built in and, where it is loaded when
// first needed, found.
bool zlib_available();
