// The few file-system calls whose names differ between POSIX systems and Windows.
#pragma once

#include <sys/stat.h>

#ifdef _WIN32
// Windows has no symbolic links that its C runtime would show.
#define lstat stat
#endif
