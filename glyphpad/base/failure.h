// What went wrong in one of glyphpad's commands, for the message
// "glyphpad: FILE[:LINE]: what". A step that can fail takes a Failure and
// returns false after `return fail(failure, ...)`; the command then reports it
// (messages.h) and ends with status 1.
#pragma once

struct Failure {
    bool of_output = false;      // else of the file being read
    const char* file = nullptr;  // or of this one, another the command reads
    long line = 0;               // 0 for a failure of the whole file
    char what[160] = "";
    int error = 0;  // errno, when the system said why
    bool said = false;  // the message is out already, as one that names files is
};

// The failure set; false, for the step to return.
bool fail(Failure& failure, long line, const char* what, int error = 0);
bool fail_output(Failure& failure, const char* what, int error = 0);
