// The key read on Windows: the console's own single-key read with echo.
#include <conio.h>
#include <cstdio>
#include <windows.h>

#include "console.h"

// Code 219, the full block of the console's code page 437, twice.
const char kInkedCell[] = "\xDB\xDB";

bool console_open() {
    // _getche reads the console itself, whatever standard input is; without a
    // console there is nothing to read keys from.
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    bool is_console = GetConsoleMode(input, &mode) != 0;
    CloseHandle(input);
    return is_console;
}

int console_read_key() {
    int key = _getche();
    // An arrow or function key comes as two codes: take the second as well, so it
    // is not left behind for whatever reads the console next.
    if (key == 0 || key == 0xE0) _getch();
    return key == EOF ? -1 : key;
}

void console_drop_what_follows() {
    for (int quiet_ms = 0, elapsed_ms = 0; quiet_ms < 100 && elapsed_ms < 1000; elapsed_ms += 10) {
        if (_kbhit() != 0) {
            _getch();
            quiet_ms = 0;
        } else {
            Sleep(10);
            quiet_ms += 10;
        }
    }
}
