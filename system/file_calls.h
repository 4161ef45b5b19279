// The system calls the file layer is built on (input_file.cpp, output_file.cpp),
// one implementation for each platform, in posix/ and windows/. Each returns what
// its call returns, with errno set on a failure. Names are as typed (file_names.h).
#pragma once

#include <cstddef>

// Reading a file.
int open_for_reading(const char* name);
// Opens only a regular file, never opening another (a FIFO's writer would be
// let in): -1 for anything else, errno untouched for a file that is there.
int open_regular_for_reading(const char* name);
long read_some(int descriptor, unsigned char* bytes, std::size_t count);
void close_file(int descriptor);
long long seek_to(int descriptor, long long offset);  // from the file's start
long long current_offset(int descriptor);
bool is_directory(int descriptor);
bool is_regular_file(int descriptor);
void read_as_binary(int descriptor);  // no line-end translation
int duplicate_for_reading(int descriptor);

// Writing a file (output_file.cpp holds the policy these serve).
enum class OutputKind;  // output_file.h

// What an output's name stands for now. A symbolic link's target (which may not
// exist yet) is described, and `is_link` set.
struct ExistingFile {
    bool exists = false;
    bool is_link = false;
    bool is_regular = false;
    unsigned mode = 0;  // permissions, owner and group, where the platform has them
    unsigned owner = 0;
    unsigned group = 0;
};
// False (errno set) when what the name stands for cannot be told.
bool look_at(const char* name, ExistingFile& file);
bool may_write(const char* name);
// The file a link finally stands for, followed link after link; or the
// descriptor one of them names (named_descriptor), -1 for none.
bool follow_links(const char* name, char* target, std::size_t capacity, int& descriptor);
// A file in `folder` the user may write but not replace by a rename (POSIX's
// sticky folders).
bool rename_refused(const char* folder, const ExistingFile& file);
// The longest file name the folder of `path` takes.
std::size_t longest_file_name(const char* folder);
extern const char kFolderSeparators[];  // "/", or "/\\" on Windows

// A descriptor named like /dev/stdout or /dev/fd/3, or -1 for any other name.
int named_descriptor(const char* name);
// A descriptor of the program's own, written where and as `descriptor` is.
int duplicate_for_writing(int descriptor, OutputKind kind);
int create_exclusive(const char* path, unsigned mode, OutputKind kind);
// Opens a file to write in place, from its start, without emptying it.
int open_for_writing(const char* name, bool exists, OutputKind kind);
// Empties a file opened so: false on failure; `held` the bytes it held.
bool empty_the_file(int descriptor, long long& held);
bool random_bytes(unsigned char* bytes, std::size_t count);
// The new file takes the old one's place: its mode, and its owner and group as
// far as this process may give them.
bool take_the_place_of(int descriptor, const ExistingFile& old);
long write_some(int descriptor, const char* bytes, std::size_t count);
bool flush_to_disk(int descriptor);
bool close_written(int descriptor);
bool replace_file(const char* from, const char* to);
void remove_file(const char* path);

// The signals that would end the program from outside, while a new file
// exists beside its output (nothing on a platform without them). Holding them
// makes them wait; releasing lets those that came take effect. A file to
// remove is removed by any of them still at its default action that comes while
// they are not held, which then ends the program as it would have; one ignored
// or caught keeps its own action. The name must last until it is forgotten.
// (hold_ending_signals and release_ending_signals: output_file.h.)
void remove_on_ending_signals(const char* path);
// The new file's name, where a process that outlives this one removes the file
// should this one be killed outright meanwhile (the editor's watcher); it is
// forgotten with the file to remove.
void note_the_new_file(const char* path);
void forget_the_file_to_remove();
