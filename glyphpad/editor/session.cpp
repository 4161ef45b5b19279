#include "editor/session.h"

#include <cstring>

#include "base/messages.h"
#include "editor/editor.h"
#include "editor/font_files.h"
#include "editor/places.h"
#include "editor/view.h"
#include "terminal.h"

namespace {

// Large: out of the stack, and untouched until used.
Editor editor;
Screen wanted;
Screen shown;

bool same_font(const EditedFont& one, const EditedFont& other) {
    return one.length == other.length && std::memcmp(one.bytes, other.bytes, sizeof one.bytes) == 0 &&
           std::memcmp(one.pins, other.pins, sizeof one.pins) == 0;
}

// An edit that a recovery file kept, from an editor that did not end well, is
// offered first; one that another editor holds leaves the font to it. 0, or
// the status to end with.
int look_for_kept_edit() {
    switch (find_kept_edit(editor.recovery, editor.kept)) {
        case Found::nothing:
            return 0;
        case Found::held_elsewhere:
            terminal_close();
            return say(editor.font_name, 0, {"is being edited by another glyphpad, which holds ", editor.recovery.path});
        case Found::not_own:
            describe_not_own(editor.recovery, ": not offered, nor written", editor.message.text,
                             sizeof editor.message.text);
            editor.message.is_error = true;
            return 0;
        case Found::unreadable:
            terminal_close();
            return cannot(editor.recovery.path, "cannot be read, and so neither recovered nor written over");
        case Found::damaged:
            editor.kept.font.length = -1;
            editor.mode = Mode::recovering;
            return 0;
        case Found::edit:
            break;
    }
    editor.kept_differs_from_disk = editor.kept.font_hash != editor.disk_hash;
    if (editor.kept_differs_from_disk && editor.kept.has_base) {
        // The font was saved since the edit began: only what the edit changed
        // goes back, onto the font as it is now.
        static EditedFont onto;
        onto = editor.font;
        put_changes(onto, editor.kept.base, editor.kept.font);
        editor.kept.font = onto;
    }
    if (same_font(editor.kept.font, editor.font)) {
        drop_kept_edit(editor.recovery);  // the edit was saved, and the editor ended before it removed the file
        if (editor.kept.screen_left)
            show_message(editor, false, "the last edit left the terminal in its own screen: type reset if it misbehaves");
        return 0;
    }
    editor.mode = Mode::recovering;
    return 0;
}

// Draws, then waits for a key or a change of the screen, until the editor is done.
void run_editor() {
    bool all = true;
    for (;;) {
        // A paste is drawn once it has ended: a frame for each of its keys
        // would keep a long one coming in for seconds.
        if (!editor.pasting || editor.paste_stalled) {
            ScreenSize size = terminal_size();
            clear_screen(wanted, size);
            editor.screen_columns = wanted.columns;
            draw_editor(editor, wanted);
            all = all || editor.redraw_all || wanted.columns != shown.columns || wanted.rows != shown.rows;
            editor.redraw_all = false;
            if (!present(wanted, shown, all)) return abandon_editor(editor);
            all = false;
        }
        if (editor.done) return;
        KeyBytes bytes{};
        TerminalEvent event = terminal_next(bytes, editor.pasting ? kPasteWaitMs : -1);
        if (event == TerminalEvent::ended) return abandon_editor(editor);
        if (event == TerminalEvent::nothing) paste_stalls(editor);
        if (event == TerminalEvent::redraw) all = true;
        if (event != TerminalEvent::key) continue;
        // As the screen is now: a resize may not have been drawn yet.
        ScreenSize now = terminal_size();
        editor.too_small = now.columns < kLeastColumns || now.rows < kLeastRows;
        Key keys[2];
        int count = decode_keys(bytes, editor.unicode, keys);
        for (int i = 0; i < count && !editor.done; ++i) handle_key(editor, keys[i]);
    }
}

}  // namespace

int edit_font(const char* font_name, const char* folder_and_name) {
    if (int status = open_font_for_edit(editor, font_name, folder_and_name); status != 0) return status;
    switch (full_screen_possible()) {
        case FullScreen::possible:
            break;
        case FullScreen::kind_not_set:
            return complain("edit draws on the terminal full screen, and TERM, its kind, is not set (TERM=xterm, say)");
        case FullScreen::dumb_terminal:
            return complain("edit draws full screen, which a dumb terminal (TERM=dumb) cannot show");
    }
    if (!terminal_open(TerminalUse::full_screen)) return complain("edit needs a terminal to draw on");
    start_editor(editor, terminal_shows_unicode());
    note_the_opened_font(editor);
    recall_place(editor);
    if (int status = look_for_kept_edit(); status != 0) return status;
    run_editor();
    remember_place(editor);
    terminal_close();
    return editor.exit_status;
}
