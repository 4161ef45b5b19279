#include "editor/guides.h"

#include "font/glyph_ink.h"
#include "font/walked_font.h"
#include "formats/bdf.h"

namespace {

// The top row of a glyph's ink, as the file holds it; -1 without ink.
int top_of(const EditedFont& font, int glyph) {
    unsigned char shown[kRecordLength];
    record_as_shown(font, glyph, shown);
    return ink_of(shown + kRecordRows).top;
}

// The top of `glyph` ('x', 'H'); where it has no ink, the top most of `others` share.
int top_of_letters(const EditedFont& font, int glyph, const char* others) {
    if (int top = top_of(font, glyph); top >= 0) return top;
    int counts[kRowCount] = {};
    for (const char* letter = others; *letter != '\0'; ++letter)
        if (int top = top_of(font, static_cast<unsigned char>(*letter)); top >= 0) ++counts[top];
    int row = -1;
    for (int candidate = 0; candidate < kRowCount; ++candidate)
        if (counts[candidate] > 0 && (row < 0 || counts[candidate] > counts[row])) row = candidate;
    return row;
}

int height_above(int baseline, int top) { return top >= 0 && top < baseline ? baseline - top : 0; }

// The baseline export gives the font: its letters as the file holds them, in Latin-1.
int export_baseline(const EditedFont& font) {
    WalkedFont walked{};
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        unsigned char shown[kRecordLength];
        record_as_shown(font, glyph, shown);
        for (int row = 0; row < kRowCount; ++row) walked.glyphs[glyph].rows[row] = shown[kRecordRows + row];
    }
    return baseline_of_letters(walked, BdfExport{});
}

}  // namespace

Guides guides_of(const EditedFont& font, const int (&pins)[kGuideCount]) {
    Guides guides{};
    int baseline = pins[0] >= 0 ? pins[0] : export_baseline(font);
    guides.values[0] = baseline;
    guides.values[1] = pins[1] >= 0 ? pins[1] : height_above(baseline, top_of_letters(font, 'x', "acemnorsuvwz"));
    guides.values[2] = pins[2] >= 0 ? pins[2] : height_above(baseline, top_of_letters(font, 'H', "ABCDEFGIJKLMNOPQRSTUVWXYZ"));
    for (int i = 0; i < kGuideCount; ++i) guides.pinned[i] = pins[i] >= 0;
    return guides;
}
