#include "editor/screen.h"

namespace {

constexpr Cell kBlank{' ', CellStyle::plain};

// The next character of UTF-8 text, '?' for bytes that are none.
char32_t next_character(const char*& text) {
    auto lead = static_cast<unsigned char>(*text++);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
    if (more == 0) return '?';
    char32_t code = lead & (0x3FU >> more);
    for (; more > 0; --more) {
        if ((static_cast<unsigned char>(*text) & 0xC0) != 0x80) return '?';
        code = code << 6 | (static_cast<unsigned char>(*text++) & 0x3FU);
    }
    return code;
}

}  // namespace

void clear_screen(Screen& screen, ScreenSize size) {
    screen.columns = size.columns < kScreenColumns ? size.columns : kScreenColumns;
    screen.rows = size.rows < kScreenRows ? size.rows : kScreenRows;
    for (int row = 0; row < kScreenRows; ++row)
        for (Cell& cell : screen.cells[row]) cell = kBlank;
}

int put_cell(Screen& screen, int row, int column, char32_t code, CellStyle style) {
    // The bottom right cell stays blank: a terminal may scroll once it is written.
    bool last = row == screen.rows - 1 && column == screen.columns - 1;
    if (row >= 0 && row < screen.rows && column >= 0 && column < screen.columns && !last)
        screen.cells[row][column] = Cell{code, style};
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
            for (int at = column; at < wanted.columns && want[at].style == style && at - changed_end <= 3; ++at) {
                if (!(want[at] == have[at])) changed_end = at + 1;
                run[length++] = want[at].code;
            }
            length = changed_end - start;
            terminal_draw(row, start, run, length, style);
            for (int at = start; at < changed_end; ++at) have[at] = want[at];
            column = changed_end;
        }
    }
    return terminal_show();
}
