// A font file as a text a person edits (dump), and the text built back into the
// very same bytes (build). The text carries every byte of the file: its names,
// the header bytes the programs skip, each glyph's numbers and drawing, where a
// short file ends, and any bytes after the last record.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"
#include "fontfile.h"

struct Destination;  // destination.h

// The words that begin the text's lines, shared by dump and build.
enum class Word { folder, name, header, length, glyph, y_offset, width, height, tail };
constexpr const char* kWords[] = {"folder", "name", "header", "length", "glyph", "y-offset", "width", "height", "tail"};
constexpr const char* word_text(Word word) { return kWords[static_cast<int>(word)]; }
// A glyph's numbers, in the order its record holds them.
constexpr Word kNumberWords[] = {Word::y_offset, Word::width, Word::height};

// The first line of every text dump writes: of a whole font, of some glyphs.
constexpr const char* kDumpOpenings[] = {
    "# A calculator font as text: edit it, then make the font with",
    "# Some glyphs of a calculator font as text: edit them, then put them back with",
};

// Whether the bytes, the start of a file (all of it, if `whole`), are one of
// these texts: build's reading takes every line of their first KiB and finds an
// item (so a Markdown page's "# Title", or a note with a "name" line, is no
// text of glyphpad's). A line cut short there is left out.
bool is_glyphpad_text(const unsigned char* bytes, std::size_t count, bool whole);

// How the text shows a glyph and a name, for dump and for diff, which shows
// two fonts' side by side: its first line ("glyph 65  # A"), a row of its
// drawing ("#...#..."), and a name field as its line gives it ("x\x0ay").
constexpr std::size_t kShownNameCapacity = 4 * kNameLength + 1;
void glyph_heading(int index, char (&line)[24]);
void row_cells(unsigned char row, char (&cells)[kColumnCount + 1]);
void shown_name(const unsigned char* field, char (&text)[kShownNameCapacity]);

struct InputFile;  // input_file.h
struct GlyphSet;   // font/glyph_ranges.h

// Reads the font from `font`, standing at its first byte, and writes its text
// to `text`, which it opens once the font's records are read. For a set of
// glyphs, only those, blank or not, and nothing else of the font.
bool dump_font(InputFile& font, const char* text_name, const GlyphSet& glyphs, Destination& text, Failure& failure);

// A font that a text is built onto: the text's glyphs, names and header bytes
// replace its own, and the rest of it (its length and tail too) is kept.
struct BaseFont {
    unsigned char* bytes;
    std::size_t size;
};

// Whether glyphpad takes a font of these bytes for another kind of file, and
// its name if so (files/ tells kinds; text/ only builds them).
using OtherKind = bool (*)(const unsigned char* bytes, std::size_t size, char (&name)[64]);

// Reads a text from `text` and writes the font it describes to `font_name`
// through `font`, which it opens only once the text is known to be sound: read
// to its end when it can be read twice (a file); from a pipe, the bytes after
// the last record are written as they are read. Once built, it notes what the
// programs will not take as the text gives it (a width wider than the cell, a
// name brimlet cannot declare), `text_name` the text's for the messages. A font
// that `other_kind` would take for a file of another kind is refused: glyphpad
// would not read it back.
bool build_font(InputFile& text, const char* text_name, const char* font_name, BaseFont* base, OtherKind other_kind,
                Destination& font, Failure& failure);
