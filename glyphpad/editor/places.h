// Where the user left each font: the glyph it was on and its sample line, kept
// in the user's state folder (state_folder.h), never beside the font, and
// found again at the next edit of the font under any of its names. One line a
// font, "HASH GLYPH SAMPLE" (the hash of the font's one name, the sample's
// glyphs in hex), the latest first, kRememberedFonts at most. A place that
// cannot be read or kept is done without: it is no part of the font.
#pragma once

#include "editor/editor.h"

constexpr int kRememberedFonts = 100;

void recall_place(Editor& editor);
void remember_place(const Editor& editor);
