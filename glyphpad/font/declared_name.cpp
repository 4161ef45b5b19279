#include "font/declared_name.h"

#include <cstdio>

#include "fontfile.h"
#include "shown_text.h"

namespace {

// A name as the header walk takes it: at most 7 bytes, up to and with a line
// feed; one that finds nothing leaves `name` as it was.
void walk_name(const unsigned char* bytes, std::size_t size, std::size_t& at, char (&name)[kNameLength + 1]) {
    int stored = 0;
    while (stored < kNameLength && at < size) {
        unsigned char byte = bytes[at++];
        name[stored++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    if (stored > 0) name[stored] = '\0';
}

// C99's compilers take the bytes of UTF-8 characters too.
bool is_identifier_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

bool declares_a_c_identifier(const unsigned char* bytes, std::size_t size, char (&what)[160]) {
    char name[kNameLength + 1] = "";
    std::size_t at = size < kFolderOffset ? size : kFolderOffset;
    walk_name(bytes, size, at, name);  // the folder part, which the name part then replaces
    at += kNameOffset - (kFolderOffset + kNameLength);
    if (at > size) at = size;
    walk_name(bytes, size, at, name);
    bool identifier = name[0] < '0' || name[0] > '9';
    for (const char* c = name; *c != '\0'; ++c) identifier = identifier && is_identifier_character(*c);
    if (identifier) return true;
    char shown[2 * kNameLength + 1];  // control characters as '?'
    std::size_t length = 0;
    for (const char* c = name; *c != '\0';) {
        std::size_t control = control_length(c);
        shown[length++] = control > 0 ? '?' : *c;
        c += control > 0 ? control : 1;
    }
    shown[length] = '\0';
    std::snprintf(what, sizeof what,
                  "brimlet's header of this font would not compile: it would declare CHAR %s_font[] (a name of "
                  "letters, digits and _ that begins with no digit would)",
                  shown);
    return false;
}
