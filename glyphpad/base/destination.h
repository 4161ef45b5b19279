// Where one of glyphpad's commands writes: a file, written whole or not at all
// (output_file.h), or standard output. Text is gathered in a fixed buffer and
// written a buffer at a time.
#pragma once

#include <cstddef>
#include <cstring>

#include "base/failure.h"
#include "output_file.h"
#include "text_buffer.h"

struct Destination {
    OutputFile file;
    TextBuffer<8192> pending;
    bool failed = false;  // a write failed: nothing more is written
    // Standard output, a device or a file written in place: what reached it
    // (file.written bytes) stays there, whatever happens after.
    bool in_place = false;
    // Bytes kept in memory instead of a file (to be compressed), if set.
    unsigned char* memory = nullptr;
    std::size_t memory_capacity = 0;
    std::size_t kept = 0;

    // "-" is standard output. Which existing files a command may write over is
    // its own to tell first (files/files.h). Binary data is not written to
    // a terminal.
    bool open(const char* name, OutputKind kind, Content content, Failure& failure);
    // The bytes into `bytes` instead: `failed` if they do not fit.
    void open_in_memory(unsigned char* bytes, std::size_t capacity);

    // Appends, writing out what is pending when the buffer is nearly full.
    // Inlined, a short text (a literal's length known where it is put) takes
    // the buffer's room at once: writing C tables is mostly such puts.
    void put(const char* text, std::size_t length) {
        if (length < sizeof pending.bytes && pending.length + length + 64 <= sizeof pending.bytes) {
            put_short(text, length);
            return;
        }
        put_long(text, length);
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(char c) {
        if (pending.length + 64 < sizeof pending.bytes) {
            pending.bytes[pending.length++] = c;
            return;
        }
        put_long(&c, 1);
    }
    void put_number(int value);
    void put_hex(unsigned char byte);

    // Writes what is pending, then puts the file in place: false (errno set) if
    // anything was lost. In memory, false if the bytes did not fit.
    bool finish();
    // On a failure of the command: the file stays as it was.
    void abandon();

private:
    // The copy itself out of line: a literal copied inline is stored by the
    // code as immediates, which a tool looking for text in the program reads
    // as words cut short.
    void put_short(const char* text, std::size_t length);
    void put_long(const char* text, std::size_t length);
    void write_pending();
};
