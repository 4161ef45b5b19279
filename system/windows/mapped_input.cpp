#include "mapped_input.h"

// The Windows build reads no font large enough to be worth mapping (it has no
// FreeType): every file is read.
bool map_input(int, std::size_t, const char*, MappedInput&) { return false; }

void unmap_input(MappedInput& mapped) { mapped = {}; }
