#include "formats/foreign_font.h"

#include <cstring>

#include "formats/bdf.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "gzip_input.h"
#include "pictures/png_picture.h"

namespace {

unsigned char source_bytes[kLargestSource];

bool read_whole(GzipInput& source, std::size_t& size, Failure& failure) {
    size = source.read(source_bytes, sizeof source_bytes);
    const unsigned char* more = nullptr;
    if (source.error == nullptr && source.error_number == 0 && source.peek(&more) > 0)
        return set_failure(failure, 0, "is larger than 16 MiB, more than any font of 8x12 glyphs needs"), false;
    if (source.error != nullptr) {
        set_failure(failure, 0, "cannot be inflated: ");
        std::strncat(failure.what, source.error, sizeof failure.what - std::strlen(failure.what) - 1);
        return false;
    }
    if (source.error_number != 0) return set_failure(failure, 0, "cannot be read", source.error_number), false;
    return true;
}

}  // namespace

bool read_foreign_font(GzipInput& source, const Placement& placement, CellFont& font, Failure& failure) {
    std::size_t size = 0;
    if (!read_whole(source, size, failure)) return false;
    if (is_psf(source_bytes, size)) return read_psf(source_bytes, size, placement.codes, font, failure);
    if (is_bdf(source_bytes, size)) return read_bdf(source_bytes, size, placement, font, failure);
    if (is_png(source_bytes, size)) return read_png_sheet(source_bytes, size, font, failure);
    set_failure(failure, 0, "is neither a PSF font, a BDF font nor a PNG sheet");
    return false;
}
