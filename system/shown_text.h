// Text from outside (a font's name, a file name) shown on a terminal: a control
// character could start an escape sequence there, so it is shown as '?'.
#pragma once

#include <cstddef>

// The bytes of the control character that `text` begins with: 0 for none, 1
// for a C0 control or DEL (or, off Windows, a C1 control byte), 2 for a C1
// control encoded in UTF-8. 0x9B alone starts an escape sequence.
std::size_t control_length(const char* text);
