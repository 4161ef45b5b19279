#include "pictures/sample.h"

#include <cstring>

#include "base/destination.h"
#include "base/failure.h"
#include "base/utf8.h"
#include "console_output.h"
#include "font/glyph_ink.h"
#include "raster/png_picture.h"
#include "pictures/svg.h"

namespace {

// The width ends at the last glyph's right edge, with no spacing after it. An empty line gets 0
// columns without a look at item `end` - 1, which is not its own. `lines` has room because each
// line but the last uses up at least one item: 1000 items make at most 1001 lines.
void add_line(Sample& sample, int first, int end) {
    int columns = end > first ? sample.starts[end - 1] + sample.widths[end - 1] : 0;
    sample.lines[sample.line_count++] = {first, end, columns};
    if (columns > sample.columns) sample.columns = columns;
}

// One line of the text, items `first` to `end` - 1, as lines of at most
// `width` columns (0: one line): each cut after the last blank that fits, the
// blank itself left out, or else before the glyph that does not fit. A glyph
// wider than `width` stands alone.
void lay_out_text_line(const WalkedFont& font, int spacing, int width, int first, int end, Sample& sample) {
    int start = first;
    // Runs once even when `first` equals `end`, so that an empty line of the text still takes its
    // rows.
    do {
        int column = 0;
        int last_blank = -1;
        int at = start;
        for (; at < end; ++at) {
            int glyph_width = shown_width(font.glyphs[sample.glyphs[at]].width);
            int begin = at == start ? 0 : column + spacing;
            // With width 20, spacing 1 and glyphs 6 wide, the starts are 0, 7 and 14, and the
            // third glyph ends exactly at 20; a fourth would end at 27, so the line stops. The
            // line's first glyph is exempt, so each pass takes at least one and the outer loop
            // ends.
            if (width > 0 && at > start && begin + glyph_width > width) break;
            if (sample.glyphs[at] == ' ' && at > start) last_blank = at;
            sample.starts[at] = begin;
            sample.widths[at] = glyph_width;
            column = begin + glyph_width;
        }
        int cut = at;
        int next = at;
        // When the glyph that does not fit is itself a blank, all before it fits, and only that
        // blank is dropped.
        if (at < end && sample.glyphs[at] == ' ') {
            next = at + 1;
        } else if (at < end && last_blank > start) {
            cut = last_blank;
            next = last_blank + 1;
        }
        add_line(sample, start, cut);
        start = next;
    } while (start < end);
}

// Each pixel's palette index in a row of the PNG sample: 0 the ground, 1 ink.
constexpr PngColour kSamplePalette[] = {{255, 255, 255}, {0, 0, 0}};

// Borrowed pointers: the font and the sample must stay in place until write_png returns.
struct PngSample {
    const WalkedFont* font;
    const Sample* sample;
    int scale;
    int width;  // in font pixels, the margin included
};

void sample_row(const void* source, int y, unsigned char* pixels) {
    const auto& png = *static_cast<const PngSample*>(source);
    int margin = kPictureMargin / kPicturePixel;
    int font_y = y / png.scale - margin;
    int line = font_y >= 0 ? font_y / kRowCount : -1;
    for (int x = 0; x < png.width; ++x) {
        int column = x - margin;
        bool ink = line >= 0 && line < png.sample->line_count && column >= 0 &&
                   png.sample->inked(*png.font, png.sample->lines[line], column, font_y % kRowCount);
        for (int copy = 0; copy < png.scale; ++copy) *pixels++ = ink ? 1 : 0;
    }
}

// The text as PNG's Latin-1 title: each glyph its code, the line ends kept.
void latin1_title(const Sample& sample, char (&title)[kLongestSample + 1]) {
    for (int i = 0; i < sample.count; ++i) title[i] = static_cast<char>(sample.line_end[i] ? '\n' : sample.glyphs[i]);
    title[sample.count] = '\0';
}

}  // namespace

bool parse_sample(const char* text, const CharacterMap& map, Sample& sample, char (&problem)[160]) {
    sample.count = 0;
    while (*text != '\0') {
        if (text[0] == '\r' && text[1] == '\n') ++text;
        Utf8Character character = decode_utf8(text);
        text += character.length;
        long code = character.code;
        if (code < 0) return std::snprintf(problem, sizeof problem, "the text is not UTF-8"), false;
        // A line feed bypasses the map, so it needs no glyph in the font.
        int glyph = code == '\n' ? '\n' : code > 0 ? glyph_of(map, code) : -1;
        if (glyph < 0) {
            std::snprintf(problem, sizeof problem, "U+%04lX has no glyph in %s: --charset names the font's characters",
                          code, map.shown);
            return false;
        }
        if (sample.count == kLongestSample)
            return std::snprintf(problem, sizeof problem, "the text is longer than %d characters", kLongestSample),
                   false;
        // This flag, not the value in `glyphs`, marks a line end. It is written for glyphs too,
        // which clears what an earlier parse left.
        sample.line_end[sample.count] = code == '\n';
        sample.glyphs[sample.count++] = static_cast<unsigned char>(glyph);
    }
    return true;
}

// Starts from zero lines, so a parsed sample can be laid out again at another width.
void lay_out_sample(const WalkedFont& font, int spacing, int width, Sample& sample) {
    sample.columns = 0;
    sample.line_count = 0;
    for (int first = 0;;) {
        int end = first;
        while (end < sample.count && !sample.line_end[end]) ++end;
        lay_out_text_line(font, spacing, width, first, end, sample);
        // Tested after the layout: an empty text makes one empty line, and a text ending in a line
        // feed gets an empty last line.
        if (end == sample.count) break;
        first = end + 1;
    }
}

bool Sample::inked(const WalkedFont& font, const SampleLine& line, int column, int row) const {
    if (line.end == line.first || column >= line.columns) return false;
    int low = line.first;
    int high = line.end;
    // Item `low` starts at or before the column, and `high` is past the line or starts after it.
    // With starts 0, 7, 14 and widths 6, column 13 finds the second glyph, 6 columns in: beyond
    // its width, so a blank of the spacing.
    while (high - low > 1) {  // the last glyph that starts at or before the column
        int middle = (low + high) / 2;
        (starts[middle] <= column ? low : high) = middle;
    }
    int within = column - starts[low];
    return within >= 0 && within < widths[low] && is_inked(font.glyphs[glyphs[low]].rows[row], within);
}

void put_sample(const WalkedFont& font, const Sample& sample, bool compact, std::FILE* console) {
    int rows_a_line = compact ? 2 : 1;
    for (int index = 0; index < sample.line_count; ++index) {
        const SampleLine& line = sample.lines[index];
        for (int row = 0; row < kRowCount; row += rows_a_line) {
            int blanks = 0;  // written only before a cell that is inked
            for (int column = 0; column < line.columns; ++column) {
                bool top = sample.inked(font, line, column, row);
                bool bottom = compact && sample.inked(font, line, column, row + 1);
                if (!top && !bottom) {
                    ++blanks;
                    continue;
                }
                for (; blanks > 0; --blanks) console_write(console, "  ", compact ? 1 : 2);
                const char* const blocks[] = {"", kUpperHalfBlock, kLowerHalfBlock, kFullBlock};  // HalfBlock's order
                console_put(console, compact ? blocks[static_cast<int>(half_block(top, bottom))] : kInkedCell);
            }
            console_write(console, "\n", 1);
        }
    }
}

void draw_sample(const WalkedFont& font, const Sample& sample, const char* text, Destination& svg) {
    begin_picture(svg, sample.columns * kPicturePixel + 2 * kPictureMargin,
                  sample.line_count * kRowCount * kPicturePixel + 2 * kPictureMargin, text);
    svg.put("<g transform=\"translate(");
    svg.put_number(kPictureMargin);
    svg.put(' ');
    svg.put_number(kPictureMargin);
    svg.put(") scale(");
    svg.put_number(kPicturePixel);
    svg.put(")\">");
    InkPath path;
    for (int index = 0; index < sample.line_count; ++index) {
        const SampleLine& line = sample.lines[index];
        for (int row = 0; row < kRowCount; ++row) {
            for (int column = 0; column < line.columns;) {
                int run = 0;
                while (column + run < line.columns && sample.inked(font, line, column + run, row)) ++run;
                if (run > 0) path.add(svg, column, index * kRowCount + row, run);
                column += run > 0 ? run : 1;
            }
        }
    }
    path.end(svg);
    svg.put("</g>\n</svg>\n");
}

bool draw_png_sample(const WalkedFont& font, const Sample& sample, int scale, Destination& png, Failure& failure) {
    int margin = kPictureMargin / kPicturePixel;
    PngSample source{&font, &sample, scale, sample.columns + 2 * margin};
    if (source.width * scale > kWidestPng)
        return fail_output(failure, "cannot be written: the sample is too wide for a picture", 0);
    static char title[kLongestSample + 1];
    latin1_title(sample, title);
    PngDrawing drawing{source.width * scale,
                       (sample.line_count * kRowCount + 2 * margin) * scale,
                       kSamplePalette,
                       2,
                       title,
                       &source,
                       sample_row};
    return write_png(drawing, png, failure);
}
