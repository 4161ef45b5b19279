// glyphpad's commands on the scratch files, as the program runs them, their
// messages taken into a buffer: for the targets that fuzz dump, build and import.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "base/messages.h"
#include "commands/commands.h"
#include "options/options.h"

// What the last command said.
struct Said {
    char* text = nullptr;
    std::size_t length = 0;
};

// Runs the command on two scratch files: its exit status, its messages in `said`.
inline int run_on_scratch(int (*command)(const Operands&, const Options&), const char* from, const char* to,
                          Said& said, const Options& options = Options{}) {
    std::free(said.text);
    said = Said{};
    std::FILE* stream = open_memstream(&said.text, &said.length);
    if (stream == nullptr) std::abort();
    send_messages_to(stream);
    int status = command(Operands{{from, to, nullptr}, 2}, options);
    send_messages_to(nullptr);
    if (std::fclose(stream) != 0) std::abort();
    return status;
}
