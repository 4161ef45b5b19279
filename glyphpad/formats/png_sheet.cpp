#include "formats/png_sheet.h"

#include <cstdio>
#include <cstring>

#include "calculator_name.h"
#include "font/glyph_ink.h"
#include "font/kept_spacing.h"
#include "raster/png_picture.h"
#include "raster/sheet_band.h"
#include "raster/sheet_grid.h"

namespace {

constexpr int kTallestSheet = kGridHeight + kMostBandRows;
constexpr std::size_t kLargestSheet =
    static_cast<std::size_t>(kGridWidth) * kLargestScale * kTallestSheet * kLargestScale * 4;
unsigned char sheet_pixels[kLargestSheet];

// The scale of a picture of this size, or 0 when it is no sheet's: the grid
// alone, as sheets were first drawn, or with a band below it.
int scale_of(int width, int height) {
    int scale = width / kGridWidth;
    if (scale < 1 || scale > kLargestScale || width != scale * kGridWidth || height % scale != 0) return 0;
    int band = height / scale - kGridHeight;
    return band == 0 || (band >= kFewestBandRows && band <= kMostBandRows) ? scale : 0;
}

// Both sides stay in whole numbers, scaled by 1000 * 255. Black at alpha 128 gives 32,385,000,
// under the limit of 32,640,000, and is dark; at alpha 127 it gives exactly the limit and is not.
bool is_dark(const unsigned char* pixel) {
    long alpha = pixel[3];
    long brightness = 0;
    const long kWeights[] = {299, 587, 114};  // thousandths
    for (int i = 0; i < 3; ++i) brightness += kWeights[i] * (pixel[i] * alpha + 255 * (255 - alpha));
    return brightness < 128L * 1000 * 255;
}

// Whether at least half of the font pixel's square is dark.
bool is_ink(const PngPixels& picture, int scale, int left, int top) {
    int dark = 0;
    for (int y = top; y < top + scale; ++y)
        for (int x = left; x < left + scale; ++x)
            dark += is_dark(picture.rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                                            static_cast<std::size_t>(x)) *
                                               4)
                        ? 1
                        : 0;
    // Doubled to avoid halving an odd count: at scale 3, 5 dark pixels of 9 are ink (10 >= 9) and
    // 4 are not.
    return 2 * dark >= scale * scale;
}

// The band below the grid, its bits read as the cells' pixels are: the font's
// numbers where its check holds. Each glyph whose drawing is unchanged takes
// its carried numbers; one drawn anew its drawing's, but for a width pinned
// apart from its drawing.
void take_band(const PngPixels& picture, int scale, SourceFont& font) {
    int rows = picture.height / scale - kGridHeight;
    if (rows == 0) {
        font.band = SourceFont::Band::missing;
        return;
    }
    static unsigned char band[kLongestBand + kBandBytesAcross];
    std::size_t count = static_cast<std::size_t>(rows - kBandFrameRows) * kBandBytesAcross;
    std::memset(band, 0, sizeof band);
    for (std::size_t bit = 0; bit < count * 8; ++bit) {
        int x = 0;
        int y = 0;
        band_place(bit, x, y);
        if (is_ink(picture, scale, x * scale, (kGridHeight + y) * scale))
            band[bit / 8] = static_cast<unsigned char>(band[bit / 8] | 0x80U >> (bit % 8));
    }
    CarriedFont& carried = font.carried;
    if (!unpack_band(band, count, carried)) {
        font.band = SourceFont::Band::damaged;
        return;
    }
    font.band = SourceFont::Band::carried;
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!carried.numbered[index]) continue;
        const unsigned char* rows_drawn = font.glyphs[index].rows;
        GlyphNumbers drawn = numbers_from_drawing(rows_drawn);
        font.numbered[index] = true;
        for (int i = 0; i < 3; ++i) font.numbers[index][i] = static_cast<unsigned char>(drawn.values[i]);
        if (rows_check(rows_drawn) == carried.check[index])
            std::memcpy(font.numbers[index], carried.numbers[index], 3);
        else if (carried.pinned_width[index])
            font.numbers[index][kRecordWidth] = carried.numbers[index][kRecordWidth];
    }
    // The names are the header's, which import writes whole: the title's
    // stands for a sheet without a band alone.
    int spacing = spacing_in_tail(carried.tail, carried.tail_size());
    font.spacing = spacing >= 0 ? spacing : 1;
    font.spacing_kept = spacing >= 0;
}

// "FOLDER/NAME", each part at most 7 printable characters: the name export and
// sheet give a font.
void take_name(const char* title, SourceFont& font) {
    CalculatorName parts;
    if (!split_calculator_name(title, parts)) return;
    std::memcpy(font.folder, parts.folder, sizeof font.folder);
    std::memcpy(font.name, parts.name, sizeof font.name);
    font.named = true;
}

}  // namespace

bool read_png_sheet(const unsigned char* bytes, std::size_t size, SourceFont& font, Failure& failure) {
    if (const char* missing = load_png(); missing != nullptr) return fail(failure, 0, missing);
    int width = 0;
    int height = 0;
    if (!png_size(bytes, size, width, height))
        return fail(failure, 0, "is a broken PNG picture: its header is missing");
    int scale = scale_of(width, height);
    if (scale == 0) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what,
                      "is a picture of %dx%d pixels, not a sheet: a sheet is %d wide, %d high or %d to %d with its font "
                      "data (times --scale, up to %d)",
                      width, height, kGridWidth, kGridHeight, kGridHeight + kFewestBandRows,
                      kGridHeight + kMostBandRows, kLargestScale);
        return fail(failure, 0, what);
    }
    PngPixels picture{sheet_pixels, sizeof sheet_pixels};
    if (!read_png(bytes, size, picture, failure)) return false;
    // Each glyph the whole cell, which stands where the cell does; of no
    // advance, so that its width is its drawing's.
    font.cell_ascent = kRowCount;
    for (int index = 0; index < kGlyphCount; ++index) {
        unsigned char* rows = begin_glyph(font, index, 0, kRowCount, kColumnCount, kRowCount, kNoAdvance, failure);
        if (rows == nullptr) return false;
        for (int row = 0; row < kRowCount; ++row)
            for (int column = 0; column < kColumnCount; ++column)
                if (is_ink(picture, scale, (cell_left(index) + column) * scale, (cell_top(index) + row) * scale))
                    rows[row] = static_cast<unsigned char>(rows[row] | inked_pixel(column));
    }
    take_name(picture.title, font);
    take_band(picture, scale, font);
    return true;
}
