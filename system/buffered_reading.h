// Reading forward through a reader's fixed buffer: `buffer`, the bytes
// `filled` in it, the `next` to hand out, and a fill() that refills it (false
// at the end). InputFile and GzipInput both read so.
#pragma once

#include <cstddef>
#include <cstring>

// Up to `count` bytes: fewer only at the end, or after an error.
template <typename Reader>
std::size_t read_buffered(Reader& reader, unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count && (reader.next < reader.filled || reader.fill())) {
        std::size_t part = reader.filled - reader.next < count - done ? reader.filled - reader.next : count - done;
        std::memcpy(bytes + done, reader.buffer + reader.next, part);
        reader.next += part;
        done += part;
    }
    return done;
}

// What comes next, without taking it: up to one buffer's worth, none at the end.
template <typename Reader>
std::size_t peek_buffered(Reader& reader, const unsigned char** bytes) {
    if (reader.next == reader.filled) reader.fill();
    *bytes = reader.buffer + reader.next;
    return reader.filled - reader.next;
}
