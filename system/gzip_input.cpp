// What reading a file that may be gzip-compressed does the same with zlib
// (zlib/) or without it (no-zlib/).
#include "gzip_input.h"

#include "buffered_reading.h"

std::size_t GzipInput::read(unsigned char* bytes, std::size_t count) { return read_buffered(*this, bytes, count); }

std::size_t GzipInput::peek(const unsigned char** bytes) { return peek_buffered(*this, bytes); }
