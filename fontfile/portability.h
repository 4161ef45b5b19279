// What differs between POSIX systems and Windows, in one place: a few C library
// names, and how the console shows text.
#pragma once

#include <cstdio>

#include <sys/stat.h>

#ifdef _WIN32
// Windows has no symbolic links that its C runtime would show.
#define lstat stat
// The single-byte read without the stream's lock.
#define getc_unlocked _getc_nolock
// Bytes 0x80-0x9F are letters in the console's code page 437, not C1 controls.
constexpr bool kMaskC1Controls = false;
// An inked pixel: code 219, the full block of code page 437, twice. A console
// shows it as U+2588 whatever its code page (console_output.cpp).
constexpr char kInkedCell[] = "\xDB\xDB";
#else
constexpr bool kMaskC1Controls = true;
// An inked pixel: two U+2588 full blocks in UTF-8, code 219 of the PC character
// set as today's terminals show it.
constexpr char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";
#endif
