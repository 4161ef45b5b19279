#include "pictures/sample.h"

#include <cstring>

#include "base/destination.h"
#include "base/utf8.h"
#include "console_output.h"
#include "font/glyph_ink.h"
#include "pictures/svg.h"

bool parse_sample(const char* text, Sample& sample, char (&problem)[160]) {
    sample.count = 0;
    while (*text != '\0') {
        Utf8Character character = decode_utf8(text);
        text += character.length;
        long code = character.code;
        if (code < 0) return std::snprintf(problem, sizeof problem, "the text is not UTF-8"), false;
        if (code >= kGlyphCount) {
            std::snprintf(problem, sizeof problem, "U+%04lX is not in the font: it holds U+0001 to U+00FE", code);
            return false;
        }
        if (sample.count == kLongestSample)
            return std::snprintf(problem, sizeof problem, "the text is longer than %d characters", kLongestSample),
                   false;
        sample.glyphs[sample.count++] = static_cast<unsigned char>(code);
    }
    return true;
}

void lay_out_sample(const WalkedFont& font, int spacing, Sample& sample) {
    sample.columns = 0;
    for (int i = 0; i < sample.count; ++i) {
        if (i != 0) sample.columns += spacing;
        sample.starts[i] = sample.columns;
        sample.widths[i] = shown_width(font.glyphs[sample.glyphs[i]].width);
        sample.columns += sample.widths[i];
    }
}

bool Sample::inked(const WalkedFont& font, int column, int row) const {
    int low = 0;
    int high = count;
    while (high - low > 1) {  // the last glyph that starts at or before the column
        int middle = (low + high) / 2;
        (starts[middle] <= column ? low : high) = middle;
    }
    int within = column - starts[low];
    return count > 0 && within >= 0 && within < widths[low] && is_inked(font.glyphs[glyphs[low]].rows[row], within);
}

void put_sample(const WalkedFont& font, const Sample& sample, std::FILE* console) {
    for (int row = 0; row < kRowCount; ++row) {
        int blanks = 0;  // written only before a cell that is inked
        for (int column = 0; column < sample.columns; ++column) {
            if (!sample.inked(font, column, row)) {
                ++blanks;
                continue;
            }
            for (; blanks > 0; --blanks) console_write(console, "  ", 2);
            console_put(console, kInkedCell);
        }
        console_write(console, "\n", 1);
    }
}

void draw_sample(const WalkedFont& font, const Sample& sample, const char* text, Destination& svg) {
    begin_picture(svg, sample.columns * kPicturePixel + 2 * kPictureMargin,
                  kRowCount * kPicturePixel + 2 * kPictureMargin, text);
    svg.put("<g transform=\"translate(");
    svg.put_number(kPictureMargin);
    svg.put(' ');
    svg.put_number(kPictureMargin);
    svg.put(") scale(");
    svg.put_number(kPicturePixel);
    svg.put(")\">");
    InkPath path;
    for (int row = 0; row < kRowCount; ++row) {
        for (int column = 0; column < sample.columns;) {
            int run = 0;
            while (column + run < sample.columns && sample.inked(font, column + run, row)) ++run;
            if (run > 0) path.add(svg, column, row, run);
            column += run > 0 ? run : 1;
        }
    }
    path.end(svg);
    svg.put("</g>\n</svg>\n");
}
