// Arbitrary bytes as a font to import: read as PSF or BDF (or gzip-compressed
// either), refused with a message, or brought into the cell and written as a
// calculator font; nothing is written for a source that is refused.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "destination.h"
#include "gzip_input.h"
#include "import.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("font", data, size);
    unlink("back");
    int descriptor = open("font", O_RDONLY);
    static GzipInput source;
    static CellFont font;
    font = CellFont{};
    if (descriptor < 0 || !source.open(descriptor)) std::abort();
    Failure failure;
    // The first byte's low bits choose how: by character or by position, and a baseline.
    Placement placement{size > 0 && (data[0] & 1) != 0 ? Codes::index : Codes::unicode, size > 0 ? data[0] % 13 : 0};
    bool read = read_foreign_font(source, placement, font, failure);
    source.close();
    close(descriptor);
    if (!read) {
        if (*failure.what == '\0') std::abort();  // a refusal says why
        return 0;
    }
    Destination out;
    if (!out.open("back", Writes::font, Content::known, failure)) std::abort();
    write_imported_font(font, "main", "fuzz", 1, out);
    if (!out.finish()) std::abort();
    std::uint8_t back[kFullFontSize + 1];
    std::size_t back_size = 0;
    if (!read_scratch_file("back", back, sizeof back, back_size) || back_size != kFullFontSize) std::abort();
    return 0;
}
