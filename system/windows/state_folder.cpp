/*
 * Builds the program's folder under LOCALAPPDATA, and absolute names for existing files. Both work
 * in UTF-16 with Windows and give UTF-8 back through to_utf8. The caller's path may be partly
 * written even when the result is false.
 */
#include "state_folder.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "wide_names.h"

namespace {

bool to_utf8(const wchar_t* wide, char (&path)[kPathCapacity]) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, path, static_cast<int>(sizeof path), nullptr, nullptr);
    return length > 0;
}

}  // namespace

bool state_folder(const char* program, char (&path)[kPathCapacity]) {
    const wchar_t* base = _wgetenv(L"LOCALAPPDATA");
    if (base == nullptr || *base == L'\0' || !to_utf8(base, path)) return false;
    std::size_t length = std::strlen(path);
    // The 3 is for two separators and the ending zero: a base of 30 bytes and a program name of 8
    // need 41.
    if (length + std::strlen(program) + 3 > sizeof path) return false;
    std::strcat(path, "\\");
    std::strcat(path, program);
    wchar_t wide[kWidePathCapacity];
    // The path is UTF-8 here, so names beyond ASCII convert properly only once names_are_utf8 has
    // been called.
    if (!wide_file_name(path, wide, kWidePathCapacity)) return false;
    // A folder left by an earlier run counts as success.
    if (CreateDirectoryW(wide, nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    std::strcat(path, "\\");
    return true;
}

bool canonical_path(const char* name, char (&path)[kPathCapacity]) {
    wchar_t wide[kWidePathCapacity];
    wchar_t full[kWidePathCapacity];
    if (!wide_file_name(name, wide, kWidePathCapacity)) return false;
    DWORD length = GetFullPathNameW(wide, kWidePathCapacity, full, nullptr);
    // When the buffer is too small, the call returns the size it needs, which the second test
    // catches.
    if (length == 0 || length >= kWidePathCapacity) return false;
    // GetFullPathNameW works on the name alone, so whether the file exists has to be asked
    // separately.
    if (GetFileAttributesW(full) == INVALID_FILE_ATTRIBUTES) return false;
    return to_utf8(full, path);
}
