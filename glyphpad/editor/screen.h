// The screen as the editor means it to look: a grid of cells, compared with
// what the terminal shows, so that only the cells that changed are drawn.
#pragma once

#include "terminal.h"

// Cells beyond these are never drawn: a layout for a larger terminal has no use for them.
constexpr int kScreenColumns = 320;
constexpr int kScreenRows = 200;

struct Cell {
    char32_t code;
    CellStyle style;
    bool operator==(const Cell& other) const { return code == other.code && style == other.style; }
};

struct Screen {
    int columns;  // as far as kScreenColumns
    int rows;
    Cell cells[kScreenRows][kScreenColumns];
};

// Blank, of the terminal's size (or as much of it as the grid holds).
void clear_screen(Screen& screen, ScreenSize size);
// Puts what fits; each returns the column after what it put.
// The next character of UTF-8 text, '?' for bytes that are none.
char32_t next_character(const char*& text);
int put_cell(Screen& screen, int row, int column, char32_t code, CellStyle style = CellStyle::plain);
// UTF-8 text (a font's name, a file name, a sample) cut where the screen ends;
// a byte that is not UTF-8 shows as '?'.
int put_text(Screen& screen, int row, int column, const char* text, CellStyle style = CellStyle::plain);
// The rest of the row, from `column`, in the style.
void fill_row(Screen& screen, int row, int column, CellStyle style);

// Draws on the terminal what differs between `wanted` and `shown` (all of it,
// on a cleared terminal, with `all`), and takes it as shown. False if the
// terminal could not be written.
bool present(const Screen& wanted, Screen& shown, bool all);
