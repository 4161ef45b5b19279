#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_calls.h"

int open_for_reading(const char* name) { return open(name, O_RDONLY | O_CLOEXEC); }

int open_regular_for_reading(const char* name) {
    int descriptor = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 && !is_regular_file(descriptor)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

long read_some(int descriptor, unsigned char* bytes, std::size_t count) { return read(descriptor, bytes, count); }

void close_file(int descriptor) { close(descriptor); }

long long seek_to(int descriptor, long long offset) { return lseek(descriptor, offset, SEEK_SET); }

long long current_offset(int descriptor) { return lseek(descriptor, 0, SEEK_CUR); }

bool is_directory(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

bool is_regular_file(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

void read_as_binary(int /*descriptor*/) {}

int duplicate_for_reading(int descriptor) { return fcntl(descriptor, F_DUPFD_CLOEXEC, 3); }
