// The viewer's single-key read from the console itself, never from standard input.
// One implementation per platform, chosen by the build.
#pragma once

constexpr int kEnterKey = 13;

// The text of one inked pixel cell, two characters wide.
extern const char kInkedCell[];

// Prepares the key read; false when there is no console to read keys from.
// Whatever the program's way out, the console is left as it was found.
bool console_open();

// Waits for one key without waiting for a line end, echoes it, and returns its
// code: kEnterKey for Enter, -1 when the console has no more input.
int console_read_key();

// After the key that ends the viewer: takes and drops what the terminal still
// sends (the rest of a paste) while it keeps coming without a pause, for at most
// about a second, so none of it reaches the shell.
void console_drop_what_follows();
