// The command line as Windows gives it, in UTF-16 (linked with -municode, so
// the C library calls wmain), turned to UTF-8 for the program: any character
// of a text or a file name reaches it, not only those of the ANSI code page.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "utf8_main.h"
#include "wide_names.h"

namespace {

UINT console_code_page = 0;  // the console's output code page before ours, or 0

void give_back_console_code_page() {
    if (console_code_page != 0) SetConsoleOutputCP(console_code_page);
}

bool is_console(DWORD which) {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

// The argument in UTF-8, in memory that lasts as long as the process.
char* in_utf8(const wchar_t* wide) {
    int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return nullptr;
    auto* text = static_cast<char*>(std::malloc(static_cast<std::size_t>(length)));
    if (text == nullptr || WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, length, nullptr, nullptr) != length)
        return nullptr;
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** wide_argv) {
    auto** argv = static_cast<char**>(std::calloc(static_cast<std::size_t>(argc) + 1, sizeof(char*)));
    if (argv == nullptr) return 1;
    for (int i = 0; i < argc; ++i) {
        argv[i] = in_utf8(wide_argv[i]);
        if (argv[i] == nullptr) return 1;  // only an unpaired surrogate fails, and then at once
    }
    names_are_utf8();
    // The messages name files and texts in UTF-8: a console shows them so, its
    // own code page given back when the program ends. Their bytes reach it as
    // they are (binary mode: the C library's text mode would take them for
    // the ANSI code page's), each line's end a line feed, which a console
    // takes as a carriage return and a line feed.
    if (is_console(STD_ERROR_HANDLE)) {
        UINT before = GetConsoleOutputCP();
        if (before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8) != 0) {
            console_code_page = before;
            std::atexit(give_back_console_code_page);
        }
        _setmode(_fileno(stderr), _O_BINARY);
    }
    return utf8_main(argc, argv);
}
