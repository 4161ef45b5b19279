// The name brimlet declares a font's glyphs under, "CHAR NAME_font[]", NAME the
// name part as the header walk finds it: one that is no C identifier gives a
// header no compiler takes.
#pragma once

#include <cstddef>

// False, with `what` saying so, when the font whose file begins with `bytes`
// would be declared under a name that is no C identifier.
bool declares_a_c_identifier(const unsigned char* bytes, std::size_t size, char (&what)[160]);
