/*
 * Loads the first library that opens from a null-ended list of names, then finds symbols in it.
 */
#include "shared_library.h"

#include <dlfcn.h>

// A handle already open is kept, and no name is tried.
bool library_open(SharedLibrary& library, const char* const* names) {
    for (; library.handle == nullptr && *names != nullptr; ++names) library.handle = dlopen(*names, RTLD_NOW | RTLD_LOCAL);
    return library.handle != nullptr;
}

// Without the check, dlsym could take a null handle as RTLD_DEFAULT and search the whole program.
void* library_symbol(const SharedLibrary& library, const char* name) {
    return library.handle != nullptr ? dlsym(library.handle, name) : nullptr;
}
