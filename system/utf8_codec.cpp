/*
 * Converts between UTF-8 bytes and code points, keeping no state between calls. The sized decoder
 * takes the length and the second byte's limits from the lead byte, then gathers six bits from
 * each byte after it. The zero-terminated form only measures how much may be read and passes that
 * on.
 */
#include "utf8_codec.h"

Utf8Character decode_utf8(const unsigned char* bytes, std::size_t size) {
    constexpr Utf8Character kNotUtf8 = {-1, 1};
    unsigned lead = bytes[0];
    if (lead < 0x80) return {static_cast<long>(lead), 1};
    // The second byte's range is what rules out the overlong forms, the
    // surrogates and the codes above U+10FFFF.
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would give U+07FF, which fits in two bytes, so E0 needs a second byte of at
        // least A0.
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return kNotUtf8;
    }
    if (size < length) return kNotUtf8;
    // The shift leaves just the lead's payload bits: for E2 82 AC the mask is 0x0F, giving 2, then
    // 0x82, then 0x20AC.
    long code = static_cast<long>(lead & (0x7FU >> length));
    for (std::size_t i = 1; i < length; ++i) {
        unsigned byte = bytes[i];
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return kNotUtf8;
        code = code << 6 | static_cast<long>(byte & 0x3F);
    }
    return {code, length};
}

Utf8Character decode_utf8(const char* text) {
    // Stopping at the zero keeps the read inside the text, and a sequence the zero cuts short then
    // fails the size check.
    std::size_t size = 1;
    while (size < 4 && text[size] != '\0') ++size;
    return decode_utf8(reinterpret_cast<const unsigned char*>(text), size);
}

bool is_control_character(long code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::size_t encode_utf8(char32_t code, char (&bytes)[4]) {
    if (code < 0x80) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    std::size_t count = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the last byte back, so that what remains of the code is the lead's share.
    for (std::size_t i = count - 1; i > 0; --i) {
        bytes[i] = static_cast<char>(0x80 | (code & 0x3F));
        code >>= 6;
    }
    bytes[0] = static_cast<char>(kLead[count] | code);
    return count;
}
