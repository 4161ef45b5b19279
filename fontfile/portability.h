// The few C library calls whose names differ between POSIX systems and Windows.
#pragma once

#include <cstdio>

#include <sys/stat.h>

#ifdef _WIN32
// Bytes 0x80-0x9F are letters in the console's code page 437, not C1 controls.
constexpr bool kMaskC1Controls = false;
// Windows has no symbolic links that its C runtime would show.
#define lstat stat
// The single-byte read without the stream's lock.
#define getc_unlocked _getc_nolock
#else
constexpr bool kMaskC1Controls = true;
#endif
