/*
 * Measures a zero-terminated text and passes it on to console_write.
 */
#include "console_output.h"

#include <cstring>

void console_put(std::FILE* console, const char* text) { console_write(console, text, std::strlen(text)); }
