// What a file is, told by its first bytes: the one place that tells the kinds
// apart, so that no command reads a file of another kind as a font, nor writes
// over one.
//
// A calculator font has no signature of its own: a file is one when it is none
// of the other kinds. Every real font's header and records hold bytes below
// 0x09 (the padding of its names, the widths of its glyphs), so a file of text
// bytes alone is a text, however short; a short file of any other bytes is read
// as a font, as the viewer reads it, an empty one too; so is a longer file of
// bytes that none of the kinds begins with (random bytes, say).
#pragma once

#include <cstddef>

// The fonts import reads come first, and end at type1_font.
enum class Kind {
    calculator_font,
    empty,
    glyphpad_text,
    plain_text,
    psf_font,
    bdf_font,
    pcf_font,
    opentype_font,
    woff_font,
    type1_font,
    gzip,
    svg_picture,
    xml_document,
    html_page,
    png_picture,
    jpeg_picture,
    gif_picture,
    bmp_picture,
    tiff_picture,
    webp_picture,
    pdf_document,
    zip_archive,
    tar_archive,
    ar_archive,
    seven_zip_archive,
    xz_data,
    bzip2_data,
    zstd_data,
    elf_program,
    windows_program,
    sqlite_database,
    utf16_text,
    ole_document,
    mpeg_audio,
    ogg_media,
    riff_media,
    flac_audio,
    iso_media,
    matroska_video,
    rar_archive,
    lz4_data,
    lzip_data,
    hdf5_data,
    java_class,
    mach_o_program,
    wasm_module,
    cpio_archive,
    ico_picture,
    recovery_file,  // the editor's (editor/recovery.cpp)
    c_source,       // export's C (formats/c_source.h)
};

// What the editor's recovery file begins with, from its first state on.
constexpr char kRecoveryMark[8] = {'g', 'p', 'r', 'e', 'c', 'o', 'v', '1'};

struct FileKind {
    Kind kind = Kind::calculator_font;
    bool gzipped = false;  // `kind` is what a gzip stream holds (gzip, for gzip twice)
};
inline bool operator==(FileKind a, FileKind b) { return a.kind == b.kind && a.gzipped == b.gzipped; }

// How much of a file tells its kind: fewer bytes than this are the whole file.
constexpr std::size_t kKindWindow = 4096;

// The kind of a file that begins with `bytes` (its first buffer, say), and of
// one that is a gzip stream holding `inflated`.
FileKind kind_of(const unsigned char* bytes, std::size_t count);
FileKind kind_inside_gzip(const unsigned char* inflated, std::size_t count);

// Whether import reads a file of this kind (as it holds a gzip stream's): a
// font, or a PNG sheet.
bool is_foreign_font(FileKind kind);

// "a calculator font", "an SVG picture", "a gzip-compressed PSF font",
// "gzip-compressed twice": what "is" is followed by in a message. Each call
// gives a name of its own, which lives as long as the caller keeps it (to the
// end of the statement, for one used in place).
struct KindName {
    char text[64];
};
KindName kind_name(FileKind kind);
