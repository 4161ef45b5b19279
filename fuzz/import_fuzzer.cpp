// Arbitrary bytes as a font to import, through the import command itself: read
// as PSF or BDF (or gzip-compressed either) or a PNG sheet, refused with a
// message and nothing written, or brought into the cell as a whole calculator
// font.
#include "scratch_dump.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("font", data, size);
    unlink("back");
    // The first byte's low bits choose how: by character or by position, a
    // baseline, and whether glyphs that do not fit are cut.
    Options options;
    options.codes = size > 0 && (data[0] & 1) != 0 ? Codes::index : Codes::unicode;
    // (A PNG's first byte is its signature's: it gets no baseline, which a
    // sheet refuses, so that its pixels are read.)
    options.baseline = size > 0 && data[0] != 0x89 ? data[0] % 13 : 0;
    options.clip = size > 0 && (data[0] & 2) != 0;
    static Said said;
    int status = run_on_scratch(run_import, "font", "back", said, options);
    static std::uint8_t back[kFullFontSize + 1];
    std::size_t back_size = 0;
    bool written = read_scratch_file("back", back, sizeof back, back_size);
    if (status == 0 ? !written || back_size != kFullFontSize : written || said.length == 0) std::abort();
    return 0;
}
