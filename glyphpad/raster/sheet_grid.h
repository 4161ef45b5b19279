// The PNG sheet's grid, in picture pixels at --scale 1 (each a square of N x N
// at --scale N): every glyph's 8 x 12 cell in its place, 16 to a row in 16
// rows (the last cell, of no glyph, filled with the grid's colour), a line of
// one pixel between the cells and around them; above the grid the columns are
// labelled 0 to F, and at its left the rows, so glyph 0xRC is in row R, column
// C. What sheet writes and import reads back.
#pragma once

#include "fontfile.h"

constexpr int kGridColumns = 16;
constexpr int kGridRows = 16;
constexpr int kGridLeft = 5;  // the rows' labels: a blank, a digit 3 pixels wide, a blank
constexpr int kGridTop = 7;   // the columns' labels: a blank, a digit 5 pixels high, a blank
constexpr int kCellPitchX = kColumnCount + 1;
constexpr int kCellPitchY = kRowCount + 1;
constexpr int kGridWidth = kGridLeft + kGridColumns * kCellPitchX + 1;  // 150
constexpr int kGridHeight = kGridTop + kGridRows * kCellPitchY + 1;     // 216
// The largest --scale: a sheet of 255 glyphs is then 1200 x 1728 pixels.
constexpr int kLargestScale = 8;

// Where glyph `index`'s cell begins.
constexpr int cell_left(int index) { return kGridLeft + 1 + index % kGridColumns * kCellPitchX; }
constexpr int cell_top(int index) { return kGridTop + 1 + index / kGridColumns * kCellPitchY; }
