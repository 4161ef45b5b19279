// The few C library calls whose names differ between POSIX systems and Windows.
#pragma once

#include <cstdio>

#include <sys/stat.h>

#ifdef _WIN32
// Windows has no symbolic links that its C runtime would show.
#define lstat stat
// The single-byte read without the stream's lock.
#define getc_unlocked _getc_nolock
#endif
