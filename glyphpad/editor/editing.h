// What the editor does, each verb once: the key table (key_table.cpp) binds
// them to keys, and the editor's other modes (editor.cpp) call them too.
#pragma once

#include "editor/editor.h"

// The cursor a number of rows and columns on, never past the drawing's edge;
// a pen that is down inks or erases where it lands.
void move_cursor(Editor& editor, int rows, int columns, int times = 1);
// The pixel under the cursor toggled, inked or cleared: a step of its own.
void toggle_pixel(Editor& editor);
void set_pixel_here(Editor& editor, bool ink);
// The pen taken (the same one again puts it up), or put up.
void take_pen(Editor& editor, Pen pen);
void put_pen_up(Editor& editor);
void shift_glyph(Editor& editor, Shift where, int times = 1);
// To the start of the next run of ink along the rows (or the last one before
// the cursor), `times` over; where there is none, the cursor stays and says so.
void go_to_ink(Editor& editor, bool forward, int times);
// A tool over the whole glyph (mirror, flip, invert, clear): one step.
void whole_glyph(Editor& editor, void (*tool)(EditedFont&, int));
void copy_glyph(Editor& editor);
// The copy put: a glyph over the whole glyph, a part at the cursor; merged, its
// ink laid over the drawing (an accent over a letter), its blanks leaving it be.
void paste_glyph(Editor& editor, bool merged = false);
// The selection: begun at the cursor, left; its area (from where it began to
// the cursor).
void start_selecting(Editor& editor);
void stop_selecting(Editor& editor);
Area selected_area(const Editor& editor);
// A tool over the selection (clear, mirror, flip, invert, outline): one step.
void within_selection(Editor& editor, void (*tool)(EditedFont&, int, const Area&));
void copy_part(Editor& editor);
void move_part(Editor& editor, Shift where, int times = 1);
// A line from the corner the selection began at to the cursor.
void draw_line(Editor& editor);
void undo_step(Editor& editor, int times = 1);
void redo_step(Editor& editor, int times = 1);
// Any number: the glyphs wrap around (after 254 comes 0).
void go_to_glyph(Editor& editor, int glyph);
// 'f': the next key names the glyph to go to.
void start_finding(Editor& editor);
// A line typed at the bottom (a command after ':', the sample after 't').
void start_line(Editor& editor, Mode mode, const char* text);
void show_help(Editor& editor);
// The map of the font: opened on the current glyph, its choice moved (as far
// as its edges), taken, or left.
void open_map(Editor& editor);
void move_in_map(Editor& editor, int rows, int columns);
void take_from_map(Editor& editor);
void leave_map(Editor& editor);
void ask_to_quit(Editor& editor);
void save(Editor& editor, bool even_if_changed, bool then_quit);
void draw_all_again(Editor& editor);
void suspend(Editor& editor);
// A press, drag or release of the mouse, or its wheel.
void click(Editor& editor, const Key& key);
