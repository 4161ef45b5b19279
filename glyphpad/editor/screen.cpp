/*
 * Text and glyphs are put into a grid of cells in memory, and present then sends the terminal the
 * cells that differ from what it last showed. The grid must be cleared to the terminal's size
 * first, since every put clips to that size. Putting returns the next column, so that pieces can
 * be chained along a row.
 */
#include "editor/screen.h"

#include "base/utf8.h"

namespace {

constexpr Cell kBlank{' ', CellStyle::plain};

}  // namespace

char32_t next_character(const char*& text) {
    Utf8Character decoded = decode_utf8(text);
    text += decoded.length;
    return decoded.code < 0 ? U'?' : static_cast<char32_t>(decoded.code);
}

void clear_screen(Screen& screen, ScreenSize size) {
    screen.columns = size.columns < kScreenColumns ? size.columns : kScreenColumns;
    screen.rows = size.rows < kScreenRows ? size.rows : kScreenRows;
    // Only what the terminal shows: the cells beyond it are never read.
    for (int row = 0; row < screen.rows; ++row)
        for (int column = 0; column < screen.columns; ++column) screen.cells[row][column] = kBlank;
}

int put_cell(Screen& screen, int row, int column, char32_t code, CellStyle style) {
    // The bottom right cell stays blank: a terminal may scroll once it is written.
    bool last = row == screen.rows - 1 && column == screen.columns - 1;
    if (row >= 0 && row < screen.rows && column >= 0 && column < screen.columns && !last)
        screen.cells[row][column] = Cell{code, style};
    // The column moves on even when the cell was clipped, which is what ends the loop in fill_row.
    return column + 1;
}

int put_text(Screen& screen, int row, int column, const char* text, CellStyle style) {
    while (*text != '\0' && column < screen.columns) column = put_cell(screen, row, column, next_character(text), style);
    return column;
}

void fill_row(Screen& screen, int row, int column, CellStyle style) {
    while (column < screen.columns) column = put_cell(screen, row, column, ' ', style);
}

bool present(const Screen& wanted, Screen& shown, bool all) {
    if (all) {
        terminal_clear();
        // The terminal is blank now, so `shown` is made blank too, and only cells that are not
        // blank get drawn.
        clear_screen(shown, {wanted.columns, wanted.rows});
    }
    char32_t run[kScreenColumns];
    for (int row = 0; row < wanted.rows; ++row) {
        const Cell* want = wanted.cells[row];
        Cell* have = shown.cells[row];
        for (int column = 0; column < wanted.columns;) {
            if (want[column] == have[column]) {
                ++column;
                continue;
            }
            // A run of one style; a few unchanged cells inside it cost less than moving the cursor past them.
            int start = column;
            int length = 0;
            int changed_end = column;
            CellStyle style = want[column].style;
            // With changes at columns 5 and 8 the run covers 5 to 8; four unchanged cells in a row
            // end it.
            for (int at = column; at < wanted.columns && want[at].style == style && at - changed_end <= 3; ++at) {
                if (!(want[at] == have[at])) changed_end = at + 1;
                run[length++] = want[at].code;
            }
            length = changed_end - start;
            terminal_draw(row, start, run, length, style);
            // The next call compares against these cells, so they must follow each draw.
            for (int at = start; at < changed_end; ++at) have[at] = want[at];
            column = changed_end;
        }
    }
    return terminal_show();
}
