#include <io.h>
#include <windows.h>

#include <cstring>

#include "console_output.h"

// Bytes 0x80-0x9F are letters in the console's code page 437, not C1 controls.
const bool kMaskC1Controls = false;
// Code 219, the full block of code page 437, twice: a console shows it as U+2588
// whatever its code page (console_write).
const char kInkedCell[] = "\xDB\xDB";
const char kUpperHalfBlock[] = "\xDF";
const char kLowerHalfBlock[] = "\xDC";
const char kFullBlock[] = "\xDB";

namespace {

constexpr unsigned kConsoleCodePage = 437;

std::FILE* known_stream = nullptr;
HANDLE known_console = INVALID_HANDLE_VALUE;  // the known stream's console, if it is one

HANDLE console_of(std::FILE* stream) {
    if (stream != known_stream) {
        known_stream = stream;
        auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        DWORD mode = 0;
        known_console = GetConsoleMode(handle, &mode) != 0 ? handle : INVALID_HANDLE_VALUE;
    }
    return known_console;
}

// What has been written for the console and not yet shown, and whether any
// of it could not be shown.
char pending[1024];
std::size_t pending_length = 0;
bool lost = false;

void show_pending(HANDLE console) {
    wchar_t wide[2 * sizeof pending];
    DWORD length = 0;
    for (std::size_t i = 0; i < pending_length; ++i) {
        if (pending[i] == '\n') wide[length++] = L'\r';  // as a text stream writes a line end
        if (MultiByteToWideChar(kConsoleCodePage, 0, pending + i, 1, wide + length, 1) == 1) ++length;
    }
    DWORD written = 0;
    if (WriteConsoleW(console, wide, length, &written, nullptr) == 0 || written != length) lost = true;
    pending_length = 0;
}

}  // namespace

void console_write(std::FILE* console, const char* text, std::size_t length) {
    HANDLE screen = console_of(console);
    if (screen == INVALID_HANDLE_VALUE) {
        std::fwrite(text, 1, length, console);
        return;
    }
    while (length > 0) {
        if (pending_length == sizeof pending) show_pending(screen);
        std::size_t room = sizeof pending - pending_length;
        std::size_t part = length < room ? length : room;
        std::memcpy(pending + pending_length, text, part);
        pending_length += part;
        text += part;
        length -= part;
    }
}

// The console shows code page 437's half blocks whatever its own code page;
// a file gets their codes.
bool console_shows_half_blocks() { return true; }

int console_columns() {
    HANDLE screen = console_of(stdout);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(screen, &info) == 0) return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

bool flush_console(std::FILE* console) {
    HANDLE screen = console_of(console);
    if (screen == INVALID_HANDLE_VALUE) return std::fflush(console) == 0 && std::ferror(console) == 0;
    show_pending(screen);
    return !lost;
}
