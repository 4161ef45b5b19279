#include "files/file_kind.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "files/kind_table.h"
#include "fontfile.h"
#include "formats/bdf.h"
#include "formats/c_source.h"
#include "formats/foreign_font.h"
#include "formats/png_sheet.h"
#include "formats/freetype_font.h"
#include "formats/psf.h"
#include "gzip_input.h"
#include "text/font_text.h"

namespace {

// How far a text is looked at for the bytes no text holds.
constexpr std::size_t kTextWindow = 512;

bool holds(const unsigned char* bytes, std::size_t count, std::size_t offset, const char* text, std::size_t length) {
    return count >= offset + length && std::memcmp(bytes + offset, text, length) == 0;
}

unsigned long little_endian(const unsigned char* bytes, int count) {
    unsigned long value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

unsigned long big_endian(const unsigned char* bytes, int count) {
    unsigned long value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// Whether `count` bytes are all of a file (fewer than the window read).
bool whole(std::size_t count) { return count < kKindWindow; }

Evidence weak_if(bool told) { return told ? Evidence::weak : Evidence::none; }
Evidence strong_if(bool told) { return told ? Evidence::strong : Evidence::none; }

// A signature's bytes at an offset: strong when there are at least 5 of them
// (no font maker's header is taken for one by chance), weak below.
#define SIGNATURE(name, offset, text)                                                              \
    Evidence name(const unsigned char* bytes, std::size_t count) {                                 \
        constexpr std::size_t kLength = sizeof(text) - 1;                                          \
        if (!holds(bytes, count, offset, text, kLength)) return Evidence::none;                    \
        return kLength >= 5 ? Evidence::strong : Evidence::weak;                                   \
    }

SIGNATURE(is_png_bytes, 0, "\x89PNG\r\n\x1A\n")
SIGNATURE(is_jpeg, 0, "\xFF\xD8\xFF")
SIGNATURE(is_pdf, 0, "%PDF-")
SIGNATURE(is_ar, 0, "!<arch>\n")  // a Debian package, a static library
SIGNATURE(is_seven_zip, 0, "7z\xBC\xAF\x27\x1C")
SIGNATURE(is_xz, 0, "\xFD\x37\x7A\x58\x5A\0")  // 0xFD, "7zXZ", 0
SIGNATURE(is_zstd, 0, "\x28\xB5\x2F\xFD")
SIGNATURE(is_sqlite, 0, "SQLite format 3\0")
SIGNATURE(is_ole, 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")  // .doc, .xls, .ppt, .msi
SIGNATURE(is_ogg, 0, "OggS")
SIGNATURE(is_flac, 0, "fLaC")
SIGNATURE(is_iso_media, 4, "ftyp")  // MP4, QuickTime, M4A, HEIF
SIGNATURE(is_matroska, 0, "\x1A\x45\xDF\xA3")
SIGNATURE(is_rar, 0, "Rar!\x1A\x07")
SIGNATURE(is_lz4, 0, "\x04\x22\x4D\x18")
SIGNATURE(is_lzip, 0, "LZIP")
SIGNATURE(is_hdf5, 0, "\x89HDF\r\n\x1A\n")
SIGNATURE(is_java, 0, "\xCA\xFE\xBA\xBE")  // a Mach-O universal program begins so too
SIGNATURE(is_recovery, 0, "gprecov1")
SIGNATURE(is_luks, 0, "LUKS\xBA\xBE")
SIGNATURE(is_numpy, 0, "\x93NUMPY")
SIGNATURE(is_compress, 0, "\x1F\x9D")
SIGNATURE(is_lzma, 0, "\x5D\0\0")
SIGNATURE(is_swap, 4086, "SWAPSPACE2")
#undef SIGNATURE

static_assert(sizeof kRecoveryMark == 8, "the recovery file's mark is the signature above");

// Any of several signatures, each as above.
Evidence either(std::initializer_list<Evidence> each) {
    Evidence best = Evidence::none;
    for (Evidence evidence : each)
        if (evidence > best) best = evidence;
    return best;
}
Evidence signature(const unsigned char* bytes, std::size_t count, std::size_t offset, const char* text,
                   std::size_t length) {
    if (!holds(bytes, count, offset, text, length)) return Evidence::none;
    return length >= 5 ? Evidence::strong : Evidence::weak;
}

Evidence is_gif(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "GIF87a", 6), signature(bytes, count, 0, "GIF89a", 6)});
}
Evidence is_tiff(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "II*\0", 4), signature(bytes, count, 0, "MM\0*", 4)});
}
Evidence is_zip(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "PK\x03\x04", 4), signature(bytes, count, 0, "PK\x05\x06", 4)});
}
// ELF's mark, then its class, byte order and version, each of the few it has.
Evidence is_elf(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "\x7F" "ELF", 4)) return Evidence::none;
    bool sound = count >= 7 && (bytes[4] == 1 || bytes[4] == 2) && (bytes[5] == 1 || bytes[5] == 2) && bytes[6] == 1;
    return sound ? Evidence::strong : Evidence::weak;
}
Evidence is_utf16_mark(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "\xFF\xFE", 2), signature(bytes, count, 0, "\xFE\xFF", 2)});
}
Evidence is_mach_o(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "\xFE\xED\xFA\xCE", 4), signature(bytes, count, 0, "\xFE\xED\xFA\xCF", 4),
                   signature(bytes, count, 0, "\xCE\xFA\xED\xFE", 4), signature(bytes, count, 0, "\xCF\xFA\xED\xFE", 4)});
}
Evidence is_wasm(const unsigned char* bytes, std::size_t count) {
    return signature(bytes, count, 0, "\0asm\x01\0\0\0", 8) == Evidence::strong ? Evidence::strong
                                                                                 : signature(bytes, count, 0, "\0asm", 4);
}
Evidence is_cpio(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "070701", 6), signature(bytes, count, 0, "070702", 6),
                   signature(bytes, count, 0, "070707", 6),
                   // the old binary form, in either byte order
                   signature(bytes, count, 0, "\xC7\x71", 2), signature(bytes, count, 0, "\x71\xC7", 2)});
}

// gzip's mark and its one method, deflate; strong when its start inflates.
Evidence is_gzip(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "\x1F\x8B\x08", 3)) return Evidence::none;
    unsigned char inflated[64];
    return inflate_start(bytes, count, inflated, sizeof inflated) > 0 ? Evidence::strong : Evidence::weak;
}

// An ICO's reserved word, type 1 and count, then a directory of 16-byte
// entries whose images lie after it and within the file.
Evidence is_ico(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "\0\0\x01\0", 4) || count < 6) return weak_if(holds(bytes, count, 0, "\0\0\x01\0", 4));
    unsigned long images = little_endian(bytes + 4, 2);
    std::size_t directory = 6 + 16 * images;
    if (images == 0 || directory > count) return Evidence::weak;
    for (unsigned long i = 0; i < images; ++i) {
        const unsigned char* entry = bytes + 6 + 16 * i;
        unsigned long size = little_endian(entry + 8, 4);
        unsigned long offset = little_endian(entry + 12, 4);
        if (entry[3] != 0 || size == 0 || offset < directory || (whole(count) && offset + size > count))
            return Evidence::weak;
    }
    return Evidence::strong;
}

// RIFF, its size, and the form: strong for the forms it has (WebP is told apart).
Evidence is_riff(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "RIFF", 4)) return Evidence::none;
    if (holds(bytes, count, 8, "WEBP", 4)) return Evidence::none;
    bool form = holds(bytes, count, 8, "WAVE", 4) || holds(bytes, count, 8, "AVI ", 4);
    bool sized = count >= 8 && whole(count) && little_endian(bytes + 4, 4) + 8 == count;
    return form || sized ? Evidence::strong : Evidence::weak;
}
Evidence is_webp(const unsigned char* bytes, std::size_t count) {
    return strong_if(holds(bytes, count, 0, "RIFF", 4) && holds(bytes, count, 8, "WEBP", 4));
}

// The length of the MPEG audio frame whose header is at `frame`, or 0 for a
// header that is none: its version, layer, bit rate and sample rate.
std::size_t mpeg_frame_length(const unsigned char* frame) {
    if (frame[0] != 0xFF || (frame[1] & 0xE0) != 0xE0) return 0;
    unsigned version = (frame[1] >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    unsigned layer = (frame[1] >> 1) & 3;    // 3 layer I, 2 II, 1 III
    unsigned rate_index = frame[2] >> 4;
    unsigned sample_index = (frame[2] >> 2) & 3;
    if (version == 1 || layer == 0 || rate_index == 0 || rate_index == 15 || sample_index == 3) return 0;
    static const unsigned kRates[5][14] = {
        {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2 layer I
        {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2 layers II, III
    };
    static const unsigned long kSamples[3] = {44100, 48000, 32000};
    bool one = version == 3;
    unsigned table = one ? 3 - layer : layer == 3 ? 3 : 4;
    unsigned long bits = kRates[table][rate_index - 1] * 1000UL;
    unsigned long samples = kSamples[sample_index] >> (one ? 0 : version == 2 ? 1 : 2);
    unsigned long padding = (frame[2] >> 1) & 1;
    if (layer == 3) return (12 * bits / samples + padding) * 4;
    return (layer == 1 && !one ? 72 : 144) * bits / samples + padding;
}

// An ID3 tag and its version, or MPEG audio frames: strong where a second
// frame's header stands at the length the first gives (12 sync bits alone
// are weak).
Evidence is_mpeg(const unsigned char* bytes, std::size_t count) {
    if (holds(bytes, count, 0, "ID3", 3)) return weak_if(count > 3 && bytes[3] >= 2 && bytes[3] <= 4);
    if (count < 4 || bytes[0] != 0xFF || (bytes[1] & 0xF0) != 0xF0 || bytes[1] == 0xFE || bytes[1] == 0xFF)
        return Evidence::none;
    std::size_t length = mpeg_frame_length(bytes);
    if (length > 0 && length + 4 <= count && mpeg_frame_length(bytes + length) > 0 &&
        (bytes[length + 1] & 0xFE) == (bytes[1] & 0xFE))
        return Evidence::strong;
    return Evidence::weak;
}

Evidence is_bzip2(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "BZh", 3) || count < 4 || bytes[3] < '1' || bytes[3] > '9') return Evidence::none;
    // A block's mark (the digits of pi), or the end's (those of its square root).
    return holds(bytes, count, 4, "\x31\x41\x59\x26\x53\x59", 6) || holds(bytes, count, 4, "\x17\x72\x45\x38\x50\x90", 6)
               ? Evidence::strong
               : Evidence::weak;
}

// BM, the file's size, 4 reserved zero bytes, the pixels' offset, the size of one of the DIB headers.
Evidence is_bmp(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "BM", 2) || count < 18 || little_endian(bytes + 6, 4) != 0) return Evidence::none;
    constexpr unsigned long kDibHeaderSizes[] = {12, 40, 52, 56, 64, 108, 124};
    for (unsigned long header : kDibHeaderSizes)
        if (little_endian(bytes + 14, 4) == header) return Evidence::strong;
    return Evidence::none;
}

// A tar archive's first header: "ustar" at 257, and the header's checksum in
// octal at 148, the sum of its 512 bytes with the checksum's own 8 as blanks.
Evidence is_tar(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 257, "ustar", 5) || count < 512) return Evidence::none;
    unsigned long sum = 0;
    for (std::size_t i = 0; i < 512; ++i) sum += i >= 148 && i < 156 ? ' ' : bytes[i];
    unsigned long given = 0;
    std::size_t at = 148;
    while (at < 156 && bytes[at] == ' ') ++at;
    std::size_t digits = at;
    while (at < 156 && bytes[at] >= '0' && bytes[at] <= '7') given = given * 8 + (bytes[at++] - '0');
    return strong_if(at > digits && (at == 156 || bytes[at] == '\0' || bytes[at] == ' ') && given == sum);
}

// MZ, and at the offset its header gives, the PE signature.
Evidence is_windows_program(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "MZ", 2) || count < 64) return Evidence::none;
    return strong_if(holds(bytes, count, little_endian(bytes + 60, 4), "PE\0\0", 4));
}

// UTF-16 text without its mark: ASCII with a zero byte before or after each
// character, throughout the first 64 bytes (or the whole of a shorter file).
Evidence is_utf16(const unsigned char* bytes, std::size_t count) {
    if (Evidence mark = is_utf16_mark(bytes, count); mark != Evidence::none) return mark;
    std::size_t looked = (count < 64 ? count : 64) & ~static_cast<std::size_t>(1);
    auto is_text = [](unsigned char byte) {
        return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
    };
    for (std::size_t zero = 0; zero < 2; ++zero) {
        std::size_t at = 0;
        while (at < looked && bytes[at + zero] == 0 && is_text(bytes[at + 1 - zero])) at += 2;
        if (looked >= 8 && at == looked) return Evidence::strong;
    }
    return Evidence::none;
}

// zlib's header: deflate with a window of 32 KiB, its check bits (a git loose object).
Evidence is_zlib(const unsigned char* bytes, std::size_t count) {
    return weak_if(count >= 2 && bytes[0] == 0x78 && (bytes[0] << 8 | bytes[1]) % 31 == 0);
}
// DIRC and a version git writes.
Evidence is_git_index(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "DIRC", 4)) return Evidence::none;
    unsigned long version = count >= 8 ? big_endian(bytes + 4, 4) : 0;
    return version >= 2 && version <= 4 ? Evidence::strong : Evidence::weak;
}
Evidence is_git_pack(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "PACK", 4)) return Evidence::none;
    unsigned long version = count >= 8 ? big_endian(bytes + 4, 4) : 0;
    return version == 2 || version == 3 ? Evidence::strong : Evidence::weak;
}
// A Python 3 magic number (two bytes, then CR LF... as 0D 0D 0A) and its flags word.
Evidence is_python_bytecode(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 2, "\r\n", 2) || bytes[1] != 0x0D) return Evidence::none;
    return count >= 8 && big_endian(bytes + 4, 4) <= 3 ? Evidence::strong : Evidence::weak;
}
// TZif, its version, 15 reserved zero bytes.
Evidence is_timezone(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "TZif", 4)) return Evidence::none;
    static const unsigned char kZeros[15] = {};
    bool version = count > 4 && (bytes[4] == 0 || (bytes[4] >= '2' && bytes[4] <= '4'));
    return version && count >= 20 && std::memcmp(bytes + 5, kZeros, 15) == 0 ? Evidence::strong : Evidence::weak;
}
// A gettext catalogue's magic number in either byte order, then revision 0 or 1.
Evidence is_gettext(const unsigned char* bytes, std::size_t count) {
    bool little = holds(bytes, count, 0, "\xDE\x12\x04\x95", 4);
    if (!little && !holds(bytes, count, 0, "\x95\x04\x12\xDE", 4)) return Evidence::none;
    unsigned long revision = count >= 8 ? (little ? little_endian(bytes + 4, 4) : big_endian(bytes + 4, 4)) >> 16 : 9;
    return revision <= 1 ? Evidence::strong : Evidence::weak;
}
// A compiled terminfo entry (legacy or 32-bit numbers), its names a text ended by a zero.
Evidence is_terminfo(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "\x1A\x01", 2) && !holds(bytes, count, 0, "\x1E\x02", 2)) return Evidence::none;
    if (count < 12) return Evidence::weak;
    unsigned long names = little_endian(bytes + 2, 2);
    if (names < 2 || 12 + names > count || bytes[12 + names - 1] != 0) return Evidence::weak;
    for (unsigned long i = 0; i + 1 < names; ++i)
        if (bytes[12 + i] < 0x20 || bytes[12 + i] >= 0x7F) return Evidence::weak;
    return Evidence::strong;
}
Evidence is_iso9660(const unsigned char* bytes, std::size_t count) {
    return strong_if(holds(bytes, count, 32769, "CD001", 5) || holds(bytes, count, 34817, "CD001", 5));
}
Evidence is_qcow2(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "QFI\xFB", 4)) return Evidence::none;
    unsigned long version = count >= 8 ? big_endian(bytes + 4, 4) : 0;
    return version >= 1 && version <= 3 ? Evidence::strong : Evidence::weak;
}
Evidence is_squashfs(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "hsqs", 4)) return Evidence::none;
    return count >= 30 && little_endian(bytes + 28, 2) == 4 ? Evidence::strong : Evidence::weak;
}
// KeePass's first signature, then one of its second's.
Evidence is_keepass(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "\x03\xD9\xA2\x9A", 4)) return Evidence::none;
    return count >= 8 && (bytes[4] >= 0x65 && bytes[4] <= 0x67) && holds(bytes, count, 5, "\xFB\x4B\xB5", 3)
               ? Evidence::strong
               : Evidence::weak;
}
// A DER element's length at `at` (short, or of one or two bytes after 0x81
// or 0x82), moving `at` past it; false for none of these.
bool der_length(const unsigned char* bytes, std::size_t end, std::size_t& at, std::size_t& length) {
    if (at >= end) return false;
    unsigned char first = bytes[at++];
    if (first < 0x80) {
        length = first;
        return true;
    }
    std::size_t size = first == 0x81 ? 1 : first == 0x82 ? 2 : 0;
    if (size == 0 || at + size > end) return false;
    length = big_endian(bytes + at, static_cast<int>(size));
    at += size;
    return true;
}

// A DER SEQUENCE the length of the file whose elements fill it exactly (a key,
// a certificate); of a two-byte length alone, weak.
Evidence is_der(const unsigned char* bytes, std::size_t count) {
    if (count < 2 || bytes[0] != 0x30) return Evidence::none;
    std::size_t at = 1;
    std::size_t length = 0;
    if (!der_length(bytes, count, at, length)) return Evidence::none;
    bool long_form = bytes[1] == 0x82;
    if (!whole(count) || at + length != count) return weak_if(long_form);
    std::size_t elements = 0;
    while (at < count) {
        ++at;  // the element's tag
        if (!der_length(bytes, count, at, length) || at + length > count) return weak_if(long_form);
        at += length;
        ++elements;
    }
    return strong_if(elements > 0);
}
// A capture's magic number and version 2 (classic), or a section's block and byte-order mark (pcapng).
Evidence is_pcap(const unsigned char* bytes, std::size_t count) {
    if (holds(bytes, count, 0, "\xD4\xC3\xB2\xA1\x02\x00", 6) || holds(bytes, count, 0, "\xA1\xB2\xC3\xD4\x00\x02", 6) ||
        holds(bytes, count, 0, "\x4D\x3C\xB2\xA1\x02\x00", 6) || holds(bytes, count, 0, "\xA1\xB2\x3C\x4D\x00\x02", 6))
        return Evidence::strong;
    if (!holds(bytes, count, 0, "\x0A\x0D\x0D\x0A", 4)) return Evidence::none;
    return holds(bytes, count, 8, "\x4D\x3C\x2B\x1A", 4) || holds(bytes, count, 8, "\x1A\x2B\x3C\x4D", 4)
               ? Evidence::strong
               : Evidence::weak;
}
// A keybox's mark, or a key packet (old form, a two-byte length) of version 4 or 5.
Evidence is_gpg_keyring(const unsigned char* bytes, std::size_t count) {
    if (holds(bytes, count, 8, "KBXf", 4)) return Evidence::strong;
    return weak_if(count >= 4 && (bytes[0] == 0x99 || bytes[0] == 0x95) && (bytes[3] == 4 || bytes[3] == 5));
}
Evidence is_llvm_bitcode(const unsigned char* bytes, std::size_t count) {
    return either({signature(bytes, count, 0, "BC\xC0\xDE", 4), signature(bytes, count, 0, "\xDE\xC0\x17\x0B", 4)});
}

// PPU and the compiler's version in three digits.
Evidence is_ppu(const unsigned char* bytes, std::size_t count) {
    if (!holds(bytes, count, 0, "PPU", 3) || count < 6) return Evidence::none;
    auto digit = [](unsigned char byte) { return byte >= '0' && byte <= '9'; };
    return digit(bytes[3]) && digit(bytes[4]) && digit(bytes[5]) ? Evidence::strong : Evidence::weak;
}

// The formats glyphpad reads, as their tellers in formats/ tell them.
// Version 1's two bytes are followed by a mode of its few bits and a height
// of 1 to 32, and a whole file has room for its glyphs: a structure that no
// more than one random header in ten million has.
Evidence is_psf_font(const unsigned char* bytes, std::size_t count) {
    return strong_if(is_psf(bytes, count, whole(count)));
}
Evidence is_pcf_font(const unsigned char* bytes, std::size_t count) { return strong_if(is_pcf(bytes, count)); }
Evidence is_opentype_font(const unsigned char* bytes, std::size_t count) { return strong_if(is_opentype(bytes, count)); }
Evidence is_woff_font(const unsigned char* bytes, std::size_t count) { return strong_if(is_woff(bytes, count)); }
Evidence is_type1_font(const unsigned char* bytes, std::size_t count) { return strong_if(is_type1(bytes, count)); }
Evidence is_bdf_font(const unsigned char* bytes, std::size_t count) { return strong_if(is_bdf(bytes, count)); }

// A C source export wrote, told by its first line.
Evidence is_c_source(const unsigned char* bytes, std::size_t count) {
    return count >= sizeof kCSourceMark - 1 && std::memcmp(bytes, kCSourceMark, sizeof kCSourceMark - 1) == 0
               ? Evidence::strong
               : Evidence::none;
}

// A Windows bitmap font: a .fnt's version (2 or 3), its size (the file's),
// a copyright of text (in its code page: a (c) is often 0xA9) padded with
// zeros and a type of raster or vector; or a .fon, a 16-bit program (MZ, then
// NE where its header says) that holds them.
Evidence is_windows_font(const unsigned char* bytes, std::size_t count) {
    if (count >= 118 && bytes[0] == 0 && (bytes[1] == 2 || bytes[1] == 3)) {
        unsigned long size = little_endian(bytes + 2, 4);
        bool padded = true;
        for (std::size_t i = 6, end = 0; i < 66; ++i) {
            if (bytes[i] == 0 && end == 0) end = i;
            bool text = bytes[i] >= 0x20 && bytes[i] != 0x7F;
            padded = padded && (end == 0 ? text || bytes[i] == 0 : bytes[i] == 0);
        }
        bool raster = bytes[66] <= 1 && bytes[67] == 0;
        // A font cut short is one still: its size is more than its bytes then.
        return strong_if(padded && raster && size >= count);
    }
    if (!holds(bytes, count, 0, "MZ", 2) || count < 64) return Evidence::none;
    return strong_if(holds(bytes, count, little_endian(bytes + 60, 4), "NE", 2));
}

// Import's readers, in one shape.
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

constexpr Reader kFreeType = read_freetype_font;
constexpr Writer kNone = Writer::none;

// Every kind, one row each. The fonts import reads come first, in the order
// it tries them; a kind whose teller is nullptr is told by kind_of's chain.
constexpr KindRow kRows[] = {
    {Kind::psf_font, "a", "PSF font", is_psf_font, psf_reader, false, Writer::psf, ".psf .psfu"},
    {Kind::bdf_font, "a", "BDF font", is_bdf_font, bdf_reader, false, Writer::bdf, ".bdf"},
    {Kind::pcf_font, "a", "PCF font", is_pcf_font, read_pcf, true, kNone, ".pcf"},
    {Kind::opentype_font, "an", "OpenType or TrueType font", is_opentype_font, read_sfnt, true, kNone, ".otf .ttf .ttc .otb"},
    {Kind::woff_font, "a", "WOFF font", is_woff_font, kFreeType, true, kNone, ".woff .woff2"},
    {Kind::type1_font, "a", "Type 1 font", is_type1_font, kFreeType, true, kNone, ".pfa .pfb"},
    // Its .fnt ending is the calculator font's too: .fon alone names it.
    {Kind::windows_font, "a", "Windows bitmap font", is_windows_font, read_windows_font, true, kNone, ".fon"},
    {Kind::png_picture, "a", "PNG picture", is_png_bytes, png_reader, false, Writer::png, ".png"},
    {Kind::calculator_font, "a", "calculator font", nullptr, nullptr, false, Writer::calculator_font, ".fnt"},
    {Kind::empty, "an", "empty file", nullptr, nullptr, false, kNone, ""},
    {Kind::glyphpad_text, "a", "glyphpad text", nullptr, nullptr, false, Writer::glyphpad_text, ".glyphs"},
    {Kind::plain_text, "a", "plain text", nullptr, nullptr, false, kNone, ".txt .md"},
    {Kind::gzip, "a", "gzip-compressed file", is_gzip, nullptr, false, kNone, ".gz"},
    {Kind::svg_picture, "an", "SVG picture", nullptr, nullptr, false, Writer::svg, ".svg"},
    {Kind::xml_document, "an", "XML document", nullptr, nullptr, false, kNone, ".xml"},
    {Kind::html_page, "an", "HTML page", nullptr, nullptr, false, kNone, ".html .htm"},
    {Kind::jpeg_picture, "a", "JPEG picture", is_jpeg, nullptr, false, kNone, ".jpg .jpeg"},
    {Kind::gif_picture, "a", "GIF picture", is_gif, nullptr, false, kNone, ".gif"},
    {Kind::bmp_picture, "a", "BMP picture", is_bmp, nullptr, false, kNone, ".bmp"},
    {Kind::tiff_picture, "a", "TIFF picture", is_tiff, nullptr, false, kNone, ".tif .tiff"},
    {Kind::webp_picture, "a", "WebP picture", is_webp, nullptr, false, kNone, ".webp"},
    {Kind::pdf_document, "a", "PDF document", is_pdf, nullptr, false, kNone, ".pdf"},
    {Kind::zip_archive, "a", "zip archive", is_zip, nullptr, false, kNone, ".zip"},
    {Kind::tar_archive, "a", "tar archive", is_tar, nullptr, false, kNone, ".tar"},
    {Kind::ar_archive, "an", "ar archive", is_ar, nullptr, false, kNone, ".a .deb"},
    {Kind::seven_zip_archive, "a", "7z archive", is_seven_zip, nullptr, false, kNone, ".7z"},
    {Kind::xz_data, "an", "xz-compressed file", is_xz, nullptr, false, kNone, ".xz"},
    {Kind::bzip2_data, "a", "bzip2-compressed file", is_bzip2, nullptr, false, kNone, ".bz2"},
    {Kind::zstd_data, "a", "zstd-compressed file", is_zstd, nullptr, false, kNone, ".zst"},
    {Kind::elf_program, "an", "ELF program or library", is_elf, nullptr, false, kNone, ".so .o"},
    {Kind::windows_program, "a", "Windows program", is_windows_program, nullptr, false, kNone, ".exe .dll"},
    {Kind::sqlite_database, "an", "SQLite database", is_sqlite, nullptr, false, kNone, ".sqlite .db"},
    {Kind::utf16_text, "a", "UTF-16 text", is_utf16, nullptr, false, kNone, ""},
    {Kind::ole_document, "an", "OLE document (an older Office file)", is_ole, nullptr, false, kNone, ".doc .xls .ppt .msi"},
    {Kind::mpeg_audio, "an", "MP3 or AAC audio file", is_mpeg, nullptr, false, kNone, ".mp3 .aac"},
    {Kind::ogg_media, "an", "Ogg audio or video file", is_ogg, nullptr, false, kNone, ".ogg .oga .ogv .opus"},
    {Kind::riff_media, "a", "RIFF audio or video file (WAV, AVI)", is_riff, nullptr, false, kNone, ".wav .avi"},
    {Kind::flac_audio, "a", "FLAC audio file", is_flac, nullptr, false, kNone, ".flac"},
    {Kind::iso_media, "an", "MP4, QuickTime or HEIF file", is_iso_media, nullptr, false, kNone, ".mp4 .m4a .mov .heic"},
    {Kind::matroska_video, "a", "Matroska or WebM video", is_matroska, nullptr, false, kNone, ".mkv .webm"},
    {Kind::rar_archive, "a", "RAR archive", is_rar, nullptr, false, kNone, ".rar"},
    {Kind::lz4_data, "an", "lz4-compressed file", is_lz4, nullptr, false, kNone, ".lz4"},
    {Kind::lzip_data, "an", "lzip-compressed file", is_lzip, nullptr, false, kNone, ".lz"},
    {Kind::hdf5_data, "an", "HDF5 file", is_hdf5, nullptr, false, kNone, ".h5 .hdf5"},
    {Kind::java_class, "a", "Java class or Mach-O universal program", is_java, nullptr, false, kNone, ".class"},
    {Kind::mach_o_program, "a", "Mach-O program or library", is_mach_o, nullptr, false, kNone, ".dylib"},
    {Kind::wasm_module, "a", "WebAssembly module", is_wasm, nullptr, false, kNone, ".wasm"},
    {Kind::cpio_archive, "a", "cpio archive", is_cpio, nullptr, false, kNone, ".cpio"},
    {Kind::ico_picture, "an", "ICO icon", is_ico, nullptr, false, kNone, ".ico"},
    {Kind::recovery_file, "a", "glyphpad recovery file", is_recovery, nullptr, false, kNone, ""},
    {Kind::zlib_data, "a", "zlib stream (a git object, say)", is_zlib, nullptr, false, kNone, ".zz"},
    {Kind::git_index, "a", "git index", is_git_index, nullptr, false, kNone, ""},
    {Kind::git_pack, "a", "git pack", is_git_pack, nullptr, false, kNone, ".pack"},
    {Kind::python_bytecode, "a", "Python bytecode file", is_python_bytecode, nullptr, false, kNone, ".pyc"},
    {Kind::timezone_data, "a", "timezone file (TZif)", is_timezone, nullptr, false, kNone, ""},
    {Kind::gettext_catalog, "a", "gettext catalogue", is_gettext, nullptr, false, kNone, ".mo"},
    {Kind::terminfo_entry, "a", "terminfo entry", is_terminfo, nullptr, false, kNone, ""},
    {Kind::lzma_data, "an", "lzma-compressed file", is_lzma, nullptr, false, kNone, ".lzma"},
    {Kind::compress_data, "a", "compress(1) file", is_compress, nullptr, false, kNone, ".z"},
    {Kind::numpy_array, "a", "NumPy array", is_numpy, nullptr, false, kNone, ".npy"},
    {Kind::iso9660_image, "an", "ISO 9660 disc image", is_iso9660, nullptr, false, kNone, ".iso"},
    {Kind::qcow2_image, "a", "QCOW disk image", is_qcow2, nullptr, false, kNone, ".qcow2"},
    {Kind::luks_volume, "a", "LUKS encrypted volume", is_luks, nullptr, false, kNone, ""},
    {Kind::squashfs_image, "a", "squashfs image", is_squashfs, nullptr, false, kNone, ".squashfs .sfs"},
    {Kind::keepass_database, "a", "KeePass database", is_keepass, nullptr, false, kNone, ".kdbx .kdb"},
    {Kind::der_data, "a", "DER file (a certificate or key)", is_der, nullptr, false, kNone, ".der .cer .crt"},
    {Kind::pcap_capture, "a", "packet capture", is_pcap, nullptr, false, kNone, ".pcap .pcapng"},
    {Kind::gpg_keyring, "a", "GnuPG keyring", is_gpg_keyring, nullptr, false, kNone, ".gpg .kbx"},
    {Kind::llvm_bitcode, "an", "LLVM bitcode file", is_llvm_bitcode, nullptr, false, kNone, ".bc"},
    {Kind::swap_area, "a", "swap area", is_swap, nullptr, false, kNone, ""},
    {Kind::pascal_unit, "a", "Free Pascal unit", is_ppu, nullptr, false, kNone, ".ppu"},
    // The C export writes these: until it does, the names are refused.
    {Kind::c_source, "a", "C source glyphpad wrote", is_c_source, nullptr, false, Writer::c_source, ".h .c"},
    {Kind::unknown_file, "a", "file of no kind glyphpad knows, and no font by its records", nullptr,
     nullptr, false, kNone, ""},
};

// Whether a record's first number is a glyph's Y offset: a row of the cell
// (or the 12 below its last), or the 255 of an erased record (and the
// viewer's -1, past a file's end). Widths and heights are free: a font may
// give any (a width of 200 draws the cell's 8 columns), and its rows any bits.
bool is_y_offset(unsigned char number) { return number <= kRowCount || number == 255; }

// SVG, XML and HTML: a text that begins with a tag, after blanks (and a byte order mark).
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
// terminal's colours), and any byte from 0x80 (UTF-8, Latin-1 or another) but
// two 0xFF in a row, which neither UTF-8 nor a text of one byte a character
// holds (and an erased font is made of).
bool is_plain_text(const unsigned char* bytes, std::size_t count) {
    if (count > kTextWindow) count = kTextWindow;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char byte = bytes[i];
        if ((byte < 0x09 || (byte > 0x0D && byte < 0x20 && byte != 0x1B)) || byte == 0x7F) return false;
        if (byte == 0xFF && i + 1 < count && bytes[i + 1] == 0xFF) return false;
    }
    return true;
}

// The records a font of `count` bytes holds whole.
std::size_t whole_records(std::size_t count) {
    if (count > static_cast<std::size_t>(kFullFontSize)) count = kFullFontSize;
    return count < static_cast<std::size_t>(kRecordsOffset) ? 0 : (count - kRecordsOffset) / kRecordLength;
}

// The strongest evidence of a kind other than a font among the rows' tellers,
// and its kind.
struct Told {
    Kind kind = Kind::calculator_font;
    Evidence evidence = Evidence::none;
};
Told told_by_the_rows(const unsigned char* bytes, std::size_t count) {
    Told told;
    for (const KindRow& row : kRows) {
        if (row.tell == nullptr) continue;
        Evidence evidence = row.tell(bytes, count);
        if (evidence > told.evidence) told = {row.kind, evidence};
        if (told.evidence == Evidence::strong) break;
    }
    return told;
}

Kind plain_kind_of(const unsigned char* bytes, std::size_t count) {
    if (count == 0) return Kind::empty;
    // First, so that what a text holds (dump's of header bytes, say) is never
    // taken for a signature: no file of the other kinds begins as a text does.
    if (is_glyphpad_text(bytes, count, whole(count))) return Kind::glyphpad_text;
    Told told = told_by_the_rows(bytes, count);
    if (told.evidence == Evidence::strong) return told.kind;
    // A weak signature in a file that reads as a font is a font's header bytes.
    bool font = whole_records(count) > 0 && has_font_structure(bytes, count);
    if (told.evidence == Evidence::weak && !font) return told.kind;
    if (Kind kind = markup_kind(bytes, count); kind != Kind::calculator_font) return kind;
    if (is_plain_text(bytes, count)) return Kind::plain_text;
    return Kind::calculator_font;
}

}  // namespace

bool has_font_structure(const unsigned char* bytes, std::size_t count) {
    std::size_t records = whole_records(count);
    std::size_t glyphs = 0;
    for (std::size_t i = 0; i < records; ++i) {
        const unsigned char* record = bytes + static_cast<std::size_t>(kRecordsOffset) + i * static_cast<std::size_t>(kRecordLength);
        if (is_y_offset(record[0])) ++glyphs;
    }
    return glyphs * 2 > records || records == 0;
}

FileKind kind_of_output(const unsigned char* bytes, std::size_t count) {
    std::size_t start = count < kKindWindow ? count : kKindWindow;
    FileKind kind = kind_of(bytes, start);
    if (kind.kind != Kind::calculator_font) return kind;
    if (is_iso9660(bytes, count) != Evidence::none) return {Kind::iso9660_image};
    // Few records tell little: a signature, weak as it is, says more.
    Told told = told_by_the_rows(bytes, start);
    if (told.evidence != Evidence::none && whole_records(start) < 8) return {told.kind};
    if (!has_font_structure(bytes, start)) return {told.evidence != Evidence::none ? told.kind : Kind::unknown_file};
    return kind;
}

const KindRow& row_of(Kind kind) {
    for (const KindRow& row : kRows)
        if (row.kind == kind) return row;
    return kRows[0];
}

const KindRow* kind_rows_begin() { return kRows; }
const KindRow* kind_rows_end() { return kRows + sizeof kRows / sizeof kRows[0]; }

bool is_foreign_font(FileKind kind) { return row_of(kind.kind).read != nullptr; }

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
    const KindRow& row = row_of(kind.kind);
    KindName name;
    if (!kind.gzipped) {
        std::snprintf(name.text, sizeof name.text, "%s %s", row.article, row.noun);
    } else if (kind.kind == Kind::gzip) {
        std::snprintf(name.text, sizeof name.text, "gzip-compressed twice");
    } else {
        std::snprintf(name.text, sizeof name.text, "a gzip-compressed %s", row.noun);
    }
    return name;
}
