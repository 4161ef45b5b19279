// The console's input records as the bytes a terminal sends for the same keys
// (escape sequences for the keys that move, UTF-8 for characters, SGR reports
// for the mouse), so that one reading of keys serves both platforms.
#include <windows.h>

#include <cstring>

#include "console_handles.h"
#include "terminal.h"
#include "utf8_codec.h"

namespace {

// How often the window's size is looked at: a console may change it without telling.
constexpr DWORD kSizeCheckMs = 250;

void put(KeyBytes& key, const char* bytes) {
    std::size_t count = std::strlen(bytes);
    std::memcpy(key.bytes, bytes, count);
    key.count = static_cast<int>(count);
}

void put_utf8(KeyBytes& key, wchar_t character) {
    auto code = static_cast<char32_t>(character);
    key.count = 0;
    if (code >= 0xD800 && code < 0xE000) return;  // half of a pair: no character alone
    char bytes[4];
    std::size_t length = encode_utf8(code, bytes);
    for (std::size_t i = 0; i < length; ++i) key.bytes[key.count++] = static_cast<unsigned char>(bytes[i]);
}

// A key pressed, as a terminal would send it; false for one that sends nothing
// (Shift alone, a key released).
bool key_bytes(const KEY_EVENT_RECORD& event, KeyBytes& key) {
    if (event.bKeyDown == 0) return false;
    bool shift = (event.dwControlKeyState & SHIFT_PRESSED) != 0;
    switch (event.wVirtualKeyCode) {
        case VK_UP: put(key, shift ? "\x1b[1;2A" : "\x1b[A"); return true;
        case VK_DOWN: put(key, shift ? "\x1b[1;2B" : "\x1b[B"); return true;
        case VK_RIGHT: put(key, shift ? "\x1b[1;2C" : "\x1b[C"); return true;
        case VK_LEFT: put(key, shift ? "\x1b[1;2D" : "\x1b[D"); return true;
        case VK_HOME: put(key, "\x1b[H"); return true;
        case VK_END: put(key, "\x1b[F"); return true;
        case VK_PRIOR: put(key, "\x1b[5~"); return true;
        case VK_NEXT: put(key, "\x1b[6~"); return true;
        case VK_DELETE: put(key, "\x1b[3~"); return true;
        case VK_F1: put(key, "\x1bOP"); return true;
        case VK_ESCAPE: put(key, "\x1b"); return true;
        case VK_RETURN: put(key, "\r"); return true;
        case VK_BACK: put(key, "\x7f"); return true;
        case VK_TAB: put(key, shift ? "\x1b[Z" : "\t"); return true;
        default: break;
    }
    if (event.uChar.UnicodeChar == 0) return false;
    put_utf8(key, event.uChar.UnicodeChar);
    return key.count > 0;
}

// A press, a drag (a move with the left button down), a release or the wheel,
// as "ESC [ < button ; column ; row M" (m for a release).
bool mouse_bytes(const MOUSE_EVENT_RECORD& event, KeyBytes& key) {
    static DWORD buttons_before = 0;
    DWORD buttons = event.dwButtonState & (FROM_LEFT_1ST_BUTTON_PRESSED | RIGHTMOST_BUTTON_PRESSED);
    int code = 0;
    char final = 'M';
    if ((event.dwEventFlags & MOUSE_WHEELED) != 0) {
        code = static_cast<SHORT>(HIWORD(event.dwButtonState)) > 0 ? 64 : 65;
    } else if ((event.dwEventFlags & MOUSE_MOVED) != 0) {
        if ((buttons & FROM_LEFT_1ST_BUTTON_PRESSED) == 0) return false;
        code = 32;
    } else if (buttons != 0 && buttons_before == 0) {
        code = (buttons & FROM_LEFT_1ST_BUTTON_PRESSED) != 0 ? 0 : 2;
    } else if (buttons == 0 && buttons_before != 0) {
        final = 'm';
    } else {
        buttons_before = buttons;
        return false;
    }
    buttons_before = buttons;
    char text[32];
    int length = wsprintfA(text, "\x1b[<%d;%d;%d%c", code, event.dwMousePosition.X + 1, event.dwMousePosition.Y + 1,
                           final);
    std::memcpy(key.bytes, text, static_cast<std::size_t>(length));
    key.count = length;
    return true;
}

}  // namespace

TerminalEvent terminal_next(KeyBytes& key, int wait_ms) {
    key.count = 0;
    ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD waited = WaitForSingleObject(console_input(), kSizeCheckMs);
        if (console_screen() != INVALID_HANDLE_VALUE && fit_screen_to_window()) return TerminalEvent::redraw;
        if (waited == WAIT_TIMEOUT) {
            if (wait_ms >= 0 && GetTickCount64() - start >= static_cast<ULONGLONG>(wait_ms)) return TerminalEvent::nothing;
            continue;
        }
        INPUT_RECORD record{};
        DWORD got = 0;
        if (waited != WAIT_OBJECT_0 || ReadConsoleInputW(console_input(), &record, 1, &got) == 0)
            return TerminalEvent::ended;
        if (got == 0) continue;
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
            fit_screen_to_window();
            return TerminalEvent::redraw;
        }
        if (record.EventType == KEY_EVENT && key_bytes(record.Event.KeyEvent, key)) return TerminalEvent::key;
        if (record.EventType == MOUSE_EVENT && mouse_bytes(record.Event.MouseEvent, key)) return TerminalEvent::key;
    }
}
