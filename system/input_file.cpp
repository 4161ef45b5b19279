#include "input_file.h"

#include <cerrno>
#include <cstring>

#include "buffered_reading.h"
#include "file_calls.h"

void InputFile::start_reading(int opened) {
    close();
    ended = false;
    error = 0;
    filled = next = 0;
    buffer_offset = 0;
    descriptor = opened;
}

bool InputFile::open(const char* name) {
    start_reading(open_for_reading(name));
    if (descriptor >= 0 && is_directory(descriptor)) {
        close();
        // Set after close, which may itself change errno.
        errno = EISDIR;
    }
    return descriptor >= 0;
}

bool InputFile::open_if_regular(const char* name) {
    start_reading(open_regular_for_reading(name));
    return descriptor >= 0;
}

void InputFile::open_standard_input() {
    start_reading(0);
    read_as_binary(0);
    long long start = current_offset(0);  // standard input need not start at its file's beginning
    // A pipe has no offset, so its bytes count from 0.
    buffer_offset = start < 0 ? 0 : start;
}

void InputFile::open_bytes(const unsigned char* bytes, std::size_t count) {
    start_reading(-1);
    filled = count < sizeof buffer ? count : sizeof buffer;
    std::memcpy(buffer, bytes, filled);
    ended = true;
}

bool InputFile::fill() {
    if (ended || descriptor < 0) return false;
    long count = 0;
    do count = read_some(descriptor, buffer, sizeof buffer);
    while (count < 0 && errno == EINTR);
    if (count <= 0) {
        ended = true;
        if (count < 0) error = errno;
        return false;
    }
    // Here filled is still the old buffer's count: after 4096 bytes read from 0, the new buffer
    // begins at 4096.
    buffer_offset += static_cast<long long>(filled);
    filled = static_cast<std::size_t>(count);
    next = 0;
    return true;
}

std::size_t InputFile::read(unsigned char* bytes, std::size_t count) {
    // What the buffer holds, then a long rest read straight into `bytes`, in as
    // few reads as the system gives it: a font is not taken 4 KiB at a time.
    std::size_t done = next < filled ? read_buffered(*this, bytes, count < filled - next ? count : filled - next) : 0;
    while (count - done >= sizeof buffer && !ended && descriptor >= 0) {
        long got = 0;
        do got = read_some(descriptor, bytes + done, count - done);
        while (got < 0 && errno == EINTR);
        if (got <= 0) {
            ended = true;
            if (got < 0) error = errno;
            return done;
        }
        buffer_offset += static_cast<long long>(filled) + got;  // the buffer, empty, where the file now stands
        filled = next = 0;
        done += static_cast<std::size_t>(got);
    }
    return done + read_buffered(*this, bytes + done, count - done);
}

std::size_t InputFile::peek(const unsigned char** bytes) { return peek_buffered(*this, bytes); }

bool InputFile::seek(long long to) {
    // Only a regular file is read twice for sure: a device may take a seek and
    // go on where it was.
    if (descriptor < 0 || !is_regular_file(descriptor) || seek_to(descriptor, to) != to) return false;
    ended = false;
    error = 0;
    // With filled at 0, the next fill adds nothing to buffer_offset.
    filled = next = 0;
    buffer_offset = to;
    return true;
}

void InputFile::close() {
    if (descriptor > 0) close_file(descriptor);  // standard input stays open
    descriptor = -1;
}
