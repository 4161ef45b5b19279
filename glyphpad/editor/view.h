// What the editor shows: the glyph enlarged with the cursor, its numbers, the
// glyphs around it and a sample line at their real size, a line of keys and one
// of messages; or every key, or the question about a kept edit.
#pragma once

#include "editor/editor.h"
#include "editor/screen.h"

// The smallest terminal the layout fits.
constexpr int kLeastColumns = 80;
constexpr int kLeastRows = 24;

// The editor drawn into `screen`, which has the terminal's size.
void draw_editor(const Editor& editor, Screen& screen);
