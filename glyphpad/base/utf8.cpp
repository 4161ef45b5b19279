/*
 * Decodes UTF-8 one character at a time and judges it, for display and for naming glyphs. Both
 * uses rest on the sized decoder, which answers bad bytes with code -1 and length 1, so a caller
 * that steps by the length moves past them a byte at a time. Display turns a bad or control
 * character into a mask, while a quoted glyph keeps its code so that the reason for a refusal can
 * be told afterwards.
 */
#include "base/utf8.h"

#include <cstdio>
#include <cstring>

#include "console_output.h"
#include "fontfile.h"
#include "shown_text.h"

Utf8Character decode_utf8(const unsigned char* bytes, std::size_t size) {
    constexpr Utf8Character kNotUtf8 = {-1, 1};
    unsigned lead = bytes[0];
    if (lead < 0x80) return {static_cast<long>(lead), 1};
    // The second byte's range is what rules out the overlong forms, the
    // surrogates and the codes above U+10FFFF.
    std::size_t length = 0;
    // These limits hold for the second byte only; later bytes take the full range 0x80 to 0xBF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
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
    // The shift leaves the lead's own bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3 A9,
    // 0xC3 gives 3, and 3 << 6 | 0x29 is U+00E9.
    long code = static_cast<long>(lead & (0x7FU >> length));
    for (std::size_t i = 1; i < length; ++i) {
        unsigned byte = bytes[i];
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xBF)) return kNotUtf8;
        code = code << 6 | static_cast<long>(byte & 0x3F);
    }
    return {code, length};
}

Utf8Character decode_utf8(const char* text) {
    // The count stops at the zero byte, so a sequence cut short by the end of the text is refused
    // without reading past it.
    std::size_t size = 1;
    while (size < 4 && text[size] != '\0') ++size;
    return decode_utf8(reinterpret_cast<const unsigned char*>(text), size);
}

bool is_control_character(long code) {
    return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

ShownCharacter shown_character(const char* text) {
    if (std::size_t control = control_length(text); control > 0) return {control, true};
    // A console that takes bytes 0x80-0x9F as letters reads its own code page, not UTF-8.
    if (static_cast<unsigned char>(*text) < 0x80 || !kMaskC1Controls) return {1, false};
    Utf8Character character = decode_utf8(text);
    return {character.length, character.code < 0 || is_control_character(character.code)};
}

QuotedGlyph read_quoted_glyph(const char* text) {
    QuotedGlyph quoted;
    if (text[0] != '\'') return quoted;
    // The quote itself is ''': any other character ends at the next quote.
    const char* end = text[1] == '\'' && text[2] == '\'' ? text + 2 : std::strchr(text + 1, '\'');
    // An empty pair of quotes ends here, as its closing quote is at text + 1; ''' passes, its end
    // being text + 2.
    if (end == nullptr || end == text + 1) return quoted;
    Utf8Character character = decode_utf8(text + 1);
    bool one = text + 1 + character.length == end;
    // A valid character that stops short of the closing quote, as in 'AB', leaves the length 0.
    // Bytes that are not UTF-8 go on instead, with a length and code -1, so that the caller can
    // say why.
    if (character.code >= 0 && !one) return quoted;  // more than one character
    quoted.length = static_cast<std::size_t>(end + 1 - text);
    quoted.code = one ? character.code : -1;
    long code = quoted.code;
    if ((code >= ' ' && code < 0x7F) || (code >= 0xA0 && code < kGlyphCount)) quoted.glyph = static_cast<int>(code);
    return quoted;
}

void why_no_glyph(const QuotedGlyph& quoted, char (&what)[112]) {
    if (quoted.code < 0) {
        // Meant for a result whose `glyph` is -1: a code below kGlyphCount is then a control,
        // since the printable ones were given a glyph.
        std::snprintf(what, sizeof what, "the character in quotes is not UTF-8");
    } else if (quoted.code < kGlyphCount) {
        std::snprintf(what, sizeof what,
                      "the character in quotes, U+%04lX, is a control: name its glyph by its index, %ld", quoted.code,
                      quoted.code);
    } else {
        std::snprintf(what, sizeof what,
                      "the character in quotes, U+%04lX, is not in the font: it holds U+0001 to U+00FE", quoted.code);
    }
}
