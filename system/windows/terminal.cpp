// The console's modes, set up and restored on every way out: at exit, on a
// console event that ends the program (its window closed, a log-off), on a
// crash. Full screen, the program draws on a screen buffer of its own, and the
// console's own comes back at the end, as it was.
#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "console_handles.h"
#include "terminal.h"

namespace {

HANDLE input = INVALID_HANDLE_VALUE;
HANDLE console_output = INVALID_HANDLE_VALUE;  // the console's own screen buffer
HANDLE screen = INVALID_HANDLE_VALUE;
DWORD saved_input_mode = 0;
volatile LONG in_key_mode = 0;
volatile LONG on_own_screen = 0;

void restore_console() {
    if (InterlockedExchange(&in_key_mode, 0) != 0) SetConsoleMode(input, saved_input_mode);
    if (InterlockedExchange(&on_own_screen, 0) != 0) SetConsoleActiveScreenBuffer(console_output);
}

// Ctrl-C and Ctrl-Break come as events even with the console's processing of
// them off: they are given to the program as the key Ctrl-C. The others end it.
BOOL WINAPI on_console_event(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        INPUT_RECORD key{};
        key.EventType = KEY_EVENT;
        key.Event.KeyEvent.bKeyDown = TRUE;
        key.Event.KeyEvent.wRepeatCount = 1;
        key.Event.KeyEvent.wVirtualKeyCode = 'C';
        key.Event.KeyEvent.uChar.UnicodeChar = 3;
        key.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
        DWORD written = 0;
        WriteConsoleInputW(input, &key, 1, &written);
        return TRUE;
    }
    restore_console();
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS* /*exception*/) {
    restore_console();
    return EXCEPTION_CONTINUE_SEARCH;
}

void restore_and_end(int signal_number) {
    restore_console();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

bool make_own_screen() {
    screen = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (screen == INVALID_HANDLE_VALUE) return false;
    CONSOLE_SCREEN_BUFFER_INFO shown{};
    if (GetConsoleScreenBufferInfo(console_output, &shown) != 0) {
        COORD size{static_cast<SHORT>(shown.srWindow.Right - shown.srWindow.Left + 1),
                   static_cast<SHORT>(shown.srWindow.Bottom - shown.srWindow.Top + 1)};
        SetConsoleScreenBufferSize(screen, size);
    }
    CONSOLE_CURSOR_INFO cursor{1, FALSE};
    SetConsoleCursorInfo(screen, &cursor);
    on_own_screen = 1;
    return SetConsoleActiveScreenBuffer(screen) != 0;
}

}  // namespace

HANDLE console_input() { return input; }
HANDLE console_screen() { return screen; }

bool fit_screen_to_window() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(screen, &info) == 0) return false;
    COORD window{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
                 static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
    if (window.X == info.dwSize.X && window.Y == info.dwSize.Y) return false;
    SetConsoleScreenBufferSize(screen, window);
    return true;
}

// The console draws its own screen buffer, whatever TERM says.
FullScreen full_screen_possible() { return FullScreen::possible; }

bool terminal_open(TerminalUse use) {
    // The console itself, whatever standard input and output are.
    input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || GetConsoleMode(input, &saved_input_mode) == 0) return false;
    console_output = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    bool full_screen = use == TerminalUse::full_screen;
    // Every key as itself, no echo, no line editing, no selection with the mouse.
    DWORD mode = ENABLE_EXTENDED_FLAGS | (full_screen ? ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT : 0);
    std::atexit(restore_console);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    SetUnhandledExceptionFilter(on_crash);
    for (int signal_number : {SIGABRT, SIGTERM, SIGSEGV, SIGILL, SIGFPE}) std::signal(signal_number, restore_and_end);
    FlushConsoleInputBuffer(input);
    in_key_mode = 1;
    SetConsoleMode(input, mode);
    return !full_screen || make_own_screen();
}

void terminal_close() { restore_console(); }

// The console is the program's alone, and no watcher outlives it to clear a mark.
bool terminal_clears_at_end(const char* /*path*/, const char* /*mark*/, long long /*offset*/, int /*count*/) {
    return false;
}

void terminal_clears_nothing_at_end() {}

void terminal_suspend() {}

ScreenSize terminal_size() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    HANDLE shown = screen != INVALID_HANDLE_VALUE ? screen : console_output;
    if (GetConsoleScreenBufferInfo(shown, &info) == 0) return {80, 24};
    return {info.srWindow.Right - info.srWindow.Left + 1, info.srWindow.Bottom - info.srWindow.Top + 1};
}

bool terminal_shows_unicode() { return true; }
