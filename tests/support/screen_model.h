// What a terminal shows, worked out from what a program wrote to it: the
// cursor moves, the screen's erasing and the modes the editor sets (its own
// screen, the cursor shown or hidden, the mouse reported), and the characters
// (UTF-8) in their cells. Enough of a terminal for the editor's tests to read
// its screen as a user sees it.
#pragma once

#include <string>
#include <vector>

struct ScreenModel {
    ScreenModel(int columns, int rows);

    // Takes everything written so far (the whole output, fed again and again:
    // what was taken before is skipped).
    void take(const std::string& output);
    // A row as text, its cells' characters, the blanks at its end left out.
    std::string row(int number) const;
    std::vector<std::string> rows() const;
    // Whether some row holds `text`.
    bool shows(const std::string& text) const;
    // The rows, for a failure message.
    std::string picture() const;

    bool own_screen = false;  // the alternate screen shows
    bool cursor_shown = true;
    bool paste_bracketed = false;  // a paste comes between ESC [200~ and ESC [201~
    bool mouse_reported() const { return mouse_modes_[0] || mouse_modes_[1] || mouse_modes_[2]; }

    int columns;
    int height;

private:
    void put(const std::string& character);
    void control_sequence(const std::string& parameters, char final);
    std::vector<std::vector<std::string>> main_;
    std::vector<std::vector<std::string>> alternate_;
    int row_ = 0;
    int column_ = 0;
    int saved_row_ = 0;
    int saved_column_ = 0;
    std::size_t taken_ = 0;
    bool mouse_modes_[3] = {};  // presses (1000), drags (1002), in SGR form (1006)
    std::vector<std::vector<std::string>>& cells() { return own_screen ? alternate_ : main_; }
    const std::vector<std::vector<std::string>>& cells() const { return own_screen ? alternate_ : main_; }
};
