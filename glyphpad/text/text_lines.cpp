#include "text/text_lines.h"

#include <cstring>

#include "base/digits.h"
#include "base/failure.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Text holds no control bytes but the tab (and the line end).
bool is_control(int byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

}  // namespace

bool TextLines::next() {
    too_long = false;
    control_column = 0;
    start = input.offset();
    const unsigned char* bytes = nullptr;
    std::size_t count = input.peek(&bytes);
    if (count == 0) return false;
    ++number;
    std::size_t length = take_line(bytes, count);
    if (length > 0 && line[length - 1] == '\r') --length;  // a CR LF line end
    if (number == 1 && length >= 3 && std::memcmp(line, kByteOrderMark, 3) == 0) {
        std::memmove(line, line + 3, length - 3);
        length -= 3;
    }
    mark_what_is_not_plain(length);
    while (length > 0 && is_blank(line[length - 1])) --length;
    line[length] = '\0';
    return true;
}

// The line a buffer's worth at a time, from the `count` bytes the input shows
// first, up to its line end, which is taken too: its length.
std::size_t TextLines::take_line(const unsigned char* bytes, std::size_t count) {
    std::size_t length = 0;
    for (; count > 0; count = input.peek(&bytes)) {
        const void* end = std::memchr(bytes, '\n', count);
        std::size_t part =
            end != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes) : count;
        if (part > sizeof line - 1 - length) {
            too_long = true;  // the rest is left unread: the text fails here
            std::memcpy(line + length, bytes, sizeof line - 1 - length);
            input.next += sizeof line - 1 - length;
            return sizeof line - 1;
        }
        std::memcpy(line + length, bytes, part);
        length += part;
        input.next += part + (end != nullptr ? 1 : 0);
        if (end != nullptr) break;
    }
    return length;
}

// The first control byte and its column.
void TextLines::mark_what_is_not_plain(std::size_t length) {
    std::size_t plain = 0;  // printable ASCII, as nearly every line is throughout
    while (plain < length && static_cast<unsigned char>(line[plain] - 0x20) < 0x5F) ++plain;
    for (std::size_t i = plain; i < length; ++i) {
        auto at = static_cast<unsigned char>(line[i]);
        if (is_control(at) && control_column == 0) {
            control_column = static_cast<int>(i) + 1;
            control_byte = at;
        }
    }
}

bool TextLines::fail(const char* what) { return ::fail(failure, number, what); }

const char* skip_blanks(const char* text) {
    while (is_blank(*text)) ++text;
    return text;
}

bool starts_with_word(const char* text, const char* keyword, const char** rest) {
    std::size_t length = std::strlen(keyword);
    if (std::strncmp(text, keyword, length) != 0 || (text[length] != '\0' && !is_blank(text[length]))) return false;
    *rest = skip_blanks(text + length);
    return true;
}

bool is_comment(const char* text) { return text[0] == '#' && (text[1] == '\0' || is_blank(text[1])); }

void cut_comment(char* text) {
    if (std::strpbrk(text, " \t") == nullptr) return;  // a row, most often
    for (char* at = text; *at != '\0'; ++at) {
        if (at != text && is_blank(at[-1]) && is_comment(at)) {
            *at = '\0';
            break;
        }
    }
    std::size_t length = std::strlen(text);
    while (length > 0 && is_blank(text[length - 1])) text[--length] = '\0';
}

int parse_hex_bytes(const char* text, unsigned char* bytes, int capacity) {
    int count = 0;
    for (text = skip_blanks(text); *text != '\0'; text = skip_blanks(text + 2)) {
        int high = hex_digit(text[0]);
        int low = high < 0 ? -1 : hex_digit(text[1]);
        if (low < 0 || count == capacity || (text[2] != '\0' && !is_blank(text[2]))) return -1;
        bytes[count++] = static_cast<unsigned char>(high * 16 + low);
    }
    return count;
}
