// Where a program keeps what a user's runs remember, never beside the files it
// works on: $XDG_STATE_HOME/PROGRAM (~/.local/state/PROGRAM without it) on
// POSIX systems, %LOCALAPPDATA%\PROGRAM on Windows, made for the user alone
// where it is missing. One implementation for each platform.
#pragma once

#include "output_file.h"  // kPathCapacity

// The folder, its separator after it; false when there is none (no home, a
// name too long, a folder that cannot be made).
bool state_folder(const char* program, char (&path)[kPathCapacity]);

// A file's one name, whatever name it was given: absolute, its links
// followed. False when it cannot be told (the file is not there).
bool canonical_path(const char* name, char (&path)[kPathCapacity]);
