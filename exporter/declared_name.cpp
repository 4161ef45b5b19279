#include "declared_name.h"

#include <iterator>

#include "utf8_codec.h"

namespace {

bool is_identifier_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

struct Range {
    long first;
    long last;
};

// The characters past ASCII a C compiler takes in a name: C11's annex D.1,
// which GCC holds its C99 to as well (no-break space, × and ± are none).
constexpr Range kNameCharacters[] = {
    {0x00A8, 0x00A8}, {0x00AA, 0x00AA}, {0x00AD, 0x00AD}, {0x00AF, 0x00AF}, {0x00B2, 0x00B5},
    {0x00B7, 0x00BA}, {0x00BC, 0x00BE}, {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x00FF},
    {0x0100, 0x167F}, {0x1681, 0x180D}, {0x180F, 0x1FFF}, {0x200B, 0x200D}, {0x202A, 0x202E},
    {0x203F, 0x2040}, {0x2054, 0x2054}, {0x2060, 0x206F}, {0x2070, 0x218F}, {0x2460, 0x24FF},
    {0x2776, 0x2793}, {0x2C00, 0x2DFF}, {0x2E80, 0x2FFF}, {0x3004, 0x3007}, {0x3021, 0x302F},
    {0x3031, 0x303F}, {0x3040, 0xD7FF}, {0xF900, 0xFD3D}, {0xFD40, 0xFDCF}, {0xFDF0, 0xFE44},
    {0xFE47, 0xFFFD},
};
// Of those, the combining marks, which no name begins with (annex D.2).
constexpr Range kNotFirst[] = {{0x0300, 0x036F}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F}};

bool within(const Range* ranges, const Range* end, long code) {
    for (; ranges != end; ++ranges)
        if (code >= ranges->first && code <= ranges->last) return true;
    return false;
}

bool is_name_character(long code, bool first) {
    if (first && within(std::begin(kNotFirst), std::end(kNotFirst), code)) return false;
    // Past the first plane, each plane's codes but its last two, up to the private planes.
    if (code >= 0x10000) return code < 0xF0000 && (code & 0xFFFF) < 0xFFFE;
    return within(std::begin(kNameCharacters), std::end(kNameCharacters), code);
}

}  // namespace

bool declares_a_c_identifier(const char* name_part) {
    if (*name_part >= '0' && *name_part <= '9') return false;
    for (const char* at = name_part; *at != '\0';) {
        Utf8Character character = decode_utf8(at);
        bool taken = character.code >= 0x80 ? !is_control_character(character.code) &&
                                                  is_name_character(character.code, at == name_part)
                                            : character.code >= 0 && is_identifier_character(*at);
        if (!taken) return false;
        at += character.length;
    }
    return true;
}
