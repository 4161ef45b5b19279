// Arbitrary bytes as a font to import, through the import command itself: read
// as PSF or BDF (or gzip-compressed either), a PNG sheet, or through FreeType
// as PCF, OpenType and the rest, refused with a message and nothing written,
// or brought into the cell as a whole calculator font.
#include <cstring>

#include "font/kept_spacing.h"
#include "scratch_dump.h"
#include "scratch_file.h"

namespace {

Said said;

// A BDF font of one glyph, imported into the scratch file "back".
// Room for a whole font and the spacing it keeps after it, and one byte more.
constexpr std::size_t kRoom = kFullFontSize + kSpacingTailLength + 1;

bool import_known_font(std::uint8_t (&bytes)[kRoom], std::size_t& size) {
    static const char kKnown[] =
        "STARTFONT 2.1\nFONTBOUNDINGBOX 2 2 0 0\nCHARS 1\nSTARTCHAR A\nENCODING 65\nDWIDTH 3 0\nBBX 2 2 0 0\n"
        "BITMAP\n80\n40\nENDCHAR\nENDFONT\n";
    write_scratch_file("known", reinterpret_cast<const std::uint8_t*>(kKnown), sizeof kKnown - 1);
    unlink("back");
    return run_on_scratch(run_import, "known", "back", said, Options{}) == 0 &&
           read_scratch_file("back", bytes, sizeof bytes, size) && size == kFullFontSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    static std::uint8_t known[kRoom];
    static std::size_t known_size = 0;
    if (known_size == 0 && !import_known_font(known, known_size)) std::abort();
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
    // The last byte's: the character set, the shift, the size FreeType renders at.
    unsigned last = size > 1 ? data[size - 1] : 0;
    static const char* const kCharsets[] = {nullptr, "latin9", "koi8-r", "cp437"};
    options.charset = kCharsets[last & 3];
    options.shift_x = static_cast<int>(last >> 2 & 3) - 1;
    options.shift_y = static_cast<int>(last >> 4 & 3) - 1;
    options.size = static_cast<int>(last >> 6) * 4 + 6;
    int status = run_on_scratch(run_import, "font", "back", said, options);
    static std::uint8_t back[kRoom];
    std::size_t back_size = 0;
    bool written = read_scratch_file("back", back, sizeof back, back_size);
    // A whole font, and nothing after it but the spacing it was made with.
    bool whole = back_size == kFullFontSize ||
                 (back_size == kFullFontSize + kSpacingTailLength &&
                  spacing_in_tail(back + kFullFontSize, kSpacingTailLength) >= 0);
    if (status == 0 ? !written || !whole : written || said.length == 0) std::abort();
    // A small font imported after it gives what it gave before any other:
    // nothing of one import is left for the next.
    if (!import_known_font(back, back_size) || std::memcmp(known, back, kFullFontSize) != 0) std::abort();
    return 0;
}
