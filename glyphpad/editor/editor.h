// The editor's state, and the keys it takes (which key does what is the key
// table's, key_table.h). The screen shows it (view.h); the files it reads and
// writes are font_files.h's and recovery.h's.
#pragma once

#include <cstdio>

#include "editor/edited_font.h"
#include "editor/guides.h"
#include "editor/history.h"
#include "editor/keys.h"
#include "editor/recovery.h"

constexpr int kLongestSampleLine = 256;  // glyphs
constexpr int kMapColumns = 16;          // glyph 0xRC in row R, column C
constexpr int kLongestLine = 4096 + 16;  // bytes of a line typed at the bottom: ":saveas! " and any path

enum class Pen { up, draws, erases };

enum class Mode {
    drawing,
    command,            // a command typed after ':'
    sample,             // the sample line, typed after 't'
    find,               // 'f': the next key is a character, its glyph the one to go to
    quitting,           // asked: save the changes first?
    overwriting,        // asked: write over a font that changed on disk?
    help,               // every key, until the next key
    recovering,         // asked at the start: recover a kept edit?
    map,                // every glyph at a glance, one to go to chosen
    selecting,          // 'v': a rectangle from where it began to the cursor, its tools
};

// An edit that ended with nobody to give the terminal back, as the recovery
// question (or, where none is asked, the bottom line) tells it.
constexpr char kScreenLeft[] =
    "That edit ended with the terminal left in the editor's screen: if your terminal misbehaves, type reset.";

// The bottom line's message: what a key did, or why it could not (an error,
// drawn bold). Every part of the editor sets it with show_message, clears it
// with clear_message.
struct Message {
    char text[512];
    bool is_error;
};

// A line typed at the bottom of the screen.
struct TypedLine {
    char text[kLongestLine];
    int length;
};

struct Editor {
    EditedFont font;
    History history;
    // The font's file.
    const char* font_name;
    bool font_is_new;                // nothing on disk yet
    bool read_only;                  // the user may not write it
    unsigned long long disk_hash;    // the file as last read or written
    EditedFont disk;                 // the font as last read or written: a kept edit's base
    RecoveryFile recovery;
    KeptEdit kept;                   // the edit found at the start, while it is offered
    bool kept_differs_from_disk;
    // Where the user is.
    int glyph;
    int row;
    int column;
    Pen pen;
    bool has_copy;
    int copied_from;
    TargetState copy;
    bool copy_is_part;  // the copy is a part (y in a selection), put at the cursor
    Part part;
    int select_row;     // the selection's corner where it began; the cursor is the other
    int select_column;
    // The part the selection's moves carry: lifted at the first, it lies over
    // the rows it was lifted from, so that it never picks up the ink it passes.
    bool lifted;
    Part lifted_part;
    Area lifted_from;
    unsigned char rows_under[kRowCount];
    bool painting;    // the mouse's button is down on the drawing
    bool paint_inks;  // what the drag paints
    int guide_pins[kGuideCount];  // each guide the user pinned (:baseline N), -1 where the font gives it
    unsigned char sample[kLongestSampleLine];
    int sample_length;
    // The bottom line.
    Mode mode;
    Mode after_help;
    TypedLine line;
    Message message;
    KeyChord first_key;  // the first of a key of two (ZZ's Z), waiting for its second; kNoKey for none
    int count;           // typed before a key (3l), 0 for none
    int map_glyph;       // the glyph chosen in the map
    int map_digit;       // the map's first hex digit typed (its row), -1 for none
    bool pasting;     // within a paste, its text gathered in `pasted`
    bool paste_stalled;  // no byte of it came for a while: Esc or Ctrl-C gives it up
    TypedLine pasted;
    bool quit_after_save;
    bool unicode;     // the terminal shows more than ASCII
    bool redraw_all;  // the whole screen drawn again (Ctrl-L)
    int screen_columns;  // as the last frame was drawn
    // The screen is too small to show the editor: no key acts but a question's
    // own, q (which asks first, visibly, with unsaved changes) and Ctrl-L.
    bool too_small;
    bool done;        // the editor ends
    int exit_status;
};

template <typename... Values>
void show_message(Editor& editor, bool error, const char* format, Values... values);
void show_message(Editor& editor, bool error, const char* text);
void clear_message(Editor& editor);

// A question the editor waits for an answer to (shown on any screen).
bool asks(Mode mode);

// A fresh editor on the font in `editor.font`, its history empty.
void start_editor(Editor& editor, bool unicode);
void handle_key(Editor& editor, const Key& key);
// No key came for a while (kPasteWaitMs), within a paste.
constexpr int kPasteWaitMs = 1000;
void paste_stalls(Editor& editor);
// The terminal is gone: the edit, if unsaved, stays in the recovery file.
void abandon_editor(Editor& editor);

// Where the drawing's pixels lie on the screen, for the mouse (view.cpp).
bool pixel_at_screen(int row, int column, int& pixel_row, int& pixel_column);
// Which neighbour's slot a screen cell lies in, if any: the glyph shown there.
bool glyph_at_screen(const Editor& editor, int row, int column, int& glyph);

template <typename... Values>
void show_message(Editor& editor, bool error, const char* format, Values... values) {
    std::snprintf(editor.message.text, sizeof editor.message.text, format, values...);
    editor.message.is_error = error;
}
