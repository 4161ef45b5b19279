#include "base/utf8.h"

#include <cstdio>
#include <cstring>

#include "console_output.h"
#include "shown_text.h"

ShownCharacter shown_character(const char* text) {
    if (std::size_t control = control_length(text); control > 0) return {control, true};
    // A console that takes bytes 0x80-0x9F as letters reads its own code page, not UTF-8.
    if (static_cast<unsigned char>(*text) < 0x80 || !kMaskC1Controls) return {1, false};
    Utf8Character character = decode_utf8(text);
    return {character.length, character.code < 0 || is_control_character(character.code)};
}
