// A fixed buffer that a whole text is rendered into before it is written at once,
// so the text can be checked without a terminal or a file.
#pragma once

#include <cstddef>
#include <cstring>

template <std::size_t Capacity>
struct TextBuffer {
    char bytes[Capacity];
    std::size_t length = 0;
    // Set when an append did not fit; what did fit is kept, nothing is written past the end.
    bool overflowed = false;

    void append(const char* text, std::size_t count) {
        if (count > Capacity - length) {
            count = Capacity - length;
            overflowed = true;
        }
        std::memcpy(bytes + length, text, count);
        length += count;
    }

    void append(const char* text) { append(text, std::strlen(text)); }

    // "%d" without the cost of printf: this is most of what the exporter does.
    void append_int(int value) {
        char digits[12];
        char* start = digits + sizeof digits;
        unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            *--start = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) *--start = '-';
        append(start, static_cast<std::size_t>(digits + sizeof digits - start));
    }
};
