// What the editor does and how each mode takes a key; which key does what over
// the drawing is the key table's (key_table.cpp).
#include "editor/editor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "editor/editing.h"
#include "editor/font_files.h"
#include "editor/key_table.h"
#include "calculator_name.h"
#include "font/glyph_ranges.h"
#include "font/name_warning.h"
#include "pictures/sample.h"
#include "utf8_codec.h"

namespace {

// The literal is split after \xA7 because a hex escape takes every hex digit that follows, and the
// "a" of "ça" would be read as part of it. The two bytes are ç in UTF-8.
constexpr char kDefaultSample[] = "Bonjour, \xC3\xA7" "a va ?";


// The edit kept in the recovery file after each change while it differs from
// the file; the recovery file removed once it does not. While it cannot be
// kept, the bottom line says why (view.cpp), and each change tries again.
void keep_the_edit(Editor& editor) {
    if (!is_modified(editor.history)) {
        drop_kept_edit(editor.recovery);
        return;
    }
    keep_edit(editor.recovery, editor.font, editor.disk, editor.font_is_new ? kNoFontHash : editor.disk_hash);
}

// A change to the current glyph, made by `make`; part of a stroke, it joins the
// step before.
template <typename Make>
bool change_glyph(Editor& editor, bool stroke, Make make) {
    // The state before the edit has to be taken before make runs; end_change then compares it with
    // the font. An edit that alters nothing gives false and leaves the recovery file alone.
    Change change = begin_change(editor.font, editor.glyph, editor.row, editor.column);
    make();
    bool changed = end_change(editor.history, editor.font, change, stroke);
    if (changed) keep_the_edit(editor);
    return changed;
}

// Called before anything that must be a step of its own. Without it, the next painted pixel would
// join the previous stroke and one undo would take back both.
void end_the_stroke(Editor& editor) {
    end_stroke(editor.history);
    editor.painting = false;
}

// Passes stroke as true, so the pixels painted while the pen stays down are undone together.
void paint_with_pen(Editor& editor) {
    if (editor.pen == Pen::up) return;
    bool ink = editor.pen == Pen::draws;
    change_glyph(editor, true, [&] { set_pixel(editor.font, editor.glyph, editor.row, editor.column, ink); });
}

// "undone: glyph 65", or with the steps taken with it: "undone: glyph 65 and 3 more".
void show_step(Editor& editor, const Change& where, int steps, const char* what) {
    char more[40] = "";
    // The count includes the step named in the message: 4 steps give "and 3 more", and 1 step adds
    // nothing.
    if (steps > 1) std::snprintf(more, sizeof more, " and %d more", steps - 1);
    // A step on the names has no glyph to show, so the editor stays where it is. Otherwise it goes
    // to the changed glyph and puts the cursor where the edit was made, so that the effect is
    // seen.
    if (where.target != kNamesTarget) {
        editor.glyph = where.target;
        editor.row = where.row;
        editor.column = where.column;
        show_message(editor, false, "%s: glyph %d%s", what, where.target, more);
    } else {
        show_message(editor, false, "%s: the names%s", what, more);
    }
    // An undo or redo changes the font as an edit does, and may bring it back to the saved state,
    // so the recovery file is brought up to date here too.
    keep_the_edit(editor);
}

// An undo or a redo: `done` says what became of the step, `none` that there was none.
void take_step(Editor& editor, int (*step)(History&, EditedFont&, Change&), const char* done, const char* none) {
    end_the_stroke(editor);
    editor.pen = Pen::up;
    editor.lifted = false;  // the moves go on from the drawing as it is now
    Change where{};
    if (int steps = step(editor.history, editor.font, where); steps > 0)
        show_step(editor, where, steps, done);
    else
        show_message(editor, false, none);
}

void quit_now(Editor& editor) {
    // Reached when the edit was saved, was never made or is given up on purpose; in each case
    // there is nothing to recover at the next start.
    drop_kept_edit(editor.recovery);
    editor.done = true;
}

// A save's end: the quit it was asked with, or the question before writing
// over a font that changed on disk. A save that failed said why.
void follow_the_save(Editor& editor, Saved saved) {
    // quit_after_save is left set when the font has changed on disk, so that a yes to the
    // overwrite question still carries out the quit that was asked for.
    if (saved == Saved::written && editor.quit_after_save) quit_now(editor);
    if (saved == Saved::changed_on_disk) editor.mode = Mode::overwriting;
}

}  // namespace

void go_to_glyph(Editor& editor, int glyph) {
    end_the_stroke(editor);
    editor.pen = Pen::up;
    // In C++ -1 % n is -1, so n is added and the remainder taken again: one before glyph 0 is the
    // last glyph, and one past the last is glyph 0. The cursor keeps its row and column.
    editor.glyph = (glyph % kGlyphCount + kGlyphCount) % kGlyphCount;
}

// A count past the drawing's edge stops there: the pen paints each pixel it passes.
void move_cursor(Editor& editor, int rows, int columns, int times) {
    for (int step = 0; step < times; ++step) {
        int row = editor.row + rows;
        int column = editor.column + columns;
        if (row < 0 || row >= kRowCount || column < 0 || column >= kColumnCount) return;  // the drawing's edge
        editor.row = row;
        editor.column = column;
        paint_with_pen(editor);
    }
}

namespace {

bool starts_a_run(const Editor& editor, int row, int column) {
    return pixel_at(editor.font, editor.glyph, row, column) &&
           (column == 0 || !pixel_at(editor.font, editor.glyph, row, column - 1));
}

}  // namespace

void go_to_ink(Editor& editor, bool forward, int times) {
    int at = editor.row * kColumnCount + editor.column;
    for (int step = 0; step < times; ++step) {
        int next = at + (forward ? 1 : -1);
        while (next >= 0 && next < kRowCount * kColumnCount && !starts_a_run(editor, next / kColumnCount, next % kColumnCount))
            next += forward ? 1 : -1;
        if (next < 0 || next >= kRowCount * kColumnCount) break;
        at = next;
    }
    if (at == editor.row * kColumnCount + editor.column) {
        show_message(editor, true, forward ? "no ink begins after the cursor" : "no ink begins before the cursor");
        return;
    }
    move_cursor(editor, at / kColumnCount - editor.row, at % kColumnCount - editor.column);
}

void toggle_pixel(Editor& editor) {
    end_the_stroke(editor);
    bool ink = !pixel_at(editor.font, editor.glyph, editor.row, editor.column);
    change_glyph(editor, false, [&] { set_pixel(editor.font, editor.glyph, editor.row, editor.column, ink); });
}

void set_pixel_here(Editor& editor, bool ink) {
    end_the_stroke(editor);
    change_glyph(editor, false, [&] { set_pixel(editor.font, editor.glyph, editor.row, editor.column, ink); });
}

void take_pen(Editor& editor, Pen pen) {
    end_the_stroke(editor);
    // The key for the pen already held lifts it, and the other pen's key swaps it. A pen put down
    // paints the pixel under the cursor at once, before any move.
    editor.pen = editor.pen == pen ? Pen::up : pen;
    paint_with_pen(editor);
}

void put_pen_up(Editor& editor) {
    end_the_stroke(editor);
    editor.pen = Pen::up;
}

// A count past the cell's edge stops there, the shifts made one step.
void shift_glyph(Editor& editor, Shift where, int times) {
    static const char* const kEdges[] = {"left", "right", "top", "bottom"};
    end_the_stroke(editor);
    bool shifted = true;
    change_glyph(editor, false, [&] {
        for (int step = 0; step < times && shifted; ++step) shifted = shift_drawing(editor.font, editor.glyph, where);
    });
    if (!shifted)
        show_message(editor, true, "the ink touches the %s edge: shifted, it would be lost", kEdges[static_cast<int>(where)]);
}

// The tool works on the glyph's record in place, and its whole effect is a single undo step.
void whole_glyph(Editor& editor, void (*tool)(EditedFont&, int)) {
    end_the_stroke(editor);
    change_glyph(editor, false, [&] { tool(editor.font, editor.glyph); });
}

void copy_glyph(Editor& editor) {
    Change state = begin_change(editor.font, editor.glyph, 0, 0);
    editor.copy = state.before;
    editor.has_copy = true;
    editor.copy_is_part = false;
    editor.copied_from = editor.glyph;
    show_message(editor, false, "copied glyph %d", editor.glyph);
}

namespace {

// The copied glyph's drawing and pinned numbers; the numbers it did not pin
// follow the drawing. Merged, its rows laid over the glyph's and its numbers
// left to the drawing.
void put_glyph(Editor& editor, bool merged) {
    unsigned char* record = record_in(editor.font, editor.glyph);
    if (merged) {
        for (int row = 0; row < kRowCount; ++row)
            record[kRecordRows + row] = static_cast<unsigned char>(record[kRecordRows + row] | editor.copy.bytes[kRecordRows + row]);
    } else {
        std::memcpy(record, editor.copy.bytes, kRecordLength);
        editor.font.pins[editor.glyph] = editor.copy.bytes[kRecordLength];
    }
    follow_the_drawing(editor.font, editor.glyph);
}

}  // namespace

void paste_glyph(Editor& editor, bool merged) {
    end_the_stroke(editor);
    if (!editor.has_copy) {
        show_message(editor, true, "nothing copied yet: y copies a glyph, or in a selection (v) a part of one");
        return;
    }
    if (editor.copy_is_part) {
        change_glyph(editor, false, [&] { put_part(editor.font, editor.glyph, editor.part, editor.row, editor.column, merged); });
        show_message(editor, false, "a part of glyph %d put%s at the cursor", editor.copied_from, merged ? " merged" : "");
        return;
    }
    change_glyph(editor, false, [&] { put_glyph(editor, merged); });
    show_message(editor, false, "glyph %d put %sover glyph %d", editor.copied_from, merged ? "merged " : "", editor.glyph);
}

void start_selecting(Editor& editor) {
    end_the_stroke(editor);
    editor.pen = Pen::up;
    editor.mode = Mode::selecting;
    editor.lifted = false;
    editor.select_row = editor.row;
    editor.select_column = editor.column;
}

void stop_selecting(Editor& editor) { editor.mode = Mode::drawing; }

Area selected_area(const Editor& editor) {
    return area_between(editor.select_row, editor.select_column, editor.row, editor.column);
}

void within_selection(Editor& editor, void (*tool)(EditedFont&, int, const Area&)) {
    editor.lifted = false;
    change_glyph(editor, false, [&] { tool(editor.font, editor.glyph, selected_area(editor)); });
}

void copy_part(Editor& editor) {
    Area area = selected_area(editor);
    editor.part = part_of(editor.font, editor.glyph, area);
    editor.has_copy = editor.copy_is_part = true;
    editor.copied_from = editor.glyph;
    editor.mode = Mode::drawing;
    editor.row = area.top;
    editor.column = area.left;
    show_message(editor, false, "copied a part of glyph %d, %dx%d: p or P puts it at the cursor", editor.glyph,
                 area.width(), area.height());
}

namespace {

void lift_part(Editor& editor) {
    Area area = selected_area(editor);
    editor.lifted_part = part_of(editor.font, editor.glyph, area);
    editor.lifted_from = area;
    std::memcpy(editor.rows_under, rows_of(editor.font, editor.glyph), kRowCount);
    editor.lifted = true;
}

// The lifted part laid over the rows it was lifted from, at `area`.
void lay_part(Editor& editor, const Area& area) {
    std::memcpy(rows_of(editor.font, editor.glyph), editor.rows_under, kRowCount);
    clear_area(editor.font, editor.glyph, editor.lifted_from);
    put_part(editor.font, editor.glyph, editor.lifted_part, area.top, area.left, true);
}

}  // namespace

// The selection moves with its ink, the cursor with it; at the cell's edge it stops.
void move_part(Editor& editor, Shift where, int times) {
    int rows = where == Shift::up ? -1 : where == Shift::down ? 1 : 0;
    int columns = where == Shift::left ? -1 : where == Shift::right ? 1 : 0;
    Area area = selected_area(editor);
    int steps = 0;
    for (; steps < times; ++steps) {
        Area next{area.top + rows, area.left + columns, area.bottom + rows, area.right + columns};
        if (next.top < 0 || next.left < 0 || next.bottom >= kRowCount || next.right >= kColumnCount) break;
        area = next;
    }
    if (steps < times) show_message(editor, true, "the selection is at the cell's edge: moved, its ink would be lost");
    if (steps == 0) return;
    if (!editor.lifted) lift_part(editor);
    change_glyph(editor, false, [&] { lay_part(editor, area); });
    editor.select_row += rows * steps;
    editor.select_column += columns * steps;
    editor.row += rows * steps;
    editor.column += columns * steps;
}

void draw_line(Editor& editor) {
    editor.lifted = false;
    change_glyph(editor, false, [&] {
        line_between(editor.font, editor.glyph, editor.select_row, editor.select_column, editor.row, editor.column);
    });
}

void undo_step(Editor& editor, int times) {
    for (int step = 0; step < times; ++step)
        take_step(editor, undo, "undone",
                  is_modified(editor.history) ? "nothing more to undo: the font on disk differs from this"
                                              : "nothing to undo: this is the font as it was opened");
}

void redo_step(Editor& editor, int times) {
    for (int step = 0; step < times; ++step) take_step(editor, redo, "redone", "nothing to redo");
}

void start_finding(Editor& editor) {
    editor.mode = Mode::find;
    show_message(editor, false, "f: type the character whose glyph to go to");
}

void start_line(Editor& editor, Mode mode, const char* text) {
    editor.mode = mode;
    std::snprintf(editor.line.text, sizeof editor.line.text, "%s", text);
    editor.line.length = static_cast<int>(std::strlen(editor.line.text));
    clear_message(editor);
}

void show_help(Editor& editor) {
    editor.after_help = editor.mode == Mode::map || editor.mode == Mode::selecting ? editor.mode : Mode::drawing;
    editor.mode = Mode::help;
}

void open_map(Editor& editor) {
    end_the_stroke(editor);
    editor.mode = Mode::map;
    editor.map_glyph = editor.glyph;
    editor.map_digit = -1;
}

void move_in_map(Editor& editor, int rows, int columns) {
    int row = editor.map_glyph / kMapColumns + rows;
    int column = editor.map_glyph % kMapColumns + columns;
    int glyph = row * kMapColumns + column;
    if (row < 0 || column < 0 || column >= kMapColumns || glyph >= kGlyphCount) return;  // the map's edge
    editor.map_glyph = glyph;
    editor.map_digit = -1;
}

void take_from_map(Editor& editor) {
    editor.mode = Mode::drawing;
    go_to_glyph(editor, editor.map_glyph);
}

void leave_map(Editor& editor) { editor.mode = Mode::drawing; }

void ask_to_quit(Editor& editor) {
    end_the_stroke(editor);
    if (!is_modified(editor.history)) {
        quit_now(editor);
        return;
    }
    // The answer comes with the next key, through the quitting case of handle_key.
    editor.mode = Mode::quitting;
    show_message(editor, false, "Save the changes to %s? (y)es, (n)o, (c)ancel", editor.font_name);
}

void save(Editor& editor, bool even_if_changed, bool then_quit) {
    end_the_stroke(editor);
    // The mode goes back to drawing before the save, since follow_the_save may set it to
    // overwriting; the other way round, that question would be lost. The quit request must
    // likewise be stored before the result is looked at.
    editor.mode = Mode::drawing;
    editor.quit_after_save = then_quit;
    follow_the_save(editor, save_font(editor, even_if_changed));
}

void draw_all_again(Editor& editor) { editor.redraw_all = true; }

void suspend(Editor& editor) {
    end_the_stroke(editor);
    terminal_suspend();
}

void click(Editor& editor, const Key& key) {
    int row = 0;
    int column = 0;
    bool on_drawing = pixel_at_screen(key.row, key.column, row, column);
    // A release ends the stroke wherever the pointer is, even outside the drawing; otherwise
    // painting would stay on and later drags would go on painting.
    if (key.action == MouseAction::release) {
        end_the_stroke(editor);
        return;
    }
    // The wheel steps through the glyphs from any place on the screen, and go_to_glyph ends a
    // stroke under way.
    if (key.action == MouseAction::wheel_up || key.action == MouseAction::wheel_down) {
        go_to_glyph(editor, editor.glyph + (key.action == MouseAction::wheel_up ? -1 : 1));
        return;
    }
    if (key.button != 0) return;
    if (key.action == MouseAction::drag) {
        // A drag paints only if its press was on the drawing. One that strays outside is passed
        // over without ending the stroke, so it paints again when it comes back in.
        if (!editor.painting || !on_drawing) return;
        editor.row = row;
        editor.column = column;
        bool ink = editor.paint_inks;
        change_glyph(editor, true, [&] { set_pixel(editor.font, editor.glyph, row, column, ink); });
        return;
    }
    int glyph = 0;
    if (!on_drawing) {
        // A press outside the drawing picks the glyph shown at that spot, if there is one.
        if (glyph_at_screen(editor, key.row, key.column, glyph)) go_to_glyph(editor, glyph);
        return;
    }
    // A press toggles the pixel, and the drag that follows paints what it gave.
    end_the_stroke(editor);
    editor.row = row;
    editor.column = column;
    editor.painting = true;
    // The choice is made from the pixel before it changes and then kept for the drag. Pressed on
    // an inked pixel, the whole drag erases, even over pixels that were blank already.
    editor.paint_inks = !pixel_at(editor.font, editor.glyph, row, column);
    bool ink = editor.paint_inks;
    // As part of a stroke, though it is the first pixel: the drags that follow join it, and one
    // undo takes back press and drag together.
    change_glyph(editor, true, [&] { set_pixel(editor.font, editor.glyph, row, column, ink); });
}

namespace {

// ":w FILE", ":wq FILE", ":saveas FILE" (each with '!' to write over a file that exists).
void save_as(Editor& editor, const char* name, bool over_existing, bool edit_it, bool then_quit) {
    end_the_stroke(editor);
    editor.mode = Mode::drawing;
    editor.quit_after_save = then_quit;
    // When edit_it is set, as for saveas, the editor is asked to go on with the new file; the
    // other forms write there without it.
    follow_the_save(editor, save_font_as(editor, name, over_existing, edit_it));
}

// The character's glyph, if the font has one for it.
bool glyph_of_character(char32_t code, int& glyph) {
    // The glyph number is the character's code: A is 65 and é, U+00E9, is 233. Code 0 is refused
    // here, though its glyph can be reached by number or by stepping.
    if (code == 0 || code >= static_cast<char32_t>(kGlyphCount)) return false;
    glyph = static_cast<int>(code);
    return true;
}

void set_sample(Editor& editor, const char* text) {
    // The text is parsed into a separate record, so one that fails leaves the sample on screen as
    // it was. Both statics keep their contents between calls, and the map is filled on the first
    // call only.
    static Sample parsed;
    static CharacterMap latin1;  // the editor's sample, as sample's without --charset
    if (latin1.count == 0) latin1_map(latin1);
    char problem[160];
    if (!parse_sample(text, latin1, parsed, problem)) {
        show_message(editor, true, problem);
        return;
    }
    // A longer sample is cut to what the editor's own array holds; no message is given for it.
    editor.sample_length = parsed.count < kLongestSampleLine ? parsed.count : kLongestSampleLine;
    std::memcpy(editor.sample, parsed.glyphs, static_cast<std::size_t>(editor.sample_length));
}

void rename_font(Editor& editor, const char* folder_and_name) {
    CalculatorName parts;
    if (!split_calculator_name(folder_and_name, parts)) {
        show_message(editor, true, "name takes FOLDER/NAME, each of at most 7 characters of printable ASCII");
        return;
    }
    Change change = begin_change(editor.font, kNamesTarget, editor.row, editor.column);
    set_names(editor.font, parts.folder, parts.name);
    if (end_change(editor.history, editor.font, change, false)) keep_the_edit(editor);
    DeclaredNameNote what;
    if (!header_compiles(editor.font.bytes, sizeof editor.font.bytes, Renaming::editor_command, what))
        show_message(editor, false, what);
}

// ":offset 3", ":width auto": a number pinned, or given back to the drawing.
void pin(Editor& editor, int number, const char* value) {
    static const char* const kNames[] = {"offset", "width", "height"};
    // Stays -1 for auto, which pin_number takes as giving the number back to the drawing.
    int pinned = -1;
    char* end = nullptr;
    if (std::strcmp(value, "auto") != 0) {
        long given = std::strtol(value, &end, 10);
        // strtol alone would accept leading blanks or a sign, so the first character must be a
        // digit; this also refuses an empty value. "3x" fails because the reading stops before the
        // end, and a huge number comes back as the largest long, which is above 255.
        if (*value < '0' || *value > '9' || *end != '\0' || given > 255) {
            show_message(editor, true, "%s takes a number from 0 to 255, or auto to follow the drawing", kNames[number]);
            return;
        }
        pinned = static_cast<int>(given);
    }
    change_glyph(editor, false, [&] { pin_number(editor.font, editor.glyph, number, pinned); });
}

// :baseline N, :xheight N, :capheight N (or auto): a guide the drawing shows,
// for this session; the font holds none.
void pin_guide(Editor& editor, Guide guide, const char* value) {
    static const char* const kNames[] = {"baseline", "xheight", "capheight"};
    int& pin = editor.guide_pins[static_cast<int>(guide)];
    if (std::strcmp(value, "auto") == 0) {
        pin = -1;
        return show_message(editor, false, "%s: from the font's letters", kNames[static_cast<int>(guide)]);
    }
    char* end = nullptr;
    long given = std::strtol(value, &end, 10);
    if (*value < '0' || *value > '9' || *end != '\0' || given > kRowCount) {
        show_message(editor, true, "%s takes a number of rows from 0 to %d, or auto to follow the font",
                     kNames[static_cast<int>(guide)], kRowCount);
        return;
    }
    pin = static_cast<int>(given);
}

// ":r FONT [GLYPHS]": FONT the first word, GLYPHS the rest, as --glyphs takes
// them; one step, undone as one.
void take_glyphs_from(Editor& editor, const char* words) {
    static char name[kLongestLine];
    std::size_t length = std::strcspn(words, " ");
    if (length == 0) {
        show_message(editor, true, "r takes FONT [GLYPHS]: the glyphs of another font, 'A'-'Z' or 32-126 for some");
        return;
    }
    std::memcpy(name, words, length);
    name[length] = '\0';
    const char* ranges = words + length;
    while (*ranges == ' ') ++ranges;
    static GlyphSet glyphs;
    glyphs = GlyphSet{};
    QuotedGlyph refused;
    if (*ranges != '\0' && !parse_glyph_ranges(ranges, glyphs, refused)) {
        char why[112] = "";
        if (refused.length > 0) why_no_glyph(refused, why);
        if (why[0] != '\0')
            show_message(editor, true, "r: %s", why);
        else
            show_message(editor, true, "r takes glyphs as ranges such as 32-126 or 'A'-'Z', not %.60s", ranges);
        return;
    }
    static EditedFont to;
    TakenGlyphs taken{};
    end_the_stroke(editor);
    if (!take_glyphs(editor, name, glyphs, to, taken)) return;
    editor.lifted = false;
    record_whole_change(editor.history, editor.font, to);
    keep_the_edit(editor);
    char cut[64] = "";
    if (taken.cut > 0) std::snprintf(cut, sizeof cut, ", %d cut at the cell's edges", taken.cut);
    show_message(editor, false, "took %d glyph%s from %.120s%s", taken.count, taken.count == 1 ? "" : "s", name, cut);
}

// The words of a command line: the first, and the rest after the blanks that follow it.
bool command_is(const char* line, const char* word, const char** rest) {
    std::size_t length = std::strlen(word);
    // The word must end where the line's word does: "width 3" does not match "w", since the next
    // character is "i". The rest may itself hold blanks, so a file name with spaces arrives in one
    // piece.
    if (std::strncmp(line, word, length) != 0 || (line[length] != '\0' && line[length] != ' ')) return false;
    *rest = line + length;
    while (**rest == ' ') ++*rest;
    return true;
}

void run_command(Editor& editor, const char* line) {
    while (*line == ' ') ++line;
    const char* rest = nullptr;
    char* end = nullptr;
    long number = std::strtol(line, &end, 10);
    if (*line >= '0' && *line <= '9' && *end == '\0') {
        if (number < kGlyphCount)
            go_to_glyph(editor, static_cast<int>(number));
        else
            show_message(editor, true, "the glyphs are 0 to %d", kGlyphCount - 1);
        return;
    }
    if (std::strcmp(line, "w") == 0 || std::strcmp(line, "w!") == 0) return save(editor, line[1] == '!', false);
    if (std::strcmp(line, "wq") == 0 || std::strcmp(line, "x") == 0 || std::strcmp(line, "wq!") == 0)
        return save(editor, line[2] == '!', true);
    for (const char* word : {"w", "w!", "wq", "wq!", "x", "x!", "saveas", "saveas!"}) {
        if (!command_is(line, word, &rest) || *rest == '\0') continue;
        bool over_existing = word[std::strlen(word) - 1] == '!';
        bool edit_it = word[0] == 's';
        return save_as(editor, rest, over_existing, edit_it, word[0] == 'x' || word[1] == 'q');
    }
    if (std::strcmp(line, "q") == 0) return ask_to_quit(editor);
    if (std::strcmp(line, "q!") == 0) return quit_now(editor);
    if (command_is(line, "name", &rest)) return rename_font(editor, rest);
    if (command_is(line, "sample", &rest)) return set_sample(editor, rest);
    if (command_is(line, "offset", &rest)) return pin(editor, 0, rest);
    if (command_is(line, "width", &rest)) return pin(editor, 1, rest);
    if (command_is(line, "height", &rest)) return pin(editor, 2, rest);
    if (command_is(line, "baseline", &rest)) return pin_guide(editor, Guide::baseline, rest);
    if (command_is(line, "xheight", &rest)) return pin_guide(editor, Guide::x_height, rest);
    if (command_is(line, "capheight", &rest)) return pin_guide(editor, Guide::cap_height, rest);
    if (command_is(line, "help", &rest)) return show_help(editor);
    if (command_is(line, "r", &rest)) return take_glyphs_from(editor, rest);
    if (*line != '\0') show_message(editor, true, "not a command: %.60s (? shows them all)", line);
}

// False when the line is full: a character is never dropped unseen (a path cut
// short would name another file).
bool put_in_line(TypedLine& line, char32_t code) {
    char bytes[4];
    auto count = static_cast<int>(encode_utf8(code, bytes));
    if (line.length + count >= static_cast<int>(sizeof line.text)) return false;
    std::memcpy(line.text + line.length, bytes, static_cast<std::size_t>(count));
    line.length += count;
    line.text[line.length] = '\0';
    return true;
}

void tell_line_full(Editor& editor) {
    show_message(editor, true, "the line is full: it takes at most %d bytes", kLongestLine - 1);
}

void take_back_character(TypedLine& line) {
    while (line.length > 0 && (static_cast<unsigned char>(line.text[line.length - 1]) & 0xC0) == 0x80) --line.length;
    // The loop has passed over the character's continuation bytes, those of the form 10xxxxxx, and
    // this drops its first byte. For ç, A7 goes in the loop and C3 here; a plain ASCII character
    // goes here alone.
    if (line.length > 0) --line.length;
    line.text[line.length] = '\0';
}

// A line typed at the bottom: Enter takes it, Escape (or Ctrl-C) gives it up.
void type_in_line(Editor& editor, const Key& key) {
    TypedLine& line = editor.line;
    clear_message(editor);
    bool cancel = key.name == KeyName::escape || (key.name == KeyName::control && key.code == 'c');
    if (cancel || (key.name == KeyName::backspace && line.length == 0 && editor.mode == Mode::command)) {
        editor.mode = Mode::drawing;
        return;
    }
    if (key.name == KeyName::backspace) return take_back_character(line);
    if (key.name == KeyName::control && key.code == 'u') {
        line.length = 0;
        line.text[0] = '\0';
        return;
    }
    if (key.name == KeyName::character) {
        if (!put_in_line(line, key.code)) tell_line_full(editor);
        return;
    }
    if (key.name != KeyName::enter) return;
    Mode was = editor.mode;
    editor.mode = Mode::drawing;
    if (was == Mode::command) run_command(editor, line.text);
    if (was == Mode::sample) set_sample(editor, line.text);
}

// A key over the drawing, as the key table says. A key of two (ZZ) waits for
// its second key; only a character ends the wait, which any other key leaves
// as it is.
// A count's digits, 1 to 9 first (0 alone is a key), told on the bottom line
// while they are typed; as large as a number need be, never wrapped.
bool took_count_digit(Editor& editor, const Key& key) {
    bool digit = key.name == KeyName::character && key.code >= '0' && key.code <= '9';
    if (!digit || (key.code == '0' && editor.count == 0) || editor.first_key.name != KeyName::unknown) return false;
    constexpr int kLargestCount = 9999;
    editor.count = editor.count * 10 + static_cast<int>(key.code - '0');
    if (editor.count > kLargestCount) editor.count = kLargestCount;
    show_message(editor, false, "%d", editor.count);
    return true;
}

// In the map, two hex digits choose a glyph: its row (0 to F), then its column.
bool took_map_digit(Editor& editor, const Key& key) {
    int digit = -1;
    if (key.name == KeyName::character && key.code >= '0' && key.code <= '9') digit = static_cast<int>(key.code - '0');
    if (key.name == KeyName::character && key.code >= 'a' && key.code <= 'f') digit = static_cast<int>(key.code - 'a') + 10;
    if (key.name == KeyName::character && key.code >= 'A' && key.code <= 'F') digit = static_cast<int>(key.code - 'A') + 10;
    if (digit < 0) return false;
    if (editor.map_digit < 0) {
        editor.map_digit = digit;
        show_message(editor, false, "glyph 0x%X_: its column, 0 to F", digit);
        return true;
    }
    int glyph = editor.map_digit * kMapColumns + digit;
    editor.map_digit = -1;
    if (glyph >= kGlyphCount) {
        show_message(editor, true, "the font's last glyph is 0xFE, 254");
        return true;
    }
    editor.map_glyph = glyph;
    return true;
}

void drawing_key(Editor& editor, const Key& key) {
    if (key.name != KeyName::mouse) clear_message(editor);
    if (editor.mode == Mode::map ? took_map_digit(editor, key) : took_count_digit(editor, key)) return;
    KeyChord first = kNoKey;
    if (key.name == KeyName::character) {
        first = editor.first_key;
        editor.first_key = kNoKey;
    }
    const KeyCommand* command = find_key_command(editor.mode, first, key);
    if (command == nullptr && first.name != KeyName::unknown) command = find_key_command(editor.mode, kNoKey, key);
    int count = editor.count;
    if (command != nullptr || !begins_two_keys(editor.mode, key)) editor.count = 0;  // gg keeps it for its second g
    if (command != nullptr) return command->action(editor, key, count);
    if (key.name == KeyName::character && begins_two_keys(editor.mode, key)) {
        editor.first_key = KeyChord{key.name, key.code, key.shift};
        return;
    }
    if (key.name == KeyName::character || key.name == KeyName::control)
        show_message(editor, true, "no key does that here: ? shows the keys");
}

// 'f' typed: this key names the glyph to go to.
void find_key(Editor& editor, const Key& key) {
    editor.mode = Mode::drawing;
    clear_message(editor);
    int glyph = 0;
    if (key.name == KeyName::character && glyph_of_character(key.code, glyph))
        go_to_glyph(editor, glyph);
    else if (key.name == KeyName::control)  // Ctrl-A is U+0001
        go_to_glyph(editor, static_cast<int>(key.code - 'a') + 1);
    else if (key.name == KeyName::tab && !key.shift)
        go_to_glyph(editor, '\t');
    else if (key.name == KeyName::character)
        show_message(editor, true, "the font's glyphs are the characters U+0001 to U+00FE (:NUMBER for any)");
    else if (key.name != KeyName::escape)
        show_message(editor, true, "f takes a character, or Ctrl with a letter: :NUMBER goes to any glyph");
}

// Asked whether to save the changes before quitting: y, n, or any other key to go back.
void quitting_key(Editor& editor, const Key& key) {
    editor.mode = Mode::drawing;
    clear_message(editor);
    if (key.name == KeyName::character && (key.code == 'y' || key.code == 'Y')) return save(editor, false, true);
    if (key.name == KeyName::character && (key.code == 'n' || key.code == 'N')) return quit_now(editor);
}

// Asked whether to write over a font that changed on disk: y, or any other key not to.
void overwriting_key(Editor& editor, const Key& key) {
    editor.mode = Mode::drawing;
    if (key.name == KeyName::character && (key.code == 'y' || key.code == 'Y'))
        return save(editor, true, editor.quit_after_save);
    show_message(editor, false, "not written");
}

// r, d or q, asked at the start about an edit the recovery file kept.
void recovery_key(Editor& editor, const Key& key) {
    if (key.name != KeyName::character) return;
    // A negative length marks a kept edit that could not be used. The r key then does nothing, and
    // only d and q answer the question; other keys leave it standing.
    bool damaged = editor.kept.font.length < 0;
    if (key.code == 'r' && !damaged) {
        // One step from the font on disk, undone as one (u).
        start_history(editor.history);
        // False means that no difference was recorded. The font is then marked unsaved by hand, or
        // keep_the_edit below would find it unmodified and remove the recovery file.
        if (!record_whole_change(editor.history, editor.font, editor.kept.font)) mark_unsaved(editor.history);
        editor.mode = Mode::drawing;
        keep_the_edit(editor);
        show_message(editor, false, "the kept edit is back (u takes it back): save it (:w) to keep it in %s",
                     editor.font_name);
    } else if (key.code == 'd') {
        drop_kept_edit(editor.recovery);
        editor.mode = Mode::drawing;
        show_message(editor, false, "the kept edit is discarded");
    } else if (key.code == 'q') {
        // Unlike d, q keeps the recovery file, so the same question can be asked at the next
        // start.
        leave_kept_edit(editor.recovery);
        editor.done = true;
    }
}

// A paste is text, never keys (a paste holding ZZ saves nothing): the sample
// line's text, or the rest of a line typed at the bottom. Its line ends are
// blanks; anything else is dropped with a note, and a question waits on.
void take_paste(Editor& editor) {
    TypedLine& pasted = editor.pasted;
    // Cleared before any of the returns below, or the keys typed next would still be taken as
    // pasted text.
    editor.pasting = false;
    // While a question is open or the screen is too small the paste is dropped without a message,
    // so it can neither answer the question nor hide it.
    if (asks(editor.mode) || editor.too_small) return;
    if (editor.mode == Mode::command || editor.mode == Mode::sample) {
        // Two tests: the first is for the joined text, the second for a paste that paste_key
        // marked as too long. Its length is then kLongestLine - 1, which an empty line would let
        // through the first test.
        if (editor.line.length + pasted.length >= kLongestLine || pasted.length + 1 >= kLongestLine) {
            tell_line_full(editor);
            return;
        }
        // One byte more than the length, to bring the terminator along.
        std::memcpy(editor.line.text + editor.line.length, pasted.text, static_cast<std::size_t>(pasted.length) + 1);
        editor.line.length += pasted.length;
        return;
    }
    if (editor.mode == Mode::drawing) {
        // Shown before the text is parsed, so that an error from set_sample takes its place and is
        // not covered by it.
        show_message(editor, false, "the pasted text is the sample line");
        set_sample(editor, pasted.text);
        return;
    }
    // Reached from find or help: the paste ends that mode, and the text is not used.
    editor.mode = Mode::drawing;
    show_message(editor, true, "a paste is taken as the sample line, or into a line typed at the bottom");
}

// A paste too long for any line is gathered to its end all the same, and then
// refused whole (pasted.length stays at the line's limit).
void paste_key(Editor& editor, const Key& key) {
    TypedLine& pasted = editor.pasted;
    if (key.name == KeyName::paste_ends) return take_paste(editor);
    bool give_up = key.name == KeyName::escape || (key.name == KeyName::control && key.code == 'c');
    // Until the paste is known to have stalled, Escape and Ctrl-C are taken as part of it and have
    // no effect.
    if (editor.paste_stalled && give_up) {
        editor.pasting = false;
        show_message(editor, false, "the paste is given up");
        return;
    }
    bool fits = true;
    if (key.name == KeyName::character) fits = put_in_line(pasted, key.code);
    if (key.name == KeyName::enter || key.name == KeyName::tab) fits = put_in_line(pasted, ' ');
    // Once one character has failed to fit, the length is put at the limit so that the later ones
    // fail as well. Otherwise a three-byte character could be dropped and a one-byte character
    // after it still go in, leaving a text with a hole.
    if (!fits) pasted.length = kLongestLine - 1;
}

// On a screen too small to show what a key would do, the keys that still act.
void small_screen_key(Editor& editor, const Key& key) {
    bool quit = (key.name == KeyName::character && key.code == 'q') ||
                (key.name == KeyName::control && (key.code == 'x' || key.code == 'q' || key.code == 'c'));
    if (quit) {
        editor.mode = Mode::drawing;
        editor.first_key = kNoKey;
        clear_message(editor);
        ask_to_quit(editor);
    } else if (key.name == KeyName::control && key.code == 'l') {
        editor.redraw_all = true;
    }
}

}  // namespace

// A terminal sends a paste's end right after it: one that never comes (a
// terminal that lost it) would leave every key taken as pasted text.
void paste_stalls(Editor& editor) {
    // Repeated calls during the same paste do nothing after the first, so the message is set once.
    // The paste is not ended here: its end may still come and is then taken as usual.
    if (!editor.pasting || editor.paste_stalled) return;
    editor.paste_stalled = true;
    show_message(editor, true, "a paste that never ended: Esc or Ctrl-C gives it up");
}

// The modes that wait for an answer. Their keys are handled even on a screen too small for
// drawing, and a paste does not disturb them.
bool asks(Mode mode) { return mode == Mode::quitting || mode == Mode::overwriting || mode == Mode::recovering; }

void start_editor(Editor& editor, bool unicode) {
    start_history(editor.history);
    editor.glyph = 'A';
    editor.row = editor.column = 0;
    editor.pen = Pen::up;
    editor.has_copy = editor.copy_is_part = editor.painting = false;
    for (int& pin : editor.guide_pins) pin = -1;
    editor.mode = Mode::drawing;
    clear_message(editor);
    editor.line.length = 0;
    editor.first_key = kNoKey;
    editor.done = editor.redraw_all = editor.too_small = editor.pasting = editor.paste_stalled = false;
    editor.unicode = unicode;
    editor.exit_status = 0;
    set_sample(editor, kDefaultSample);
}

void handle_key(Editor& editor, const Key& key) {
    if (editor.pasting) return paste_key(editor, key);
    if (key.name == KeyName::paste_begins) {
        editor.pasting = true;
        editor.paste_stalled = false;
        editor.pasted.length = 0;
        editor.pasted.text[0] = '\0';
        return;
    }
    if (editor.too_small && !asks(editor.mode)) return small_screen_key(editor, key);
    switch (editor.mode) {
        case Mode::drawing:
        case Mode::selecting:
        case Mode::map: return drawing_key(editor, key);
        case Mode::command:
        case Mode::sample: return type_in_line(editor, key);
        case Mode::find: return find_key(editor, key);
        case Mode::quitting: return quitting_key(editor, key);
        case Mode::overwriting: return overwriting_key(editor, key);
        case Mode::help:
            editor.mode = editor.after_help;
            return;
        case Mode::recovering: return recovery_key(editor, key);
    }
}

// Ends the editor without a question, for when no answer can be expected: unsaved changes stay in
// the recovery file for the next start, and the exit status is 1.
void abandon_editor(Editor& editor) {
    if (is_modified(editor.history))
        leave_kept_edit(editor.recovery);
    else
        drop_kept_edit(editor.recovery);
    editor.done = true;
    editor.exit_status = 1;
}

void show_message(Editor& editor, bool error, const char* text) { show_message(editor, error, "%s", text); }

void clear_message(Editor& editor) { editor.message.text[0] = '\0'; }
