// A library loaded when a command first needs it rather than at start-up: a
// program that links it pays for loading it (and everything it loads) in every
// run, where only the commands of one format use it. One implementation a
// platform (dlopen, LoadLibrary).
#pragma once

struct SharedLibrary {
    void* handle = nullptr;
};

// Loads the first of `names` (a null-terminated list, such as
// {"libpng16.so.16", nullptr}) that the system finds: false when none is.
bool library_open(SharedLibrary& library, const char* const* names);
// The function or object of that name, or nullptr.
void* library_symbol(const SharedLibrary& library, const char* name);

// The function of that name as `function`'s type: false, and nullptr, where
// the library has none.
template <typename Function>
bool library_function(const SharedLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library_symbol(library, name));
    return function != nullptr;
}
