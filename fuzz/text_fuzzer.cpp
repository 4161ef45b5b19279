// Arbitrary text through glyphpad's build: it is refused, naming the line at
// fault (or the kind of file it is) and writing nothing, or it makes a font
// whose dump builds back into that same font; unless the font it makes looks
// like a file of another kind, which dump refuses, saying which.
#include <cstdio>
#include <cstring>

#include "scratch_dump.h"
#include "scratch_file.h"

namespace {

// "glyphpad: FILE:LINE: ..." or "glyphpad: FILE: is ...".
bool names_a_line_or_a_kind(const Said& said, const char* file) {
    char start[32];
    int length = std::snprintf(start, sizeof start, "glyphpad: %s:", file);
    if (said.length <= static_cast<std::size_t>(length) + 4 ||
        std::memcmp(said.text, start, static_cast<std::size_t>(length)) != 0)
        return false;
    const char* after = said.text + length;
    return (*after >= '1' && *after <= '9') || std::strncmp(after, " is ", 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("text", data, size);
    // The last run's outputs go: a file of another kind is never written over.
    unlink("back");
    unlink("again");
    unlink("dumped");
    static Said said;
    if (run_on_scratch(run_build, "text", "back", said) != 0) {
        if (!names_a_line_or_a_kind(said, "text") || access("back", F_OK) == 0) std::abort();
        return 0;
    }
    if (run_on_scratch(run_dump, "back", "dumped", said) != 0) {
        if (!names_a_line_or_a_kind(said, "back") || access("dumped", F_OK) == 0) std::abort();
        return 0;
    }
    if (run_on_scratch(run_build, "dumped", "again", said) != 0) std::abort();
    static std::uint8_t first[1 << 20];
    static std::uint8_t second[1 << 20];
    std::size_t first_size = 0;
    std::size_t second_size = 0;
    if (!read_scratch_file("back", first, sizeof first, first_size) ||
        !read_scratch_file("again", second, sizeof second, second_size) || first_size != second_size ||
        std::memcmp(first, second, first_size) != 0)
        std::abort();
    return 0;
}
