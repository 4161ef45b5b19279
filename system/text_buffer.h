// A fixed buffer that a text, or bytes, is rendered into before it is written at
// once: the viewer's frames and the exporter's header whole (so they can be
// checked without a terminal or a file), glyphpad's outputs a buffer at a time.
#pragma once

#include <cstddef>
#include <cstring>

template <std::size_t Capacity>
struct TextBuffer {
    // Initialised, so that a static buffer is constant-initialised: no guard and
    // no C++ runtime support at start-up.
    char bytes[Capacity] = {};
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

    // A zero-terminated text. Inlined, the length of a literal is known at compile
    // time and the copy is a few moves.
    void append(const char* text) { append(text, std::strlen(text)); }

    void append(char c) {
        if (length < Capacity)
            bytes[length++] = c;
        else
            overflowed = true;
    }

    // "%d" without the cost of printf: formatting numbers is most of what the
    // exporter does.
    void append_int(int value) {
        char digits[12];
        std::size_t count = 0;
        unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) append('-');
        while (count > 0) append(digits[--count]);
    }

    // "%0*lX": at least `digits` upper-case hex digits.
    void append_hex(unsigned long value, int digits) {
        char reversed[16];
        int count = 0;
        do {
            reversed[count++] = "0123456789ABCDEF"[value % 16];
            value /= 16;
        } while (value != 0 && count < 16);
        while (digits-- > count) append('0');
        while (count > 0) append(reversed[--count]);
    }

    // The text ended by a zero, which takes the last byte of a full buffer.
    const char* text() {
        bytes[length < Capacity ? length : Capacity - 1] = '\0';
        return bytes;
    }
};
