/*
 * Converts file names to UTF-16 through one shared code page, the system's ANSI one until a setter
 * changes it. The last setter called wins, for character_length and wide_file_name alike, so it
 * has to run before the names it is meant for.
 */
#include "file_names.h"

#include <io.h>
#include <windows.h>

#include "wide_names.h"

namespace {
unsigned name_code_page = CP_ACP;
}

void names_are_utf8() { name_code_page = CP_UTF8; }

void names_are_read_from(std::FILE* answers) {
    auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(answers)));
    DWORD mode = 0;
    name_code_page = GetConsoleMode(handle, &mode) != 0 ? GetConsoleCP() : CP_ACP;
}

int character_length(unsigned char lead) {
    if (name_code_page == CP_UTF8) {
        if (lead >= 0xF0) return 4;
        if (lead >= 0xE0) return 3;
        return lead >= 0xC0 ? 2 : 1;
    }
    return IsDBCSLeadByteEx(name_code_page, lead) != 0 ? 2 : 1;
}

bool wide_file_name(const char* name, wchar_t* wide, int capacity) {
    // The -1 converts the ending zero too; a result too long for `capacity` gives 0, hence false.
    return MultiByteToWideChar(name_code_page, 0, name, -1, wide, capacity) > 0;
}
