// File names on Windows: opened with the wide-character calls, converted from
// the code page they were typed in (file_names.h).
#pragma once

constexpr int kWidePathCapacity = 1024;

// The name as wide characters, from the code page it was typed in.
bool wide_file_name(const char* name, wchar_t* wide, int capacity);

// From now on names are UTF-8, whoever typed them: a program whose command
// line reaches it in UTF-8 (utf8_main.h).
void names_are_utf8();
