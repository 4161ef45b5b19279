// What went wrong in one of glyphpad's commands, for the message
// "glyphpad: FILE[:LINE]: what".
#pragma once

struct Failure {
    bool of_output = false;      // else of the file being read
    const char* file = nullptr;  // or of this one, another the command reads
    long line = 0;               // 0 for a failure of the whole file
    char what[160] = "";
    int error = 0;  // errno, when the system said why
    bool said = false;  // the message is out already, as one that names files is
};

void set_failure(Failure& failure, long line, const char* what, int error = 0);
void set_output_failure(Failure& failure, const char* what, int error);
