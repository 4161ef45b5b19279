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

// The calls of the library in `file`, which `take` fills in from it: loaded
// the first time they are asked for and kept, nullptr (then and after) where
// the library is not found or `take` fails. One set of calls a type.
template <typename Calls>
const Calls* library_calls(const char* file, bool (*take)(const SharedLibrary&, Calls&)) {
    static Calls calls;
    static bool tried = false;
    static bool loaded = false;
    if (!tried) {
        tried = true;
        const char* const names[] = {file, nullptr};
        SharedLibrary library;
        loaded = library_open(library, names) && take(library, calls);
    }
    return loaded ? &calls : nullptr;
}

// The function of that name as `function`'s type: false, and nullptr, where
// the library has none.
template <typename Function>
bool library_function(const SharedLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library_symbol(library, name));
    return function != nullptr;
}
