// How a typed file name reaches the file system: as its bytes on POSIX systems;
// on Windows as wide characters, converted from the code page it was typed in
// (windows/wide_names.h).
#pragma once

#include <cstdio>

// Notes where the names are typed: on Windows, a console gives them in its input
// code page, a pipe or a file in the ANSI code page, as the C library takes them.
void names_are_read_from(std::FILE* answers);

// The bytes of the character that begins with `lead`, in the names' code page:
// always 1 but for a Windows console on a code page of several bytes a character.
int character_length(unsigned char lead);
// At most 4 bytes (UTF-8): room enough on every platform.
constexpr int kLongestCharacter = 4;
