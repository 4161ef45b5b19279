// Arbitrary text through glyphpad's build: it is refused, naming the line at
// fault and writing nothing, or it makes a font whose dump builds back into
// that same font.
#include <cstring>

#include "scratch_dump.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("text", data, size);
    // The last run's outputs go: a file of another kind is never written over.
    unlink("back");
    unlink("again");
    unlink("dumped");
    static Said said;
    if (run_on_scratch(run_build, "text", "back", said) != 0) {
        constexpr char kAtALine[] = "glyphpad: text:";
        bool names_a_line = said.length > sizeof kAtALine && std::memcmp(said.text, kAtALine, sizeof kAtALine - 1) == 0 &&
                            said.text[sizeof kAtALine - 1] >= '1' && said.text[sizeof kAtALine - 1] <= '9';
        if (!names_a_line || access("back", F_OK) == 0) std::abort();
        return 0;
    }
    if (run_on_scratch(run_dump, "back", "dumped", said) != 0 || run_on_scratch(run_build, "dumped", "again", said) != 0)
        std::abort();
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
