// For the tests under wine, whose console keeps the size of the terminal it
// started in: runs a program in this console and, each time a file MARKER
// appears holding "COLUMNS ROWS", gives the console's window that size, as a
// user resizing the window does (and removes the file); then ends as the
// program does.
//
//   console_resizer MARKER PROGRAM [ARGUMENT]...
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

void resize_the_console(SHORT columns, SHORT rows) {
    HANDLE shown = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(shown, &info);
    // The window never larger than its buffer: a buffer to grow grows first.
    COORD larger{info.dwSize.X > columns ? info.dwSize.X : columns, info.dwSize.Y > rows ? info.dwSize.Y : rows};
    SetConsoleScreenBufferSize(shown, larger);
    SMALL_RECT window{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(shown, TRUE, &window);
    CloseHandle(shown);
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    if (count < 3) return 2;
    const wchar_t* marker = arguments[1];
    wchar_t line[4096] = L"";
    for (int i = 2; i < count; ++i) {
        std::wcsncat(line, L"\"", 4095 - std::wcslen(line));
        std::wcsncat(line, arguments[i], 4095 - std::wcslen(line));
        std::wcsncat(line, L"\" ", 4095 - std::wcslen(line));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program{};
    if (CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program) == 0) return 3;
    while (WaitForSingleObject(program.hProcess, 20) == WAIT_TIMEOUT) {
        FILE* size = _wfopen(marker, L"r");
        if (size == nullptr) continue;
        int columns = 0;
        int rows = 0;
        bool read = std::fscanf(size, "%d %d", &columns, &rows) == 2;
        std::fclose(size);
        if (!read) continue;  // not all written yet
        DeleteFileW(marker);
        resize_the_console(static_cast<SHORT>(columns), static_cast<SHORT>(rows));
    }
    DWORD status = 1;
    GetExitCodeProcess(program.hProcess, &status);
    return static_cast<int>(status);
}
