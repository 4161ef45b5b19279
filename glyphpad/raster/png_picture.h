// PNG pictures, through libpng (png_library.h), which is loaded only by the
// commands that read or write one: written a row at a time from a palette, read
// whole as red, green, blue and alpha. A glyphpad built without libpng has the
// same calls, each of which says so (no-png/png_picture.cpp).
#pragma once

#include <cstddef>
#include <cstring>

struct Destination;  // base/destination.h
struct Failure;      // base/failure.h

// The eight bytes every PNG file begins with.
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

inline bool is_png(const unsigned char* bytes, std::size_t count) {
    return count >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0;
}

// The picture's size as its header (IHDR, the first chunk) says, before
// anything is decoded: false when the header is not there.
inline bool png_size(const unsigned char* bytes, std::size_t count, int& width, int& height) {
    constexpr std::size_t kHeaderEnd = 24;  // signature, chunk length and type, width, height
    if (count < kHeaderEnd || !is_png(bytes, count) || std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    auto number = [&](std::size_t at) {
        unsigned long value = 0;
        for (std::size_t i = 0; i < 4; ++i) value = value << 8 | bytes[at + i];
        return value;
    };
    unsigned long across = number(16);
    unsigned long down = number(20);
    if (across == 0 || down == 0 || across > 0x7FFFFFFFUL || down > 0x7FFFFFFFUL) return false;
    width = static_cast<int>(across);
    height = static_cast<int>(down);
    return true;
}

// Loads libpng, once: nullptr when it is loaded, else why it cannot be (this
// glyphpad was built without it, or the system does not have it).
const char* load_png();

struct PngColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

// The widest picture written: a sample of 1000 glyphs with their spacing at the
// largest scale.
constexpr int kWidestPng = 1 << 17;

// A picture to write: its size, its palette, its title (Latin-1, or nullptr)
// and where its rows come from, as palette indexes, one byte a pixel.
struct PngDrawing {
    int width;
    int height;
    const PngColour* palette;
    int colours;
    const char* title;
    const void* source;
    void (*row)(const void* source, int y, unsigned char* pixels);
};

// Writes the picture to `out` (libpng loaded): false, with the failure set,
// when libpng could not.
bool write_png(const PngDrawing& drawing, Destination& out, Failure& failure);

// A picture read into the caller's buffer, four bytes a pixel (red, green,
// blue, alpha), row after row, with its title if it has one.
struct PngPixels {
    unsigned char* rgba;
    std::size_t capacity;  // bytes
    int width = 0;
    int height = 0;
    char title[64] = "";
};

// Reads a whole PNG picture from memory (libpng loaded), whatever its colour
// type and depth: false, with the failure set, for a broken one or one larger
// than the buffer.
bool read_png(const unsigned char* bytes, std::size_t count, PngPixels& picture, Failure& failure);
