/*
 * Judges bytes by their first lines: a dump's opening line settles it, otherwise the first line
 * that is neither blank nor a comment does.
 */
#include "text/font_text.h"

#include <cstring>

#include "text/text_lines.h"

bool is_glyphpad_text(const unsigned char* bytes, std::size_t count) {
    if (count >= 3 && std::memcmp(bytes, kByteOrderMark, 3) == 0) {
        bytes += 3;
        count -= 3;
    }
    char line[kLineCapacity];
    for (std::size_t at = 0; at < count;) {
        bool first = at == 0;
        std::size_t length = 0;
        for (; at < count && bytes[at] != '\n'; ++at) {
            unsigned char byte = bytes[at];
            bool line_end = byte == '\r' && (at + 1 == count || bytes[at + 1] == '\n');  // of CR LF
            // One byte of the buffer is kept for the closing zero, so a longer line is refused.
            if ((byte < 0x20 && byte != '\t' && !line_end) || byte == 0x7F || length == sizeof line - 1) return false;
            line[length++] = static_cast<char>(byte);
        }
        ++at;
        while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == ' ' || line[length - 1] == '\t'))
            --length;
        line[length] = '\0';
        // Compared before comments are skipped, since the openings themselves begin with '#'.
        if (first)
            for (const char* opening : kDumpOpenings)
                if (std::strcmp(line, opening) == 0) return true;
        // The offset is added to `line` to get a writable pointer for cut_comment.
        char* item = line + (skip_blanks(line) - line);
        if (*item == '\0' || is_comment(item)) continue;
        cut_comment(item);
        return opens_a_text(item);
    }
    return false;
}
