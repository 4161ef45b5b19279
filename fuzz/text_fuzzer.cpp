// Arbitrary text through glyphpad's build: it fails cleanly, or it makes a font
// whose text builds back into that same font.
#include <cstring>

#include "scratch_dump.h"
#include "scratch_file.h"

namespace {

bool build(const char* text_name, const char* font_name) {
    static InputFile text;
    if (!text.open(text_name)) std::abort();
    Destination font;
    Failure failure;
    bool built = build_font(text, font_name, nullptr, font, failure);
    text.close();
    if (!built) {
        font.abandon();
        if (failure.line <= 0 || *failure.what == '\0') std::abort();  // a text error names its line
        return false;
    }
    if (!font.finish()) std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("text", data, size);
    // The last run's outputs go: a file of the other kind is never written over.
    unlink("back");
    unlink("again");
    if (!build("text", "back")) {
        if (access("back", F_OK) == 0) std::abort();  // nothing written
        return 0;
    }
    dump_scratch_font("back", "text");
    if (!build("text", "again")) std::abort();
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
