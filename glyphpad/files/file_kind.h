// What a file is, told by its bytes: the one place that tells the kinds
// apart, so that no command reads a file of another kind as a font, nor writes
// over one. Every kind glyphpad knows is one row of the table (kind_table.h):
// its name in messages, how it is told, its reader and writer, its endings.
//
// A calculator font has no signature of its own, but it has a structure: 255
// records of three numbers and twelve rows after an 88-byte header, the numbers
// beginning with a Y offset that is a row of the 8x12 cell (or the 255 of an
// erased record).
// As an input, a file is of another kind only on strong evidence: a signature
// whose structure behind it checks out, or a weak one (a few bytes, free in a
// font's header) in a file whose records are no font's. As an output, a file
// is replaced by a font only where it is one by that structure (or empty).
#pragma once

#include <cstddef>

// The fonts import reads come first, and end at windows_font (a row of the
// table says which kinds import reads: kind_table.h).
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
    windows_font,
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
    zlib_data,
    git_index,
    git_pack,
    python_bytecode,
    timezone_data,
    gettext_catalog,
    terminfo_entry,
    lzma_data,
    compress_data,
    numpy_array,
    iso9660_image,
    qcow2_image,
    luks_volume,
    squashfs_image,
    keepass_database,
    der_data,
    pcap_capture,
    gpg_keyring,
    llvm_bitcode,
    swap_area,
    pascal_unit,
    c_source,      // written by name only (.h, .c), never told by its bytes
    unknown_file,  // none glyphpad names, and no calculator font by its structure
};

// What the editor's recovery file begins with, from its first state on.
constexpr char kRecoveryMark[8] = {'g', 'p', 'r', 'e', 'c', 'o', 'v', '1'};

struct FileKind {
    Kind kind = Kind::calculator_font;
    bool gzipped = false;  // `kind` is what a gzip stream holds (gzip, for gzip twice)
};
inline bool operator==(FileKind a, FileKind b) { return a.kind == b.kind && a.gzipped == b.gzipped; }

// How much of a file tells its kind: fewer bytes than this are the whole file.
// It holds a whole font's header and records.
constexpr std::size_t kKindWindow = 4096;

// How far into an existing output its kind is looked for (an ISO 9660 image
// tells itself at 32 KiB): fewer bytes than this are the whole file.
constexpr std::size_t kOutputWindow = 40960;

// The kind of a file that begins with `bytes` (its first buffer, say), and of
// one that is a gzip stream holding `inflated`, as an input.
FileKind kind_of(const unsigned char* bytes, std::size_t count);
FileKind kind_inside_gzip(const unsigned char* inflated, std::size_t count);

// Whether the bytes read as a calculator font's by their structure: more than
// half of the records they hold whole begin with a glyph's Y offset (a row of
// the cell, 0 to 12, or the 255 of an erased record). A file too short to hold
// a record has none to tell by: it is one when no signature says otherwise.
bool has_font_structure(const unsigned char* bytes, std::size_t count);

// The kind of an existing file a font or another output would replace, from
// its first kOutputWindow bytes (or all of a shorter file): as an input's, but
// a file that holds no calculator font by its structure is Kind::unknown_file,
// and a weak signature counts.
FileKind kind_of_output(const unsigned char* bytes, std::size_t count);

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
