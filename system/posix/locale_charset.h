// Whether the locale's character set is UTF-8 (console_output.cpp), for the
// POSIX code that writes beyond ASCII: the console's half blocks and the
// terminal's characters. The first of LC_ALL, LC_CTYPE and LANG that is set,
// read as the C library names its character set, without the cost of loading
// the locale: its codeset (after the dot: "C.UTF-8", "fr_FR.utf8@euro"), or
// the whole name where it has none ("UTF-8", as some systems set LC_CTYPE),
// says UTF-8 or utf8, in any case.
#pragma once

bool locale_is_utf8();
