// --charset, as import, export and sample take it: which character each glyph
// stands for.
#pragma once

#include "charsets/charsets.h"
#include "options/options.h"

// The map --charset names: one of the sets, else a map file, read whole;
// Latin-1 without it. 0, or the status after a message: 2 for a name that is
// neither, 1 for a map file that cannot be read or is not one.
int take_charset(const Options& options, CharacterMap& map);
