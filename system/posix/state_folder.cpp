/*
 * Builds a program's state folder path from XDG_STATE_HOME or else HOME, makes its missing
 * folders, and returns it ending in a slash; realpath separately resolves other names.
 */
#include "state_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Each folder of `path` made where it is missing, for the user alone.
bool make_folders(char (&path)[kPathCapacity]) {
    // Starts past the leading slash, where a cut would leave an empty name; /a/b gives mkdir of
    // /a, then /a/b.
    for (char* at = path + 1;; ++at) {
        if (*at != '/' && *at != '\0') continue;
        char kept = *at;
        *at = '\0';
        bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *at = kept;
        if (!made) return false;
        if (kept == '\0') return true;
    }
}

}  // namespace

bool state_folder(const char* program, char (&path)[kPathCapacity]) {
    // A relative XDG_STATE_HOME is no base at all, and is passed over.
    const char* base = std::getenv("XDG_STATE_HOME");
    int length = 0;
    if (base != nullptr && base[0] == '/') {
        length = std::snprintf(path, sizeof path, "%s/%s", base, program);
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return false;
        length = std::snprintf(path, sizeof path, "%s/.local/state/%s", home, program);
    }
    // snprintf returns the length it needed, so a cut path is refused before any folder is made;
    // the 2 covers the slash and the terminator.
    if (length < 0 || static_cast<std::size_t>(length) + 2 > sizeof path || !make_folders(path)) return false;
    std::strcat(path, "/");
    return true;
}

bool canonical_path(const char* name, char (&path)[kPathCapacity]) {
    static_assert(kPathCapacity >= PATH_MAX, "realpath writes up to PATH_MAX bytes");
    // Fails when the name does not exist, leaving path unusable.
    return realpath(name, path) != nullptr;
}
