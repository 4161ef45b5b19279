// Pictures as plain pixels, for the tests that look at what glyphpad drew: a
// PNG read by netpbm's pngtopnm (as colours, by ppmtoppm), or an SVG first
// drawn by a real renderer (rsvg-convert, of librsvg2-bin).
#pragma once

#include <filesystem>
#include <string>

struct Picture {
    int width = 0;
    int height = 0;
    std::string pixels;  // red, green, blue

    int red(int x, int y) const { return channel(x, y, 0); }
    int green(int x, int y) const { return channel(x, y, 1); }
    int blue(int x, int y) const { return channel(x, y, 2); }
    int brightness(int x, int y) const { return (red(x, y) + green(x, y) + blue(x, y)) / 3; }
    bool dark(int x, int y) const { return brightness(x, y) < 100; }
    bool light(int x, int y) const { return brightness(x, y) > 180; }
    bool white(int x, int y) const { return brightness(x, y) > 245; }

private:
    int channel(int x, int y, int which) const {
        std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<unsigned char>(pixels[at + static_cast<std::size_t>(which)]);
    }
};

bool has_tool(const char* tool);

// The PNG `png` in `folder` read by pngtopnm, or the SVG `svg` drawn at
// `zoom` times its size: false (with a test failure) if the tools fail.
bool read_png_picture(const std::filesystem::path& folder, const std::string& png, Picture& picture);
bool draw_svg_picture(const std::filesystem::path& folder, const std::string& svg, double zoom, Picture& picture);
