/*
 * Records an error and returns false, so that a failing step can do both in one return statement.
 */
#include "base/failure.h"

#include <cstring>

bool fail(Failure& failure, long line, const char* what, int error) {
    failure.line = line;
    // Copying at most 159 bytes leaves the last zero of the array to end a longer text.
    std::strncpy(failure.what, what, sizeof failure.what - 1);
    failure.error = error;
    return false;
}

bool fail_output(Failure& failure, const char* what, int error) {
    failure.of_output = true;
    return fail(failure, 0, what, error);
}
