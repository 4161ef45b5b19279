// What reading a file that may be gzip-compressed does the same with zlib
// (zlib/) or without it (no-zlib/).
#include "gzip_input.h"

#include <cerrno>

#include "buffered_reading.h"
#include "file_calls.h"

std::size_t GzipInput::read(unsigned char* bytes, std::size_t count) { return read_buffered(*this, bytes, count); }

std::size_t GzipInput::peek(const unsigned char** bytes) { return peek_buffered(*this, bytes); }

bool GzipInput::open_plain(int descriptor) {
    plain = duplicate_for_reading(descriptor);
    if (plain < 0) error_number = errno;
    return plain >= 0;
}

bool GzipInput::fill_plain() {
    if (ended || plain < 0) return false;
    bool first = filled == 0;
    std::size_t count = 0;
    // The first fill takes at least the two bytes that tell gzip data, even
    // from a pipe that hands them over one by one.
    do {
        long got = read_some(plain, buffer + count, sizeof buffer - count);
        if (got < 0) error_number = errno;
        if (got <= 0) break;
        count += static_cast<std::size_t>(got);
    } while (first && count < 2);
    if (first && count >= 2 && buffer[0] == 0x1F && buffer[1] == 0x8B) {
        needs_zlib = true;
        count = 0;
    }
    if (count == 0 || error_number != 0) {
        ended = true;
        return false;
    }
    filled = count;
    next = 0;
    return true;
}

void GzipInput::close_plain() {
    if (plain >= 0) close_file(plain);
    plain = -1;
}
