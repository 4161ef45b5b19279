/*
 * Holds a font in memory as its file's bytes and changes it glyph by glyph. Each record has rows
 * of pixels and three numbers; a number whose pin bit is set stays as it is, and the others are
 * worked out again from the rows by follow_the_drawing, which each change to a drawing ends with.
 * The length says how much of the byte array counts as the file: cover only raises it, and pixel
 * edits leave it alone. Area edits go through a copy of the pixels, and put_changes carries the
 * difference between two fonts over to a third.
 */
#include "editor/edited_font.h"

#include <cstring>

#include "calculator_name.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"

unsigned char* record_in(EditedFont& font, int glyph) { return record_of(font.bytes, glyph); }
const unsigned char* record_in(const EditedFont& font, int glyph) { return record_of(font.bytes, glyph); }

long record_end(int glyph) { return kRecordsOffset + static_cast<long>(glyph + 1) * kRecordLength; }

namespace {

// Pins are not in the font's bytes, so they are inferred: a number that disagrees with what the
// drawing gives must have been set by hand. Without its pin the next edit would overwrite it.
void take_pins_from_numbers(EditedFont& font, int glyph) {
    const unsigned char* record = record_in(font, glyph);
    GlyphNumbers drawn = numbers_from_drawing(record + kRecordRows);
    font.pins[glyph] = 0;
    for (int i = 0; i < 3; ++i)
        if (record[kRecordNumbers[i]] != drawn.values[i]) font.pins[glyph] |= pin_of(i);
}

// A row with its first `columns` columns turned end to end.
unsigned char mirrored(unsigned char row, int columns) {
    unsigned char result = row;
    for (int column = 0; column < columns; ++column) {
        // Reads from the untouched row and writes to the copy, so no pixel is overwritten before
        // it is used. With 5 columns, column 0 takes column 4, column 1 takes column 3, and
        // columns from 5 on stay.
        auto from = inked_pixel(columns - 1 - column);
        auto to = inked_pixel(column);
        result = static_cast<unsigned char>((row & from) != 0 ? result | to : result & ~to);
    }
    return result;
}

}  // namespace

void load_font(EditedFont& font, const unsigned char* bytes, std::size_t count) {
    std::memset(font.bytes, 0, sizeof font.bytes);
    // A longer file is cut to the array and a shorter one leaves zeros behind it; length remembers
    // where the real bytes stop.
    std::size_t kept = count < sizeof font.bytes ? count : sizeof font.bytes;
    std::memcpy(font.bytes, bytes, kept);
    font.length = static_cast<long>(kept);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) take_pins_from_numbers(font, glyph);
}

void put_record(EditedFont& font, int glyph, const unsigned char* record) {
    std::memcpy(record_in(font, glyph), record, kRecordLength);
    take_pins_from_numbers(font, glyph);
    // The length must reach the record's end, or the new record would still count as past the end
    // of a short font.
    cover(font, record_end(glyph));
}

void new_font(EditedFont& font, const char* folder, const char* name) {
    std::memset(font.bytes, 0, sizeof font.bytes);
    std::memset(font.pins, 0, sizeof font.pins);
    font.length = kFullFontSize;
    store_name(font.bytes + kFolderOffset, folder);
    store_name(font.bytes + kNameOffset, name);
    // The space, blank, would be 0 wide and run words together: half the
    // cell, pinned, until the user gives it another.
    constexpr int kSpace = ' ';
    record_in(font, kSpace)[kRecordWidth] = kColumnCount / 2;
    font.pins[kSpace] = pin_of(kRecordWidth);
}

void cover(EditedFont& font, long end) {
    if (font.length < end) font.length = end;
}

// Every change to rows or pins has to end here, or the unpinned numbers would describe the old
// drawing.
void follow_the_drawing(EditedFont& font, int glyph) {
    unsigned char* record = record_in(font, glyph);
    GlyphNumbers drawn = numbers_from_drawing(record + kRecordRows);
    for (int i = 0; i < 3; ++i)
        if ((font.pins[glyph] & pin_of(i)) == 0) record[kRecordNumbers[i]] = static_cast<unsigned char>(drawn.values[i]);
}

bool within_the_file(const EditedFont& font, int glyph) { return font.length >= record_end(glyph); }

bool past_the_end(const EditedFont& font, int glyph, int at) {
    // The left side is the byte's offset in the file. If the length stops 3 bytes into a record,
    // bytes 0 to 2 are in the file and byte 3 is the first past it.
    return record_end(glyph) - kRecordLength + at >= font.length;
}

void record_as_shown(const EditedFont& font, int glyph, unsigned char (&record)[kRecordLength]) {
    const unsigned char* stored = record_in(font, glyph);
    for (int at = 0; at < kRecordLength; ++at) record[at] = past_the_end(font, glyph, at) ? 0xFF : stored[at];
}

Box box_of(const EditedFont& font, int glyph) {
    const unsigned char* record = record_in(font, glyph);
    // The stored offset and height can be any byte value, so both ends are held to the cell: an
    // offset beyond it gives a box of no rows, never an index outside the rows.
    int top = record[kRecordYOffset] < kRowCount ? record[kRecordYOffset] : kRowCount;
    int bottom = top + record[kRecordHeight];
    return {top, bottom < kRowCount ? bottom : kRowCount, shown_width(record[kRecordWidth])};
}

bool shift_drawing(EditedFont& font, int glyph, Shift where) {
    unsigned char* rows = rows_of(font, glyph);
    // The union of the rows shows in one test whether any row has ink in an edge column.
    unsigned char any = 0;
    for (int row = 0; row < kRowCount; ++row) any = static_cast<unsigned char>(any | rows[row]);
    bool lost = (where == Shift::left && (any & inked_pixel(0)) != 0) ||
                (where == Shift::right && (any & inked_pixel(kColumnCount - 1)) != 0) ||
                (where == Shift::up && rows[0] != 0) || (where == Shift::down && rows[kRowCount - 1] != 0);
    // Ink at the edge being moved towards would fall off, so the glyph is left wholly unchanged
    // and the caller learns of it.
    if (lost) return false;
    if (where == Shift::left || where == Shift::right) {
        for (int row = 0; row < kRowCount; ++row)
            rows[row] = static_cast<unsigned char>(where == Shift::left ? rows[row] << 1 : rows[row] >> 1);
    } else if (where == Shift::up) {
        // The source and target rows overlap, which memmove allows and memcpy does not.
        std::memmove(rows, rows + 1, kRowCount - 1);
        rows[kRowCount - 1] = 0;
    } else {
        std::memmove(rows + 1, rows, kRowCount - 1);
        rows[0] = 0;
    }
    follow_the_drawing(font, glyph);
    return true;
}

namespace {

// An empty box would make mirror, flip and invert do nothing, so the whole cell stands in for it;
// inverting a glyph with an empty box therefore works on every pixel of the cell.
Box box_or_cell(const EditedFont& font, int glyph) {
    Box box = box_of(font, glyph);
    return box.empty() ? Box{0, kRowCount, kColumnCount} : box;
}

}  // namespace

void mirror_drawing(EditedFont& font, int glyph) {
    // The box comes from the stored numbers, pinned ones included, not from the ink. It is taken
    // before the rows change, since follow_the_drawing may alter those numbers.
    Box box = box_or_cell(font, glyph);
    unsigned char* rows = rows_of(font, glyph);
    for (int row = box.first_row; row < box.end_row; ++row) rows[row] = mirrored(rows[row], box.columns);
    follow_the_drawing(font, glyph);
}

void flip_drawing(EditedFont& font, int glyph) {
    Box box = box_or_cell(font, glyph);
    unsigned char* rows = rows_of(font, glyph);
    auto keep = static_cast<unsigned char>(0xFFU >> box.columns);  // the columns right of the box
    // Rows are swapped in pairs from the outside in. For a box from row 2 up to but not including
    // row 7, rows 2 and 6 swap, then 3 and 5, and row 4 stays.
    for (int top = box.first_row, bottom = box.end_row - 1; top < bottom; ++top, --bottom) {
        auto upper = static_cast<unsigned char>(rows[top] & ~keep);
        auto lower = static_cast<unsigned char>(rows[bottom] & ~keep);
        rows[top] = static_cast<unsigned char>((rows[top] & keep) | lower);
        rows[bottom] = static_cast<unsigned char>((rows[bottom] & keep) | upper);
    }
    follow_the_drawing(font, glyph);
}

void invert_drawing(EditedFont& font, int glyph) {
    Box box = box_or_cell(font, glyph);
    unsigned char* rows = rows_of(font, glyph);
    // Column 0 is the high bit, so a box 5 columns wide gives 0xFF >> 5 = 0x07, and its complement
    // 0xF8 covers just the box.
    auto within = static_cast<unsigned char>(~(0xFFU >> box.columns));
    for (int row = box.first_row; row < box.end_row; ++row) rows[row] = static_cast<unsigned char>(rows[row] ^ within);
    follow_the_drawing(font, glyph);
}

void clear_drawing(EditedFont& font, int glyph) {
    std::memset(rows_of(font, glyph), 0, kRowCount);
    follow_the_drawing(font, glyph);
}

bool pixel_at(const EditedFont& font, int glyph, int row, int column) {
    return is_inked(rows_of(font, glyph)[row], column);
}

bool set_pixel(EditedFont& font, int glyph, int row, int column, bool inked) {
    // An unchanged pixel returns false before anything is touched, so the caller can tell a real
    // edit from none.
    if (pixel_at(font, glyph, row, column) == inked) return false;
    unsigned char& bits = rows_of(font, glyph)[row];
    bits = static_cast<unsigned char>(inked ? bits | inked_pixel(column) : bits & ~inked_pixel(column));
    follow_the_drawing(font, glyph);
    return true;
}

namespace {

void put_bit(EditedFont& font, int glyph, int row, int column, bool inked) {
    // Pixels outside the cell are dropped silently, which lets a part be placed partly over the
    // edge.
    if (row < 0 || row >= kRowCount || column < 0 || column >= kColumnCount) return;
    unsigned char& bits = rows_of(font, glyph)[row];
    bits = static_cast<unsigned char>(inked ? bits | inked_pixel(column) : bits & ~inked_pixel(column));
}

bool part_pixel(const Part& part, int row, int column) { return is_inked(part.rows[row], column); }

// Each pixel of the area from the part as `from` says: a pixel of it by the
// area's row and column.
template <typename From>
void redraw_area(EditedFont& font, int glyph, const Area& area, From from) {
    // The copy is taken before the first write, so a mirror or flip reads the old pixels even
    // where it has already drawn new ones.
    Part part = part_of(font, glyph, area);
    for (int row = 0; row < area.height(); ++row)
        for (int column = 0; column < area.width(); ++column)
            put_bit(font, glyph, area.top + row, area.left + column, from(part, row, column));
    follow_the_drawing(font, glyph);
}

}  // namespace

// Takes any two opposite corners in either order: (5, 1) and (2, 4) give top 2, left 1, bottom 5,
// right 4.
Area area_between(int row, int column, int other_row, int other_column) {
    return {row < other_row ? row : other_row, column < other_column ? column : other_column,
            row < other_row ? other_row : row, column < other_column ? other_column : column};
}

Part part_of(const EditedFont& font, int glyph, const Area& area) {
    Part part{{}, area.height(), area.width()};
    for (int row = 0; row < part.height; ++row)
        for (int column = 0; column < part.width; ++column)
            if (pixel_at(font, glyph, area.top + row, area.left + column))
                part.rows[row] = static_cast<unsigned char>(part.rows[row] | inked_pixel(column));
    return part;
}

void put_part(EditedFont& font, int glyph, const Part& part, int row, int column, bool merged) {
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x)
            if (!merged || part_pixel(part, y, x)) put_bit(font, glyph, row + y, column + x, part_pixel(part, y, x));
    follow_the_drawing(font, glyph);
}

void clear_area(EditedFont& font, int glyph, const Area& area) {
    redraw_area(font, glyph, area, [](const Part&, int, int) { return false; });
}

void mirror_area(EditedFont& font, int glyph, const Area& area) {
    redraw_area(font, glyph, area, [](const Part& p, int row, int column) { return part_pixel(p, row, p.width - 1 - column); });
}

void flip_area(EditedFont& font, int glyph, const Area& area) {
    redraw_area(font, glyph, area, [](const Part& p, int row, int column) { return part_pixel(p, p.height - 1 - row, column); });
}

void invert_area(EditedFont& font, int glyph, const Area& area) {
    redraw_area(font, glyph, area, [](const Part& p, int row, int column) { return !part_pixel(p, row, column); });
}

void outline_area(EditedFont& font, int glyph, const Area& area) {
    redraw_area(font, glyph, area, [&](const Part& p, int row, int column) {
        return part_pixel(p, row, column) || row == 0 || column == 0 || row == p.height - 1 || column == p.width - 1;
    });
}

void line_between(EditedFont& font, int glyph, int row, int column, int other_row, int other_column) {
    int rows = other_row > row ? other_row - row : row - other_row;
    int columns = other_column > column ? other_column - column : column - other_column;
    // One step per pixel along the longer direction leaves no gaps. Two equal ends give 0 steps,
    // and the loop still draws that one pixel without dividing by zero.
    int steps = rows > columns ? rows : columns;
    for (int step = 0; step <= steps; ++step) {
        // The nearest pixel to the line at each step, halves rounded the same way both ends.
        int y = steps == 0 ? row : row + ((other_row - row) * 2 * step + (other_row > row ? steps : -steps)) / (2 * steps);
        int x = steps == 0 ? column
                           : column + ((other_column - column) * 2 * step + (other_column > column ? steps : -steps)) / (2 * steps);
        put_bit(font, glyph, y, x, true);
    }
    follow_the_drawing(font, glyph);
}

void pin_number(EditedFont& font, int glyph, int number, int value) {
    // A negative value releases the pin, and follow_the_drawing below then puts the drawing's
    // number back; a value from 0 up is stored and kept.
    if (value < 0) {
        font.pins[glyph] = static_cast<unsigned char>(font.pins[glyph] & ~pin_of(number));
    } else {
        font.pins[glyph] = static_cast<unsigned char>(font.pins[glyph] | pin_of(number));
        record_in(font, glyph)[kRecordNumbers[number]] = static_cast<unsigned char>(value);
    }
    follow_the_drawing(font, glyph);
}

void set_names(EditedFont& font, const char* folder, const char* name) {
    store_name(font.bytes + kFolderOffset, folder);
    store_name(font.bytes + kNameOffset, name);
}

bool glyph_differs(const EditedFont& one, const EditedFont& other, int glyph) {
    // Pins count as well: equal bytes with different pins would part at the next edit of the
    // drawing.
    return std::memcmp(record_in(one, glyph), record_in(other, glyph), kRecordLength) != 0 ||
           one.pins[glyph] != other.pins[glyph];
}

bool names_differ(const EditedFont& one, const EditedFont& other) {
    return std::memcmp(one.bytes + kFolderOffset, other.bytes + kFolderOffset, kNameLength) != 0 ||
           std::memcmp(one.bytes + kNameOffset, other.bytes + kNameOffset, kNameLength) != 0;
}

// Applies what changed from base to edit, so glyphs the edit left alone keep what onto has. A
// changed glyph replaces onto's record whole, even if onto had changed it too.
bool put_changes(EditedFont& onto, const EditedFont& base, const EditedFont& edit) {
    bool put = false;
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        if (!glyph_differs(base, edit, glyph)) continue;
        std::memcpy(record_in(onto, glyph), record_in(edit, glyph), kRecordLength);
        onto.pins[glyph] = edit.pins[glyph];
        // The length grows only for a record that edit holds to its end, so a record cut short
        // there does not lengthen onto.
        if (edit.length >= record_end(glyph)) cover(onto, record_end(glyph));
        put = true;
    }
    if (names_differ(base, edit)) {
        std::memcpy(onto.bytes + kFolderOffset, edit.bytes + kFolderOffset, kNameLength);
        std::memcpy(onto.bytes + kNameOffset, edit.bytes + kNameOffset, kNameLength);
        cover(onto, edit.length < kRecordsOffset ? edit.length : kRecordsOffset);
        put = true;
    }
    return put;
}
