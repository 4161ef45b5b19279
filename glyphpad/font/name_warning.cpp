#include "font/name_warning.h"

#include <cstdio>

#include "base/utf8.h"
#include "declared_name.h"
#include "fontfile.h"

bool header_compiles(const unsigned char* bytes, std::size_t size, char (&what)[160]) {
    char name[kNameLength + 1];
    walk_to_name_part(bytes, size, name);
    if (declares_a_c_identifier(name)) return true;
    char shown[kNameLength + 1];  // as a message shows text from outside
    std::size_t length = 0;
    for (const char* c = name; *c != '\0';) {
        ShownCharacter character = shown_character(c);
        for (std::size_t i = 0; i < character.length && !character.masked; ++i) shown[length++] = c[i];
        if (character.masked) shown[length++] = '?';
        c += character.length;
    }
    shown[length] = '\0';
    std::snprintf(what, sizeof what,
                  "brimlet's header of this font would not compile: it would declare CHAR %s_font[] (a name of "
                  "letters, digits and _ that begins with no digit would)",
                  shown);
    return false;
}
