// The name brimlet declares a font's glyphs under, "CHAR NAME_font[]", NAME the
// name part as the header walk finds it: one that is no C identifier gives a
// header no compiler takes.
#pragma once

#include <cstddef>

// How the user names the font, for a message to say so: import's --name, a
// text's name line, the editor's :name.
enum class Renaming { import_option, text_line, editor_command };

// False, with `what` saying so, when the font whose file begins with `bytes`
// would be declared under a name that is no C identifier: and which name
// would be, given as `renaming` gives it.
using DeclaredNameNote = char[256];
bool declares_a_c_identifier(const unsigned char* bytes, std::size_t size, Renaming renaming, DeclaredNameNote& what);
