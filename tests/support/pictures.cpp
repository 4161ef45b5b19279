/*
 * Turns a PNG or an SVG into RGB bytes that a test can look at: shell tools write picture.ppm in
 * the given folder, and read_ppm parses it into a Picture. Both readers use that one file name, so
 * each call replaces the folder's last result.
 */
#include "pictures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "font_bytes.h"

namespace {

bool read_ppm(const std::filesystem::path& file, Picture& picture) {
    std::string ppm = read_file(file);
    int max_value = 0;
    int header_length = 0;
    // %n stores the header's length and is not counted in the 3. One whitespace byte follows: in
    // "P6\n2 1\n255\n" the header is 10 bytes, so pixels start at 11 and must fill 2 * 1 * 3 = 6
    // bytes.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &max_value, &header_length) != 3)
        return false;
    picture.pixels = ppm.substr(static_cast<std::size_t>(header_length) + 1);
    return max_value == 255 &&
           picture.pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 3;
}

bool run_in(const std::filesystem::path& folder, const std::string& command) {
    return std::system(("cd '" + folder.string() + "' && " + command).c_str()) == 0;
}

}  // namespace

bool has_tool(const char* tool) { return std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) == 0; }

bool read_png_picture(const std::filesystem::path& folder, const std::string& png, Picture& picture) {
    EXPECT_TRUE(run_in(folder, "pngtopnm '" + png + "' | ppmtoppm > picture.ppm")) << png;
    bool read = read_ppm(folder / "picture.ppm", picture);
    EXPECT_TRUE(read) << png;
    return read;
}

bool draw_svg_picture(const std::filesystem::path& folder, const std::string& svg, double zoom, Picture& picture) {
    EXPECT_TRUE(run_in(folder, "rsvg-convert -z " + std::to_string(zoom) + " '" + svg + "' | pngtopnm > picture.ppm"))
        << svg;
    bool read = read_ppm(folder / "picture.ppm", picture);
    EXPECT_TRUE(read) << svg;
    return read;
}
