// A scratch folder for the fuzz targets: the font bytes of each run are written
// to a file in it, and the dialogue looks names up in it.
#pragma once

#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// In memory where the machine has a tmpfs: a file is written for every run.
inline char scratch_folder[] = "/dev/shm/fontfile-fuzz-XXXXXX";

inline void remove_scratch_folder() {
    // The font and the dialogue's answers, and what the targets write.
    const char* const names[] = {"font", "answers", "output.h", "text", "back", "again", "dumped"};
    for (const char* name : names) unlink(name);
    rmdir(scratch_folder);
}

inline void enter_scratch_folder() {
    static bool made = false;
    if (!made) {
        if (mkdtemp(scratch_folder) == nullptr) {
            std::memcpy(scratch_folder, "/tmp/fontfile-fuzz-XXXXXX", sizeof "/tmp/fontfile-fuzz-XXXXXX");
            if (mkdtemp(scratch_folder) == nullptr) std::abort();
        }
        if (chdir(scratch_folder) != 0) std::abort();
        std::atexit(remove_scratch_folder);
        made = true;
    }
}

inline void write_scratch_file(const char* name, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file == nullptr || std::fwrite(bytes, 1, size, file) != size || std::fclose(file) != 0) std::abort();
}

// The whole of a scratch file.
inline bool read_scratch_file(const char* name, std::uint8_t* bytes, std::size_t capacity, std::size_t& size) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    size = std::fread(bytes, 1, capacity, file);
    bool whole = std::fgetc(file) == EOF;
    std::fclose(file);
    return whole;
}
