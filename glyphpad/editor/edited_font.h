// The font being edited: its bytes as the file holds them, and which of each
// glyph's numbers the user has pinned. Everything the editor changes lies here,
// so that a state is one copy of this record.
#pragma once

#include <cstddef>

#include "fontfile.h"

// Bit i of a glyph's pins: number i, in record order (Y offset, width,
// height), is the user's own; the others follow the drawing, as a text's
// numbers left out do.
constexpr unsigned char pin_of(int number) { return static_cast<unsigned char>(1U << number); }

struct EditedFont {
    // The header, the names and the records; past a short file's end, zeros.
    unsigned char bytes[kFullFontSize];
    // The file's length as far as the records go: kFullFontSize for a whole
    // font (whatever follows it is its tail, kept apart), less for a short one.
    long length;
    unsigned char pins[kGlyphCount];
};

unsigned char* record_in(EditedFont& font, int glyph);
const unsigned char* record_in(const EditedFont& font, int glyph);
inline unsigned char* rows_of(EditedFont& font, int glyph) { return record_in(font, glyph) + kRecordRows; }
inline const unsigned char* rows_of(const EditedFont& font, int glyph) {
    return record_in(font, glyph) + kRecordRows;
}

// A font read from its first `count` bytes: a number other than its drawing's
// is pinned (as dump writes it), the rest follow.
void load_font(EditedFont& font, const unsigned char* bytes, std::size_t count);
// A glyph's whole record put in place (a font's, another's glyph), its
// numbers other than its drawing's pinned as a font read has them, the file
// made long enough to hold it.
void put_record(EditedFont& font, int glyph, const unsigned char* record);
// A new font: every glyph blank, the names given.
void new_font(EditedFont& font, const char* folder, const char* name);

// The glyph's numbers that are not pinned, from its drawing.
void follow_the_drawing(EditedFont& font, int glyph);
// The file made long enough to hold the bytes up to `end`: a change to a short
// file's glyph past its end makes it that much longer.
void cover(EditedFont& font, long end);
long record_end(int glyph);  // one past its last byte

// Whether the glyph's record lies wholly within the file.
bool within_the_file(const EditedFont& font, int glyph);
// Whether the record's byte `at` (from its start) lies past a short file's end.
bool past_the_end(const EditedFont& font, int glyph, int at);
// The record as the viewer shows it: a byte past a short file's end is -1
// there (0xFF, its rows solid). A change to the glyph starts from what the
// file will hold, blank.
void record_as_shown(const EditedFont& font, int glyph, unsigned char (&record)[kRecordLength]);

// The glyph's box: its width's columns, its height's rows from its Y offset,
// each as far as the cell goes.
struct Box {
    int first_row;
    int end_row;  // one past the last
    int columns;
    bool empty() const { return end_row <= first_row || columns == 0; }
};
Box box_of(const EditedFont& font, int glyph);

// What the drawing tools do to a glyph's rows, each followed by the numbers.
enum class Shift { left, right, up, down };
// False, the drawing as it was, when ink would leave the cell.
bool shift_drawing(EditedFont& font, int glyph, Shift where);
// Within the glyph's box, or the whole cell when its box is empty.
void mirror_drawing(EditedFont& font, int glyph);
void flip_drawing(EditedFont& font, int glyph);
void invert_drawing(EditedFont& font, int glyph);
void clear_drawing(EditedFont& font, int glyph);
// A rectangle of the cell, its rows and columns from `top` to `bottom` and
// `left` to `right`, each within it.
struct Area {
    int top;
    int left;
    int bottom;
    int right;
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};
// The rectangle two corners give, either way round.
Area area_between(int row, int column, int other_row, int other_column);

// A part of a glyph's drawing: its rows from the area's top, each from its
// left column (at bit 7).
struct Part {
    unsigned char rows[kRowCount];
    int height;
    int width;
};
Part part_of(const EditedFont& font, int glyph, const Area& area);
// A part put with its top left at `row`, `column` (what lies past the cell
// left out): its blanks kept blank, or (merged) left as they were, ink over ink.
void put_part(EditedFont& font, int glyph, const Part& part, int row, int column, bool merged);
// Each as its whole-glyph tool does, within the area.
void clear_area(EditedFont& font, int glyph, const Area& area);
void mirror_area(EditedFont& font, int glyph, const Area& area);
void flip_area(EditedFont& font, int glyph, const Area& area);
void invert_area(EditedFont& font, int glyph, const Area& area);
// The area's edge inked.
void outline_area(EditedFont& font, int glyph, const Area& area);
// A straight line inked from one corner to the other.
void line_between(EditedFont& font, int glyph, int row, int column, int other_row, int other_column);

// A pixel set (inked) or cleared; whether it changed.
bool set_pixel(EditedFont& font, int glyph, int row, int column, bool inked);
bool pixel_at(const EditedFont& font, int glyph, int row, int column);
// A number pinned to `value`, or (value < 0) given back to the drawing.
void pin_number(EditedFont& font, int glyph, int number, int value);

// What an edit changed from its base (each glyph's record and pins, the
// folder and the name), put onto `onto`: the rest of `onto` stays as it is.
// Whether anything was put.
bool put_changes(EditedFont& onto, const EditedFont& base, const EditedFont& edit);
// Whether the glyph differs between the two, in its record or its pins.
bool glyph_differs(const EditedFont& one, const EditedFont& other, int glyph);
bool names_differ(const EditedFont& one, const EditedFont& other);

// The folder and the name, each up to 7 bytes, zeros after.
void set_names(EditedFont& font, const char* folder, const char* name);
