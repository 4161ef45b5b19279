/*
 * Checks the name a font's glyphs would be declared under and, where it is no C identifier, words
 * a message that proposes one. header_compiles takes folder and name from the header walk and
 * leaves `what` untouched when the name will do. Otherwise show_name makes the name fit to print,
 * and a corrected one is built beside it.
 */
#include "font/name_warning.h"

#include <cstdio>

#include "base/utf8.h"
#include "declared_name.h"
#include "fontfile.h"

namespace {

bool is_identifier_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The name as a message shows text from outside.
void show_name(const char* name, char (&shown)[kNameLength + 1]) {
    // A character adds its own bytes or a single '?', so the result is never longer than the name.
    std::size_t length = 0;
    for (const char* c = name; *c != '\0';) {
        ShownCharacter character = shown_character(c);
        for (std::size_t i = 0; i < character.length && !character.masked; ++i) shown[length++] = c[i];
        if (character.masked) shown[length++] = '?';
        c += character.length;
    }
    shown[length] = '\0';
}

}  // namespace

bool header_compiles(const unsigned char* bytes, std::size_t size, Renaming renaming, DeclaredNameNote& what) {
    char folder[kNameLength + 1];
    char name[kNameLength + 1];
    walk_to_names(bytes, size, folder, name);
    if (declares_a_c_identifier(name)) return true;
    char shown[kNameLength + 1];
    show_name(name, shown);
    // A name that would: each byte an identifier may not hold as '_', a digit first after one.
    char better[kNameLength + 1];
    std::size_t kept = 0;
    if (name[0] >= '0' && name[0] <= '9') better[kept++] = '_';
    // Works byte by byte, so a two-byte é becomes "__". The '_' put before a digit counts towards
    // the length: "12345-7" gives "_12345_", its last byte dropped.
    for (const char* c = name; *c != '\0' && kept < sizeof better - 1; ++c)
        better[kept++] = is_identifier_character(*c) ? *c : '_';
    better[kept] = '\0';
    // The proposal joins folder and name with a '/', so a folder that is empty or holds a slash, a
    // blank, a control or a byte beyond ASCII is shown as the word FOLDER instead.
    bool plain_folder = *folder != '\0';
    for (const char* c = folder; *c != '\0'; ++c) plain_folder = plain_folder && *c > ' ' && *c < 0x7F && *c != '/';
    const char* shown_folder = plain_folder ? folder : "FOLDER";
    if (renaming == Renaming::editor_command) {  // on the editor's bottom line, within 80 columns
        std::snprintf(what, sizeof what, "brimlet's header fails to compile (%s_font[]): try :name %s/%s", shown,
                      shown_folder, better);
        return false;
    }
    char how[64];
    // A text's name line gives the name alone, so no folder goes before it.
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
