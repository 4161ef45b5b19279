#include "console_output.h"

const bool kMaskC1Controls = true;
// Two U+2588 full blocks in UTF-8: code 219 of the PC character set as today's
// terminals show it.
const char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";

void console_write(std::FILE* console, const char* text, std::size_t length) {
    std::fwrite(text, 1, length, console);
}

bool flush_console(std::FILE* console) { return std::fflush(console) == 0 && std::ferror(console) == 0; }
