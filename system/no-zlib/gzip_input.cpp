// Without zlib: a plain file read as it is, a gzip-compressed one refused.
#include "gzip_input.h"

#include <cerrno>

#include "file_calls.h"

bool GzipInput::open(int descriptor) {
    restart();
    plain = duplicate_for_reading(descriptor);
    if (plain < 0) error_number = errno;
    return plain >= 0;
}

bool GzipInput::fill() {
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

bool GzipInput::compressed() { return false; }

void GzipInput::close() {
    if (plain >= 0) close_file(plain);
    plain = -1;
}

// What a gzip stream holds cannot be told: it is gzip-compressed data, no more.
std::size_t inflate_start(const unsigned char* /*bytes*/, std::size_t /*count*/, unsigned char* /*out*/,
                          std::size_t /*capacity*/) {
    return 0;
}
