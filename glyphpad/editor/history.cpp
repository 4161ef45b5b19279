/*
 * Undo and redo for the font, kept as a ring of steps that each hold one target's bytes and the
 * font's length before and after. begin_change copies the target, the caller alters the font, and
 * end_change compares and records. Steps from `oldest` up to `done` can be undone, those from
 * `done` up to `end` redone; recording a new step drops the latter.
 */
#include "editor/history.h"

#include <cstring>

namespace {

// Zeroed first because end_change compares whole arrays: bytes the copies do not reach must match.
// The pin follows the record, so a changed pin alone counts as a change.
void take_state(const EditedFont& font, int target, TargetState& state) {
    std::memset(state.bytes, 0, sizeof state.bytes);
    if (target == kNamesTarget) {
        std::memcpy(state.bytes, font.bytes + kFolderOffset, kNameLength);
        std::memcpy(state.bytes + kNameLength, font.bytes + kNameOffset, kNameLength);
        return;
    }
    std::memcpy(state.bytes, record_in(font, target), kRecordLength);
    state.bytes[kRecordLength] = font.pins[target];
}

void put_state(EditedFont& font, int target, const TargetState& state, long length) {
    font.length = length;
    if (target == kNamesTarget) {
        std::memcpy(font.bytes + kFolderOffset, state.bytes, kNameLength);
        std::memcpy(font.bytes + kNameOffset, state.bytes + kNameLength, kNameLength);
        return;
    }
    std::memcpy(record_in(font, target), state.bytes, kRecordLength);
    font.pins[target] = state.bytes[kRecordLength];
}

Step& step_at(History& history, long number) { return history.steps[number % kHistorySteps]; }

void tell(const Step& step, Change& where) {
    where.target = step.target;
    where.row = step.row;
    where.column = step.column;
}

}  // namespace

void start_history(History& history) {
    history.oldest = history.done = history.end = history.saved_at = 0;
    history.stroke = false;
}

Change begin_change(const EditedFont& font, int target, int row, int column) {
    Change change{target, row, column, font.length, {}};
    take_state(font, target, change.before);
    return change;
}

bool end_change(History& history, EditedFont& font, const Change& change, bool stroke) {
    TargetState after;
    take_state(font, change.target, after);
    if (std::memcmp(after.bytes, change.before.bytes, sizeof after.bytes) == 0) {
        // A change without effect leaves no step; it may keep a stroke open but cannot begin one.
        history.stroke = history.stroke && stroke;
        return false;
    }
    cover(font, change.target == kNamesTarget ? kNameOffset + kNameLength : record_end(change.target));
    // Later changes of a stroke to the same target replace only the step's `after`, so one undo
    // takes back the whole stroke.
    bool joins = stroke && history.stroke && history.done == history.end && history.done > history.oldest &&
                 step_at(history, history.done - 1).target == change.target;
    history.stroke = stroke;
    if (joins) {
        Step& last = step_at(history, history.done - 1);
        last.after = after;
        last.length_after = static_cast<unsigned short>(font.length);
        return true;
    }
    // With saved_at 5 and done 3, the new step is number 3, and a later count of 5 would be
    // reached by other edits; -1 matches no count.
    if (history.saved_at > history.done) history.saved_at = -1;  // the saved state was undone, and is now gone
    // When the ring is full, the new step lands in the oldest one's slot, so that one leaves the
    // range first.
    if (history.done - history.oldest == kHistorySteps) ++history.oldest;
    Step& step = step_at(history, history.done);
    step.target = static_cast<short>(change.target);
    step.with_previous = false;
    step.row = static_cast<unsigned char>(change.row);
    step.column = static_cast<unsigned char>(change.column);
    step.length_before = static_cast<unsigned short>(change.length);
    step.length_after = static_cast<unsigned short>(font.length);
    step.before = change.before;
    step.after = after;
    history.end = ++history.done;
    return true;
}

void end_stroke(History& history) { history.stroke = false; }

// Goes back through a group to its first step, the one without with_previous, and leaves `where`
// at it; with nothing to undo, `where` is untouched.
int undo(History& history, EditedFont& font, Change& where) {
    history.stroke = false;
    int taken = 0;
    while (history.done > history.oldest) {
        const Step& step = step_at(history, --history.done);
        put_state(font, step.target, step.before, step.length_before);
        tell(step, where);
        ++taken;
        if (!step.with_previous) break;
    }
    return taken;
}

int redo(History& history, EditedFont& font, Change& where) {
    history.stroke = false;
    int taken = 0;
    // Flags false, true, true, false redo three steps, then stop before the next group.
    while (history.done < history.end && (taken == 0 || step_at(history, history.done).with_previous)) {
        const Step& step = step_at(history, history.done++);
        put_state(font, step.target, step.after, step.length_after);
        if (taken++ == 0) tell(step, where);
    }
    return taken;
}

// Records one step for each target that differs, grouped for a single undo. False means the steps
// alone did not reproduce `to`; the rest is still copied, out of undo's reach.
bool record_whole_change(History& history, EditedFont& font, const EditedFont& to) {
    bool first = true;
    for (int target = 0; target <= kNamesTarget; ++target) {
        TargetState wanted;
        take_state(to, target, wanted);
        Change change = begin_change(font, target, 0, 0);
        if (std::memcmp(wanted.bytes, change.before.bytes, sizeof wanted.bytes) == 0) continue;
        put_state(font, target, wanted, to.length);
        end_change(history, font, change, false);
        step_at(history, history.done - 1).with_previous = !first;
        first = false;
    }
    end_stroke(history);
    bool whole = std::memcmp(font.bytes, to.bytes, sizeof font.bytes) == 0 && font.length == to.length;
    font = to;
    return whole;
}
