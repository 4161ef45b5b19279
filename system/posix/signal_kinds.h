// What a POSIX signal does to a program that does not catch it, for the code
// that restores or removes something before it takes effect.
#pragma once

#include <cstddef>

enum class DefaultAction { ends, stops, continues, nothing };

DefaultAction default_action(int signal_number);

// Raised by the program's own bad access or arithmetic (and reported by the
// sanitizers), rather than sent from outside.
bool is_fault(int signal_number);

// Memory shared with a process that outlives this one (the editor's watcher),
// where the name of the new file beside an output stays while it exists: if
// this process is killed outright, the other removes the file.
void share_the_new_files_name(char* shared, std::size_t capacity);
