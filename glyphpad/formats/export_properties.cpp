/*
 * Turns an exported name's \xNN escapes back into bytes, up to kNameLength of them.
 */
#include "formats/export_properties.h"

#include "base/digits.h"

void decode_export_name(const char* text, char (&name)[kNameLength + 1]) {
    int length = 0;
    for (; *text != '\0' && length < kNameLength; ++text) {
        unsigned byte = static_cast<unsigned char>(*text);
        // \x41 becomes 'A'; a backslash not followed by x and two hex digits stays.
        if (text[0] == '\\' && text[1] == 'x' && hex_digit(text[2]) >= 0 && hex_digit(text[3]) >= 0) {
            byte = static_cast<unsigned>(hex_digit(text[2]) * 16 + hex_digit(text[3]));
            text += 3;
        }
        name[length++] = static_cast<char>(byte);
    }
    name[length] = '\0';
}
