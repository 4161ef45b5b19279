// What glyphpad says of a font whose name brimlet's header would declare
// under a name that is no C identifier (exporter/declared_name.h).
#pragma once

#include <cstddef>

// False, with `what` saying so, when the font whose file begins with `bytes`
// would be declared under a name that is no C identifier.
bool header_compiles(const unsigned char* bytes, std::size_t size, char (&what)[160]);
