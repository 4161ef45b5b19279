// How a typed file name reaches the file system: as its bytes on POSIX systems;
// on Windows as wide characters, converted from the code page it was typed in.
#pragma once

#include <cstdio>

// Opens an existing file for reading, in binary mode.
std::FILE* open_for_reading(const char* name);

#ifdef _WIN32
// Names typed at the console arrive in the console's input code page; names from
// a pipe or a file in the ANSI code page, as the C library would take them.
void names_come_in_code_page(unsigned code_page);
bool wide_file_name(const char* name, wchar_t* wide, int capacity);
#endif
