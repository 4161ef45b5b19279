// What glyphpad says of a font whose name brimlet's header would declare
// under a name that is no C identifier (exporter/declared_name.h), and which
// name would be one.
#pragma once

#include <cstddef>

// How the user names the font, for a message to say so: import's --name, a
// text's name line, the editor's :name.
enum class Renaming { import_option, text_line, editor_command };

// False, with `what` saying so, when the font whose file begins with `bytes`
// would be declared under a name that is no C identifier: and which name
// would be, given as `renaming` gives it.
using DeclaredNameNote = char[256];
bool header_compiles(const unsigned char* bytes, std::size_t size, Renaming renaming, DeclaredNameNote& what);
