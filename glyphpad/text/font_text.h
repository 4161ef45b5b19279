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

// Whether the bytes, the start of a file, are plainly one of these texts (no
// control bytes, and a first line that is a comment or an item), and whether
// they are plainly no text at all (control bytes, as a font's header has):
// the slips of a command given the wrong kind of file.
bool looks_like_a_text(const unsigned char* bytes, std::size_t count);
bool looks_binary(const unsigned char* bytes, std::size_t count);

struct InputFile;  // input_file.h
struct GlyphSet;   // options.h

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

// Reads a text from `text` and writes the font it describes to `font_name`
// through `font`, which it opens only once the text is known to be sound: read
// to its end when it can be read twice (a file); from a pipe, the bytes after
// the last record are written as they are read.
bool build_font(InputFile& text, const char* font_name, BaseFont* base, Destination& font, Failure& failure);
