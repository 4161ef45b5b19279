#include "editor/view.h"

#include <cstdio>
#include <cstring>

#include "base/utf8.h"
#include "editor/editing.h"
#include "editor/key_table.h"
#include "font/glyph_ink.h"
#include "utf8_codec.h"

namespace {

// The layout, in the terminal's rows and columns (from 0).
constexpr int kTitleRow = 0;
constexpr int kFrameRow = 1;  // the drawing's frame; its pixels from the row below
constexpr int kDrawingRow = kFrameRow + 1;
constexpr int kDrawingColumn = 1;
constexpr int kPanelColumn = 20;
// The panel fills rows 1 to 6, so the neighbours' labels start on the first row below it; a line
// added to the panel has to move both of these rows.
constexpr int kNeighbourLabelRow = 7;
constexpr int kNeighbourRow = 8;
constexpr int kSlotWidth = kColumnCount + 2;
// The frame's lower edge lies on row kDrawingRow + kRowCount, and the sample's label goes right
// under it.
constexpr int kSampleLabelRow = kDrawingRow + kRowCount + 1;
constexpr int kSampleRow = kSampleLabelRow + 1;
// The division is exact only for an even kRowCount; an odd one would lose its last pixel row here.
constexpr int kSmallRows = kRowCount / 2;  // a glyph at its real size, two pixel rows a line

// How each thing shows, on a terminal that shows Unicode and on one that shows ASCII only.
struct Symbols {
    char32_t inked[2];
    char32_t blank[2];
    char32_t cursor_on_blank[2];
    char32_t cursor_on_ink[2];
    char32_t shaded[2];  // a blank below the baseline
    char32_t top_left, top_right, bottom_left, bottom_right, across, down;
    char32_t upper_half, lower_half, both_halves;
};
constexpr Symbols kUnicodeSymbols = {{0x2588, 0x2588}, {0xB7, ' '}, {'[', ']'}, {0x2593, 0x2593}, {0x2591, 0x2591},
                                     0x250C, 0x2510, 0x2514, 0x2518, 0x2500, 0x2502,
                                     0x2580, 0x2584, 0x2588};
constexpr Symbols kAsciiSymbols = {{'#', '#'}, {'.', ' '}, {'[', ']'}, {'@', '@'}, {'_', ' '}, '+', '+', '+', '+', '-', '|',
                                   '"', ',', '#'};

const Symbols& symbols(const Editor& editor) { return editor.unicode ? kUnicodeSymbols : kAsciiSymbols; }

template <typename... Values>
void put_format(Screen& screen, int row, int column, CellStyle style, const char* format, Values... values) {
    // A result longer than 255 bytes is cut by snprintf, never written past the buffer.
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    put_text(screen, row, column, text, style);
}

// A character of the font (its glyph's index) as the screen shows it: printable
// ASCII and, on a terminal that shows it, Latin-1; nothing for the controls.
bool shows_as_character(const Editor& editor, int glyph) {
    // The blanks 0x20 and 0xA0 and the soft hyphen 0xAD would leave nothing to see between the
    // quotes, so these glyphs go by their number alone.
    return (glyph > ' ' && glyph < 0x7F) || (editor.unicode && glyph >= 0xA1 && glyph < kGlyphCount && glyph != 0xAD);
}

// A name field: printable ASCII as itself, any other byte '?', up to its first zero.
int put_name(Screen& screen, int row, int column, const unsigned char* field, CellStyle style) {
    // A field filled to kNameLength has no zero after it, so the length is tested before the byte
    // is read.
    for (int i = 0; i < kNameLength && field[i] != 0; ++i)
        column = put_cell(screen, row, column, field[i] >= ' ' && field[i] < 0x7F ? field[i] : '?', style);
    return column;
}

// Counts the cells put_name will fill, one for each byte. Both must stop at the same byte, or the
// title would reserve the wrong room.
int name_width(const unsigned char* field) {
    int width = 0;
    while (width < kNameLength && field[width] != 0) ++width;
    return width;
}

// Text of at most `room` characters: a longer one cut, a mark where it is.
int put_cut(Screen& screen, int row, int column, const char* text, int room, char32_t cut, CellStyle style) {
    int count = 0;
    // Characters are counted, not bytes, since each takes one cell: a name of 10 letters with one
    // two-byte letter among them is 11 bytes but fits a room of 10.
    for (const char* at = text; *at != '\0'; at += decode_utf8(at).length) ++count;
    if (count <= room) return put_text(screen, row, column, text, style);
    const char* at = text;
    // One cell is kept for the mark: a name of 20 characters in a room of 12 shows its first 11,
    // then the mark.
    for (int i = 0; i < room - 1; ++i) {
        Utf8Character decoded = decode_utf8(at);
        at += decoded.length;
        column = put_cell(screen, row, column, decoded.code < 0 ? U'?' : static_cast<char32_t>(decoded.code), style);
    }
    return put_cell(screen, row, column, cut, style);
}

// The file's name takes the room its marks and the font's names leave it.
void draw_title(const Editor& editor, Screen& screen) {
    // The whole row is reversed before anything is put on it, so that the gap before the names and
    // the rest of the row look like one bar.
    fill_row(screen, kTitleRow, 0, CellStyle::reverse);
    char marks[64];
    std::snprintf(marks, sizeof marks, "%s%s%s", is_modified(editor.history) ? " [+]" : "",
                  editor.font_is_new ? " (new)" : "", editor.read_only ? " [read-only]" : "");
    char length[64] = "";
    if (editor.font.length < kFullFontSize)
        std::snprintf(length, sizeof length, "   a short file: %ld bytes", editor.font.length);
    // Three blank columns come before the names, and one column holds the slash between them.
    int names = 3 + name_width(editor.font.bytes + kFolderOffset) + 1 + name_width(editor.font.bytes + kNameOffset);
    int column = put_text(screen, kTitleRow, 0, " glyphpad edit  ", CellStyle::reverse);
    // The marks and the length are ASCII, so strlen gives their columns. On 80 columns, with 16
    // taken by the heading, 4 by the marks and 14 by the names, 46 are left. A room under 12 is
    // raised to 12: the file's name stays readable, and what follows it may run off the right
    // edge.
    int room = screen.columns - column - static_cast<int>(std::strlen(marks)) - names - static_cast<int>(std::strlen(length));
    column = put_cut(screen, kTitleRow, column, editor.font_name, room < 12 ? 12 : room, editor.unicode ? 0x2026 : '~',
                     CellStyle::reverse);
    column = put_text(screen, kTitleRow, column, marks, CellStyle::reverse);
    column = put_text(screen, kTitleRow, column + 3, "", CellStyle::reverse);
    column = put_name(screen, kTitleRow, column, editor.font.bytes + kFolderOffset, CellStyle::reverse);
    column = put_cell(screen, kTitleRow, column, '/', CellStyle::reverse);
    column = put_name(screen, kTitleRow, column, editor.font.bytes + kNameOffset, CellStyle::reverse);
    put_text(screen, kTitleRow, column, length, CellStyle::reverse);
}

void draw_frame(const Symbols& s, Screen& screen) {
    // `right` and `bottom` are the first column and row past the pixels. The frame lies around the
    // drawing and covers none of it.
    int right = kDrawingColumn + 2 * kColumnCount;
    int bottom = kDrawingRow + kRowCount;
    put_cell(screen, kFrameRow, kDrawingColumn - 1, s.top_left);
    put_cell(screen, kFrameRow, right, s.top_right);
    put_cell(screen, bottom, kDrawingColumn - 1, s.bottom_left);
    put_cell(screen, bottom, right, s.bottom_right);
    for (int column = kDrawingColumn; column < right; ++column) {
        put_cell(screen, kFrameRow, column, s.across);
        put_cell(screen, bottom, column, s.across);
    }
    for (int row = kDrawingRow; row < bottom; ++row) {
        put_cell(screen, row, kDrawingColumn - 1, s.down);
        put_cell(screen, row, right, s.down);
    }
}

// Beside the drawing, the row each height's letters reach up to: 'x', 'H'.
void draw_guide_marks(const Guides& guides, Screen& screen) {
    constexpr int kMarkColumn = kDrawingColumn + 2 * kColumnCount + 1;
    if (int row = guides.top_row(Guide::x_height); row >= 0) put_cell(screen, kDrawingRow + row, kMarkColumn, 'x', CellStyle::dim);
    if (int row = guides.top_row(Guide::cap_height); row >= 0) put_cell(screen, kDrawingRow + row, kMarkColumn, 'H', CellStyle::dim);
}

// The glyph enlarged, each pixel two columns; the blanks outside its box dim,
// those below the baseline shaded, as the sheet shades them.
void draw_drawing(const Editor& editor, const Guides& guides, Screen& screen) {
    const Symbols& s = symbols(editor);
    draw_frame(s, screen);
    draw_guide_marks(guides, screen);
    Box box = box_of(editor.font, editor.glyph);
    bool selecting = editor.mode == Mode::selecting;
    Area area = selecting ? selected_area(editor) : Area{-1, -1, -1, -1};
    unsigned char shown[kRecordLength];
    record_as_shown(editor.font, editor.glyph, shown);
    for (int row = 0; row < kRowCount; ++row) {
        const char32_t* blank = row >= guides.baseline() ? s.shaded : s.blank;
        for (int column = 0; column < kColumnCount; ++column) {
            bool inked = is_inked(shown[kRecordRows + row], column);
            bool cursor = row == editor.row && column == editor.column && editor.mode != Mode::recovering;
            bool in_box = row >= box.first_row && row < box.end_row && column < box.columns;
            const char32_t* cell = cursor ? (inked ? s.cursor_on_ink : s.cursor_on_blank) : inked ? s.inked : blank;
            bool selected = row >= area.top && row <= area.bottom && column >= area.left && column <= area.right;
            CellStyle style = cursor || selected ? CellStyle::reverse : inked || in_box ? CellStyle::plain : CellStyle::dim;
            int at = kDrawingColumn + 2 * column;
            put_cell(screen, kDrawingRow + row, at, cell[0], style);
            put_cell(screen, kDrawingRow + row, at + 1, cell[1], style);
        }
    }
}

void draw_glyph_name(const Editor& editor, Screen& screen, int row, int column, int glyph, CellStyle style) {
    if (shows_as_character(editor, glyph)) {
        char bytes[4];
        std::size_t length = encode_utf8(static_cast<char32_t>(glyph), bytes);
        put_format(screen, row, column, style, "%d '%.*s'", glyph, static_cast<int>(length), bytes);
    } else {
        put_format(screen, row, column, style, "%d", glyph);
    }
}

// The guides, beside the glyph's numbers: each its rows, pinned (:baseline N) or from the font.
void draw_guide_numbers(const Guides& guides, Screen& screen) {
    static const char* const kGuideNames[] = {"baseline", "x-height", "cap height"};
    constexpr int kGuideColumn = kPanelColumn + 35;
    for (int i = 0; i < kGuideCount; ++i) {
        const char* source = guides.pinned[i] ? "pinned" : "auto";
        if (guides.values[i] == 0 && i > 0)
            put_format(screen, 2 + i, kGuideColumn, CellStyle::dim, "%-10s  -  none", kGuideNames[i]);
        else
            put_format(screen, 2 + i, kGuideColumn, CellStyle::dim, "%-10s %2d  %s", kGuideNames[i], guides.values[i], source);
    }
}

void draw_panel(const Editor& editor, const Guides& guides, Screen& screen) {
    draw_guide_numbers(guides, screen);
    static const char* const kNumberNames[] = {"Y offset", "width", "height"};
    const unsigned char* record = record_in(editor.font, editor.glyph);
    int column = put_text(screen, 1, kPanelColumn, "glyph ", CellStyle::bold);
    draw_glyph_name(editor, screen, 1, column, editor.glyph, CellStyle::bold);
    if (!within_the_file(editor.font, editor.glyph))
        put_text(screen, 1, kPanelColumn + 18, "past the end of the short file");
    for (int i = 0; i < 3; ++i) {
        bool pinned = (editor.font.pins[editor.glyph] & pin_of(i)) != 0;
        if (past_the_end(editor.font, editor.glyph, kRecordNumbers[i]))
            put_format(screen, 2 + i, kPanelColumn, CellStyle::plain, "%-9s  -1   past the end", kNumberNames[i]);
        else
            put_format(screen, 2 + i, kPanelColumn, CellStyle::plain, "%-9s %3d   %s", kNumberNames[i],
                       record[kRecordNumbers[i]], pinned ? "pinned" : "from the drawing");
    }
    put_format(screen, 5, kPanelColumn, CellStyle::plain, "row %d, column %d", editor.row + 1, editor.column + 1);
    static const char* const kPens[] = {"pen up", "pen DRAWS at each move", "pen ERASES at each move"};
    column = put_text(screen, 6, kPanelColumn, kPens[static_cast<int>(editor.pen)],
                      editor.pen == Pen::up ? CellStyle::plain : CellStyle::bold);
    if (editor.has_copy) put_format(screen, 6, column + 3, CellStyle::plain, "copied: glyph %d", editor.copied_from);
}

// A glyph at its real size: each column of pixels one column, two pixel rows a line.
void draw_small(const Editor& editor, Screen& screen, int row, int column, int glyph, int columns) {
    const Symbols& s = symbols(editor);
    unsigned char shown[kRecordLength];
    record_as_shown(editor.font, glyph, shown);
    const unsigned char* rows = shown + kRecordRows;
    for (int line = 0; line < kSmallRows; ++line) {
        int upper_row = line * 2;
        for (int x = 0; x < columns; ++x) {
            bool upper = is_inked(rows[upper_row], x);
            bool lower = is_inked(rows[upper_row + 1], x);
            const char32_t codes[] = {' ', s.upper_half, s.lower_half, s.both_halves};  // in HalfBlock's order
            HalfBlock block = half_block(upper, lower);
            if (block != HalfBlock::none) put_cell(screen, row + line, column + x, codes[static_cast<int>(block)]);
        }
    }
}

// The glyphs before and after the current one, as many as fit, two before it.
int first_neighbour(const Editor& editor, int slots) {
    // With glyph 65 and five slots the row runs from 63 to 67. With one or two slots the current
    // glyph comes first, so that it is still among those drawn.
    int before = slots > 2 ? 2 : 0;
    return editor.glyph - before;
}

// Whole slots only: columns left over at the right edge hold no glyph. Drawing and glyph_at_screen
// both count with this, so the screen's width and the editor's screen_columns have to be the same.
int neighbour_slots(int screen_columns) { return (screen_columns - kPanelColumn) / kSlotWidth; }

void draw_neighbours(const Editor& editor, Screen& screen) {
    int slots = neighbour_slots(screen.columns);
    int first = first_neighbour(editor, slots);
    for (int slot = 0; slot < slots; ++slot) {
        int glyph = first + slot;
        // Near either end of the font some slots have no glyph and stay empty. At glyph 0 with
        // five slots the first two are skipped, and the current glyph keeps its usual place in the
        // third.
        if (glyph < 0 || glyph >= kGlyphCount) continue;
        int column = kPanelColumn + slot * kSlotWidth;
        CellStyle style = glyph == editor.glyph ? CellStyle::reverse : CellStyle::dim;
        draw_glyph_name(editor, screen, kNeighbourLabelRow, column, glyph, style);
        draw_small(editor, screen, kNeighbourRow, column, glyph, kColumnCount);
    }
}

// The sample line set in the font as it is now: each glyph's width, one blank column between.
void draw_sample(const Editor& editor, Screen& screen) {
    put_text(screen, kSampleLabelRow, 0, "sample (t types another):", CellStyle::dim);
    int column = 0;
    // The loop stops at the first glyph that would begin past the edge; one that begins before it
    // is drawn in part, its columns beyond the edge dropped by put_cell.
    for (int i = 0; i < editor.sample_length && column < screen.columns; ++i) {
        int glyph = editor.sample[i];
        unsigned char shown[kRecordLength];
        record_as_shown(editor.font, glyph, shown);
        int width = shown_width(shown[kRecordWidth]);
        draw_small(editor, screen, kSampleRow, column, glyph, width);
        // The extra column also moves the line on after a glyph of width 0.
        column += width + 1;
    }
}

constexpr const char kKeysLine[] =
    "hjkl move  space toggle  d/e pen  n/N glyph  u undo  ^S save  q quit  ? all keys";

void draw_bottom(const Editor& editor, Screen& screen) {
    int keys_row = screen.rows - 2;
    int message_row = screen.rows - 1;
    const char* hint = kKeysLine;
    CellStyle hint_style = CellStyle::dim;
    if (editor.mode == Mode::command || editor.mode == Mode::sample) {
        hint = "Enter takes the line, Esc gives it up, Backspace and Ctrl-U take back";
        // The line takes the bottom row: what is told meanwhile goes above it.
        if (editor.message.text[0] != '\0') {
            hint = editor.message.text;
            hint_style = editor.message.is_error ? CellStyle::bold : CellStyle::plain;
        }
    }
    if (editor.mode == Mode::quitting) hint = "y saves and quits, n quits without saving, c (or any other key) goes back";
    if (editor.mode == Mode::selecting)
        hint = "SELECTING: moves  y copy  x clear  | _ ~  R box  \\ line  HJKL move  Esc leaves";
    if (editor.mode == Mode::map) hint = "hjkl move  two hex digits choose a glyph (41: 'A')  Enter takes it  Esc goes back";
    put_text(screen, keys_row, 0, hint, hint_style);
    if (editor.mode == Mode::command || editor.mode == Mode::sample) {
        int column = put_text(screen, message_row, 0, editor.mode == Mode::command ? ":" : "sample: ");
        // A line wider than the screen shows its end, where the typing is (the
        // cursor's cell after it, and the last one, which stays blank).
        const char* shown = editor.line.text;
        int room = screen.columns - column - 2;
        int characters = 0;
        for (const char* at = shown; *at != '\0'; next_character(at)) ++characters;
        if (characters > room && room > 1) {
            column = put_cell(screen, message_row, column, '<', CellStyle::dim);
            for (int skip = characters - room + 1; skip > 0; --skip) next_character(shown);
        }
        column = put_text(screen, message_row, column, shown);
        put_cell(screen, message_row, column, ' ', CellStyle::reverse);  // where the next character goes
        return;
    }
    // While nothing else is told, an edit that is not kept says so, and a
    // glyph past a short file's end what the viewer makes of it.
    char unkept[sizeof editor.message.text];
    if (editor.message.text[0] == '\0' && is_modified(editor.history) &&
        tell_unkept(editor.recovery, editor.font_name, unkept, sizeof unkept)) {
        put_text(screen, message_row, 0, unkept, CellStyle::bold);
        return;
    }
    if (editor.message.text[0] == '\0' && !within_the_file(editor.font, editor.glyph)) {
        put_text(screen, message_row, 0, "past the file's end the viewer shows solid rows, -1; a change makes them blank");
        return;
    }
    put_text(screen, message_row, 0, editor.message.text, editor.message.is_error ? CellStyle::bold : CellStyle::plain);
}

// The help screen's text besides the keys' own lines, which the key table holds.
constexpr HelpText kHelpTitle = {0, 0, "glyphpad edit: every key (vim's habits; nano's for saving and quitting)"};
constexpr HelpText kHelpFrame[] = {
    {2, 0, "Moving"},
    {2, 35, "The glyph"},
    {5, 0, "Drawing"},
    {6, 37, ":NUMBER       the glyph of that number"},
    {13, 37, ":r FONT [GLYPHS]  its glyphs, taken in"},
    {14, 0, "Pin     :offset :width :height; guides :baseline :xheight :capheight; N or auto"},
    {15, 0, "Names   :name FOLDER/NAME"},
    {17, 8, ":w FILE  a copy in FILE"},
    {17, 37, ":saveas FILE  save in FILE, then edit it"},
    {20, 0, "Counts  a number first: a move, shift, glyph step or u that many times (3l, 2H)"},
    {23, 0, "Any key goes back."},
};

void put_help_text(Screen& screen, const HelpText& help, CellStyle style) {
    int row = help.row;
    const char* line = help.text;
    for (const char* at = line;; ++at) {
        if (*at != '\n' && *at != '\0') continue;
        char text[128];
        std::snprintf(text, sizeof text, "%.*s", static_cast<int>(at - line), line);
        put_text(screen, row++, help.column, text, style);
        if (*at == '\0') return;
        line = at + 1;
    }
}

// Every key: the lines of the key table's keys (keys that share a line put the
// same text in the same place), around the screen's own text.
void draw_help(Screen& screen) {
    put_help_text(screen, kHelpTitle, CellStyle::bold);
    for (const HelpText& help : kHelpFrame) put_help_text(screen, help, CellStyle::plain);
    for (const KeyCommand& command : key_table())
        if (command.help != nullptr) put_help_text(screen, *command.help, CellStyle::plain);
}

// What differs between two fonts: "glyphs 65, 66 and 3 others, and the names".
void describe_differences(const EditedFont& one, const EditedFont& other, char (&text)[200]) {
    int count = 0;
    char listed[64] = "";
    std::size_t at = 0;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        if (!glyph_differs(one, other, glyph)) continue;
        if (++count <= 4)
            at += static_cast<std::size_t>(
                std::snprintf(listed + at, sizeof listed - at, "%s%d", count > 1 ? ", " : "", glyph));
    }
    const char* names = std::memcmp(one.bytes, other.bytes, kRecordsOffset) != 0 ? ", and the names" : "";
    if (count == 0)
        std::snprintf(text, sizeof text, "no glyph%s", names);
    else if (count <= 4)
        std::snprintf(text, sizeof text, "%s %s%s", count == 1 ? "glyph" : "glyphs", listed, names);
    else
        std::snprintf(text, sizeof text, "glyphs %s and %d others%s", listed, count - 4, names);
}

// What the kept edit changes: "It changes glyphs 65, 66 and 3 others, and the names."
void describe_kept_edit(const Editor& editor, char (&text)[2 * kPathCapacity + 100]) {
    char changes[200];
    describe_differences(editor.kept.font, editor.font, changes);
    std::snprintf(text, sizeof text, "It changes %s.", changes);
}

// UTF-8 text wrapped at its blanks to the screen's width (a word longer than a
// row cut where the row ends), from `row`; the row after it.
int put_wrapped(Screen& screen, int row, const char* text, CellStyle style) {
    // Decoded up front so that a row can be measured and cut by characters; what comes after the
    // 512th is dropped.
    char32_t characters[512];
    int count = 0;
    for (const char* at = text; *at != '\0' && count < 512;) {
        Utf8Character decoded = decode_utf8(at);
        at += decoded.length;
        characters[count++] = decoded.code < 0 ? U'?' : static_cast<char32_t>(decoded.code);
    }
    // Blanks at the start of each row are skipped, those at the start of the text too. Text
    // without any other character takes no row, and text that outlasts the screen stops at its
    // last row.
    for (int start = 0; row < screen.rows; ++row) {
        while (start < count && characters[start] == ' ') ++start;
        if (start == count) break;
        int end = start + screen.columns;
        if (end >= count) {
            end = count;
        } else {
            // The search starts at the character just past the row, so that a word ending exactly
            // at the edge is kept whole. At width 10, "hello big world" has its 'w' at 10, goes
            // back to the blank at 9, and breaks into "hello big" and "world".
            int blank = end;
            while (blank > start && characters[blank] != ' ') --blank;
            if (blank > start) end = blank;
        }
        for (int i = start; i < end; ++i) put_cell(screen, row, i - start, characters[i], style);
        start = end;
    }
    return row;
}

void draw_recovery_question(const Editor& editor, Screen& screen) {
    bool damaged = editor.kept.font.length < 0;
    char text[2 * kPathCapacity + 100];
    std::snprintf(text, sizeof text, "%s has an edit that was never saved,", editor.font_name);
    int row = put_wrapped(screen, 2, text, CellStyle::bold);
    std::snprintf(text, sizeof text, "kept in %s when an edit ended without saving.", editor.recovery.path);
    row = put_wrapped(screen, row, text, CellStyle::plain);
    if (damaged) {
        row = put_wrapped(screen, row, "That file holds no whole edit: it is damaged.", CellStyle::plain);
    } else {
        describe_kept_edit(editor, text);
        row = put_wrapped(screen, row, text, CellStyle::plain);
        if (editor.kept_differs_from_disk && editor.kept.has_base) {
            char changes[200];
            describe_differences(editor.font, editor.kept.base, changes);
            std::snprintf(text, sizeof text,
                          "%s itself has changed since that edit began. Changed on disk: %s; recovering puts back "
                          "only what the edit changed.",
                          editor.font_name, changes);
            row = put_wrapped(screen, row, text, CellStyle::bold);
        } else if (editor.kept_differs_from_disk) {
            std::snprintf(text, sizeof text, "%s itself has changed since that edit began.", editor.font_name);
            row = put_wrapped(screen, row, text, CellStyle::bold);
        }
    }
    if (editor.kept.screen_left)
        row = put_wrapped(screen, row, kScreenLeft, CellStyle::plain);
    row = row < 6 ? 7 : row + 1;
    if (!damaged) put_text(screen, row++, 2, "r   recover it (the font changes only when you save)");
    put_text(screen, row++, 2, "d   discard it");
    put_text(screen, row, 2, "q   quit, leaving both as they are");
}

// A question, short enough for a small screen to show it whole; nullptr when none is asked.
const char* short_question(const Editor& editor, char (&text)[400]) {
    // The question is written into the caller's buffer and the pointer returned leads there, so it
    // holds only until that buffer is used again.
    switch (editor.mode) {
        case Mode::quitting:
            std::snprintf(text, sizeof text, "Save the changes to %s? y/n/c", editor.font_name);
            return text;
        case Mode::overwriting:
            std::snprintf(text, sizeof text, "%s has changed on disk: write over it? y/n", editor.font_name);
            return text;
        case Mode::recovering:
            if (editor.kept.font.length < 0)
                std::snprintf(text, sizeof text, "%s has a damaged unsaved edit: d discard, q quit", editor.font_name);
            else
                std::snprintf(text, sizeof text, "%s has an unsaved edit: r recover, d discard, q quit", editor.font_name);
            return text;
        default:
            return nullptr;
    }
}

// The size needed first, so that the narrowest screen shows it; a question
// asked meanwhile before it, and a failure just told.
void draw_too_small(const Editor& editor, Screen& screen) {
    char text[400];
    int row = 0;
    const char* question = short_question(editor, text);
    if (question != nullptr)
        row = put_wrapped(screen, row, question, CellStyle::bold);
    else if (editor.message.is_error && editor.message.text[0] != '\0')
        row = put_wrapped(screen, row, editor.message.text, CellStyle::bold);
    std::snprintf(text, sizeof text, "%dx%d needed: the terminal is %dx%d.%s", kLeastColumns, kLeastRows,
                  screen.columns, screen.rows,
                  question != nullptr                ? ""
                  : is_modified(editor.history) ? " Make it larger, or press q to quit (there are unsaved changes: it asks first)."
                                                : " Make it larger, or press q to quit.");
    put_wrapped(screen, row, text, question != nullptr ? CellStyle::plain : CellStyle::bold);
}

}  // namespace

bool pixel_at_screen(int row, int column, int& pixel_row, int& pixel_column) {
    pixel_row = row - kDrawingRow;
    pixel_column = (column - kDrawingColumn) / 2;
    // The column is tested as given, not as a pixel: column 0, on the frame, gives (0 - 1) / 2,
    // which C++ rounds to 0 and would pass for the first pixel. Both results are set even when the
    // answer is false.
    return pixel_row >= 0 && pixel_row < kRowCount && column >= kDrawingColumn &&
           column < kDrawingColumn + 2 * kColumnCount;
}

bool glyph_at_screen(const Editor& editor, int row, int column, int& glyph) {
    // The label's row counts as part of the glyph. Columns left of the panel are refused before
    // the division, which would round the nearest of them to slot 0.
    if (row < kNeighbourLabelRow || row >= kNeighbourRow + kSmallRows || column < kPanelColumn) return false;
    int slots = neighbour_slots(editor.screen_columns);
    int slot = (column - kPanelColumn) / kSlotWidth;
    glyph = first_neighbour(editor, slots) + slot;
    // The blank columns after a glyph belong to its slot, so pointing there picks the glyph to the
    // left. The test against `slots` refuses the leftover columns at the right edge, where nothing
    // is drawn.
    return slot < slots && glyph >= 0 && glyph < kGlyphCount;
}

// A glyph's cell in the map: its character where it is drawn and has one to
// show, a square where it is drawn but has none (a control), a dot where it
// is blank.
char32_t map_symbol(const Editor& editor, int glyph) {
    unsigned char record[kRecordLength];
    record_as_shown(editor.font, glyph, record);
    bool drawn = false;
    for (int row = 0; row < kRowCount; ++row) drawn = drawn || record[kRecordRows + row] != 0;
    if (!drawn) return symbols(editor).blank[0];
    if (shows_as_character(editor, glyph)) return static_cast<char32_t>(glyph);
    return editor.unicode ? 0x25A0 : '#';
}

// The map: every glyph a cell, 16 to a row as the sheet lays them out (glyph
// 0xRC in row R, column C), the current glyph bold and the one chosen
// reversed; beside it the chosen glyph at its real size.
void draw_map(const Editor& editor, Screen& screen) {
    constexpr int kTop = 2;
    constexpr int kLeft = 3;
    constexpr int kPitch = 3;
    constexpr int kRows = (kGlyphCount + kMapColumns - 1) / kMapColumns;
    for (int column = 0; column < kMapColumns; ++column)
        put_format(screen, kTop, kLeft + column * kPitch + 1, CellStyle::dim, "%X", column);
    for (int row = 0; row < kRows; ++row) {
        put_format(screen, kTop + 1 + row, 0, CellStyle::dim, "%X_", row);
        for (int column = 0; column < kMapColumns && row * kMapColumns + column < kGlyphCount; ++column) {
            int glyph = row * kMapColumns + column;
            CellStyle style = glyph == editor.map_glyph ? CellStyle::reverse
                              : glyph == editor.glyph   ? CellStyle::bold
                                                        : CellStyle::plain;
            int at = kLeft + column * kPitch;
            put_cell(screen, kTop + 1 + row, at, ' ', style);
            put_cell(screen, kTop + 1 + row, at + 1, map_symbol(editor, glyph), style);
            put_cell(screen, kTop + 1 + row, at + 2, ' ', style);
        }
    }
    constexpr int kBeside = kLeft + kMapColumns * kPitch + 3;
    draw_glyph_name(editor, screen, kTop + 1, kBeside, editor.map_glyph, CellStyle::bold);
    put_format(screen, kTop + 2, kBeside, CellStyle::plain, "0x%02X", editor.map_glyph);
    draw_small(editor, screen, kTop + 4, kBeside, editor.map_glyph, kColumnCount);
}

void draw_editor(const Editor& editor, Screen& screen) {
    if (screen.columns < kLeastColumns || screen.rows < kLeastRows) return draw_too_small(editor, screen);
    if (editor.mode == Mode::help) return draw_help(screen);
    draw_title(editor, screen);
    if (editor.mode == Mode::recovering) return draw_recovery_question(editor, screen);
    if (editor.mode == Mode::map) {
        draw_map(editor, screen);
        return draw_bottom(editor, screen);
    }
    Guides guides = guides_of(editor.font, editor.guide_pins);
    draw_drawing(editor, guides, screen);
    draw_panel(editor, guides, screen);
    draw_neighbours(editor, screen);
    draw_sample(editor, screen);
    draw_bottom(editor, screen);
}
