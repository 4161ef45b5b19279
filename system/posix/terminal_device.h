// The terminal's descriptors, for the POSIX code that reads and writes it
// (terminal.cpp, terminal_input.cpp, terminal_output.cpp).
#pragma once

// The terminal device, from terminal_open on; keys are read from the other,
// which never waits (poll it first).
int terminal_descriptor();
int terminal_input_descriptor();
// Full screen: readable when a redraw is called for (a resize, a continue), and
// at its end when the watcher is gone; -1 otherwise.
int terminal_wake_descriptor();
int terminal_watcher_descriptor();
// Full screen, called for a redraw: key mode taken again if a stop left the
// terminal without it, stopping the job while it is in the background.
void terminal_take_back();
