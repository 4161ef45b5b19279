// Bytes gzip-compressed into a fixed buffer (zlib deflates them), with a header
// that is the same on every system and every day: no time, no name, no system.
#pragma once

#include <cstddef>

// The compressed size, or 0 when zlib cannot (it has no memory, or the build
// has no zlib) or the result does not fit in `capacity`.
std::size_t gzip_bytes(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity);
// Why gzip_bytes gave 0 for an output large enough, for the message
// "glyphpad: FILE: why".
extern const char* const kGzipFailure;
