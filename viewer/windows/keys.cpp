// The key read on Windows: the console's own single-key read with echo.
#include <conio.h>
#include <cstdio>
#include <windows.h>

#include "keys.h"

bool keys_open() {
    // _getche reads the console itself, whatever standard input is; without a
    // console there is nothing to read keys from.
    HANDLE input = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    bool is_console = GetConsoleMode(input, &mode) != 0;
    // Keys typed before the first glyph was asked for (Enters typed with the
    // answer) are not taken as keys.
    if (is_console) FlushConsoleInputBuffer(input);
    CloseHandle(input);
    return is_console;
}

int read_key() {
    int key = _getche();
    // An arrow or function key comes as two codes: take the second as well, so it
    // is not left behind for whatever reads the console next.
    if (key == 0 || key == 0xE0) _getch();
    return key == EOF ? -1 : key;
}

void drop_keys_that_follow() {
    ULONGLONG start = GetTickCount64();
    ULONGLONG last_key = start;
    while (GetTickCount64() - last_key < kKeyGapMs && GetTickCount64() - start < kDropLimitMs) {
        if (_kbhit() != 0) {
            _getch();
            last_key = GetTickCount64();
        } else {
            Sleep(10);
        }
    }
}
