/*
 * Opens, reads and positions files through C runtime descriptors, with names converted to UTF-16
 * first. Reading is binary throughout, so line ends and Ctrl-Z bytes arrive as stored. A name that
 * cannot be converted gives -1, just as a failed open does.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdio>

#include "file_calls.h"
#include "output_file.h"
#include "wide_names.h"

int open_for_reading(const char* name) {
    wchar_t wide[kWidePathCapacity];
    return wide_file_name(name, wide, kWidePathCapacity) ? _wopen(wide, _O_RDONLY | _O_BINARY) : -1;
}

int open_regular_for_reading(const char* name) {
    int descriptor = open_for_reading(name);
    // The kind is asked of the open descriptor, not of the name, so the answer is about the very
    // file that will be read.
    if (descriptor >= 0 && !is_regular_file(descriptor)) {
        _close(descriptor);
        return -1;
    }
    return descriptor;
}

long read_some(int descriptor, unsigned char* bytes, std::size_t count) {
    // A request for 3 GiB gets at most 1 GiB from one call, so a short count does not by itself
    // mean the end of the file.
    constexpr std::size_t kLargestRead = 1U << 30;  // _read takes an unsigned and gives back an int
    return _read(descriptor, bytes, static_cast<unsigned>(count < kLargestRead ? count : kLargestRead));
}

void close_file(int descriptor) { _close(descriptor); }

long long seek_to(int descriptor, long long offset) { return _lseeki64(descriptor, offset, SEEK_SET); }

// Moving by 0 from the current place changes nothing and returns the offset.
long long current_offset(int descriptor) { return _lseeki64(descriptor, 0, SEEK_CUR); }

bool is_directory(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
}

bool is_regular_file(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

// A console program's runtime gives it its three standard streams, closed or not.
void hold_closed_standard_descriptors() {}

void read_as_binary(int descriptor) { _setmode(descriptor, _O_BINARY); }

int duplicate_for_reading(int descriptor) {
    int duplicate = _dup(descriptor);
    if (duplicate >= 0) _setmode(duplicate, _O_BINARY);
    return duplicate;
}
