// A file that one process at a time holds (the editor's recovery file): taken
// with a lock that ends with the process, however it ends, and written in
// place at offsets of its own. Only the user's own file is held: in a folder
// others may write to, what another user left under its name is neither read
// nor written.
#pragma once

#include <cstddef>

enum class Hold {
    taken,
    held_elsewhere,  // another process holds it
    missing,         // (an existing one asked for) there is none
    not_own,         // what is there is not the user's own: `found` tells what it is
    failed,          // errno tells why; with `create`, EEXIST: one of the user's that no process holds
};

// What lies where a held file belongs when it is not the user's own: another
// user's file, one with a mode other than 0600 (which lets others in), or
// something other than a regular file.
enum class FoundKind { regular, link, other };
struct FoundFile {
    FoundKind kind;
    bool users;           // the user's own, but for its kind or mode
    unsigned owner;       // the owner's number
    char owner_name[64];  // and name, "" where the system tells none
    unsigned mode;        // its permission bits
};

// An existing file (`create` false), or a new one that must not exist yet,
// readable and writable by the user alone. `descriptor` is set when taken.
Hold hold_file(const char* path, bool create, int& descriptor, FoundFile& found);
bool write_held(int descriptor, long long offset, const unsigned char* bytes, std::size_t count);
// Whether the held file is no longer the one at `path` (removed, or replaced by
// another), so that writing it would keep nothing.
bool held_file_gone(int descriptor, const char* path);
// The bytes read, fewer at the file's end; -1 on a failure.
long read_held(int descriptor, long long offset, unsigned char* bytes, std::size_t count);
// Closed, the hold ended; and the file removed with it.
void let_go(int descriptor);
void let_go_and_remove(int descriptor, const char* path);
