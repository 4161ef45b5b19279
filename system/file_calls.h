// The system calls the file layer is built on (input_file.cpp, output_file.cpp),
// one implementation for each platform, in posix/ and windows/. Each returns what
// its call returns, with errno set on a failure. Names are as typed (file_names.h).
#pragma once

#include <cstddef>

// Reading a file.
int open_for_reading(const char* name);
long read_some(int descriptor, unsigned char* bytes, std::size_t count);
void close_file(int descriptor);
long long seek_to(int descriptor, long long offset);  // from the file's start
long long current_offset(int descriptor);
bool is_directory(int descriptor);
bool is_regular_file(int descriptor);
void read_as_binary(int descriptor);  // no line-end translation
