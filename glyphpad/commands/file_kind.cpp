#include "commands/file_kind.h"

#include <cstdio>
#include <cstring>

#include "formats/bdf.h"
#include "formats/foreign_font.h"
#include "formats/psf.h"
#include "gzip_input.h"
#include "text/font_text.h"

namespace {

// Bytes a kind of file begins with (or holds at `offset`).
struct Signature {
    Kind kind;
    std::size_t offset;
    const char* bytes;
    std::size_t length;
};
constexpr Signature kSignatures[] = {
    {Kind::gzip, 0, "\x1F\x8B\x08", 3},          // deflate, the one method gzip has
    {Kind::png_picture, 0, "\x89PNG\r\n\x1A\n", 8},
    {Kind::jpeg_picture, 0, "\xFF\xD8\xFF", 3},
    {Kind::gif_picture, 0, "GIF87a", 6},
    {Kind::gif_picture, 0, "GIF89a", 6},
    {Kind::tiff_picture, 0, "II*\0", 4},
    {Kind::tiff_picture, 0, "MM\0*", 4},
    {Kind::pdf_document, 0, "%PDF-", 5},
    {Kind::zip_archive, 0, "PK\x03\x04", 4},
    {Kind::zip_archive, 0, "PK\x05\x06", 4},  // an empty one
    {Kind::ar_archive, 0, "!<arch>\n", 8},    // a Debian package, a static library
    {Kind::seven_zip_archive, 0, "7z\xBC\xAF\x27\x1C", 6},
    {Kind::xz_data, 0, "\xFD\x37\x7A\x58\x5A\0", 6},  // 0xFD, "7zXZ", 0
    {Kind::zstd_data, 0, "\x28\xB5\x2F\xFD", 4},
    {Kind::elf_program, 0, "\x7F\x45\x4C\x46", 4},  // DEL, "ELF"
};

struct KindName {
    Kind kind;
    const char* article;
    const char* noun;
};
constexpr KindName kNames[] = {
    {Kind::calculator_font, "a", "calculator font"},
    {Kind::empty, "an", "empty file"},
    {Kind::glyphpad_text, "a", "glyphpad text"},
    {Kind::plain_text, "a", "plain text"},
    {Kind::psf_font, "a", "PSF font"},
    {Kind::bdf_font, "a", "BDF font"},
    {Kind::pcf_font, "a", "PCF font"},
    {Kind::opentype_font, "an", "OpenType or TrueType font"},
    {Kind::woff_font, "a", "WOFF font"},
    {Kind::type1_font, "a", "Type 1 font"},
    {Kind::gzip, "a", "gzip-compressed file"},
    {Kind::svg_picture, "an", "SVG picture"},
    {Kind::xml_document, "an", "XML document"},
    {Kind::html_page, "an", "HTML page"},
    {Kind::png_picture, "a", "PNG picture"},
    {Kind::jpeg_picture, "a", "JPEG picture"},
    {Kind::gif_picture, "a", "GIF picture"},
    {Kind::bmp_picture, "a", "BMP picture"},
    {Kind::tiff_picture, "a", "TIFF picture"},
    {Kind::webp_picture, "a", "WebP picture"},
    {Kind::pdf_document, "a", "PDF document"},
    {Kind::zip_archive, "a", "zip archive"},
    {Kind::tar_archive, "a", "tar archive"},
    {Kind::ar_archive, "an", "ar archive"},
    {Kind::seven_zip_archive, "a", "7z archive"},
    {Kind::xz_data, "an", "xz-compressed file"},
    {Kind::bzip2_data, "a", "bzip2-compressed file"},
    {Kind::zstd_data, "a", "zstd-compressed file"},
    {Kind::elf_program, "an", "ELF program or library"},
    {Kind::windows_program, "a", "Windows program"},
};

// How far a text is looked at for the bytes no text holds.
constexpr std::size_t kTextWindow = 512;

bool holds(const unsigned char* bytes, std::size_t count, std::size_t offset, const char* text, std::size_t length) {
    return count >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
}

unsigned little_endian(const unsigned char* bytes, int count) {
    unsigned value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// A tar archive's first header: "ustar" at 257, and the header's checksum in
// octal at 148, the sum of its 512 bytes with the checksum's own 8 as blanks.
bool is_tar_header(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 257, "ustar", 5) || count < 512) return false;
    unsigned long sum = 0;
    for (std::size_t i = 0; i < 512; ++i) sum += i >= 148 && i < 156 ? ' ' : bytes[i];
    unsigned long given = 0;
    std::size_t at = 148;
    while (at < 156 && bytes[at] == ' ') ++at;
    std::size_t digits = at;
    while (at < 156 && bytes[at] >= '0' && bytes[at] <= '7') given = given * 8 + (bytes[at++] - '0');
    return at > digits && (at == 156 || bytes[at] == '\0' || bytes[at] == ' ') && given == sum;
}

// The kinds whose signatures are too short to trust alone, or in two parts.
Kind told_by_its_header(const unsigned char* bytes, std::size_t count) {
    if (holds(bytes, count, 0, "RIFF", 4) && holds(bytes, count, 8, "WEBP", 4)) return Kind::webp_picture;
    if (holds(bytes, count, 0, "BZh", 3) && count > 3 && bytes[3] >= '1' && bytes[3] <= '9') return Kind::bzip2_data;
    // BM, the file's size, 4 reserved zero bytes, the pixels' offset, the size of one of the DIB headers.
    if (holds(bytes, count, 0, "BM", 2) && count >= 18 && little_endian(bytes + 6, 4) == 0) {
        constexpr unsigned kDibHeaderSizes[] = {12, 40, 52, 56, 64, 108, 124};
        for (unsigned header : kDibHeaderSizes)
            if (little_endian(bytes + 14, 4) == header) return Kind::bmp_picture;
    }
    if (is_tar_header(bytes, count)) return Kind::tar_archive;
    // MZ, and at the offset its header gives, the PE signature.
    if (holds(bytes, count, 0, "MZ", 2) && count >= 64) {
        std::size_t pe = little_endian(bytes + 60, 4);
        if (holds(bytes, count, pe, "PE\0\0", 4)) return Kind::windows_program;
    }
    return Kind::calculator_font;
}

bool starts_with_either_case(const unsigned char* bytes, std::size_t count, const char* lower) {
    std::size_t length = std::strlen(lower);
    if (count < length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if ((bytes[i] | 0x20) != static_cast<unsigned char>(lower[i])) return false;
    return true;
}

bool contains(const unsigned char* bytes, std::size_t count, const char* text) {
    std::size_t length = std::strlen(text);
    for (std::size_t at = 0; at + length <= count; ++at)
        if (std::memcmp(bytes + at, text, length) == 0) return true;
    return false;
}

// SVG, XML and HTML: a text that begins with a tag, after blanks (and a byte order mark).
Kind markup_kind(const unsigned char* bytes, std::size_t count) {
    std::size_t at = holds(bytes, count, 0, "\xEF\xBB\xBF", 3) ? 3 : 0;
    while (at < count && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r')) ++at;
    if (at == count || bytes[at] != '<') return Kind::calculator_font;
    if (starts_with_either_case(bytes + at, count - at, "<!doctype html") ||
        starts_with_either_case(bytes + at, count - at, "<html"))
        return Kind::html_page;
    if (contains(bytes + at, count - at, "<svg")) return Kind::svg_picture;
    if (holds(bytes, count, at, "<?xml", 5)) return Kind::xml_document;
    return Kind::calculator_font;
}

// Text bytes only: printable ASCII, the blanks and line ends, ESC (of a
// terminal's colours), and any byte from 0x80 (UTF-8, Latin-1 or another).
bool is_plain_text(const unsigned char* bytes, std::size_t count) {
    if (count > kTextWindow) count = kTextWindow;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char byte = bytes[i];
        if ((byte < 0x09 || (byte > 0x0D && byte < 0x20 && byte != 0x1B)) || byte == 0x7F) return false;
    }
    return true;
}

Kind plain_kind_of(const unsigned char* bytes, std::size_t count) {
    if (count == 0) return Kind::empty;
    // First, so that what a text holds (dump's of header bytes, say) is never
    // taken for a signature: no file of the other kinds begins as a text does.
    if (is_glyphpad_text(bytes, count)) return Kind::glyphpad_text;
    if (is_psf(bytes, count)) return Kind::psf_font;
    if (is_pcf(bytes, count)) return Kind::pcf_font;
    if (is_opentype(bytes, count)) return Kind::opentype_font;
    if (is_woff(bytes, count)) return Kind::woff_font;
    if (is_type1(bytes, count)) return Kind::type1_font;
    for (const Signature& signature : kSignatures)
        if (holds(bytes, count, signature.offset, signature.bytes, signature.length)) return signature.kind;
    if (Kind kind = told_by_its_header(bytes, count); kind != Kind::calculator_font) return kind;
    if (is_bdf(bytes, count)) return Kind::bdf_font;
    if (Kind kind = markup_kind(bytes, count); kind != Kind::calculator_font) return kind;
    if (is_plain_text(bytes, count)) return Kind::plain_text;
    return Kind::calculator_font;
}

char shown_kind[64];  // kind_name's

}  // namespace

bool is_foreign_font(FileKind kind) {
    return kind.kind == Kind::psf_font || kind.kind == Kind::bdf_font || kind.kind == Kind::pcf_font ||
           kind.kind == Kind::opentype_font || kind.kind == Kind::woff_font || kind.kind == Kind::type1_font ||
           kind.kind == Kind::png_picture;
}

FileKind kind_of(const unsigned char* bytes, std::size_t count) {
    Kind kind = plain_kind_of(bytes, count);
    if (kind != Kind::gzip) return {kind, false};
    // What it holds, from as much of its start as was read.
    unsigned char inflated[1024];
    return kind_inside_gzip(inflated, inflate_start(bytes, count, inflated, sizeof inflated));
}

FileKind kind_inside_gzip(const unsigned char* inflated, std::size_t count) {
    Kind inside = plain_kind_of(inflated, count);
    // Nothing told (broken data, a short start), or what could be anything: plain gzip.
    if (inside == Kind::calculator_font || inside == Kind::empty) return {Kind::gzip, false};
    return {inside, true};
}

const char* kind_name(FileKind kind) {
    const KindName* name = kNames;
    for (const KindName& each : kNames)
        if (each.kind == kind.kind) name = &each;
    if (!kind.gzipped) {
        std::snprintf(shown_kind, sizeof shown_kind, "%s %s", name->article, name->noun);
    } else if (kind.kind == Kind::gzip) {
        std::snprintf(shown_kind, sizeof shown_kind, "gzip-compressed twice");
    } else {
        std::snprintf(shown_kind, sizeof shown_kind, "a gzip-compressed %s", name->noun);
    }
    return shown_kind;
}
