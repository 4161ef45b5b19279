// The keys follow vim's habits where vim has one (hjkl, u and Ctrl-R, y and p,
// :w and :q, ZZ, f, ~), nano's where it has one (Ctrl-S, Ctrl-X, the question
// before quitting with unsaved changes).
#include "editor/key_table.h"

#include "editor/editing.h"

namespace {

// The code is the character itself and shift stays false, so a capital is told from a small letter
// by its code alone: 'H' is 72 and 'h' is 104. A typed character whose key had shift set would
// match no row built here.
constexpr KeyChord character(char32_t code) { return {KeyName::character, code, false}; }
// The letter is kept as a plain small letter, not as a control byte: Ctrl-R is {control, 'r',
// false}. The name keeps it apart from the character 'r', and since codes are compared exactly, a
// row written with control('R') would be another key.
constexpr KeyChord control(char letter) { return {KeyName::control, static_cast<char32_t>(letter), false}; }
// These keys are told by name and shift, with the code fixed at 0. Tab and Shift-Tab therefore
// differ in the last field only, {tab, 0, false} and {tab, 0, true}, and can have opposite
// actions.
constexpr KeyChord named(KeyName name, bool shift = false) { return {name, 0, shift}; }

// One bit for each mode, joined with | where a row acts in more than one. The lookups test a row's
// bits against the current mode's bit with &, so a mode left out of a row makes the key do nothing
// there through that row.
constexpr unsigned kDrawing = in_mode(Mode::drawing);
// No row joins this bit with another: the map has rows of its own even for h j k l and '?',
// because moving there goes through move_in_map and not move_cursor.
constexpr unsigned kMap = in_mode(Mode::map);
// Selecting shares the cursor moves, undo, redo and help with drawing. Keys such as n, p, q, ':'
// and Ctrl-S have no row with this bit, so they find no command until the selection is ended.
constexpr unsigned kSelect = in_mode(Mode::selecting);

// A key's count, or once where none was typed.
constexpr int once(int count) { return count > 0 ? count : 1; }
// A glyph by number: the count typed before the key (7G, 7gg), or `otherwise`.
int counted_glyph(int count, int otherwise) { return count == 0 ? otherwise : count < kGlyphCount ? count : kGlyphCount - 1; }

// The help screen's lines of keys; the rest of it (its title, headings and the
// commands typed after ':') is view.cpp's.
constexpr HelpText kMoveHelp = {3, 2, "h j k l, arrows  a pixel"};
// These keys turn an absolute column into the relative step move_cursor takes: from column 3, 0
// moves by -3, and $ by kColumnCount - 1 - 3. They ignore a count.
constexpr HelpText kRowEndsHelp = {4, 2, "0 $ Home End     a row's ends"};
constexpr HelpText kToggleHelp = {6, 2, "space            toggle the pixel"};
// In drawing, x clears one pixel; while selecting, x has another row and clears the whole selected
// area, which kSelectHelp tells.
constexpr HelpText kInkHelp = {7, 2, "i x              ink it, clear it"};
// The '\n' goes on in row 9 from column 2 again, so the 17 spaces after it bring the words under
// the description above. Row 9 must stay free for it, which is why the next line of this column
// starts at row 10.
constexpr HelpText kPenHelp = {8, 2, "d e              a pen that inks,\n                 erases each move"};
// Esc has one row in each of the three modes: here it lifts the pen, while selecting it ends the
// selection, and in the map it leaves the map.
constexpr HelpText kPenUpHelp = {10, 2, "Esc              the pen up"};
constexpr HelpText kMouseHelp = {11, 2, "mouse            a click toggles,\n                 a drag paints"};
// The target is the current glyph plus the count, or plus one without a count: 5n at glyph 65 asks
// go_to_glyph for 70. The sum is passed on without a bound, so near the end of the font it can lie
// past the last glyph.
constexpr HelpText kNextHelp = {3, 37, "n ] PgDn Tab  the next glyph"};
// The same step downwards, so N at glyph 0 passes -1 to go_to_glyph. Shift-Tab does this too, but
// its row has no help line.
constexpr HelpText kBeforeHelp = {4, 37, "N [ PgUp      the one before"};
// f is a row for a single key, not the prefix of a two-key command: a prefix would need one row
// for each character that may follow, so start_finding takes over instead.
constexpr HelpText kFindHelp = {5, 37, "f CHARACTER   the glyph of that character"};
// p and P both call paste_glyph, and P passes true for the merged put. While selecting, y goes to
// copy_part instead, and p and P have no row.
constexpr HelpText kCopyHelp = {7, 37, "y p P         copy, put, put merged"};
constexpr HelpText kSelectHelp = {1, 0, "Parts   v, moves: y copy  x clear  | _ ~ R box  \\ line  H J K L move  Esc"};
// Both ways of shifting pass the count as the distance, so 3H shifts left by three. The same keys
// while selecting call move_part, which is given the same direction and distance.
constexpr HelpText kShiftHelp = {8, 37, "H J K L       shift the drawing a pixel\nShift-arrows  (also)"};
// The action hands whole_glyph the function that changes the drawing. While selecting, the same
// characters hand within_selection the matching function for an area.
constexpr HelpText kMirrorHelp = {10, 37, "| _           mirror it, turn it over"};
constexpr HelpText kInvertHelp = {11, 37, "~ X           invert it, clear it\n(within its box: width, height, Y offset)"};
// A count is the number of steps asked for, so 3u asks for three. Undo and redo act while
// selecting too.
constexpr HelpText kUndoHelp = {13, 0, "Undo    u  undo, Ctrl-R  redo"};
constexpr HelpText kSampleHelp = {15, 37, "Sample line  t, or :sample TEXT"};
constexpr HelpText kSaveHelp = {16, 0, "Saving  Ctrl-S or :w  save"};
// ZZ calls the same save as Ctrl-S and differs only in its last argument, true here. The row names
// 'Z' as both prefix and key, so a single Z matches no command.
constexpr HelpText kSaveAndQuitHelp = {16, 37, "ZZ, :wq or :x  save and quit"};
// Ctrl-C asks to quit as well, but its row has nullptr for help, so it is not told here.
constexpr HelpText kQuitHelp = {18, 0, "Quitting q, Ctrl-X, Ctrl-Q or :q  quit (asking first if unsaved); :q!  discard"};
// Three texts share row 19. This one is 29 characters long and must end before column 33, where
// the next begins; that one ends before column 65 in turn. Longer words here would run into their
// neighbour.
constexpr HelpText kRedrawHelp = {19, 0, "Screen  Ctrl-L  draw it again"};
constexpr HelpText kSuspendHelp = {19, 33, "Ctrl-Z  suspend (in a shell)"};
constexpr HelpText kHelpHelp = {19, 65, "? or F1  this"};
// The count is the glyph's number, so 7G and 7gg both go to glyph 7, and a count of kGlyphCount or
// more goes to the last glyph. Without a count, gg gives 0 and G gives kGlyphCount - 1. The text
// is 53 characters long, two short of the one at column 55.
constexpr HelpText kFirstLastHelp = {21, 0, "Jumps   gg G  the first, the last glyph (7G: glyph 7)"};
constexpr HelpText kRunHelp = {21, 55, "w b  the next, last ink"};
constexpr HelpText kMapHelp = {22, 0,
                               "Map     m  every glyph at once: hjkl, or its hex digits (41: 'A'); Enter, Esc"};

// Each row is key, prefix, modes, action, help line and manual name. The lambdas capture nothing,
// which lets them convert to the plain function pointer KeyAction; whatever an action needs must
// come through its three arguments. A key may have several rows if their modes differ, as h has.
// If two rows share a mode, prefix and key, the earlier one hides the later, so check for that
// before adding one. Neither g nor Z has a row as a lone key.
constexpr KeyCommand kKeys[] = {
    // Moving
    {character('h'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 0, -1, once(n)); }, &kMoveHelp, "h"},
    {character('j'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 1, 0, once(n)); }, &kMoveHelp, "j"},
    {character('k'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, -1, 0, once(n)); }, &kMoveHelp, "k"},
    {character('l'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 0, 1, once(n)); }, &kMoveHelp, "l"},
    {named(KeyName::left), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 0, -1, once(n)); }, &kMoveHelp,
     "the arrows"},
    {named(KeyName::down), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 1, 0, once(n)); }, &kMoveHelp,
     "the arrows"},
    {named(KeyName::up), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, -1, 0, once(n)); }, &kMoveHelp,
     "the arrows"},
    {named(KeyName::right), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { move_cursor(e, 0, 1, once(n)); }, &kMoveHelp,
     "the arrows"},
    {character('0'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int) { move_cursor(e, 0, -e.column); }, &kRowEndsHelp,
     "0"},
    {named(KeyName::home), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int) { move_cursor(e, 0, -e.column); },
     &kRowEndsHelp, "Home"},
    {character('$'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int) { move_cursor(e, 0, kColumnCount - 1 - e.column); },
     &kRowEndsHelp, "$"},
    {named(KeyName::end), kNoKey, kDrawing | kSelect,
     [](Editor& e, const Key&, int) { move_cursor(e, 0, kColumnCount - 1 - e.column); }, &kRowEndsHelp, "End"},
    // Drawing
    {character(' '), kNoKey, kDrawing, [](Editor& e, const Key&, int) { toggle_pixel(e); }, &kToggleHelp, "Space"},
    {character('i'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { set_pixel_here(e, true); }, &kInkHelp, "i"},
    {character('x'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { set_pixel_here(e, false); }, &kInkHelp, "x"},
    {character('d'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { take_pen(e, Pen::draws); }, &kPenHelp, "d"},
    {character('e'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { take_pen(e, Pen::erases); }, &kPenHelp, "e"},
    {named(KeyName::escape), kNoKey, kDrawing, [](Editor& e, const Key&, int) { put_pen_up(e); }, &kPenUpHelp, "Esc"},
    {named(KeyName::mouse), kNoKey, kDrawing, [](Editor& e, const Key& key, int) { click(e, key); }, &kMouseHelp,
     "mouse"},
    // The glyph
    {character('n'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph + once(n)); }, &kNextHelp, "n"},
    {character(']'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph + once(n)); }, &kNextHelp, "]"},
    {named(KeyName::page_down), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph + once(n)); },
     &kNextHelp, "PageDown"},
    {named(KeyName::tab), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph + once(n)); }, &kNextHelp,
     "Tab"},
    {character('N'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph - once(n)); }, &kBeforeHelp,
     "N"},
    {character('['), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph - once(n)); }, &kBeforeHelp,
     "["},
    {named(KeyName::page_up), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph - once(n)); },
     &kBeforeHelp, "PageUp"},
    {named(KeyName::tab, true), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_glyph(e, e.glyph - once(n)); },
     nullptr, "Shift-Tab"},
    {character('g'), character('g'), kDrawing,
     [](Editor& e, const Key&, int n) { go_to_glyph(e, counted_glyph(n, 0)); }, &kFirstLastHelp, "gg"},
    {character('G'), kNoKey, kDrawing,
     [](Editor& e, const Key&, int n) { go_to_glyph(e, counted_glyph(n, kGlyphCount - 1)); }, &kFirstLastHelp, "G"},
    {character('w'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_ink(e, true, once(n)); }, &kRunHelp,
     "w"},
    {character('b'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { go_to_ink(e, false, once(n)); }, &kRunHelp,
     "b"},
    {character('f'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { start_finding(e); }, &kFindHelp, "f"},
    // The map
    {character('m'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { open_map(e); }, &kMapHelp, "m"},
    {character('h'), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 0, -1); }, &kMapHelp, "h"},
    {character('j'), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 1, 0); }, &kMapHelp, "j"},
    {character('k'), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, -1, 0); }, &kMapHelp, "k"},
    {character('l'), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 0, 1); }, &kMapHelp, "l"},
    {named(KeyName::left), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 0, -1); }, &kMapHelp,
     "the arrows"},
    {named(KeyName::down), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 1, 0); }, &kMapHelp,
     "the arrows"},
    {named(KeyName::up), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, -1, 0); }, &kMapHelp,
     "the arrows"},
    {named(KeyName::right), kNoKey, kMap, [](Editor& e, const Key&, int) { move_in_map(e, 0, 1); }, &kMapHelp,
     "the arrows"},
    {named(KeyName::enter), kNoKey, kMap, [](Editor& e, const Key&, int) { take_from_map(e); }, &kMapHelp, "Enter"},
    {named(KeyName::escape), kNoKey, kMap, [](Editor& e, const Key&, int) { leave_map(e); }, &kMapHelp, "Esc"},
    {character('m'), kNoKey, kMap, [](Editor& e, const Key&, int) { leave_map(e); }, &kMapHelp, "m"},
    {character('q'), kNoKey, kMap, [](Editor& e, const Key&, int) { leave_map(e); }, &kMapHelp, "q"},
    {character('?'), kNoKey, kMap, [](Editor& e, const Key&, int) { show_help(e); }, &kHelpHelp, "?"},
    {character(':'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { start_line(e, Mode::command, ""); }, nullptr,
     ":"},
    {character('y'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { copy_glyph(e); }, &kCopyHelp, "y"},
    {character('p'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { paste_glyph(e); }, &kCopyHelp, "p"},
    {character('H'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::left, once(n)); }, &kShiftHelp,
     "H"},
    {character('J'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::down, once(n)); }, &kShiftHelp,
     "J"},
    {character('K'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::up, once(n)); }, &kShiftHelp, "K"},
    {character('L'), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::right, once(n)); }, &kShiftHelp,
     "L"},
    {named(KeyName::left, true), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::left, once(n)); },
     &kShiftHelp, "Shift with an arrow"},
    {named(KeyName::down, true), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::down, once(n)); },
     &kShiftHelp, "Shift with an arrow"},
    {named(KeyName::up, true), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::up, once(n)); },
     &kShiftHelp, "Shift with an arrow"},
    {named(KeyName::right, true), kNoKey, kDrawing, [](Editor& e, const Key&, int n) { shift_glyph(e, Shift::right, once(n)); },
     &kShiftHelp, "Shift with an arrow"},
    {character('|'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { whole_glyph(e, mirror_drawing); },
     &kMirrorHelp, "|"},
    {character('_'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { whole_glyph(e, flip_drawing); }, &kMirrorHelp,
     "_"},
    {character('~'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { whole_glyph(e, invert_drawing); },
     &kInvertHelp, "~"},
    {character('X'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { whole_glyph(e, clear_drawing); }, &kInvertHelp,
     "X"},
    {character('P'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { paste_glyph(e, true); }, &kCopyHelp, "P"},
    // A part: the selection from where v began to the cursor
    {character('v'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { start_selecting(e); }, &kSelectHelp, "v"},
    {character('v'), kNoKey, kSelect, [](Editor& e, const Key&, int) { stop_selecting(e); }, &kSelectHelp, "v"},
    {named(KeyName::escape), kNoKey, kSelect, [](Editor& e, const Key&, int) { stop_selecting(e); }, &kSelectHelp, "Esc"},
    {character('y'), kNoKey, kSelect, [](Editor& e, const Key&, int) { copy_part(e); }, &kSelectHelp, "y"},
    {character('x'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, clear_area); }, &kSelectHelp, "x"},
    {character('X'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, clear_area); }, &kSelectHelp, "X"},
    {character('|'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, mirror_area); }, &kSelectHelp, "|"},
    {character('_'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, flip_area); }, &kSelectHelp, "_"},
    {character('~'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, invert_area); }, &kSelectHelp, "~"},
    {character('R'), kNoKey, kSelect, [](Editor& e, const Key&, int) { within_selection(e, outline_area); }, &kSelectHelp, "R"},
    {character('\\'), kNoKey, kSelect, [](Editor& e, const Key&, int) { draw_line(e); }, &kSelectHelp, "\\"},
    {character('H'), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::left, once(n)); }, &kSelectHelp, "H"},
    {character('J'), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::down, once(n)); }, &kSelectHelp, "J"},
    {character('K'), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::up, once(n)); }, &kSelectHelp, "K"},
    {character('L'), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::right, once(n)); }, &kSelectHelp, "L"},
    {named(KeyName::left, true), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::left, once(n)); },
     &kSelectHelp, "Shift with an arrow"},
    {named(KeyName::down, true), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::down, once(n)); },
     &kSelectHelp, "Shift with an arrow"},
    {named(KeyName::up, true), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::up, once(n)); },
     &kSelectHelp, "Shift with an arrow"},
    {named(KeyName::right, true), kNoKey, kSelect, [](Editor& e, const Key&, int n) { move_part(e, Shift::right, once(n)); },
     &kSelectHelp, "Shift with an arrow"},
    // Undo, the sample line, saving and quitting, the screen
    {character('u'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { undo_step(e, once(n)); }, &kUndoHelp, "u"},
    {control('r'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int n) { redo_step(e, once(n)); }, &kUndoHelp, "Ctrl-R"},
    {character('t'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { start_line(e, Mode::sample, ""); },
     &kSampleHelp, "t"},
    {control('s'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { save(e, false, false); }, &kSaveHelp, "Ctrl-S"},
    {character('Z'), character('Z'), kDrawing, [](Editor& e, const Key&, int) { save(e, false, true); },
     &kSaveAndQuitHelp, "ZZ"},
    {character('q'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { ask_to_quit(e); }, &kQuitHelp, "q"},
    {control('x'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { ask_to_quit(e); }, &kQuitHelp, "Ctrl-X"},
    {control('q'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { ask_to_quit(e); }, &kQuitHelp, "Ctrl-Q"},
    {control('c'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { ask_to_quit(e); }, nullptr, "Ctrl-C"},
    {control('l'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { draw_all_again(e); }, &kRedrawHelp, "Ctrl-L"},
    {control('z'), kNoKey, kDrawing, [](Editor& e, const Key&, int) { suspend(e); }, &kSuspendHelp, "Ctrl-Z"},
    {character('?'), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int) { show_help(e); }, &kHelpHelp, "?"},
    {named(KeyName::f1), kNoKey, kDrawing | kSelect, [](Editor& e, const Key&, int) { show_help(e); }, &kHelpHelp, "F1"},
};

// Compares the pending prefix with a row's. Two kNoKey values are equal, which is how rows for a
// single key match when nothing was typed before; after a g they no longer match, so g then x does
// not clear a pixel.
bool same_chord(const KeyChord& a, const KeyChord& b) {
    return a.name == b.name && a.code == b.code && a.shift == b.shift;
}

}  // namespace

// A typed key is matched by name, code and shift alone. Anything else it carries, such as where
// the mouse was, plays no part here and reaches the action through its key argument.
bool same_key(const KeyChord& chord, const Key& key) {
    // All three must agree: Shift-Left is {left, 0, true}, so it finds the row that shifts the
    // drawing and not the one that moves the cursor.
    return chord.name == key.name && chord.code == key.code && chord.shift == key.shift;
}

// The result only points at kKeys, which lives as long as the program, so it can be copied freely
// and nothing is to be freed. The count comes from the array's size and follows when rows are
// added or removed.
KeyTable key_table() { return {kKeys, static_cast<int>(sizeof kKeys / sizeof kKeys[0])}; }

// The mode, the prefix and the key must all fit. In drawing, Z after kNoKey gives nullptr, and Z
// after a Z gives the row that saves and quits; x gives a different row in drawing than while
// selecting.
const KeyCommand* find_key_command(Mode mode, const KeyChord& prefix, const Key& key) {
    // The rows are walked by reference because the address of the match is returned: it has to
    // point into kKeys, not at a copy that ends with the loop.
    for (const KeyCommand& command : kKeys)
        if ((command.modes & in_mode(mode)) != 0 && same_chord(command.prefix, prefix) && same_key(command.key, key))
            return &command;
    // This is also the answer for the first key of a pair, so nullptr alone does not mean the key
    // is unused; begins_two_keys tells the two cases apart.
    return nullptr;
}

// Looks for the key among the prefixes instead of the keys. With the present rows that holds for g
// and Z in drawing only; in the map and while selecting no row has a prefix.
bool begins_two_keys(Mode mode, const Key& key) {
    // Rows for a single key are skipped by their prefix's name, unknown. Without that test, a
    // typed key that compares equal to kNoKey would match nearly every row and be taken for the
    // start of a pair.
    for (const KeyCommand& command : kKeys)
        if ((command.modes & in_mode(mode)) != 0 && command.prefix.name != KeyName::unknown &&
            same_key(command.prefix, key))
            return true;
    // A row has room for one prefix, so no command is longer than two keys.
    return false;
}
