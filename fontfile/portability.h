// What differs between POSIX systems and Windows in how the console shows text.
// (Files differ too: input_file.cpp, output_file_*.cpp, file_names.cpp.)
#pragma once

#ifdef _WIN32
// Bytes 0x80-0x9F are letters in the console's code page 437, not C1 controls.
constexpr bool kMaskC1Controls = false;
// An inked pixel: code 219, the full block of code page 437, twice. A console
// shows it as U+2588 whatever its code page (console_output.cpp).
constexpr char kInkedCell[] = "\xDB\xDB";
#else
constexpr bool kMaskC1Controls = true;
// An inked pixel: two U+2588 full blocks in UTF-8, code 219 of the PC character
// set as today's terminals show it.
constexpr char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";
#endif
