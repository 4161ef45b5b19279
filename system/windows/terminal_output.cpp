// The screen drawn through the console's wide-character calls, a run of cells
// at a time, straight into the program's own screen buffer.
#include <windows.h>

#include "console_handles.h"
#include "terminal.h"

namespace {

// False once a terminal_draw has failed since the last terminal_show, which reports it and sets it
// back to true.
bool all_drawn = true;

// Red, green and blue together make white, which the intensity bit brightens for bold. Intensity
// alone is dark grey, and reverse sets no foreground bit, so its text is black on white.
WORD attributes_of(CellStyle style) {
    switch (style) {
        case CellStyle::dim: return FOREGROUND_INTENSITY;
        case CellStyle::reverse: return BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE;
        case CellStyle::bold: return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE | FOREGROUND_INTENSITY;
        case CellStyle::plain: break;
    }
    return FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE;
}

}  // namespace

bool terminal_write(const char* bytes, std::size_t count) {
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, static_cast<DWORD>(count), &written, nullptr) != 0;
}

void terminal_draw(int row, int column, const char32_t* text, int count, CellStyle style) {
    wchar_t wide[512];
    WORD attributes[512];
    if (count > 512) count = 512;
    for (int i = 0; i < count; ++i) {
        char32_t code = text[i];
        // One cell takes one 16-bit wchar_t, so a code above 0xFFFF, which would need a surrogate
        // pair, becomes '?' like the C0, DEL and C1 controls: 0x1F600 and 0x9B are replaced, 0xE9
        // is kept.
        bool control = code < 0x20 || (code >= 0x7F && code < 0xA0) || code > 0xFFFF;
        wide[i] = control ? L'?' : static_cast<wchar_t>(code);
        attributes[i] = attributes_of(style);
    }
    COORD at{static_cast<SHORT>(column), static_cast<SHORT>(row)};
    DWORD written = 0;
    // all_drawn comes last in the chain, so an earlier failure does not keep this run from being
    // drawn.
    all_drawn = WriteConsoleOutputCharacterW(console_screen(), wide, static_cast<DWORD>(count), at, &written) != 0 &&
                WriteConsoleOutputAttribute(console_screen(), attributes, static_cast<DWORD>(count), at, &written) != 0 &&
                all_drawn;
}

void terminal_clear() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(console_screen(), &info);
    DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD written = 0;
    FillConsoleOutputCharacterW(console_screen(), L' ', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(console_screen(), attributes_of(CellStyle::plain), cells, COORD{0, 0}, &written);
}

bool terminal_show() {
    bool drawn = all_drawn;
    all_drawn = true;
    return drawn;
}
