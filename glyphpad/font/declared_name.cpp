#include "font/declared_name.h"

#include <cstdio>
#include <cstring>

#include "base/utf8.h"
#include "fontfile.h"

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

bool is_identifier_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// C99's compilers take the characters of UTF-8 in a name, but no byte that is not UTF-8.
bool is_c_identifier(const char* name) {
    if (*name >= '0' && *name <= '9') return false;
    for (const char* at = name; *at != '\0';) {
        Utf8Character character = decode_utf8(at);
        bool taken = character.code >= 0x80 ? !is_control_character(character.code)
                                            : character.code >= 0 && is_identifier_character(*at);
        if (!taken) return false;
        at += character.length;
    }
    return true;
}

}  // namespace

bool declares_a_c_identifier(const unsigned char* bytes, std::size_t size, Renaming renaming, DeclaredNameNote& what) {
    char folder[kNameLength + 1] = "";
    char name[kNameLength + 1] = "";
    std::size_t at = size < kFolderOffset ? size : kFolderOffset;
    walk_name(bytes, size, at, folder);
    std::memcpy(name, folder, sizeof name);  // the folder part, which the name part then replaces
    at += kNameOffset - (kFolderOffset + kNameLength);
    if (at > size) at = size;
    walk_name(bytes, size, at, name);
    if (is_c_identifier(name)) return true;
    char shown[kNameLength + 1];  // as a message shows text from outside
    std::size_t length = 0;
    for (const char* c = name; *c != '\0';) {
        ShownCharacter character = shown_character(c);
        for (std::size_t i = 0; i < character.length && !character.masked; ++i) shown[length++] = c[i];
        if (character.masked) shown[length++] = '?';
        c += character.length;
    }
    shown[length] = '\0';
    // A name that would: each byte an identifier may not hold as '_', a digit first after one.
    char better[kNameLength + 1];
    std::size_t kept = 0;
    if (name[0] >= '0' && name[0] <= '9') better[kept++] = '_';
    for (const char* c = name; *c != '\0' && kept < sizeof better - 1; ++c)
        better[kept++] = is_identifier_character(*c) ? *c : '_';
    better[kept] = '\0';
    bool plain_folder = *folder != '\0';
    for (const char* c = folder; *c != '\0'; ++c) plain_folder = plain_folder && *c > ' ' && *c < 0x7F && *c != '/';
    const char* shown_folder = plain_folder ? folder : "FOLDER";
    char how[64];
    if (renaming == Renaming::editor_command) {  // on the editor's bottom line, within 80 columns
        std::snprintf(what, sizeof what, "brimlet's header fails to compile (%s_font[]): try :name %s/%s", shown,
                      shown_folder, better);
        return false;
    }
    if (renaming == Renaming::text_line) {
        std::snprintf(how, sizeof how, "the line name %s", better);
    } else {
        std::snprintf(how, sizeof how, "--name %s/%s", shown_folder, better);
    }
    std::snprintf(what, sizeof what,
                  "brimlet's header of this font would not compile: it would declare CHAR %s_font[] (a name of "
                  "letters, digits and _ that begins with no digit would, as %s gives)",
                  shown, how);
    return false;
}
