// An output file that is either written whole or left exactly as it was.
//
// A regular file (or a name that does not exist yet) is written as a new file
// beside it, flushed to the disk and renamed over it at the end, so a full disk,
// a size limit, a signal or a second writer never leaves half a file, and the
// output may be the input it was made from. A symbolic link keeps pointing where
// it did: its target is replaced. Devices and pipes are written directly, and so
// is a file whose folder refuses new files but which may itself be written.
#pragma once

#include <cstddef>

constexpr std::size_t kPathCapacity = 4096;

struct OutputFile {
    int descriptor = -1;
    bool beside = false;  // writing `temporary`, to be renamed over `path`
    int error = 0;        // errno of the first failure, 0 while all is well
    char path[kPathCapacity] = "";
    char temporary[kPathCapacity] = "";
};

// A write that cannot be done (a pipe with no reader, a file-size limit) comes
// back as an error to report, rather than ending the program.
void make_write_failures_errors();

// A text file gets the platform's line ends (CR LF on Windows); a binary one
// the bytes as they are.
enum class OutputKind { text, binary };

// Each returns false on failure, with errno telling why. After a failure,
// whatever was there under `name` still holds what it held before.
bool output_open(OutputFile& out, const char* name, OutputKind kind = OutputKind::text);
bool output_write(OutputFile& out, const char* bytes, std::size_t count);
// Finishes the file and puts it in place; on failure the new file is removed.
bool output_close(OutputFile& out);
// Gives the file up: what the output held stays as it was (but for a device or
// a file written in place, which keep what was written).
void output_abandon(OutputFile& out);
