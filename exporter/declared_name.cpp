#include "declared_name.h"

#include "utf8_codec.h"

namespace {

bool is_identifier_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool declares_a_c_identifier(const char* name_part) {
    if (*name_part >= '0' && *name_part <= '9') return false;
    for (const char* at = name_part; *at != '\0';) {
        Utf8Character character = decode_utf8(at);
        bool taken = character.code >= 0x80 ? !is_control_character(character.code)
                                            : character.code >= 0 && is_identifier_character(*at);
        if (!taken) return false;
        at += character.length;
    }
    return true;
}
