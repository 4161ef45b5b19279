// A command that reads one file and writes another (dump, build).
#pragma once

#include "files/files.h"

struct Options;  // options/options.h

// What dump and build do with their two files.
using Conversion = bool (*)(InputFile& input, const char* input_name, const char* output_name, const Options& options,
                            Destination& out, Failure& failure);

// A command that reads one file and writes another: the slips refused first,
// the output finished whole or abandoned as it was.
int convert(const char* input_name, Reads reads, const char* output_name, FileKind writes, const Options& options,
            Conversion conversion);
