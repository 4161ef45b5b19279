// The programs' text on standard output (or on the stream a test gives).
// On a Windows console it goes through the console's wide-character output,
// converted from code page 437, so code 219 shows as a full block whatever the
// console's code page; into files and pipes, and on other systems, its bytes
// are written as they are.
#pragma once

#include <cstddef>
#include <cstdio>

// How the console shows what the programs write, one way for each platform:
// whether bytes 0x80-0x9F are C1 controls there (else they are letters), and an
// inked pixel of a glyph, code 219 of code page 437 (the full block) twice.
extern const bool kMaskC1Controls;
extern const char kInkedCell[];

void console_write(std::FILE* console, const char* text, std::size_t length);
void console_put(std::FILE* console, const char* text);

// Shows everything written so far; false if any of it was lost.
bool flush_console(std::FILE* console = stdout);
