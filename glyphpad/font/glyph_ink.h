// What a glyph's drawing gives: where its ink lies, and the numbers that follow
// from it. Every part of glyphpad that measures a drawing asks here.
#pragma once

#include "fontfile.h"

// The rows from `top` to `bottom` hold ink, `width` columns from the left;
// top and bottom -1 for a glyph without ink.
struct Ink {
    int top = -1;
    int bottom = -1;
    int width = 0;
    bool any() const { return top >= 0; }
};
Ink ink_of(const unsigned char* rows);  // kRowCount of them

// The numbers a drawing gives: the blank rows above its ink, its rightmost
// inked column, and its rows from the first inked one to the last (all 0
// without ink). A number a text leaves out is this one, so dump leaves out each
// number that equals it.
struct GlyphNumbers {
    int values[3];  // in record order: kRecordNumbers
};
GlyphNumbers numbers_from_drawing(const unsigned char* rows);

// Two pixels one above the other, as one character cell shows them: how the
// sample and the editor draw a glyph at its real size, two rows a line.
enum class HalfBlock { none, upper, lower, full };
constexpr HalfBlock half_block(bool upper, bool lower) {
    return upper && lower ? HalfBlock::full : upper ? HalfBlock::upper : lower ? HalfBlock::lower : HalfBlock::none;
}

// A record's width as far as the cell shows it: 0 to 8 (-1, past the end of
// the file, is 0).
constexpr int shown_width(int width) { return width < 0 ? 0 : width > kColumnCount ? kColumnCount : width; }
