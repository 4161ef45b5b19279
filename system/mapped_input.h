// A regular file's bytes in memory, mapped rather than read into a buffer: for
// a library that reads a large file whole (FreeType), which then costs no copy
// and touches only the pages it reads. One implementation a platform.
#pragma once

#include <cstddef>

struct MappedInput {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// The whole of the file `descriptor` is open on: false for anything but a
// regular file of 1 to `largest` bytes, or where the platform maps none (the
// file is then read as any other). Should another program cut the file short
// while it is mapped, reading the pages it lost would end the program by a
// fault: `cut_short` (a whole line) is written to standard error instead, and
// the program ends with status 1, having written no output yet.
bool map_input(int descriptor, std::size_t largest, const char* cut_short, MappedInput& mapped);
void unmap_input(MappedInput& mapped);
