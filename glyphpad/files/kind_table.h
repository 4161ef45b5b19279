// Every kind of file glyphpad knows, one row a kind: its name in messages, how
// it is told, import's reader, what glyphpad writes of it, and the endings of
// its files' names. File kinds, import, export, the pictures, the help and the
// messages all read it; a new format is a row (and its reader).
#pragma once

#include <cstddef>
#include <initializer_list>

#include "base/failure.h"
#include "files/file_kind.h"
#include "formats/cell_font.h"

// How sure a signature is: a few bytes alone (free in a font's header, so
// weak), or bytes whose structure behind them checks out.
enum class Evidence { none, weak, strong };
using Tell = Evidence (*)(const unsigned char* bytes, std::size_t count);

// Import's reader of a format; `kind` names it in a message ("a PCF font").
using Reader = bool (*)(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                        SourceFont& font, Failure& failure);

// What glyphpad writes of a kind, for an output's name to ask for.
enum class Writer { none, calculator_font, glyphpad_text, bdf, psf, svg, png, c_source };

struct KindRow {
    Kind kind;
    const char* article;
    const char* noun;
    Tell tell;            // nullptr: told by the chain in file_kind.cpp (texts, fonts, the empty file)
    Reader read;          // import's, nullptr for a kind import does not read
    bool mapped;          // the reader takes it mapped into memory (it may be large, and is read in part)
    Writer writer;        // what writes it, Writer::none for nothing glyphpad has
    const char* endings;  // its names' endings, blank-separated, lower case (".psf .psfu"); "" for none
};

// The row of a kind (every kind has one).
const KindRow& row_of(Kind kind);

// The rows, in the order signatures are tried.
const KindRow* kind_rows_begin();
const KindRow* kind_rows_end();

// The row whose endings end `name` (either case; the longest ending wins, and
// ".gz" after one sets `gzipped`), or nullptr for a name of no ending glyphpad
// knows; `has_ending` tells whether the name has an ending at all (a dot in its
// last part, not at its start); `matched`, when given, gets that ending as the
// row lists it (".jpeg" for a photo.JPEG).
const KindRow* row_named(const char* name, bool& gzipped, bool& has_ending, char (*matched)[16] = nullptr);

// "PSF, BDF, PCF, OpenType or TrueType, WOFF or Type 1 font, or a PNG sheet":
// what import reads, from the rows that have a reader.
const char* formats_read();

// The format of a source import reads, by the rows' tellers, or nullptr.
const KindRow* format_of_source(const unsigned char* bytes, std::size_t size);

// Tells the source's format by the table and takes the glyphs the selection
// names into `font` with that format's reader.
bool read_foreign_font(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
                       Failure& failure);

// The writer an output's name asks for among `among` (export's BDF and PSF,
// say; the first is written for a name of no ending, standard output and a
// descriptor's name), with `gzipped` set for a ".gz" after its ending where the
// writer takes it; Writer::none after a message (status 2) for any other name:
// what the command writes instead, and where a row says more (a PCF, a C
// source), what to do.
Writer writer_named(const char* name, std::initializer_list<Writer> among, bool gzip_allowed, bool& gzipped);

// Why `name` may not be given to a file of `writes`: its ending names another
// kind (a calculator font, which has no ending of its own, takes any name but
// another kind's; a glyphpad text takes .txt too). False for a name it may take.
// `brief` words it for a line of 80 columns.
bool names_another_kind(const char* name, FileKind writes, char (&why)[192], bool brief = false);
