#include "shared_library.h"

#include <windows.h>

#include <cstring>

// Only from the program's own folder, where the zip puts the libraries it
// loads: a library of that name elsewhere (the current folder, the PATH) is
// never taken for it.
bool library_open(SharedLibrary& library, const char* const* names) {
    wchar_t path[MAX_PATH + 64];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    while (length > 0 && path[length - 1] != L'\\' && path[length - 1] != L'/') --length;
    for (; library.handle == nullptr && *names != nullptr; ++names) {
        std::size_t name_length = std::strlen(*names);
        if (name_length >= 64) continue;
        for (std::size_t i = 0; i <= name_length; ++i) path[length + i] = static_cast<wchar_t>((*names)[i]);
        library.handle = reinterpret_cast<void*>(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    }
    return library.handle != nullptr;
}

void* library_symbol(const SharedLibrary& library, const char* name) {
    if (library.handle == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.handle), name));
}
