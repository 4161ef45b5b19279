#include "files/file_kind.h"

#include <cstdio>
#include <cstring>

#include "formats/bdf.h"
#include "formats/c_source.h"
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
    {Kind::sqlite_database, 0, "SQLite format 3\0", 16},
    {Kind::utf16_text, 0, "\xFF\xFE", 2},  // the byte order marks
    {Kind::utf16_text, 0, "\xFE\xFF", 2},
    {Kind::ole_document, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8},  // .doc, .xls, .ppt, .msi
    {Kind::mpeg_audio, 0, "ID3", 3},                                 // an MP3's tag
    {Kind::ogg_media, 0, "OggS", 4},
    {Kind::flac_audio, 0, "fLaC", 4},
    {Kind::iso_media, 4, "ftyp", 4},                   // MP4, QuickTime, M4A, HEIF
    {Kind::matroska_video, 0, "\x1A\x45\xDF\xA3", 4},  // .mkv, .webm
    {Kind::rar_archive, 0, "Rar!\x1A\x07", 6},
    {Kind::lz4_data, 0, "\x04\x22\x4D\x18", 4},
    {Kind::lzip_data, 0, "LZIP", 4},
    {Kind::hdf5_data, 0, "\x89HDF\r\n\x1A\n", 8},
    {Kind::java_class, 0, "\xCA\xFE\xBA\xBE", 4},  // a Mach-O universal program begins so too
    {Kind::mach_o_program, 0, "\xFE\xED\xFA\xCE", 4},
    {Kind::mach_o_program, 0, "\xFE\xED\xFA\xCF", 4},
    {Kind::mach_o_program, 0, "\xCE\xFA\xED\xFE", 4},
    {Kind::mach_o_program, 0, "\xCF\xFA\xED\xFE", 4},
    {Kind::wasm_module, 0, "\0asm", 4},
    {Kind::cpio_archive, 0, "070701", 6},
    {Kind::cpio_archive, 0, "070702", 6},
    {Kind::cpio_archive, 0, "070707", 6},
    {Kind::cpio_archive, 0, "\xC7\x71", 2},  // the old binary form, in either byte order
    {Kind::cpio_archive, 0, "\x71\xC7", 2},
    {Kind::ico_picture, 0, "\0\0\x01\0", 4},
    {Kind::recovery_file, 0, kRecoveryMark, sizeof kRecoveryMark},
};

struct KindWords {
    Kind kind;
    const char* article;
    const char* noun;
};
constexpr KindWords kNames[] = {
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
    {Kind::sqlite_database, "an", "SQLite database"},
    {Kind::utf16_text, "a", "UTF-16 text"},
    {Kind::ole_document, "an", "OLE document (an older Office file)"},
    {Kind::mpeg_audio, "an", "MP3 or AAC audio file"},
    {Kind::ogg_media, "an", "Ogg audio or video file"},
    {Kind::riff_media, "a", "RIFF audio or video file (WAV, AVI)"},
    {Kind::flac_audio, "a", "FLAC audio file"},
    {Kind::iso_media, "an", "MP4, QuickTime or HEIF file"},
    {Kind::matroska_video, "a", "Matroska or WebM video"},
    {Kind::rar_archive, "a", "RAR archive"},
    {Kind::lz4_data, "an", "lz4-compressed file"},
    {Kind::lzip_data, "an", "lzip-compressed file"},
    {Kind::hdf5_data, "an", "HDF5 file"},
    {Kind::java_class, "a", "Java class or Mach-O universal program"},
    {Kind::mach_o_program, "a", "Mach-O program or library"},
    {Kind::wasm_module, "a", "WebAssembly module"},
    {Kind::cpio_archive, "a", "cpio archive"},
    {Kind::ico_picture, "an", "ICO icon"},
    {Kind::recovery_file, "a", "glyphpad recovery file"},
    {Kind::c_source, "a", "C source glyphpad wrote"},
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

// UTF-16 text without its mark: ASCII with a zero byte before or after each
// character, throughout the first 64 bytes (or the whole of a shorter file).
bool is_utf16_without_mark(const unsigned char* bytes, std::size_t count) {
    std::size_t looked = (count < 64 ? count : 64) & ~static_cast<std::size_t>(1);
    auto is_text = [](unsigned char byte) {
        return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
    };
    for (std::size_t zero = 0; zero < 2; ++zero) {
        std::size_t at = 0;
        while (at < looked && bytes[at + zero] == 0 && is_text(bytes[at + 1 - zero])) at += 2;
        if (looked >= 8 && at == looked) return true;
    }
    return false;
}

// The kinds whose signatures are too short to trust alone, or in two parts.
Kind told_by_its_header(const unsigned char* bytes, std::size_t count) {
    if (holds(bytes, count, 0, "RIFF", 4))
        return holds(bytes, count, 8, "WEBP", 4) ? Kind::webp_picture : Kind::riff_media;
    // An MPEG audio frame's 12 sync bits (FF FE and FF FF, UTF-16's marks, are told before).
    if (count >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xF0) == 0xF0) return Kind::mpeg_audio;
    if (is_utf16_without_mark(bytes, count)) return Kind::utf16_text;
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
    if (holds(bytes, count, 0, kCSourceMark, sizeof kCSourceMark - 1)) return Kind::c_source;
    // First, so that what a text holds (dump's of header bytes, say) is never
    // taken for a signature: no file of the other kinds begins as a text does.
    if (is_glyphpad_text(bytes, count, count < kKindWindow)) return Kind::glyphpad_text;
    if (is_psf(bytes, count, count < kKindWindow)) return Kind::psf_font;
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
    unsigned char inflated[kKindWindow];
    return kind_inside_gzip(inflated, inflate_start(bytes, count, inflated, sizeof inflated));
}

FileKind kind_inside_gzip(const unsigned char* inflated, std::size_t count) {
    Kind inside = plain_kind_of(inflated, count);
    // Nothing told (broken data, a short start), or what could be anything: plain gzip.
    if (inside == Kind::calculator_font || inside == Kind::empty) return {Kind::gzip, false};
    return {inside, true};
}

KindName kind_name(FileKind kind) {
    const KindWords* words = kNames;
    for (const KindWords& each : kNames)
        if (each.kind == kind.kind) words = &each;
    KindName name;
    if (!kind.gzipped) {
        std::snprintf(name.text, sizeof name.text, "%s %s", words->article, words->noun);
    } else if (kind.kind == Kind::gzip) {
        std::snprintf(name.text, sizeof name.text, "gzip-compressed twice");
    } else {
        std::snprintf(name.text, sizeof name.text, "a gzip-compressed %s", words->noun);
    }
    return name;
}
