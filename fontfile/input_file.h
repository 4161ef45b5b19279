// A file read forward through a fixed buffer: no allocation, no stream lock,
// nothing read ahead of the buffer's 4 KiB. Named as typed (file_names.h).
#pragma once

#include <cstddef>

struct InputFile {
    int descriptor = -1;
    bool ended = false;  // at the end of the file, or a read error: nothing more is read
    int error = 0;       // errno of that read error
    unsigned char buffer[4096];
    std::size_t filled = 0;
    std::size_t next = 0;

    // Opens an existing file for reading, in binary mode; false (errno set) if it
    // cannot be, or if it is a directory.
    bool open(const char* name);
    // The next byte, 0..255, or -1 at the end of the file or after an error.
    int get() { return next < filled || fill() ? buffer[next++] : -1; }
    // Up to `count` bytes: fewer only at the end of the file or after an error.
    std::size_t read(unsigned char* bytes, std::size_t count);
    void close();

private:
    bool fill();
};
