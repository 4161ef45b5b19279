/*
 * Parses export's text forms in one forward pass each: a name too long is cut to fit, while a
 * malformed glyph index or number is refused.
 */
#include "formats/export_properties.h"

#include <cstring>

#include "base/digits.h"

void decode_export_name(const char* text, char (&name)[kNameLength + 1]) {
    int length = 0;
    for (; *text != '\0' && length < kNameLength; ++text) {
        unsigned byte = static_cast<unsigned char>(*text);
        // A backslash that begins no full \xNN is kept as it stands.
        if (text[0] == '\\' && text[1] == 'x' && hex_digit(text[2]) >= 0 && hex_digit(text[3]) >= 0) {
            byte = static_cast<unsigned>(hex_digit(text[2]) * 16 + hex_digit(text[3]));
            // The loop's own step passes the escape's fourth character.
            text += 3;
        }
        name[length++] = static_cast<char>(byte);
    }
    name[length] = '\0';
}

int numbered_glyph(const char* name, std::size_t length) {
    constexpr std::size_t kPrefix = sizeof kNumbersProperty - 1;
    if (length <= kPrefix || length > kPrefix + 3 || std::memcmp(name, kNumbersProperty, kPrefix) != 0) return -1;
    int index = 0;
    for (std::size_t at = kPrefix; at < length; ++at) {
        // A leading zero is refused unless it stands alone: 0 passes, 065 does not.
        if (name[at] < '0' || name[at] > '9' || (at == kPrefix && name[at] == '0' && length > kPrefix + 1)) return -1;
        index = index * 10 + (name[at] - '0');
    }
    return index < kGlyphCount ? index : -1;
}

bool read_export_numbers(const char* text, int (&numbers)[3]) {
    for (int& number : numbers) {
        if (*text < '0' || *text > '9') return false;
        number = 0;
        for (; *text >= '0' && *text <= '9'; ++text) {
            number = number * 10 + (*text - '0');
            // Checked at each digit, so a long run of them cannot overflow.
            if (number > 255) return false;
        }
        if (*text == ' ') ++text;
    }
    return *text == '\0';
}
