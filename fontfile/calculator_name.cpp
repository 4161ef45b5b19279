/*
 * Checks FOLDER/NAME text, splits it into two terminated strings, and packs one part into its
 * fixed-width field.
 */
#include "calculator_name.h"

#include <cstring>

bool is_on_calculator_name(const char* text) {
    const char* slash = std::strchr(text, '/');
    if (slash == nullptr || slash - text > kNameLength || std::strlen(slash + 1) > kNameLength) return false;
    // Bytes from 0x80 up fail either way: negative where char is signed, above 0x7F where it is
    // not.
    for (const char* at = text; *at != '\0'; ++at)
        if (*at <= ' ' || *at >= 0x7F || (*at == '/' && at != slash)) return false;
    return true;
}

bool split_calculator_name(const char* text, CalculatorName& parts) {
    // This check bounds both copies below to their arrays.
    if (!is_on_calculator_name(text)) return false;
    const char* slash = std::strchr(text, '/');
    std::size_t folder_length = static_cast<std::size_t>(slash - text);
    std::memcpy(parts.folder, text, folder_length);
    parts.folder[folder_length] = '\0';
    std::memcpy(parts.name, slash + 1, std::strlen(slash + 1) + 1);
    return true;
}

void store_name(unsigned char* field, const char* text) {
    std::memset(field, 0, kNameLength);
    // A 7-byte text fills the field, leaving no terminating zero.
    for (int i = 0; i < kNameLength && text[i] != '\0'; ++i) field[i] = static_cast<unsigned char>(text[i]);
}
