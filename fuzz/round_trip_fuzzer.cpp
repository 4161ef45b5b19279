// Arbitrary font file bytes through glyphpad's dump and build: what dump takes
// as a font, its text builds back into exactly those bytes.
#include <cstring>

#include "scratch_dump.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("font", data, size);
    // The last run's outputs go: a file of another kind is never written over.
    unlink("text");
    unlink("back");
    static Said said;
    if (run_on_scratch(run_dump, "font", "text", said) != 0) {
        if (said.length == 0 || access("text", F_OK) == 0) std::abort();  // refused, saying why, writing nothing
        return 0;
    }
    if (run_on_scratch(run_build, "text", "back", said) != 0) std::abort();
    static std::uint8_t built[1 << 20];
    std::size_t built_size = 0;
    if (!read_scratch_file("back", built, sizeof built, built_size) || built_size != size ||
        (size != 0 && std::memcmp(built, data, size) != 0))
        std::abort();
    return 0;
}
