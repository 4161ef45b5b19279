// The viewer's keys, read one at a time from the terminal (the console on
// Windows) itself, never from standard input. One implementation per platform,
// chosen by the build.
#pragma once

#include "terminal.h"  // the system layer's: kKeyGapMs, and on POSIX the key read itself

constexpr int kEnterKey = 13;
// How long what follows the key that ends the viewer (a paste) is taken and
// dropped, at most, while it keeps coming within the key gap.
constexpr int kDropLimitMs = 1000;

// Prepares the key read; false when there is no terminal to read keys from.
// Whatever the viewer's way out, the terminal is left as it was found.
bool keys_open();

// Waits for one key without waiting for a line end, echoes it, and returns its
// code: kEnterKey for Enter, -1 when the terminal has no more input.
int read_key();

// After the key that ends the viewer: takes and drops what the terminal still
// sends (the rest of a paste) while it keeps coming without a pause, for at most
// kDropLimitMs, so none of it reaches the shell.
void drop_keys_that_follow();
