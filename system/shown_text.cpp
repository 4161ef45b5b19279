/*
 * Measures the control character at the start of a text; the terminating zero counts as one too,
 * of length 1.
 */
#include "shown_text.h"

#include "console_output.h"

std::size_t control_length(const char* text) {
    auto byte = static_cast<unsigned char>(text[0]);
    if (byte < 0x20 || byte == 0x7F) return 1;
    if (!kMaskC1Controls) return 0;
    auto next = static_cast<unsigned char>(text[1]);
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return 2;
    return byte >= 0x80 && byte <= 0x9F ? 1 : 0;
}
