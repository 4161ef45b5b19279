/*
 * Fills in a Failure in place, leaving `file` and `said` to the callers that need them.
 */
#include "base/failure.h"

#include <cstring>

void set_failure(Failure& failure, long line, const char* what, int error) {
    failure.line = line;
    // strncpy adds no zero byte when `what` fills the space: the last byte, zero from the
    // initializer, ends the text.
    std::strncpy(failure.what, what, sizeof failure.what - 1);
    failure.error = error;
}

void set_output_failure(Failure& failure, const char* what, int error) {
    failure.of_output = true;
    set_failure(failure, 0, what, error);
}
