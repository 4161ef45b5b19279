// What a POSIX signal does to a program that does not catch it, for the code
// that restores or removes something before it takes effect.
#pragma once

enum class DefaultAction { ends, stops, continues, nothing };

DefaultAction default_action(int signal_number);

// Raised by the program's own bad access or arithmetic (and reported by the
// sanitizers), rather than sent from outside.
bool is_fault(int signal_number);
