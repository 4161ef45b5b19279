// What a command says that needs an optional library this glyphpad was built
// without (libraries.h): "this glyphpad was built without zlib (Debian
// package zlib1g-dev)".
#pragma once

#include <cstdio>

#include "libraries.h"

constexpr char kWithoutZlib[] = "this glyphpad was built without " ZLIB_LACKED;
constexpr char kWithoutPng[] = "this glyphpad was built without " PNG_LACKED;
constexpr char kWithoutFreetype[] = "this glyphpad was built without " FREETYPE_LACKED;

// What gzip data meets without zlib: a build without it, or (where it is
// loaded when first needed) its library not found.
inline const char* zlib_missing() {
    if (!kZlib.found || kZlib.file == nullptr) return kWithoutZlib;
    static char missing[128];
    std::snprintf(missing, sizeof missing, "gzip data needs the library %s, which was not found (%s)", kZlib.file,
                  kZlib.file_from);
    return missing;
}
