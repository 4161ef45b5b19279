// A file that one process at a time holds (the editor's recovery file): taken
// with a lock that ends with the process, however it ends, and written in
// place at offsets of its own.
#pragma once

#include <cstddef>

enum class Hold { taken, held_elsewhere, missing, failed };

// An existing file (`create` false), or a new one that must not exist yet,
// readable and writable by the user alone. `descriptor` is set when taken;
// on a failure errno tells why.
Hold hold_file(const char* path, bool create, int& descriptor);
bool write_held(int descriptor, long long offset, const unsigned char* bytes, std::size_t count);
// The bytes read, fewer at the file's end; -1 on a failure.
long read_held(int descriptor, long long offset, unsigned char* bytes, std::size_t count);
// Closed, the hold ended; and the file removed with it.
void let_go(int descriptor);
void let_go_and_remove(int descriptor, const char* path);
