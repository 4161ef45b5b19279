/*
 * Replays a program's terminal output onto a grid of cells, so a test can ask what the screen
 * shows instead of matching escape sequences. take walks the output and hands characters to put
 * and control sequences to control_sequence, which moves the cursor, clears cells, switches
 * screens or sets mode flags. The text queries are all built on row.
 */
#include "screen_model.h"

#include <cstdlib>

namespace {

std::vector<std::vector<std::string>> blank(int columns, int rows) {
    return std::vector<std::vector<std::string>>(static_cast<std::size_t>(rows),
                                                 std::vector<std::string>(static_cast<std::size_t>(columns), " "));
}

std::vector<int> numbers_in(const std::string& parameters) {
    std::vector<int> numbers;
    std::string number;
    // The added ";" flushes the last number, and an empty one counts as 0: "?1049;25" gives {1049,
    // 25} and "" gives {0}.
    for (char c : parameters + ";") {
        if (c == ';') {
            numbers.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else if (c >= '0' && c <= '9') {
            number += c;
        }
    }
    return numbers;
}

}  // namespace

ScreenModel::ScreenModel(int columns_wide, int rows_high)
    : columns(columns_wide), height(rows_high), main_(blank(columns_wide, rows_high)),
      alternate_(blank(columns_wide, rows_high)) {}

void ScreenModel::put(const std::string& character) {
    // Text past the right edge is dropped, not wrapped: the column stops at `columns`, one past
    // the last cell.
    if (row_ < height && column_ < columns) cells()[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = character;
    if (column_ < columns) ++column_;
}

void ScreenModel::control_sequence(const std::string& parameters, char final) {
    bool private_mode = !parameters.empty() && parameters[0] == '?';
    std::vector<int> numbers = numbers_in(parameters);
    if (private_mode && (final == 'h' || final == 'l')) {
        bool on = final == 'h';
        for (int mode : numbers) {
            // A repeated switch does nothing, so a second "on" cannot overwrite the saved cursor
            // position.
            if (mode == 1049 && on != own_screen) {
                if (on) {
                    saved_row_ = row_;
                    saved_column_ = column_;
                    own_screen = true;
                    alternate_ = blank(columns, height);
                } else {
                    own_screen = false;
                    row_ = saved_row_;
                    column_ = saved_column_;
                }
            }
            if (mode == 25) cursor_shown = on;
            if (mode == 2004) paste_bracketed = on;
            if (mode == 1000) mouse_modes_[0] = on;
            if (mode == 1002) mouse_modes_[1] = on;
            if (mode == 1006) mouse_modes_[2] = on;
        }
        return;
    }
    if (final == 'H') {
        // Positions count from 1, and a missing or zero one means 1: "3;5" gives row 2, column 4.
        row_ = (numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1) - 1;
        column_ = (numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1) - 1;
    } else if (final == 'J' && !numbers.empty() && numbers[0] == 2) {
        cells() = blank(columns, height);
    }
}

void ScreenModel::take(const std::string& output) {
    // `output` is everything so far, not a new piece. Reading resumes at taken_, which stays in
    // front of a sequence or character that is still incomplete.
    std::size_t at = taken_;
    while (at < output.size()) {
        auto byte = static_cast<unsigned char>(output[at]);
        if (byte == 0x1B) {
            if (at + 1 >= output.size()) break;  // the rest comes later
            if (output[at + 1] != '[') {
                at += 2;
                continue;
            }
            std::size_t end = at + 2;
            while (end < output.size() && (output[end] < 0x40 || output[end] > 0x7E)) ++end;
            if (end >= output.size()) break;
            control_sequence(output.substr(at + 2, end - at - 2), output[end]);
            at = end + 1;
        } else if (byte == '\r') {
            column_ = 0;
            ++at;
        } else if (byte == '\n') {
            // On the last row the cursor stays and nothing scrolls.
            if (row_ < height - 1) ++row_;
            ++at;
        } else if (byte < 0x20) {
            ++at;
        } else {
            // The first byte of a UTF-8 character tells its length, such as 3 for 0xE2. The whole
            // character fills one cell.
            std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (at + length > output.size()) break;
            put(output.substr(at, length));
            at += length;
        }
    }
    taken_ = at;
}

std::string ScreenModel::row(int number) const {
    std::string text;
    for (const std::string& cell : cells()[static_cast<std::size_t>(number)]) text += cell;
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the text is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::vector<std::string> ScreenModel::rows() const {
    std::vector<std::string> all;
    for (int i = 0; i < height; ++i) all.push_back(row(i));
    return all;
}

bool ScreenModel::shows(const std::string& text) const {
    for (int i = 0; i < height; ++i)
        if (row(i).find(text) != std::string::npos) return true;
    return false;
}

std::string ScreenModel::picture() const {
    std::string all;
    for (int i = 0; i < height; ++i) all += row(i) + "\n";
    return all;
}
