#include "text/font_text.h"

#include <cstring>

#include "text/text_lines.h"

namespace {

// How far into a file its kind is told: a font's header and first records
// hold bytes no text has.
constexpr std::size_t kLookedAt = 512;

}  // namespace

bool looks_binary(const unsigned char* bytes, std::size_t count) {
    if (count > kLookedAt) count = kLookedAt;
    for (std::size_t i = 0; i < count; ++i)
        if ((bytes[i] < 0x20 && bytes[i] != '\t' && bytes[i] != '\n' && bytes[i] != '\r' && bytes[i] != '\f') ||
            bytes[i] == 0x7F)
            return true;
    return false;
}

bool looks_like_a_text(const unsigned char* bytes, std::size_t count) {
    if (count >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0) {
        bytes += 3;
        count -= 3;
    }
    if (looks_binary(bytes, count)) return false;
    // The first line that is not blank.
    char line[64] = "";
    std::size_t at = 0;
    while (at < count && (bytes[at] == '\n' || bytes[at] == '\r' || bytes[at] == ' ' || bytes[at] == '\t')) ++at;
    std::size_t length = 0;
    while (at + length < count && length < sizeof line - 1 && bytes[at + length] != '\n' && bytes[at + length] != '\r')
        ++length;
    if (length == 0) return false;
    std::memcpy(line, bytes + at, length);
    line[length] = '\0';
    if (is_comment(line)) return true;
    const char* rest = nullptr;
    for (const char* word : kWords)
        if (starts_with_word(line, word, &rest)) return true;
    return false;
}
