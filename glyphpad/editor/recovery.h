// The recovery file: the edit kept beside the font while it has unsaved
// changes, written again after each change, so that whatever ends the editor (a
// hang-up, a TERM, a kill, a crash) leaves the last state for the next edit of
// the font to offer. The font itself is never written on this path. Nothing is
// left for a signal handler to do: the file is always current.
#pragma once

#include "editor/edited_font.h"
#include "held_file.h"
#include "output_file.h"

// Why the edit is not kept in the recovery file, while it is not.
enum class Unkept {
    no,              // it is kept (or there is nothing to keep)
    held_elsewhere,  // another editor holds the file
    left_behind,     // the file holds an edit another editor left when it ended
    not_own,         // the file is not the user's own (`found`)
    no_room,         // no name fits beside the font
    failed,          // `error` tells why
};

struct RecoveryFile {
    char path[kPathCapacity];  // beside the file the font's name leads to
    bool shortened;            // a name cut short, the whole too long for the folder
    int descriptor;            // held while the edit has unsaved changes
    unsigned sequence;         // of the state written last
    Unkept unkept;
    int error;
    FoundFile found;
    bool screen_marked;  // this editor has put the screen mark, which the end clears
};

// What a recovery file holds: the edit, and the font it began from, as its
// file's hash and (from a file of this editor's, `has_base`) as it was read.
struct KeptEdit {
    EditedFont font;
    unsigned long long font_hash;  // of the font file's bytes (kNoFontHash for a new font)
    EditedFont base;
    bool has_base;
    // The editor that kept it ended with its screen left on the terminal,
    // nobody to give the terminal back: the file's screen mark, put with an
    // editor's first state and cleared by whoever gives the terminal back at
    // its end (the editor, or its watcher after a SIGKILL), was still there.
    // Cleared once found: it is told once.
    bool screen_left;
};
constexpr unsigned long long kNoFontHash = 0;

// The bytes' hash, to tell whether the font is still the one an edit began
// from; a file's is its parts' one after the other, each given the hash so far.
constexpr unsigned long long kHashStart = 14695981039346656037ULL;  // FNV-1a
unsigned long long font_hash(const unsigned char* bytes, std::size_t count, unsigned long long hash = kHashStart);

// ".NAME.recovery" beside the file the font's name leads to, through its
// links: the one file whichever name it is edited under.
void name_recovery_file(const char* font_name, RecoveryFile& file);

enum class Found {
    nothing,
    edit,            // the file is held, the edit read
    damaged,         // the file is held, but holds no whole state
    held_elsewhere,  // another editor is editing the font
    not_own,         // the file there is not the user's own: it is neither offered nor written
    unreadable,      // errno tells why
};
Found find_kept_edit(RecoveryFile& file, KeptEdit& edit);

// Writes the state, and the font it began from, into the file, creating it
// (and holding it) first: tried again at each change while it cannot be,
// `unkept` saying why.
bool keep_edit(RecoveryFile& file, const EditedFont& font, const EditedFont& base, unsigned long long hash_of_font);
// The edit is saved or given up: the file removed.
void drop_kept_edit(RecoveryFile& file);
// The editor ends with unsaved changes: the file stays for the next edit.
void leave_kept_edit(RecoveryFile& file);

// "FILE is bob's (user 1001), not yours", and the like, then `then`: what
// the file that is not the user's own is.
void describe_not_own(const RecoveryFile& file, const char* then, char* text, std::size_t size);
// Why the edit is not kept, as the editor says it; false while it is.
bool tell_unkept(const RecoveryFile& file, const char* font_name, char* text, std::size_t size);
