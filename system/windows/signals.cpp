// Windows has no signals to hold: Ctrl-C ends a console program at once.
#include "file_calls.h"
#include "output_file.h"

void make_write_failures_errors() {}
void end_for_a_reader_gone() {}
void hold_ending_signals() {}
void release_ending_signals() {}
void remove_on_ending_signals(const char* /*path*/) {}
void note_the_new_file(const char* /*path*/) {}
void forget_the_file_to_remove() {}
