#include "console_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

const bool kMaskC1Controls = true;
// Two U+2588 full blocks in UTF-8: code 219 of the PC character set as today's
// terminals show it.
const char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";
const char kUpperHalfBlock[] = "\xE2\x96\x80";
const char kLowerHalfBlock[] = "\xE2\x96\x84";
const char kFullBlock[] = "\xE2\x96\x88";

namespace {

// Whether a locale's name says UTF-8 ("C.UTF-8", "fr_FR.utf8"), in any case.
bool names_utf8(const char* locale) {
    for (const char* at = locale; *at != '\0'; ++at) {
        if ((at[0] | 0x20) != 'u' || (at[1] | 0x20) != 't' || (at[2] | 0x20) != 'f') continue;
        const char* digit = at[3] == '-' ? at + 4 : at + 3;
        if (*digit == '8') return true;
    }
    return false;
}

}  // namespace

// The locale's character set as the C library would choose it, from the first
// of LC_ALL, LC_CTYPE and LANG that is set, without loading the locale.
bool console_shows_half_blocks() {
    const char* const kVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* variable : kVariables) {
        const char* locale = std::getenv(variable);
        if (locale != nullptr && *locale != '\0') return names_utf8(locale);
    }
    return false;
}

int console_columns() {
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;  // fails on all but a terminal
}

void console_write(std::FILE* console, const char* text, std::size_t length) {
    std::fwrite(text, 1, length, console);
}

bool flush_console(std::FILE* console) { return std::fflush(console) == 0 && std::ferror(console) == 0; }
