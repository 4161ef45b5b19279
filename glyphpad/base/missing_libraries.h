// What a command says that needs an optional library this glyphpad was built
// without (libraries.h): "this glyphpad was built without zlib (Debian
// package zlib1g-dev)".
#pragma once

#include "libraries.h"

constexpr char kWithoutZlib[] = "this glyphpad was built without " ZLIB_LACKED;
constexpr char kWithoutPng[] = "this glyphpad was built without " PNG_LACKED;
constexpr char kWithoutFreetype[] = "this glyphpad was built without " FREETYPE_LACKED;
