// glyphpad's commands, each given its files and options, each returning the
// exit status: 0, 1 after a message, or 2 after the message of a usage error
// (to which the command line adds the usage); diff's is cmp's: 1 for fonts that
// differ, 2 after a message that no usage follows.
#pragma once

#include "options/options.h"

// The files a command is given, in order.
struct Operands {
    const char* names[3];
    int count;
};

int run_dump(const Operands& operands, const Options& options);
int run_build(const Operands& operands, const Options& options);
int run_sheet(const Operands& operands, const Options& options);
int run_import(const Operands& operands, const Options& options);
int run_export(const Operands& operands, const Options& options);
int run_sample(const Operands& operands, const Options& options);
int run_diff(const Operands& operands, const Options& options);
int run_edit(const Operands& operands, const Options& options);
