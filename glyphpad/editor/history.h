// Undo and redo: each step the glyph (or the names) it changed, as it was
// before and after, and the file's length with it. A stroke (a drag of the
// mouse, the pen's moves) is one step.
#pragma once

#include "editor/edited_font.h"

constexpr int kNamesTarget = kGlyphCount;  // a step that changed the folder and the name

// Enough for every step of a long session; past it, the oldest are forgotten.
constexpr long kHistorySteps = 1L << 18;

// A glyph's record and pins, or the folder and the name.
struct TargetState {
    unsigned char bytes[kRecordLength + 1];
};

struct Step {
    short target;
    bool with_previous;  // undone and redone together with the step before it
    unsigned char row;  // the cursor when the step began, to go back to
    unsigned char column;
    unsigned short length_before;
    unsigned short length_after;
    TargetState before;
    TargetState after;
};

struct History {
    Step steps[kHistorySteps];  // a ring
    long oldest;    // the first step still kept
    long done;      // undo takes back step done - 1
    long end;       // redo may go as far as here
    long saved_at;  // `done` when the font was as the file holds it; -1 when that state is gone
    bool stroke;    // the last step may still grow
};

void start_history(History& history);

// A change about to be made to `target`, the cursor at `row`, `column`.
struct Change {
    int target;
    int row;
    int column;
    long length;
    TargetState before;
};
Change begin_change(const EditedFont& font, int target, int row, int column);
// The change as made: a step if anything changed (the file made long enough to
// hold it), which a stroke's next change joins. False if nothing changed.
bool end_change(History& history, EditedFont& font, const Change& change, bool stroke);
void end_stroke(History& history);

// Steps that take the font from `from` to `to`, one for each glyph (and the
// names) that differs, undone and redone as one; the font is `to` after.
// False when some of the difference lies elsewhere (the header's other bytes,
// the length alone), which no step takes back.
bool record_whole_change(History& history, EditedFont& font, const EditedFont& to);

// Each gives the target and cursor of the (first) step taken, to show, and
// how many steps were taken as one: 0 with nothing to undo or redo.
int undo(History& history, EditedFont& font, Change& where);
int redo(History& history, EditedFont& font, Change& where);

inline bool is_modified(const History& history) { return history.done != history.saved_at; }
inline void mark_saved(History& history) { history.saved_at = history.done; }
// Modified whatever is undone: the font differs from the file (a recovered edit).
inline void mark_unsaved(History& history) { history.saved_at = -1; }
