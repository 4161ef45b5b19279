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

// Two pixels one above the other in one character cell: the upper half block,
// the lower half block and the full block (U+2580, U+2584, U+2588; codes 223,
// 220 and 219 of code page 437), and whether the console shows them: where the
// locale's character set is UTF-8, and always in a Windows console.
extern const char kUpperHalfBlock[];
extern const char kLowerHalfBlock[];
extern const char kFullBlock[];
bool console_shows_half_blocks();

// The width in columns of the terminal standard output writes to, or 0 when it
// is no terminal (a file, a pipe).
int console_columns();

void console_write(std::FILE* console, const char* text, std::size_t length);
void console_put(std::FILE* console, const char* text);

// Shows everything written so far; false if any of it was lost.
bool flush_console(std::FILE* console = stdout);
