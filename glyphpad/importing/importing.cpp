/*
 * Turns a font of another format into the glyph records of a calculator font. ImportSource settles
 * in open() how the source is read, and read() has it decoded into a SourceFont; place_glyphs then
 * drops the glyphs the settings leave out, has the rest placed in the cells of a CellFont and
 * chooses the spacing, with which fill_records writes the records. Trouble with the source as a
 * whole goes into a Failure, trouble with its glyphs through tell() as notes. place_glyphs clears
 * flags in the SourceFont, so lands_a_glyph asked after it would judge the selection, not the
 * source.
 */
#include "importing/importing.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "files/kind_table.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"
#include "formats/foreign_font.h"
#include "mapped_input.h"
#include "text_buffer.h"

namespace {

using NoteText = TextBuffer<320>;

// The count goes up even without a `put`, so a caller that shows no notes can still tell that
// there were some.
void tell(ImportNotes& notes, const char* file, const char* what) {
    ++notes.count;
    if (notes.put != nullptr) notes.put(file, what);
}

// "32-64,66-126": the glyphs the source gives among those taken, as --glyphs
// names them; false for none, or too many ranges to offer.
bool put_ranges(const SourceFont& font, char (&text)[128]) {
    std::size_t length = 0;
    text[0] = '\0';
    for (int first = 0; first < kGlyphCount; ++first) {
        // place_glyphs has already cleared `present` for the glyphs outside --glyphs, so the
        // ranges offered stay within what the user asked for.
        auto taken = [&](int index) { return font.glyphs[index].present; };
        if (!taken(first)) continue;
        // Each run is followed to its end and `first` then jumps there, so glyphs 32, 33, 34 and
        // 66 give "32-34,66".
        int last = first;
        while (last + 1 < kGlyphCount && taken(last + 1)) ++last;
        int wrote = first == last ? std::snprintf(text + length, sizeof text - length, "%s%d", length > 0 ? "," : "", first)
                                  : std::snprintf(text + length, sizeof text - length, "%s%d-%d", length > 0 ? "," : "",
                                                  first, last);
        // snprintf returns the length it wanted, so a result that fills the room means the text
        // was cut. A cut list could name other glyphs ("126" become "12"), so the whole offer is
        // dropped instead.
        if (wrote < 0 || static_cast<std::size_t>(wrote) >= sizeof text - length) return false;
        length += static_cast<std::size_t>(wrote);
        first = last;
    }
    return length > 0;
}

// Glyphs the source holds that its reader could not draw fail the import,
// unless the settings leave them out: the first few named, with the reader's
// reason, the rest counted, and the --glyphs that leaves them out offered.
bool reads_every_glyph(const char* source, const SourceFont& font, const ImportSettings& settings, ImportNotes& notes) {
    constexpr int kNamed = 8;
    int count = 0;
    char what[320];
    for (int index = 0; index < kGlyphCount; ++index) {
        const UnreadableGlyph& glyph = font.unreadable[index];
        // The count comes last in the condition, so only unreadable glyphs that are taken raise
        // it, and it goes on past the eight named: with 11 of them, eight get a note and the line
        // after the loop says "and 3 other glyphs".
        if (glyph.error == 0 || (settings.glyphs != nullptr && !settings.glyphs->contains(index)) || ++count > kNamed)
            continue;
        // Read before `codes` is looked at, so the settings need a map under Codes::index too. A
        // value below 0 is a glyph the map gives no character.
        long character = settings.map->codes[index];
        char named[32];
        if (settings.codes == Codes::unicode && character >= 0) {
            std::snprintf(named, sizeof named, "glyph %d (U+%04lX)", index, character);
        } else {
            std::snprintf(named, sizeof named, "glyph %d", index);
        }
        // This one error is told by the glyph's size; the others carry an error number and, where
        // there is one, FreeType's reason.
        if (glyph.error == kTooLargeGlyph) {
            std::snprintf(what, sizeof what, "%s is %dx%d: a glyph of more than %d pixels a side is none for the %dx%d "
                          "cell", named, glyph.width, glyph.height, kLargestSourceGlyph, kColumnCount, kRowCount);
        } else {
            std::snprintf(what, sizeof what, "%s: FreeType cannot render it: %s (error %d)", named,
                          glyph.why != nullptr ? glyph.why : "an error it does not name", glyph.error);
        }
        tell(notes, source, what);
    }
    if (count == 0) return true;
    if (count > kNamed) {
        std::snprintf(what, sizeof what, "and %d other glyphs cannot be read", count - kNamed);
        tell(notes, source, what);
    }
    char ranges[128];
    // The length is kept so that the offer can be added behind this sentence. Where put_ranges has
    // none to give, the sentence stands without it.
    int length = std::snprintf(what, sizeof what, "%d glyph%s of the font cannot be read, so nothing is written: "
                               "--glyphs leaves %s out", count, count == 1 ? "" : "s", count == 1 ? "it" : "them");
    if (length > 0 && put_ranges(font, ranges))
        std::snprintf(what + length, sizeof what - static_cast<std::size_t>(length), " (--glyphs %s)", ranges);
    tell(notes, source, what);
    return false;
}

// "glyph 103 (U+0067, 8x16)": a source's glyph, for a message; built without
// printf, since each of a font's cut glyphs can have a note.
void describe(int index, const CellGlyph& glyph, const ImportSettings& settings, NoteText& text) {
    // As in reads_every_glyph, a glyph without a character is told by its number alone: "glyph 7
    // (8x16)".
    long character = settings.map->codes[index];
    text.append("glyph ");
    text.append_int(index);
    text.append(" (");
    if (settings.codes == Codes::unicode && character >= 0) {
        text.append("U+");
        text.append_hex(static_cast<unsigned long>(character), 4);
        text.append(", ");
    }
    text.append_int(glyph.source_width);
    text.append('x');
    text.append_int(glyph.source_height);
    text.append(')');
}

// How far the ink goes past one edge of the cell: "2 rows below it (rows 12
// to 13)", after what `text` holds, the last of them after an "and".
void put_overflow(char* text, std::size_t size, int count, const char* unit, const char* where, int first,
                  bool last) {
    // Adds to what `text` holds, so it must be a terminated string from the first call on;
    // describe_overflow empties it beforehand.
    std::size_t length = std::strlen(text);
    // With three sides the pieces join as "1 row above it (row -1), 1 column left of it (column
    // -1) and 2 columns right of it (columns 8 to 9)".
    const char* before = length == 0 ? "" : last ? " and " : ", ";
    const char* plural = count == 1 ? "" : "s";
    if (count == 1) {
        std::snprintf(text + length, size - length, "%s1 %s %s it (%s %d)", before, unit, where, unit, first);
    } else {
        std::snprintf(text + length, size - length, "%s%d %ss %s it (%s%s %d to %d)", before, count, unit, where,
                      unit, plural, first, first + count - 1);
    }
}

// Where the font's ink falls outside the cell, and the shift that would bring
// it in, if one does: for a font that does not fit.
void describe_overflow(const CellFont& font, const ImportSettings& settings, char (&where)[160], char (&cure)[160]) {
    // The cell's rows run from 0 to kRowCount - 1, so ink from row -2 is 2 rows above, and ink
    // down to row 13 of a 12-row cell is 13 - 11 = 2 below. Columns are counted the same way.
    int above = font.ink_top < 0 ? -font.ink_top : 0;
    int below = font.ink_bottom >= kRowCount ? font.ink_bottom - (kRowCount - 1) : 0;
    int left = font.ink_left < 0 ? -font.ink_left : 0;
    int right = font.ink_right >= kColumnCount ? font.ink_right - (kColumnCount - 1) : 0;
    where[0] = '\0';
    int sides = 0;
    // The sides are counted before any is written, since the "and" belongs before the last one;
    // `told > 1` keeps it from a side that stands alone.
    for (int side : {above, below, left, right}) sides += side > 0 ? 1 : 0;
    int told = 0;
    if (above > 0) put_overflow(where, sizeof where, above, "row", "above", -above, ++told == sides && told > 1);
    if (below > 0) put_overflow(where, sizeof where, below, "row", "below", kRowCount, ++told == sides && told > 1);
    if (left > 0) put_overflow(where, sizeof where, left, "column", "left of", -left, ++told == sides && told > 1);
    if (right > 0) put_overflow(where, sizeof where, right, "column", "right of", kColumnCount, ++told == sides && told > 1);
    int rows = font.ink_bottom - font.ink_top + 1;
    int columns = font.ink_right - font.ink_left + 1;
    // Below 4 pixels a size draws no glyph smaller that would fit.
    bool can_shrink = font.scalable && (settings.size == 0 || settings.size > 3);
    const char* smaller = can_shrink ? ", or a smaller --size draws them smaller" : "";
    // Past this test the ink spans no more than the cell, so it can stick out above or below but
    // not both, and left or right but not both. The choice of one correction for each direction
    // further down relies on that. Where both spans are too large, the rows are the ones told.
    if (rows > kRowCount || columns > kColumnCount) {
        bool tall = rows > kRowCount;
        std::snprintf(cure, sizeof cure, "no --shift fits them: their ink spans %d %s, the cell %d; --clip cuts them at "
                      "its edges%s", tall ? rows : columns, tall ? "rows" : "columns", tall ? kRowCount : kColumnCount,
                      smaller);
        return;
    }
    int shift_x = settings.placement.shift_x;
    int shift_y = settings.placement.shift_y;
    // The ink's bounds already include the shift in force, so the correction is added to it. With
    // no shift and ink in rows 2 to 13, y is 0 - 2 = -2, which brings the ink to rows 0 to 11.
    int x = shift_x + (left > 0 ? left : -right);
    int y = shift_y + (above > 0 ? above : -below);
    bool shifted = shift_x != 0 || shift_y != 0;
    // The correction undoes the shift exactly: a shift of 0,3 that put the ink's last row at 14
    // gives y = 3 - 3 = 0, so the advice is to leave the option out rather than to pass 0,0.
    if (x == 0 && y == 0) {
        std::snprintf(cure, sizeof cure, "without --shift %d,%d they fit; --clip cuts them at the cell's edges%s",
                      shift_x, shift_y, smaller);
    } else if (shifted) {
        std::snprintf(cure, sizeof cure, "--shift %d,%d in place of %d,%d moves them in; --clip cuts them at the "
                      "cell's edges%s", x, y, shift_x, shift_y, smaller);
    } else {
        std::snprintf(cure, sizeof cure, "--shift %d,%d moves them in; --clip cuts them at the cell's edges%s", x, y,
                      smaller);
    }
}

// Glyphs whose ink falls outside the cell fail the import, unless --clip cuts
// them: which, where, and what would bring them in, said; false then.
bool fits_the_cell(const char* source, const CellFont& font, const ImportSettings& settings, ImportNotes& notes) {
    // Only the first cut glyph is named, the others counted; where the ink reaches is told for the
    // font as a whole, since one shift has to serve all its glyphs.
    int first = -1;
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        if (first < 0) first = index;
        ++count;
    }
    // place_font is not told of --clip and marks the glyphs that stick out either way; here is
    // where the option decides between going on and refusing.
    if (count == 0 || settings.clip) return true;
    NoteText glyph;
    describe(first, font.glyphs[first], settings, glyph);
    char where[160];
    char cure[160];
    describe_overflow(font, settings, where, cure);
    char what[320];
    if (count == 1) {
        std::snprintf(what, sizeof what, "%s does not fit the %dx%d cell: its ink reaches %s", glyph.text(),
                      kColumnCount, kRowCount, where);
    } else {
        std::snprintf(what, sizeof what, "%s and %d other glyph%s do not fit the %dx%d cell: their ink reaches %s",
                      glyph.text(), count - 1, count == 2 ? "" : "s", kColumnCount, kRowCount, where);
    }
    // The refusal takes two notes, the trouble and then its cure, and so adds two to the count.
    tell(notes, source, what);
    tell(notes, source, cure);
    return false;
}

// "rows -2 to -1 (5 pixels)": the lines of one side of the cell that a cut
// glyph's ink reached, after a ", " where another side came before.
void put_cut_side(NoteText& text, bool& first_side, const char* unit, int first, int last, int pixels) {
    // Must come before the bounds are used: for a side that lost nothing they can run backwards,
    // as with ink that begins at row 2, which would read "rows 2 to -1".
    if (pixels == 0) return;
    if (!first_side) text.append(", ");
    // The flag belongs to the caller and is shared by its four calls, so the comma depends on the
    // sides written and not on those asked about.
    first_side = false;
    text.append(unit);
    if (first != last) text.append('s');
    text.append(' ');
    text.append_int(first);
    if (first != last) {
        text.append(" to ");
        text.append_int(last);
    }
    text.append(" (");
    text.append_int(pixels);
    text.append(pixels == 1 ? " pixel)" : " pixels)");
}

// Each glyph --clip cut, named, with the rows and columns of its ink it lost.
void note_the_cuts(const char* source, const CellFont& font, const ImportSettings& settings, ImportNotes& notes) {
    // Runs after fits_the_cell has let the font through, so a glyph still marked `cut` here is one
    // that --clip allowed.
    for (int index = 0; index < kGlyphCount; ++index) {
        const CellGlyph& cell = font.glyphs[index];
        if (!cell.cut) continue;
        NoteText what;
        describe(index, cell, settings, what);
        what.append(": cut at the cell's edges, losing ");
        bool first_side = true;
        // Each side runs between the ink's edge and the line just outside the cell. Ink in rows -2
        // to 12 that lost 5 pixels above and 1 below reads "rows -2 to -1 (5 pixels), row 12 (1
        // pixel)".
        put_cut_side(what, first_side, "row", cell.ink_top, -1, cell.lost.above);
        put_cut_side(what, first_side, "row", kRowCount, cell.ink_bottom, cell.lost.below);
        put_cut_side(what, first_side, "column", cell.ink_left, -1, cell.lost.left);
        put_cut_side(what, first_side, "column", kColumnCount, cell.ink_right, cell.lost.right);
        tell(notes, source, what.text());
    }
}

// The first source that has a spacing wins: the option, then the one the font recorded (below 0
// for none), then the ink. A spacing of 1 given or chosen need not be kept, as export and sample
// add that one by default.
ChosenSpacing choose_spacing(const CellFont& font, const ImportSettings& settings) {
    if (settings.spacing_given) return {settings.spacing, settings.spacing != 1, false};
    if (font.spacing >= 0) return {font.spacing, font.spacing_kept, false};
    // With an advance of 8 and ink in column 7, a spacing of 1 would make the width 7 and leave
    // that column outside it; a spacing of 0 keeps the width at 8.
    int spacing = font.last_column_inked ? 0 : 1;
    return {spacing, spacing != 1, true};
}

// The spacing chosen, where it is not the blank column sample and export add by default.
void note_the_spacing(const char* source, const CellFont& font, const ChosenSpacing& spacing, ImportNotes& notes) {
    // choose_spacing itself picks only 0 or 1, so what passes here is 0, and the message can say
    // that each width is its advance.
    if (!spacing.chosen || spacing.columns == 1) return;
    int inked = 0;
    int touching = 0;
    for (const CellGlyph& glyph : font.glyphs) {
        inked += glyph.inked ? 1 : 0;
        touching += glyph.last_column_inked ? 1 : 0;
    }
    char what[320];
    std::snprintf(what, sizeof what, "spacing %d: %d of its %d inked glyphs ink the last column of their advance, so "
                  "each width is its advance, and the font keeps that spacing for export and sample", spacing.columns,
                  touching, inked);
    tell(notes, source, what);
}

// The glyph's width: its advance less the spacing, as far as the cell's 8
// columns go; 0 for a glyph the source has not.
int width_of(const CellGlyph& glyph, int spacing) {
    // Tested first, because this marker is no number of pixels to subtract from: such a glyph gets
    // the width its drawing gives. Otherwise an advance of 8 less a spacing of 1 is a width of 7.
    if (glyph.advance == kNoAdvance) return numbers_from_drawing(glyph.rows).values[kRecordWidth];
    return glyph.present ? shown_width(glyph.advance - spacing) : 0;
}

// Each glyph that moved alone said, and those whose ink goes past their
// width: the first few named, the rest counted.
void note_the_moves(const char* source, const CellFont& font, const ImportSettings& settings, ImportNotes& notes,
                    int spacing) {
    constexpr int kNamed = 8;
    char what[320];
    int bearings_dropped = 0;
    int past_width = 0;
    // With --align ink the glyphs are meant to leave their origins, so their moves are not worth a
    // note.
    bool align_ink = settings.placement.align_ink;
    for (int index = 0; index < kGlyphCount; ++index) {
        const CellGlyph& cell = font.glyphs[index];
        // A blank glyph has no ink to speak of, and a cut one has had its note from note_the_cuts.
        if (!cell.inked || cell.cut) continue;
        // Moves to the left are only counted, for one line at the end, while a move to the right
        // gets a note for each glyph.
        if (cell.moved < 0 && !align_ink) ++bearings_dropped;
        if (cell.moved > 0 && !align_ink) {
            NoteText moved;
            describe(index, cell, settings, moved);
            moved.append(": its ink begins ");
            moved.append_int(cell.moved);
            moved.append(cell.moved == 1 ? " column" : " columns");
            moved.append(" left of its origin: moved right alone");
            tell(notes, source, moved.text());
        }
        // Its own ink against its width: the whole font's shift aside.
        int width = width_of(cell, spacing);
        // With a shift of 1 and ink up to column 7, the glyph's own ink ends at column 6 and fits
        // a width of 7; without the subtraction a shifted font would be noted glyph by glyph.
        int ink_right = cell.ink_right - settings.placement.shift_x;
        // Ink up to column N needs a width of N + 1. The count rises only for glyphs that go past
        // it, and goes on after the eighth so that the line below the loop can give the rest.
        if (ink_right + 1 <= width || ++past_width > kNamed) continue;
        NoteText past;
        describe(index, cell, settings, past);
        past.append(": its ink reaches column ");
        past.append_int(ink_right);
        past.append(", past its width of ");
        past.append_int(width);
        past.append(" (its advance ");
        past.append_int(cell.advance);
        past.append(" less the spacing ");
        past.append_int(spacing);
        past.append("): the ink is kept");
        tell(notes, source, past.text());
    }
    if (past_width > kNamed) {
        std::snprintf(what, sizeof what, "and %d other glyphs' ink goes past their width: the ink is kept",
                      past_width - kNamed);
        tell(notes, source, what);
    }
    if (bearings_dropped == 0) return;
    std::snprintf(what, sizeof what, "%d glyph%s stand%s nearer the cell's left edge than %s left bearing: the cell "
                  "has no room for %s ink beside it", bearings_dropped, bearings_dropped == 1 ? "" : "s",
                  bearings_dropped == 1 ? "s" : "", bearings_dropped == 1 ? "its" : "their",
                  bearings_dropped == 1 ? "its" : "their");
    tell(notes, source, what);
}

// A finished line, with the program's name and its line feed, unlike the texts for a Failure. A
// mapped file that shrinks makes no read fail: touching a page past its new end raises a signal.
constexpr char kCutShort[] = "glyphpad: the font being imported was cut short while it was read\n";

}  // namespace

// Must run before kind() and read(), which rely on `plain`, `start` and `count`. A source that
// cannot seek, such as a pipe, skips the look at its first bytes and goes to zlib at once.
bool ImportSource::open(Failure& failure) {
    if (input.seek(0)) {
        count = input.peek(&start);
        if (input.error != 0) return fail(failure, 0, "cannot be read", input.error);
        // 1F 8B begins gzip data. The count is tested first, since a file of no bytes or one has
        // no second byte to look at; such a file is plain.
        plain = count < 2 || start[0] != 0x1F || start[1] != 0x8B;
        if (plain) return true;
        // zlib gets the same descriptor and reads from where it stands, so the file goes back to
        // its start, whatever the peek took from it.
        input.seek(0);
    }
    if (!gzip.open(input.descriptor)) return fail(failure, 0, "cannot be read", gzip.error_number);
    // From here `start` and `count` describe the inflated bytes, or the bytes as they are when
    // zlib passes them on. Errors in the gzip data are left for kind() and read() to meet.
    count = gzip.peek(&start);
    return true;
}

FileKind ImportSource::kind() {
    if (plain) return kind_of(start, count);
    // The bytes inside cannot be judged when inflating failed, so the answer is the wrapper's
    // kind.
    if (gzip.error != nullptr || gzip.error_number != 0 || gzip.needs_zlib) return FileKind{Kind::gzip};  // the reading says why
    // Data that came through zlib without being compressed, as from a pipe, is judged like a plain
    // file.
    return gzip.compressed() ? kind_inside_gzip(start, count) : kind_of(start, count);
}

bool ImportSource::read(const ImportSettings& settings, SourceFont& font, Failure& failure) {
    Selection selection{settings.codes, settings.map, settings.size};
    MappedInput mapped;
    const KindRow* format = plain ? format_of_source(start, count) : nullptr;
    // Mapping is only tried for a plain file of a format marked for it. When map_input declines,
    // that is no failure: the source is read the ordinary way below.
    if (format != nullptr && format->mapped && map_input(input.descriptor, kLargestSource, kCutShort, mapped)) {
        bool read = read_foreign_font(mapped.bytes, mapped.size, selection, font, failure);
        // The mapping ends before the caller sees `font`, so a reader that kept a pointer into
        // these bytes would leave it dangling.
        unmap_input(mapped);
        return read;
    }
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    bool whole = plain ? read_source(input, bytes, size, failure) : read_source(gzip, bytes, size, failure);
    // The reader runs only on a source read in full; otherwise the failure set while reading
    // stands.
    return whole && read_foreign_font(bytes, size, selection, font, failure);
}

// A source none of whose glyphs lands in the 255 would make an all-blank font:
// the codes it has instead, briefly, where the reader tells them.
bool lands_a_glyph(const SourceFont& font, Failure& failure) {
    // An unreadable glyph counts as landed, so that the import goes on to reads_every_glyph, which
    // gives the reason it could not be drawn.
    for (int index = 0; index < kGlyphCount; ++index)
        if (font.glyphs[index].present || font.unreadable[index].error != 0) return true;
    // Serves as the format for both ends of the range, each of them a long.
    const char* shown = font.unicode_codes ? "U+%04lX" : "%ld";
    char codes[64];
    std::snprintf(codes, sizeof codes, shown, font.lowest_code);
    if (font.highest_code != font.lowest_code) {
        std::snprintf(codes + std::strlen(codes), sizeof codes - std::strlen(codes), " to ");
        std::snprintf(codes + std::strlen(codes), sizeof codes - std::strlen(codes), shown, font.highest_code);
    }
    // As large as the Failure's own text, so the sentence is put together within the room it will
    // have there.
    char what[sizeof Failure::what];
    int length = std::snprintf(what, sizeof what, "no glyph of the source lands in the %d", kGlyphCount);
    char* rest = what + length;
    std::size_t room = sizeof what - static_cast<std::size_t>(length);
    bool one = font.coded_glyphs == 1;
    // A number of glyphs below 0 matches none of the branches, and the sentence ends after its
    // first part. With 300 glyphs of which 120 have codes, it goes on ": its 120 glyphs have codes
    // U+0400 to U+0477, the others none".
    if (font.source_glyphs == 0) {
        std::snprintf(rest, room, ": it has no glyph at all");
    } else if (font.source_glyphs > 0 && font.coded_glyphs == 0) {
        std::snprintf(rest, room, ": none of its %ld glyphs has a code", font.source_glyphs);
    } else if (font.source_glyphs > 0) {
        std::snprintf(rest, room, ": its %ld glyph%s %s %s%s", font.coded_glyphs, one ? "" : "s",
                      one ? "has code" : "have codes", codes,
                      font.coded_glyphs < font.source_glyphs ? ", the others none" : "");
    }
    return fail(failure, 0, what);
}

void note_the_last_code(const char* source_name, const SourceFont& source, const CharacterMap& map,
                        ImportNotes& notes) {
    // Below 0 there was no such glyph; otherwise the value is its character, which the message
    // shows.
    if (source.past_the_last < 0) return;
    char what[160];
    std::snprintf(what, sizeof what, "its glyph of U+%04lX, code %d of %s, is left out: the font's glyphs end at %d",
                  source.past_the_last, kCodeCount - 1, map.shown, kGlyphCount - 1);
    tell(notes, source_name, what);
}

void note_the_source(const char* source_name, const SourceFont& source, const CharacterMap& map, ImportNotes& notes) {
    // A source that names a character set without a map here is told apart from one that names
    // none, though both are read by position.
    if (source.by_position && source.unmapped_charset[0] != '\0') {
        char what[160];
        std::snprintf(what, sizeof what, "tells its characters in %s, which glyphpad has no map of: read by position",
                      source.unmapped_charset);
        tell(notes, source_name, what);
    } else if (source.by_position) {
        tell(notes, source_name, "tells no characters of its glyphs: read by position");
    }

    if (source.left_out == 0) return;
    char what[320];
    std::size_t name = std::strcspn(source.other_charset, " ");  // "latin2", of "latin2 (ISO 8859-2)"
    std::snprintf(what, sizeof what, "is a font of %s: %d of its characters %s no glyph in %s (--charset %.*s keeps %s)",
                  source.other_charset, source.left_out, source.left_out == 1 ? "has" : "have", map.shown,
                  static_cast<int>(name), source.other_charset, source.left_out == 1 ? "it" : "them");
    tell(notes, source_name, what);
}

// The order matters: the selection comes first, since the checks and the placing go by it; the
// cuts are noted only once the fit has passed; and the moves need the spacing, as they compare ink
// with widths. When it returns false, `spacing` is as the caller left it, but `source` has lost
// the glyphs not taken.
bool place_glyphs(const char* shown_source, SourceFont& source, const ImportSettings& settings, ImportNotes& notes,
                  CellFont& font, ChosenSpacing& spacing) {
    // Only the glyphs the settings name are taken, and they alone decide the fit.
    for (int index = 0; index < kGlyphCount; ++index)
        if (settings.glyphs != nullptr && !settings.glyphs->contains(index)) source.glyphs[index].present = false;
    if (!reads_every_glyph(shown_source, source, settings, notes)) return false;
    place_font(source, settings.placement, font);
    if (!fits_the_cell(shown_source, font, settings, notes)) return false;
    note_the_cuts(shown_source, font, settings, notes);
    spacing = choose_spacing(font, settings);
    note_the_spacing(shown_source, font, spacing, notes);
    note_the_moves(shown_source, font, settings, notes, spacing.columns);
    return true;
}

// Writes only the rows and the three numbers of each record; the rest of `bytes` is the caller's
// to fill.
void fill_records(const CellFont& font, int spacing, unsigned char (&bytes)[kFullFontSize]) {
    for (int index = 0; index < kGlyphCount; ++index) {
        const CellGlyph& glyph = font.glyphs[index];
        unsigned char* record = record_of(bytes, index);
        std::memcpy(record + kRecordRows, glyph.rows, kRowCount);
        GlyphNumbers numbers = numbers_from_drawing(glyph.rows);
        // A glyph the source lacks keeps the width its drawing gives, rather than one made from an
        // advance.
        if (glyph.present) numbers.values[kRecordWidth] = width_of(glyph, spacing);
        for (int i = 0; i < 3; ++i) record[kRecordNumbers[i]] = static_cast<unsigned char>(numbers.values[i]);
        // Numbers that came with the glyph replace all three, the width made from the spacing
        // included, so this has to stay after the lines above.
        if (glyph.present && glyph.numbered)
            for (int i = 0; i < 3; ++i) record[kRecordNumbers[i]] = glyph.numbers[i];
    }
}
