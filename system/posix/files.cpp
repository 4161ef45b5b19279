#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_calls.h"
#include "output_file.h"

int open_for_reading(const char* name) { return open(name, O_RDONLY | O_CLOEXEC); }

int open_regular_for_reading(const char* name) {
    // A FIFO is not opened even to look: a writer let in by that open would
    // write into it, and its bytes would be lost when it closes.
    struct stat status {};
    if (stat(name, &status) != 0) return -1;
    if (!S_ISREG(status.st_mode)) return -1;
    // Still without waiting, and checked again: it may have been replaced meanwhile.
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

void hold_closed_standard_descriptors() {
    // Going upwards matters: with 0 and 2 closed, 0 is filled first, so the next open lands on 2.
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
        // Open the other way round: standard input for writing, the others for
        // reading. Being the lowest free descriptor, it is this one.
        int taken = open("/dev/null", (descriptor == 0 ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
        if (taken > descriptor) close(taken);
    }
}

// Numbered 3 or above, the copy never fills a standard descriptor's place; it shares the
// original's offset.
int duplicate_for_reading(int descriptor) { return fcntl(descriptor, F_DUPFD_CLOEXEC, 3); }
