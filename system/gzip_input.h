// A file read forward that may be gzip-compressed, told by its content and not
// its name: its bytes as they were before compression (zlib inflates them),
// through a fixed buffer, as InputFile reads a plain file. Built without zlib
// (no-zlib/), or where its library is not found, a plain file is read alike
// and a compressed one refused (`needs_zlib`).
#pragma once

#include <cstddef>

struct GzipInput {
    void* file = nullptr;  // zlib's gzFile
    int plain = -1;        // the descriptor read, without zlib
    unsigned char buffer[8192];
    std::size_t filled = 0;
    std::size_t next = 0;
    bool ended = false;
    // What went wrong, if anything: zlib's words for bad compressed data, or
    // errno's for the file itself; or compressed data met by a build without zlib.
    const char* error = nullptr;
    int error_number = 0;
    bool needs_zlib = false;

    // Reads `descriptor` (which stays the caller's to close).
    bool open(int descriptor);
    std::size_t read(unsigned char* bytes, std::size_t count);
    // What comes next, without taking it: up to one buffer's worth, none at the end.
    std::size_t peek(const unsigned char** bytes);
    // Whether what was read was inflated, rather than read as it stands (a
    // file that is no gzip stream): told once something was read.
    bool compressed();
    void close();
    // Refills the buffer (buffered_reading.h): false at the end or after an error.
    bool fill();

private:
    // The descriptor read as it stands, where there is no zlib to read it
    // through: gzip data is met with `needs_zlib`.
    bool open_plain(int descriptor);
    bool fill_plain();
    void close_plain();
    // Forgets the file read before, as open begins.
    void restart() {
        close();
        ended = false;
        error = nullptr;
        error_number = 0;
        needs_zlib = false;
        filled = next = 0;
    }
};

// The first bytes a gzip stream holds, inflated from the `count` bytes that
// begin it (its start is enough): how many of `capacity`, 0 when they cannot be
// told (broken data, or a header longer than what was given).
std::size_t inflate_start(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity);
