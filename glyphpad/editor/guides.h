// The guides the drawing shows: the baseline export writes (the sheet's), and
// the x-height and cap height the font's own letters give, or the user pins.
#pragma once

#include "editor/edited_font.h"

enum class Guide { baseline, x_height, cap_height };
constexpr int kGuideCount = 3;

// The baseline lies under row `baseline` (counting from 1 at the top: the rows
// above it, export's FONT_ASCENT); the x-height and the cap height are pixels
// above it, 0 where the font gives none.
struct Guides {
    int values[kGuideCount];
    bool pinned[kGuideCount];
    int baseline() const { return values[static_cast<int>(Guide::baseline)]; }
    // The row (from 0) a height's letters reach up to; -1 for none.
    int top_row(Guide guide) const {
        int height = values[static_cast<int>(guide)];
        return height > 0 && height <= baseline() ? baseline() - height : -1;
    }
};

// `pins`: each guide the user pinned, -1 where the font gives it.
Guides guides_of(const EditedFont& font, const int (&pins)[kGuideCount]);
