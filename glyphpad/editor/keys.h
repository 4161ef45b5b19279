// The editor's keys, told from the bytes the terminal sends (system/terminal.h):
// characters, the keys that move and edit, Ctrl with a letter, and the mouse's
// reports (SGR 1006 form).
#pragma once

#include "terminal.h"

enum class KeyName {
    character,  // `code` is its character
    control,    // Ctrl with a letter: `code` is the letter, 'a' to 'z'
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    enter,
    escape,
    backspace,
    tab,
    delete_key,
    f1,
    mouse,
    paste_begins,  // what follows, up to paste_ends, was pasted (the terminal brackets it)
    paste_ends,
    unknown,  // a key the editor has no use for
};

enum class MouseAction { press, drag, release, wheel_up, wheel_down };

struct Key {
    KeyName name;
    char32_t code;
    bool shift;
    // For the mouse: where (from 0) and what.
    MouseAction action;
    int button;  // 0 the left, 1 the middle, 2 the right
    int row;
    int column;
};

// A key as the key table names it (key_table.h): a character (`code`), Ctrl
// with a letter (`code` the letter), or a named key, with Shift or not.
struct KeyChord {
    KeyName name;
    char32_t code;
    bool shift;
};
constexpr KeyChord kNoKey = {KeyName::unknown, 0, false};

// The keys in `bytes`: one, or two when an Escape came right before another key
// (a fast Escape, or Alt with the key). `unicode`: characters come as UTF-8,
// else a byte from 0xA0 is a character of Latin-1.
int decode_keys(const KeyBytes& bytes, bool unicode, Key (&keys)[2]);
