// The console the terminal layer works on (terminal.cpp), for the key read
// (terminal_input.cpp) and the drawing (terminal_output.cpp).
#pragma once

#include <windows.h>

HANDLE console_input();
// Full screen: the screen buffer of the program's own, shown while it runs.
HANDLE console_screen();
// The screen buffer made as large as the window again, after a resize; false
// when it already was.
bool fit_screen_to_window();
