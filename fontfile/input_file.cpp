/*
 * Reads a file by descriptor through one fixed buffer, with the system calls wrapped so that the
 * rest is the same on Windows and POSIX. Opening or seeking empties the buffer, and fill() loads
 * the next part once next reaches filled. The end of the file or an error sets ended, which stops
 * further reads until the file is reopened or a seek succeeds.
 */
#include "input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "file_names.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
int open_file(const char* name) {
    wchar_t wide[1024];
    return wide_file_name(name, wide, 1024) ? _wopen(wide, _O_RDONLY | _O_BINARY) : -1;
}
long read_file(int descriptor, unsigned char* bytes, std::size_t count) {
    return _read(descriptor, bytes, static_cast<unsigned>(count));
}
void close_file(int descriptor) { _close(descriptor); }
long long seek_file(int descriptor, long long offset, int whence) { return _lseeki64(descriptor, offset, whence); }
void make_binary(int descriptor) { _setmode(descriptor, _O_BINARY); }
bool is_directory(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
}
bool is_regular(int descriptor) {
    struct _stat64 status {};
    return _fstat64(descriptor, &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}
#else
int open_file(const char* name) { return ::open(name, O_RDONLY | O_CLOEXEC); }
long read_file(int descriptor, unsigned char* bytes, std::size_t count) { return ::read(descriptor, bytes, count); }
void close_file(int descriptor) { ::close(descriptor); }
long long seek_file(int descriptor, long long offset, int whence) { return lseek(descriptor, offset, whence); }
void make_binary(int /*descriptor*/) {}
bool is_directory(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}
bool is_regular(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}
#endif

}  // namespace

bool InputFile::open(const char* name) {
    // Releases the descriptor of an earlier open, so one InputFile can serve several files in
    // turn.
    close();
    ended = false;
    error = 0;
    filled = next = 0;
    buffer_offset = 0;
    descriptor = open_file(name);
    if (descriptor >= 0 && is_directory(descriptor)) {
        close();
        // Set after close(), which may itself change errno.
        errno = EISDIR;
    }
    return descriptor >= 0;
}

void InputFile::open_standard_input() {
    close();
    ended = false;
    error = 0;
    filled = next = 0;
    make_binary(0);
    long long start = seek_file(0, 0, SEEK_CUR);  // standard input need not start at its file's beginning
    // A pipe cannot tell its position, so counting starts at 0.
    buffer_offset = start < 0 ? 0 : start;
    descriptor = 0;
}

bool InputFile::fill() {
    if (ended || descriptor < 0) return false;
    long count = 0;
    // A read interrupted by a signal before any byte arrived is tried again, not taken for an
    // error.
    do count = read_file(descriptor, buffer, sizeof buffer);
    while (count < 0 && errno == EINTR);
    if (count <= 0) {
        ended = true;
        if (count < 0) error = errno;
        return false;
    }
    // buffer_offset is the file position of buffer[0], so it advances by the size of the part
    // being replaced: the first fill adds 0, and the one after a full buffer adds 4096.
    buffer_offset += static_cast<long long>(filled);
    filled = static_cast<std::size_t>(count);
    next = 0;
    return true;
}

std::size_t InputFile::read(unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count && (next < filled || fill())) {
        // With 10 bytes left in the buffer and 512 wanted, 10 are copied, then fill() runs and the
        // other 502 follow.
        std::size_t part = filled - next < count - done ? filled - next : count - done;
        std::memcpy(bytes + done, buffer + next, part);
        next += part;
        done += part;
    }
    return done;
}

// Shows the unread bytes without consuming them, since next stays put; a result of 0 means the end
// or an error.
std::size_t InputFile::peek(const unsigned char** bytes) {
    if (next == filled) fill();
    *bytes = buffer + next;
    return filled - next;
}

bool InputFile::seek(long long to) {
    // Only a regular file is read twice for sure: a device may take a seek and
    // go on where it was.
    if (descriptor < 0 || !is_regular(descriptor) || seek_file(descriptor, to, SEEK_SET) != to) return false;
    ended = false;
    error = 0;
    // With filled at 0, the next fill() leaves buffer_offset at the position sought.
    filled = next = 0;
    buffer_offset = to;
    return true;
}

void InputFile::close() {
    if (descriptor > 0) close_file(descriptor);  // standard input stays open
    descriptor = -1;
}
