/*
 * Loads the first library in a list that the system accepts and finds symbols in it; a handle
 * already set is kept, so opening again loads nothing.
 */
#include "shared_library.h"

#include <windows.h>

bool library_open(SharedLibrary& library, const char* const* names) {
    for (; library.handle == nullptr && *names != nullptr; ++names)
        library.handle = reinterpret_cast<void*>(LoadLibraryA(*names));
    return library.handle != nullptr;
}

void* library_symbol(const SharedLibrary& library, const char* name) {
    if (library.handle == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library.handle), name));
}
