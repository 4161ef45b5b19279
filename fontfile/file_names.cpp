/*
 * Opens a typed name for binary reading, on Windows after converting it to wide characters.
 */
#include "file_names.h"

#ifdef _WIN32

#include <windows.h>

namespace {
unsigned name_code_page = CP_ACP;
}

void names_come_in_code_page(unsigned code_page) { name_code_page = code_page; }

bool wide_file_name(const char* name, wchar_t* wide, int capacity) {
    // Length -1 converts the closing zero too; a result of 0 also covers a name longer than
    // capacity.
    return MultiByteToWideChar(name_code_page, 0, name, -1, wide, capacity) > 0;
}

std::FILE* open_for_reading(const char* name) {
    wchar_t wide[1024];
    return wide_file_name(name, wide, 1024) ? _wfopen(wide, L"rb") : nullptr;
}

#else

std::FILE* open_for_reading(const char* name) { return std::fopen(name, "rb"); }

#endif
