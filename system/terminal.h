// The terminal a program reads its keys from and, full screen, draws on. It is
// put in key mode (every key as itself, nothing echoed) and left as it was found
// on every way out: at exit, on each signal that would end the program (which
// then ends it the same way), on a crash. A stop gives it back for the while;
// continuing takes it again. One implementation for each platform.
#pragma once

#include <cstddef>

// How long the bytes of one key (an arrow's escape sequence, a character of
// several bytes, a mouse report) may lag behind each other, as a terminal sends
// them. A lone Escape waits this long once before it counts.
constexpr int kKeyGapMs = 100;

enum class TerminalUse {
    keys,  // key mode only: the program writes its text where it always does (the viewer)
    // Its own screen besides (the alternate screen, given back at the end), the
    // cursor hidden, the mouse reported, a change of size told.
    full_screen,
};

// Whether the terminal can be drawn on full screen, told before anything is
// sent to it: not when its kind (TERM) is not set, nor for one known to take
// none of the common VT sequences full screen is drawn with (dumb).
enum class FullScreen { possible, kind_not_set, dumb_terminal };
FullScreen full_screen_possible();

// False when there is no terminal to read keys from. Full screen on a POSIX
// system, the program goes on in a process of its own, watched by the one that
// started it, which mends the terminal should the program be killed outright
// (SIGKILL); the watcher ends as the program did.
bool terminal_open(TerminalUse use);
// The terminal as it was found, now.
void terminal_close();

// Full screen, where the program is watched: at its end, whoever gives the
// terminal back (the program, or its watcher after a SIGKILL) clears the
// `count` bytes of `mark` (at most 16) at `offset` in the file at `path`,
// zeros in their place, if they are still there. A mark found again tells of
// an end that left the terminal in the program's screen: the program and its
// watcher killed at once. False where nothing would clear it (no watcher):
// no mark is to be put then.
bool terminal_clears_at_end(const char* path, const char* mark, long long offset, int count);
// Nothing cleared at the end (the file is gone, its name another's to take).
void terminal_clears_nothing_at_end();

// One key, read whole: its bytes as the terminal sends them, each within the
// key gap of the one before.
struct KeyBytes {
    unsigned char bytes[40];
    int count;
};

enum class TerminalEvent {
    key,
    redraw,   // the screen changed its size, or was taken again after a stop: draw it all
    nothing,  // the wait ran out
    ended,    // the terminal is gone, or has no more input
};
// Waits up to `wait_ms` (-1: for as long as it takes) for a key or a change of the screen.
TerminalEvent terminal_next(KeyBytes& key, int wait_ms);

// Bytes to the terminal as they are (the viewer's echo): false if they could not be written.
bool terminal_write(const char* bytes, std::size_t count);

// Stops the program as a shell's Ctrl-Z does, the terminal given back first
// (nothing on a system without job control).
void terminal_suspend();

// Full screen: its size, and characters drawn on it.
struct ScreenSize {
    int columns;
    int rows;
};
ScreenSize terminal_size();

// Whether the terminal shows characters beyond ASCII: a UTF-8 locale, or a
// Windows console (its wide-character output).
bool terminal_shows_unicode();

enum class CellStyle : unsigned char { plain, dim, reverse, bold };
// Draws `count` characters (Unicode code points, each one column wide) in one
// style from `row`, `column` (both from 0). What is drawn shows at terminal_show,
// all at once.
void terminal_draw(int row, int column, const char32_t* text, int count, CellStyle style);
// The whole screen blank.
void terminal_clear();
// False if what was drawn could not be written.
bool terminal_show();
