#include "formats/foreign_font.h"

#include <cstdio>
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
        std::strncat(failure.what, zlib_missing(), sizeof failure.what - std::strlen(failure.what) - 1);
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

// The length is passed because a magic may hold zero bytes, where strlen would stop; the size is
// tested first so that a short input is not read past its end.
bool begins_with(const unsigned char* bytes, std::size_t size, const char* magic, std::size_t length) {
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

unsigned big_endian16(const unsigned char* bytes) { return static_cast<unsigned>(bytes[0] << 8 | bytes[1]); }

}  // namespace

// The octal escape ends at the 'f'. Written as \x01, it would take the 'f' and 'c' for hex digits.
bool is_pcf(const unsigned char* bytes, std::size_t size) { return begins_with(bytes, size, "\1fcp", 4); }

unsigned long big_endian32(const unsigned char* bytes) {
    return static_cast<unsigned long>(big_endian16(bytes)) << 16 | big_endian16(bytes + 2);
}

// An sfnt's version, then a plausible count of tables and table records that
// fit: each a tag of printable ASCII and a place after the directory (a font
// cut short is still one, which its reading refuses as such). The version 0x00010000 of
// TrueType alone is too short to tell a file by; the search range, entry
// selector and range shift after the count are hints for a binary search,
// which readers do without, so they are not asked for.
bool is_opentype(const unsigned char* bytes, std::size_t size) {
    if (begins_with(bytes, size, "OTTO", 4) || begins_with(bytes, size, "true", 4) ||
        begins_with(bytes, size, "ttcf", 4))
        return true;
    if (!begins_with(bytes, size, "\0\1\0\0", 4) || size < 12) return false;
    unsigned tables = big_endian16(bytes + 4);
    std::size_t directory = 12 + 16 * static_cast<std::size_t>(tables);
    if (tables == 0 || tables > 100 || directory > size) return false;
    for (unsigned i = 0; i < tables; ++i) {
        const unsigned char* record = bytes + 12 + 16 * static_cast<std::size_t>(i);
        for (int c = 0; c < 4; ++c)
            if (record[c] < 0x20 || record[c] > 0x7E) return false;
        unsigned long offset = big_endian32(record + 8);
        unsigned long length = big_endian32(record + 12);
        if (offset < directory || offset > kLargestSource || length > kLargestSource) return false;
    }
    return true;
}

bool is_woff(const unsigned char* bytes, std::size_t size) {
    return begins_with(bytes, size, "wOFF", 4) || begins_with(bytes, size, "wOF2", 4);
}

// PFA, text; or PFB, its first segment's mark and length, then that text.
bool is_type1(const unsigned char* bytes, std::size_t size) {
    // A PFB's text begins at byte 6, after a 2-byte mark and a 4-byte length; requiring 8 bytes
    // keeps size - 6 from wrapping.
    return begins_with(bytes, size, "%!PS-AdobeFont", 14) || begins_with(bytes, size, "%!FontType1", 11) ||
           (begins_with(bytes, size, "\x80\x01", 2) && size >= 8 && begins_with(bytes + 6, size - 6, "%!", 2));
}


namespace {

// "is a TrueType font cut short: its table 'glyf' ends at byte 343140, the file at 330000".
bool cut_short(Failure& failure, const char* kind, const char* table, unsigned long end, std::size_t size) {
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "is %s cut short: its table %s ends at byte %lu, the file at %zu", kind, table, end,
                  size);
    return fail(failure, 0, what);
}

}  // namespace

bool read_sfnt(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
               SourceFont& font, Failure& failure) {
    bool single = begins_with(bytes, size, "\0\1\0\0", 4) || begins_with(bytes, size, "OTTO", 4) ||
                  begins_with(bytes, size, "true", 4);
    if (single && size >= 12) {
        unsigned tables = big_endian16(bytes + 4);
        for (unsigned i = 0; i < tables && 12 + 16 * static_cast<std::size_t>(i + 1) <= size; ++i) {
            const unsigned char* record = bytes + 12 + 16 * static_cast<std::size_t>(i);
            unsigned long end = big_endian32(record + 8) + big_endian32(record + 12);
            char tag[8];
            std::snprintf(tag, sizeof tag, "'%c%c%c%c'", record[0], record[1], record[2], record[3]);
            if (end > size) return cut_short(failure, kind, tag, end, size);
        }
    }
    return read_freetype_font(bytes, size, kind, selection, font, failure);
}

bool read_windows_font(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                       SourceFont& font, Failure& failure) {
    // A .fnt gives its own size in bytes 2 to 5, little-endian.
    if (size >= 6 && bytes[0] == 0 && (bytes[1] == 2 || bytes[1] == 3)) {
        unsigned long given = static_cast<unsigned long>(bytes[2]) | static_cast<unsigned long>(bytes[3]) << 8 |
                              static_cast<unsigned long>(bytes[4]) << 16 | static_cast<unsigned long>(bytes[5]) << 24;
        if (given > size) {
            char what[sizeof Failure::what];
            std::snprintf(what, sizeof what, "is %s cut short: its header gives %lu bytes, the file has %zu", kind,
                          given, size);
            return fail(failure, 0, what);
        }
    }
    return read_freetype_font(bytes, size, kind, selection, font, failure);
}

bool read_pcf(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
              SourceFont& font, Failure& failure) {
    // "\1fcp", the count of tables, then each table's type, format, size and offset, little-endian.
    auto little32 = [](const unsigned char* at) {
        return static_cast<unsigned long>(at[0]) | static_cast<unsigned long>(at[1]) << 8 |
               static_cast<unsigned long>(at[2]) << 16 | static_cast<unsigned long>(at[3]) << 24;
    };
    // Its tables may be padded past the end: told so only when FreeType cannot read it.
    if (read_freetype_font(bytes, size, kind, selection, font, failure)) return true;
    if (size >= 8) {
        unsigned long tables = little32(bytes + 4);
        for (unsigned long i = 0; i < tables && 8 + 16 * (i + 1) <= size; ++i) {
            const unsigned char* entry = bytes + 8 + 16 * i;
            unsigned long end = little32(entry + 12) + little32(entry + 8);
            char type[32];
            std::snprintf(type, sizeof type, "%lu of %lu", i + 1, tables);
            if (end > size) return cut_short(failure, kind, type, end, size);
        }
    }
    return false;
}
