/*
 * Reads a decimal number strictly, and sets `value` only when the whole text is one within range.
 */
#include "base/digits.h"

#include <cerrno>
#include <cstdlib>

bool parse_number(const char* text, long low, long high, long& value) {
    // strtol itself would skip leading blanks and take a sign, so the first character must be a
    // digit.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || number < low || number > high) return false;
    value = number;
    return true;
}
