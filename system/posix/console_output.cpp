/*
 * Tells what the console can show, its width and whether its locale names UTF-8, and writes text
 * to it; a failed write surfaces at the flush, not at the write.
 */
#include "console_output.h"

#include <strings.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "locale_charset.h"

const bool kMaskC1Controls = true;
// Two U+2588 full blocks in UTF-8: code 219 of the PC character set as today's
// terminals show it.
const char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";
const char kUpperHalfBlock[] = "\xE2\x96\x80";
const char kLowerHalfBlock[] = "\xE2\x96\x84";
const char kFullBlock[] = "\xE2\x96\x88";

#include <cstring>

bool locale_is_utf8() {
    const char* locale = nullptr;
    // A variable set to an empty string counts as unset, so the next one is tried.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        locale = std::getenv(name);
        if (locale != nullptr && *locale != '\0') break;
    }
    if (locale == nullptr || *locale == '\0') return false;
    const char* dot = std::strchr(locale, '.');
    const char* codeset = dot != nullptr ? dot + 1 : locale;
    std::size_t length = std::strcspn(codeset, "@");  // a modifier may follow
    // The length is checked first because the comparison stops after 5 or 4 bytes: "UTF-80" would
    // pass without it.
    return (length == 5 && strncasecmp(codeset, "UTF-8", 5) == 0) || (length == 4 && strncasecmp(codeset, "utf8", 4) == 0);
}

bool console_shows_half_blocks() { return locale_is_utf8(); }

int console_columns() {
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;  // fails on all but a terminal
}

void console_write(std::FILE* console, const char* text, std::size_t length) {
    std::fwrite(text, 1, length, console);
}

// The error flag also catches an earlier write that failed, whose result console_write drops.
bool flush_console(std::FILE* console) { return std::fflush(console) == 0 && std::ferror(console) == 0; }
