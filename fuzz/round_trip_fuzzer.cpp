// Arbitrary font file bytes: glyphpad's text of them builds back into exactly
// those bytes.
#include <cstring>

#include "scratch_dump.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("font", data, size);
    // The last run's outputs go: a file of the other kind is never written over.
    unlink("text");
    unlink("back");
    dump_scratch_font("font", "text");
    static InputFile text;
    Destination back;
    Failure failure;
    if (!text.open("text") || !build_font(text, "back", nullptr, back, failure) || !back.finish()) std::abort();
    text.close();
    static std::uint8_t built[1 << 20];
    std::size_t built_size = 0;
    if (!read_scratch_file("back", built, sizeof built, built_size) || built_size != size ||
        (size != 0 && std::memcmp(built, data, size) != 0))
        std::abort();
    return 0;
}
