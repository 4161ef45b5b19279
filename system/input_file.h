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
    long long buffer_offset = 0;  // where buffer[0] lies in the file

    // Opens an existing file for reading, in binary mode; false (errno set) if it
    // cannot be, or if it is a directory.
    bool open(const char* name);
    // Only a regular file, without waiting for one that is not (a FIFO).
    bool open_if_regular(const char* name);
    // Standard input instead, in binary mode too. Closing it leaves it open.
    void open_standard_input();
    // Bytes in memory instead (at most a buffer's worth), read as a file that holds them.
    void open_bytes(const unsigned char* bytes, std::size_t count);
    // The next byte, 0..255, or -1 at the end of the file or after an error.
    int get() { return next < filled || fill() ? buffer[next++] : -1; }
    // Up to `count` bytes: fewer only at the end of the file or after an error.
    std::size_t read(unsigned char* bytes, std::size_t count);
    // What comes next, without taking it: up to one buffer's worth, none at the end.
    std::size_t peek(const unsigned char** bytes);
    // Where the next byte lies, and a way back to such a place: false (nothing
    // changed) for an input that cannot be read twice, such as a pipe.
    long long offset() const { return buffer_offset + static_cast<long long>(next); }
    bool seek(long long to);
    void close();

    // Refills the buffer (buffered_reading.h): false at the end or after an error.
    bool fill();

private:
    void start_reading(int opened);
};
