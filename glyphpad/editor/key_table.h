// The editor's keys, one table: each key, the modes it acts in, what it does,
// and its line of the help screen. handle_key (editor.cpp) looks a key up in
// it, the help screen (view.cpp) draws its lines from it, and the editor's test
// holds the manual's list of keys to it.
#pragma once

#include "editor/editor.h"

bool same_key(const KeyChord& chord, const Key& key);

// The modes a key acts in, as bits.
constexpr unsigned in_mode(Mode mode) { return 1U << static_cast<unsigned>(mode); }

// What a key does: the key itself (the mouse's says where), and the count
// typed before it (3l: 3), 0 where none was. The help screen tells the keys that
// take one; the others do what they do once.
using KeyAction = void (*)(Editor& editor, const Key& key, int count);

// Text on the help screen, at a row and column (from 0); each '\n' goes on in
// the next row, from the same column.
struct HelpText {
    int row;
    int column;
    const char* text;
};

struct KeyCommand {
    KeyChord key;
    KeyChord prefix;  // the key typed first, for a key of two (ZZ); kNoKey for a key alone
    unsigned modes;   // in_mode() bits
    KeyAction action;
    const HelpText* help;     // the help screen's line that tells it (keys may share one); nullptr: none
    const char* manual_name;  // how the manual's list of the editor's keys names it
};

struct KeyTable {
    const KeyCommand* commands;
    int count;
    const KeyCommand* begin() const { return commands; }
    const KeyCommand* end() const { return commands + count; }
};
KeyTable key_table();

// The command of a key typed in `mode` after `prefix` (kNoKey for none); nullptr if none.
const KeyCommand* find_key_command(Mode mode, const KeyChord& prefix, const Key& key);
// Whether a key typed in `mode` begins a key of two.
bool begins_two_keys(Mode mode, const Key& key);
