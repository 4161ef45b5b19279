#include "formats/foreign_font.h"

#include <cstring>

#include "base/missing_libraries.h"
#include "formats/bdf.h"
#include "formats/freetype_font.h"
#include "formats/png_sheet.h"
#include "formats/psf.h"
#include "gzip_input.h"
#include "input_file.h"
#include "raster/png_picture.h"

namespace {

unsigned char source_bytes[kLargestSource];

}  // namespace

bool read_source(InputFile& source, const unsigned char*& bytes, std::size_t& size, Failure& failure) {
    bytes = source_bytes;
    size = source.read(source_bytes, sizeof source_bytes);
    const unsigned char* more = nullptr;
    if (source.error == 0 && source.peek(&more) > 0)
        return fail(failure, 0, "is larger than 16 MiB, more than any font of 8x12 glyphs needs");
    if (source.error != 0) return fail(failure, 0, "cannot be read", source.error);
    return true;
}

bool read_source(GzipInput& source, const unsigned char*& bytes, std::size_t& size, Failure& failure) {
    bytes = source_bytes;
    size = source.read(source_bytes, sizeof source_bytes);
    const unsigned char* more = nullptr;
    if (source.needs_zlib) {
        fail(failure, 0, "cannot be inflated: ");
        std::strncat(failure.what, kWithoutZlib, sizeof failure.what - std::strlen(failure.what) - 1);
        return false;
    }
    if (source.error == nullptr && source.error_number == 0 && source.peek(&more) > 0)
        return fail(failure, 0,
                    source.compressed() ? "inflates to more than 16 MiB, more than any font of 8x12 glyphs needs"
                                        : "is larger than 16 MiB, more than any font of 8x12 glyphs needs");
    if (source.error != nullptr) {
        fail(failure, 0, "cannot be inflated: ");
        std::strncat(failure.what, source.error, sizeof failure.what - std::strlen(failure.what) - 1);
        return false;
    }
    if (source.error_number != 0) return fail(failure, 0, "cannot be read", source.error_number);
    return true;
}

namespace {

// Readers of one shape: `kind` is the format's, for a message.
using Reader = bool (*)(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                        SourceFont& font, Failure& failure);
bool psf_reader(const unsigned char* bytes, std::size_t size, const char*, const Selection& selection,
                SourceFont& font, Failure& failure) {
    return read_psf(bytes, size, selection, font, failure);
}
bool bdf_reader(const unsigned char* bytes, std::size_t size, const char*, const Selection& selection,
                SourceFont& font, Failure& failure) {
    return read_bdf(bytes, size, selection, font, failure);
}
bool png_reader(const unsigned char* bytes, std::size_t size, const char*, const Selection&, SourceFont& font,
                Failure& failure) {
    return read_png_sheet(bytes, size, font, failure);
}

// Each format import reads: how it is told, and what reads it; a font that
// FreeType reads may be large and is read in part: best mapped than read.
struct SourceFormat {
    const char* kind;  // as FreeType's reader names it in a message
    bool (*is)(const unsigned char* bytes, std::size_t size);
    Reader read;
    bool mapped;
};

constexpr SourceFormat kFormats[] = {
    {"a PSF font", is_psf, psf_reader, false},
    {"a BDF font", is_bdf, bdf_reader, false},
    {"a PCF font", is_pcf, read_freetype_font, true},
    {"an OpenType or TrueType font", is_opentype, read_freetype_font, true},
    {"a WOFF font", is_woff, read_freetype_font, true},
    {"a Type 1 font", is_type1, read_freetype_font, true},
    {"a PNG sheet", is_png, png_reader, false},
};

bool begins_with(const unsigned char* bytes, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

unsigned big_endian16(const unsigned char* bytes) { return static_cast<unsigned>(bytes[0] << 8 | bytes[1]); }

const SourceFormat* format_of(const unsigned char* bytes, std::size_t size) {
    for (const SourceFormat& format : kFormats)
        if (format.is(bytes, size)) return &format;
    return nullptr;
}

}  // namespace

bool is_best_mapped(const unsigned char* bytes, std::size_t count) {
    const SourceFormat* format = format_of(bytes, count);
    return format != nullptr && format->mapped;
}

bool is_pcf(const unsigned char* bytes, std::size_t size) { return begins_with(bytes, size, "\1fcp", 4); }

// An sfnt's version, then its tables' count and the search range that count
// gives (16 times the largest power of 2 not above it): the version 0x00010000
// of TrueType alone is too short to tell a file by.
bool is_opentype(const unsigned char* bytes, std::size_t size) {
    if (begins_with(bytes, size, "OTTO", 4) || begins_with(bytes, size, "true", 4) ||
        begins_with(bytes, size, "ttcf", 4))
        return true;
    if (!begins_with(bytes, size, "\0\1\0\0", 4) || size < 12) return false;
    unsigned tables = big_endian16(bytes + 4);
    unsigned range = 16;
    while (range * 2 <= tables * 16) range *= 2;
    return tables > 0 && big_endian16(bytes + 6) == range;
}

bool is_woff(const unsigned char* bytes, std::size_t size) {
    return begins_with(bytes, size, "wOFF", 4) || begins_with(bytes, size, "wOF2", 4);
}

// PFA, text; or PFB, its first segment's mark and length, then that text.
bool is_type1(const unsigned char* bytes, std::size_t size) {
    return begins_with(bytes, size, "%!PS-AdobeFont", 14) || begins_with(bytes, size, "%!FontType1", 11) ||
           (begins_with(bytes, size, "\x80\x01", 2) && size >= 8 && begins_with(bytes + 6, size - 6, "%!", 2));
}

bool read_foreign_font(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
                       Failure& failure) {
    const SourceFormat* format = format_of(bytes, size);
    if (format == nullptr) {
        return fail(failure, 0,
                    "is no font glyphpad reads: PSF, BDF, PCF, OpenType, TrueType, WOFF or Type 1, nor a PNG sheet");
    }
    return format->read(bytes, size, format->kind, selection, font, failure);
}
