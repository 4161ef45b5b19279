// An output file that is either written whole or left exactly as it was.
//
// A regular file (or a name that does not exist yet) is written as a new file
// beside it, flushed to the disk and renamed over it at the end, so a full disk,
// a size limit, a signal or a second writer never leaves half a file, and a
// failed write leaves the old file as it was. A symbolic link keeps pointing where
// it did: its target is replaced. Devices and pipes are written directly, and so
// is a file whose folder refuses new files (or, in a sticky folder, refuses the
// rename) but which may itself be written: such a file is emptied only as its
// first byte is written, so a failure before that leaves it as it was. A name of
// an open descriptor (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is that
// descriptor, written as it is.
#pragma once

#include <cstddef>

constexpr std::size_t kPathCapacity = 4096;

struct OutputFile {
    int descriptor = -1;
    bool beside = false;   // writing `temporary`, to be renamed over `path`
    bool holding = false;  // signals wait until the file is in place, else they remove it
    int error = 0;         // errno of the first failure, 0 while all is well
    long long written = 0; // bytes the system took
    // A file written in place, emptied at the first write (or at the close of an
    // empty output), not when it is opened: then how many bytes it lost.
    bool empty_at_first_write = false;
    long long cut = 0;
    char path[kPathCapacity] = "";
    char temporary[kPathCapacity] = "";
};

// A write that cannot be done (a pipe with no reader, a file-size limit) comes
// back as an error to report, rather than ending the program.
void make_write_failures_errors();
// A write that failed for a pipe whose reader has gone (EPIPE) ends the
// program as the signal of that ends other programs, quietly; where there is
// no such signal, it returns.
void end_for_a_reader_gone();

// A standard descriptor the program started without (as after ">&-") is taken
// by one that refuses its use: no file the program opens lands on it, and a
// write to standard output fails as on a closed one.
void hold_closed_standard_descriptors();

// A text file gets the platform's line ends (CR LF on Windows); a binary one
// the bytes as they are.
enum class OutputKind { text, binary };

// What the program knows of its output when it opens it: all of it (a header
// rendered whole), or only what it has read so far (a stream it copies).
//
// While all of it is known, a signal that would end the program waits until the
// new file is in place, then takes effect: the output is whole. While it is
// streamed, such a signal removes the new file first: the output is as it was.
// A file written in place has nothing to wait for.
enum class Content { known, streamed };

// Each returns false on failure, with errno telling why. After a failure,
// whatever was there under `name` still holds what it held before.
bool output_open(OutputFile& out, const char* name, OutputKind kind, Content content);
// Standard output, written as it is.
bool output_open_standard(OutputFile& out, OutputKind kind);
// A streamed output whose rest is known now: signals wait from here.
void output_content_known(OutputFile& out);
bool output_write(OutputFile& out, const char* bytes, std::size_t count);
// Finishes the file and puts it in place; on failure the new file is removed.
bool output_close(OutputFile& out);
// Gives the file up: what the output held stays as it was (but for a device or
// a file written in place, which keep what was written).
void output_abandon(OutputFile& out);

// Whether `name` is the file open as `descriptor` (false when it names nothing),
// and whether two descriptors are open on one file.
bool is_same_file(const char* name, int descriptor);

// Whether `name` stands for a descriptor the program was given (/dev/stdout,
// /dev/fd/N, ..., or a link to such a name), which output_open writes as it
// stands rather than replacing any file.
bool names_a_descriptor(const char* name);
// Whether `name` stands for a regular file that is there (through links).
bool names_a_regular_file(const char* name);
// The signals that would end the program wait from a hold until its release
// (holds nest, the output's own among them): what must follow an output's
// replace before the program ends (the editor's recovery file removed once the
// saved font is in place) is done first.
void hold_ending_signals();
void release_ending_signals();

// Whether an output of this name may be written: the file it stands for is one
// the user may write (else it is refused), or, for a new one, its folder takes
// new files.
bool may_write_output(const char* name);
// Whether the folder a new output of this name would go in is there.
bool folder_exists_for(const char* name);
// The length of the folder part of `path`, its final separator included: the
// platform's separators alone ('/' on POSIX systems, where '\\' is a byte of a
// name like any other; '/' and '\\' on Windows).
std::size_t folder_length(const char* path);
// The file `name` finally stands for, its links followed as output_open follows
// them (the name itself when it is no link): where what belongs beside the
// file goes. False (errno set) when a link cannot be followed.
bool file_behind_links(const char* name, char (&path)[kPathCapacity]);
bool is_same_file(int descriptor, int other);
// Whether the output is a terminal (a console), where binary data would act
// on what the terminal does rather than be kept.
bool output_is_terminal(const OutputFile& out);
