// The recovery file: the edit kept beside the font while it has unsaved
// changes, written again after each change, so that whatever ends the editor (a
// hang-up, a TERM, a kill, a crash) leaves the last state for the next edit of
// the font to offer. The font itself is never written on this path. Nothing is
// left for a signal handler to do: the file is always current.
#pragma once

#include "editor/edited_font.h"
#include "output_file.h"

struct RecoveryFile {
    char path[kPathCapacity];
    int descriptor;       // held while the edit has unsaved changes
    unsigned sequence;    // of the state written last
    bool held_elsewhere;  // another editor holds it: this edit goes unkept
    int error;            // why it could not be written, 0 while all is well
};

// What a recovery file holds: the edit, and the font it began from.
struct KeptEdit {
    EditedFont font;
    unsigned long long font_hash;  // of the font file's bytes (kNoFontHash for a new font)
};
constexpr unsigned long long kNoFontHash = 0;

// The bytes' hash, to tell whether the font is still the one an edit began
// from; a file's is its parts' one after the other, each given the hash so far.
constexpr unsigned long long kHashStart = 14695981039346656037ULL;  // FNV-1a
unsigned long long font_hash(const unsigned char* bytes, std::size_t count, unsigned long long hash = kHashStart);

// ".NAME.recovery" in the font's folder; false when the name is too long.
bool name_recovery_file(const char* font_name, RecoveryFile& file);

enum class Found {
    nothing,
    edit,            // the file is held, the edit read
    damaged,         // the file is held, but holds no whole state
    held_elsewhere,  // another editor is editing the font
    unreadable,      // errno tells why
};
Found find_kept_edit(RecoveryFile& file, KeptEdit& edit);

// Writes the state into the file, creating it (and holding it) first. False,
// with `error` or `held_elsewhere` set, when it cannot.
bool keep_edit(RecoveryFile& file, const EditedFont& font, unsigned long long hash_of_font);
// The edit is saved or given up: the file removed.
void drop_kept_edit(RecoveryFile& file);
// The editor ends with unsaved changes: the file stays for the next edit.
void leave_kept_edit(RecoveryFile& file);
