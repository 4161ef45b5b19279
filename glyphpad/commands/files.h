// How glyphpad's commands take their files: the input opened and looked at
// before anything is written, the slips that would lose a file refused, each
// with its message (the command's status then 1).
#pragma once

#include "font/walked_font.h"
#include "input_file.h"

struct Destination;  // base/destination.h
struct Failure;      // base/failure.h
struct Options;      // options.h

// "-" is standard input.
bool open_input(InputFile& input, const char* name);

// Why what begins with `bytes` is not a calculator font, when it is plainly not;
// nullptr when it may be one.
const char* not_a_font(const unsigned char* bytes, std::size_t count);

// 0, or the status after a message: the input is plainly no font, or the
// output names the input itself.
int refuse_what_is_not_a_font(InputFile& font, const char* font_name);
int refuse_the_input_as_output(const InputFile& input, const char* output_name);

// A font as the viewer reads it, whole, the slips refused first; `output_name`
// (nullptr for none) may not be the font itself.
int walk_input(const char* font_name, const char* output_name, WalkedFont& glyphs);

// What dump and build do with their two files.
using Conversion = bool (*)(InputFile& input, const char* output_name, const Options& options, Destination& out,
                            Failure& failure);

// A command that reads one file and writes another: the slips refused first,
// the output finished whole or abandoned as it was.
int convert(const char* input_name, const char* output_name, bool reads_a_font, const Options& options,
            Conversion conversion);
