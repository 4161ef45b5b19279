// How glyphpad's commands take their files: the input opened and looked at
// before anything is written, the slips that would lose a file refused, each
// with its message (the command's status then 1).
#pragma once

#include "files/file_kind.h"
#include "font/font_layout.h"
#include "font/walked_font.h"
#include "input_file.h"

struct Destination;  // base/destination.h
struct Failure;      // base/failure.h

// What an input is to be: a calculator font, a glyphpad text (build's), or a
// font of another format (import's).
enum class Reads { font, text, foreign_font };
// Whether a name ends in `ending` (lower case), in either case: how an output's
// name asks for a format (".psf", ".png").
bool name_ends_in(const char* name, const char* ending);

// The name part a new font takes by default, after its file's name.
void name_from_file(const char* file, char (&name)[kNameLength + 1]);

// "-" is standard input.
bool open_input(InputFile& input, const char* name);

// The font --onto names, read whole (it may be the output itself): at most
// kLongestTail bytes after its records, zeros past a short file's end. False,
// with `failure` naming the file, for one that cannot be read, is of another
// kind, or is larger.
struct BaseBytes {
    unsigned char bytes[kFullFontSize + kLongestTail];
    std::size_t size;
};
bool read_base_font(const char* name, BaseBytes& base, Failure& failure);

// What the input is, told by what it begins with.
FileKind kind_of_input(InputFile& input);

// Why a file of `kind` is not what is read, with the command meant where there
// is one; nullptr when it may be. A text of another kind than glyphpad's is
// left to the text's own reading, which names the line at fault.
// Each call gives a refusal of its own, empty for a file that may be read.
struct Refusal {
    char text[384];
    bool refuses() const { return text[0] != '\0'; }
};
Refusal why_not(FileKind kind, Reads reads);

// What a font made of these bytes would be taken for, if not a font, from as
// much of its start as tells: a font glyphpad would not read back.
bool read_as_another_kind(const unsigned char* bytes, std::size_t size, char (&name)[64]);

// 0, or the status after a message: the input is of another kind.
int refuse_the_input(InputFile& input, const char* name, Reads reads);
// 0, or the status after a message: the output names the input itself, or an
// existing file of another kind than is written (or of a kind that cannot be
// told: one that cannot be read). A file is written over only when it is empty
// or of the kind `writes` (a calculator font by its structure, for a font:
// file_kind.h), or with `force` (--force); standard output, a descriptor's
// name, a device and a pipe are written as they stand.
int refuse_the_output(const InputFile& input, const char* output_name, FileKind writes, bool force);

// The kind of the regular file `name` as an output would replace it
// (kind_of_output); false, with errno set, when it cannot be opened or read.
bool kind_of_existing(const char* name, FileKind& kind);

// Says once, for a font whose folder or name holds a line feed, that the viewer
// and brimlet read its records shifted, glyphpad at their places.
void note_a_shifted_reading(InputFile& input, const char* name);

// A font as glyphpad reads it, whole (font/walked_font.h), the slips refused first; `output_name`
// ("-" for standard output) may not be the font itself, nor a file of another
// kind than `writes`.
int walk_input(const char* font_name, const char* output_name, FileKind writes, bool force, WalkedFont& glyphs);

// A sheet's or a sample's picture opened to be written whole, PNG (libpng
// loaded first) or SVG; false with `failure` set.
bool open_picture(const char* name, bool png, Destination& picture, Failure& failure);
