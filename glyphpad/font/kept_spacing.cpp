/*
 * Reads and writes the short tail that keeps a font's spacing, one digit between a fixed text and
 * a line feed.
 */
#include "font/kept_spacing.h"

#include <cstring>

#include "fontfile.h"

int spacing_in_tail(const unsigned char* tail, std::size_t count) {
    constexpr std::size_t kWord = sizeof kSpacingTail - 1;
    // The length is checked first, so nothing below reads past the tail.
    if (count != kSpacingTailLength || std::memcmp(tail, kSpacingTail, kWord) != 0) return -1;
    int digit = tail[kWord] - '0';
    if (digit < 0 || digit > kColumnCount || tail[kWord + 1] != '\n') return -1;
    return digit;
}

void spacing_tail(int spacing, unsigned char (&tail)[kSpacingTailLength]) {
    constexpr std::size_t kWord = sizeof kSpacingTail - 1;
    std::memcpy(tail, kSpacingTail, kWord);
    tail[kWord] = static_cast<unsigned char>('0' + spacing);
    tail[kWord + 1] = '\n';
}
