// import: a font of another format as a calculator font.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/destination.h"
#include "base/messages.h"
#include "base/utf8.h"
#include "calculator_name.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "font/name_warning.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"
#include "formats/cell_font.h"
#include "formats/foreign_font.h"
#include "gzip_input.h"
#include "mapped_input.h"
#include "output_file.h"

// The on-calculator name part an imported font takes by default: the font's
// file name without its folder and extension, cut to 7 bytes but never inside
// a character; a control character (or a byte that is not UTF-8) as '_'.
void name_from_file(const char* file, char (&name)[kNameLength + 1]) {
    const char* base = file;
    for (const char* at = file; *at != '\0'; ++at)
        if (*at == '/' || *at == '\\') base = at + 1;
    const char* dot = std::strrchr(base, '.');
    const char* end = dot != nullptr && dot != base ? dot : base + std::strlen(base);
    std::size_t length = 0;
    for (const char* at = base; at < end;) {
        Utf8Character character = decode_utf8(at);
        bool shown = character.code >= 0 && !is_control_character(character.code);
        std::size_t taken = shown ? character.length : 1;
        if (at + character.length > end || length + taken > kNameLength) break;
        if (shown) std::memcpy(name + length, at, taken);
        if (!shown) name[length] = '_';
        length += taken;
        at += character.length;
    }
    name[length] = '\0';
}

namespace {

// "glyph 103 (U+0067, 8x16)": a source's glyph, for a message.
void describe(int index, const CellGlyph& glyph, const Options& options, const CharacterMap& map,
              char (&text)[64]) {
    long character = map.codes[index];
    if (options.codes == Codes::unicode && character >= 0) {
        std::snprintf(text, sizeof text, "glyph %d (U+%04lX, %dx%d)", index, character, glyph.source_width,
                      glyph.source_height);
    } else {
        std::snprintf(text, sizeof text, "glyph %d (%dx%d)", index, glyph.source_width, glyph.source_height);
    }
}

// A source none of whose glyphs lands in the 255 would make an all-blank font:
// the codes it has instead, briefly, where the reader tells them.
bool lands_a_glyph(const SourceFont& font, Failure& failure) {
    for (const SourceGlyph& glyph : font.glyphs)
        if (glyph.present) return true;
    const char* shown = font.unicode_codes ? "U+%04lX" : "%ld";
    char codes[64];
    std::snprintf(codes, sizeof codes, shown, font.lowest_code);
    if (font.highest_code != font.lowest_code) {
        std::snprintf(codes + std::strlen(codes), sizeof codes - std::strlen(codes), " to ");
        std::snprintf(codes + std::strlen(codes), sizeof codes - std::strlen(codes), shown, font.highest_code);
    }
    char what[sizeof Failure::what];
    int length = std::snprintf(what, sizeof what, "no glyph of the source lands in the %d", kGlyphCount);
    char* rest = what + length;
    std::size_t room = sizeof what - static_cast<std::size_t>(length);
    bool one = font.coded_glyphs == 1;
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

// How far the ink goes past one edge of the cell: "2 rows below it (rows 12
// to 13)", after what `text` holds, the last of them after an "and".
void put_overflow(char* text, std::size_t size, int count, const char* unit, const char* where, int first,
                  bool last) {
    std::size_t length = std::strlen(text);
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
void describe_overflow(const CellFont& font, const Options& options, char (&where)[160], char (&cure)[160]) {
    int above = font.ink_top < 0 ? -font.ink_top : 0;
    int below = font.ink_bottom >= kRowCount ? font.ink_bottom - (kRowCount - 1) : 0;
    int left = font.ink_left < 0 ? -font.ink_left : 0;
    int right = font.ink_right >= kColumnCount ? font.ink_right - (kColumnCount - 1) : 0;
    where[0] = '\0';
    int sides = 0;
    for (int side : {above, below, left, right}) sides += side > 0 ? 1 : 0;
    int told = 0;
    if (above > 0) put_overflow(where, sizeof where, above, "row", "above", -above, ++told == sides && told > 1);
    if (below > 0) put_overflow(where, sizeof where, below, "row", "below", kRowCount, ++told == sides && told > 1);
    if (left > 0) put_overflow(where, sizeof where, left, "column", "left of", -left, ++told == sides && told > 1);
    if (right > 0) put_overflow(where, sizeof where, right, "column", "right of", kColumnCount, ++told == sides && told > 1);
    int rows = font.ink_bottom - font.ink_top + 1;
    int columns = font.ink_right - font.ink_left + 1;
    const char* smaller = font.scalable ? ", or a smaller --size draws them smaller" : "";
    if (rows > kRowCount || columns > kColumnCount) {
        bool tall = rows > kRowCount;
        std::snprintf(cure, sizeof cure, "no --shift fits them: their ink spans %d %s, the cell %d; --clip cuts them at "
                      "its edges%s", tall ? rows : columns, tall ? "rows" : "columns", tall ? kRowCount : kColumnCount,
                      smaller);
        return;
    }
    int x = options.shift_x + (left > 0 ? left : -right);
    int y = options.shift_y + (above > 0 ? above : -below);
    std::snprintf(cure, sizeof cure, "--shift %d,%d moves them in; --clip cuts them at the cell's edges%s", x, y,
                  smaller);
}

// Glyphs whose ink falls outside the cell fail the import, unless --clip cuts
// them: which, where, and what would bring them in, said; false then.
bool fits_the_cell(const char* source, const CellFont& font, const Options& options, const CharacterMap& map) {
    int first = -1;
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        if (first < 0) first = index;
        ++count;
    }
    if (count == 0 || options.clip) return true;
    char glyph[64];
    describe(first, font.glyphs[first], options, map, glyph);
    char where[160];
    char cure[160];
    describe_overflow(font, options, where, cure);
    char what[320];
    if (count == 1) {
        std::snprintf(what, sizeof what, "%s does not fit the %dx%d cell: its ink reaches %s", glyph, kColumnCount,
                      kRowCount, where);
    } else {
        std::snprintf(what, sizeof what, "%s and %d other glyph%s do not fit the %dx%d cell: their ink reaches %s",
                      glyph, count - 1, count == 2 ? "" : "s", kColumnCount, kRowCount, where);
    }
    note(source, 0, what);
    note(source, 0, cure);
    return false;
}

// Each glyph --clip cut, named.
void note_the_cuts(const char* source, const CellFont& font, const Options& options, const CharacterMap& map) {
    char glyph[64];
    char what[sizeof Failure::what];
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        describe(index, font.glyphs[index], options, map, glyph);
        std::snprintf(what, sizeof what, "%s: cut at the cell's edges", glyph);
        note(source, 0, what);
    }
}

void name_the_font(const char* source_name, const char* font_name, const Options& options, const CellFont& font,
                   unsigned char (&bytes)[kFullFontSize]) {
    CalculatorName names = {"main", ""};
    // Standard output, under any name, tells nothing of the font.
    bool named_output = std::strcmp(font_name, "-") != 0 && !names_a_descriptor(font_name);
    name_from_file(named_output ? font_name : std::strcmp(source_name, "-") != 0 ? source_name : "font", names.name);
    if (font.named) {
        std::memcpy(names.folder, font.folder, sizeof names.folder);
        std::memcpy(names.name, font.name, sizeof names.name);
        // No name is made of control bytes from a source (a line feed would shift
        // the viewer's reading of every record, an escape act on a terminal): each as '_'.
        bool cleaned = false;
        for (char* part : {names.folder, names.name}) {
            for (char* at = part; *at != '\0'; ++at) {
                unsigned char byte = static_cast<unsigned char>(*at);
                if (byte < 0x20 || byte == 0x7F) {
                    *at = '_';
                    cleaned = true;
                }
            }
        }
        if (cleaned) note(shown_input(source_name), 0, "names the font with control characters: each is taken as '_'");
    }
    if (options.name != nullptr) split_calculator_name(options.name, names);
    store_name(bytes + kFolderOffset, names.folder);
    store_name(bytes + kNameOffset, names.name);
}

// Each glyph's drawing and the numbers it gives, but for its width: its
// advance less the spacing, so that the glyphs set one after the other stand
// where the source sets them, as far as the cell (and the ink) allows.
void fill_records(const CellFont& font, int spacing, unsigned char (&bytes)[kFullFontSize]) {
    for (int index = 0; index < kGlyphCount; ++index) {
        const CellGlyph& glyph = font.glyphs[index];
        unsigned char* record = record_of(bytes, index);
        std::memcpy(record + kRecordRows, glyph.rows, kRowCount);
        GlyphNumbers numbers = numbers_from_drawing(glyph.rows);
        int& width = numbers.values[kRecordWidth];
        if (glyph.present && glyph.advance - spacing > width) width = shown_width(glyph.advance - spacing);
        for (int i = 0; i < 3; ++i) record[kRecordNumbers[i]] = static_cast<unsigned char>(numbers.values[i]);
    }
}

// What the import says of the source, before anything else.
void note_the_source(const char* source_name, const SourceFont& source, const CharacterMap& map) {
    const char* source_shown = shown_input(source_name);
    if (source.by_position) note(source_shown, 0, "tells no characters of its glyphs: read by position");
    if (source.left_out == 0) return;
    char what[320];
    std::size_t name = std::strcspn(source.other_charset, " ");  // "latin2", of "latin2 (ISO 8859-2)"
    std::snprintf(what, sizeof what, "is a font of %s: %d of its characters %s no glyph in %s (--charset %.*s keeps %s)",
                  source.other_charset, source.left_out, source.left_out == 1 ? "has" : "have", map.shown,
                  static_cast<int>(name), source.other_charset, source.left_out == 1 ? "it" : "them");
    note(source_shown, 0, what);
}

// 0, or the status after a message: a source of another kind than the fonts
// import reads and PNG sheets, told by what it holds (once inflated), or a PSF
// font or a sheet given a baseline.
int refuse_the_source(FileKind kind, const char* source_name, const Options& options) {
    if (Refusal refusal = why_not(kind, Reads::foreign_font); refusal.refuses())
        return say(shown_input(source_name), 0, refusal.text);
    if (options.baseline == 0 || (kind.kind != Kind::psf_font && kind.kind != Kind::png_picture)) return 0;
    return say(shown_input(source_name), 0,
               kind.kind == Kind::psf_font
                   ? "is a PSF font: --baseline places a font by its baseline, which PSF has not (--shift moves it)"
                   : "is a PNG sheet: --baseline places a font by its baseline, a sheet's glyphs stand in their cells",
               2);
}

constexpr char kCutShort[] = "glyphpad: the font being imported was cut short while it was read\n";

// Where a source is read from: a regular file that is not gzip-compressed as
// it is (and a font FreeType reads, which may be large and is read in part,
// mapped into memory), without zlib; anything else (a pipe, standard input,
// gzip data) through zlib, which inflates it or passes it on.
struct Source {
    InputFile& input;
    GzipInput gzip;
    bool plain = false;
    const unsigned char* start = nullptr;  // its first bytes, as inflated
    std::size_t count = 0;

    explicit Source(InputFile& file) : input(file) {}

    // False, with the failure set, when it cannot be read.
    bool open(Failure& failure) {
        if (input.seek(0)) {
            count = input.peek(&start);
            if (input.error != 0) return fail(failure, 0, "cannot be read", input.error);
            plain = count < 2 || start[0] != 0x1F || start[1] != 0x8B;
            if (plain) return true;
            input.seek(0);
        }
        if (!gzip.open(input.descriptor)) return fail(failure, 0, "cannot be read", gzip.error_number);
        count = gzip.peek(&start);
        return true;
    }
    FileKind kind() {
        if (plain) return kind_of(start, count);
        if (gzip.error != nullptr || gzip.error_number != 0) return FileKind{Kind::gzip};  // the reading says why
        return gzip.compressed() ? kind_inside_gzip(start, count) : kind_of(start, count);
    }
    bool read(const Selection& selection, SourceFont& font, Failure& failure) {
        MappedInput mapped;
        const KindRow* format = plain ? format_of_source(start, count) : nullptr;
        if (format != nullptr && format->mapped && map_input(input.descriptor, kLargestSource, kCutShort, mapped)) {
            bool read = read_foreign_font(mapped.bytes, mapped.size, selection, font, failure);
            unmap_input(mapped);
            return read;
        }
        const unsigned char* bytes = nullptr;
        std::size_t size = 0;
        bool whole = plain ? read_source(input, bytes, size, failure) : read_source(gzip, bytes, size, failure);
        return whole && read_foreign_font(bytes, size, selection, font, failure);
    }
    void close() { gzip.close(); }
};

}  // namespace

int run_import(const Operands& operands, const Options& options) {
    const char* source_name = operands.names[0];
    const char* font_name = operands.names[1];
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    InputFile input;
    if (!open_input(input, source_name)) return cannot(source_name, "cannot be opened");
    Source source(input);
    static SourceFont glyphs;
    glyphs = SourceFont{};  // a process may import more than once (the fuzz target does)
    static CellFont font;
    static unsigned char bytes[kFullFontSize];
    Failure failure;
    bool opened = source.open(failure);
    int refused = opened ? refuse_the_source(source.kind(), source_name, options) : 0;
    if (refused == 0) refused = refuse_the_output(input, font_name, {Kind::calculator_font}, options.force);
    Selection selection{options.codes, &map, options.size};
    bool imported = refused == 0 && opened && source.read(selection, glyphs, failure);
    source.close();
    input.close();
    if (refused != 0) return refused;
    Destination out;
    note_the_source(source_name, glyphs, map);
    if (!imported || !lands_a_glyph(glyphs, failure)) return report(failure, source_name, font_name, out);
    place_font(glyphs, Placement{options.baseline, options.shift_x, options.shift_y}, font);
    if (!fits_the_cell(shown_input(source_name), font, options, map)) return 1;
    note_the_cuts(shown_input(source_name), font, options, map);
    std::memset(bytes, 0, sizeof bytes);
    name_the_font(source_name, font_name, options, font, bytes);
    int spacing = options.spacing_given ? options.spacing : font.spacing >= 0 ? font.spacing : options.spacing;
    fill_records(font, spacing, bytes);
    if (!out.open(font_name, OutputKind::binary, Content::known, failure))
        return report(failure, source_name, font_name, out);
    out.put(reinterpret_cast<const char*>(bytes), sizeof bytes);
    int status = finish(out, font_name);
    char what[sizeof Failure::what];
    if (status == 0 && !header_compiles(bytes, sizeof bytes, what)) note(shown_output(font_name), 0, what);
    return status;
}
