// import: a font of another format as a calculator font.
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "base/utf8.h"
#include "commands/commands.h"
#include "commands/files.h"
#include "font/declared_name.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"
#include "formats/cell_font.h"
#include "formats/foreign_font.h"
#include "gzip_input.h"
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
void describe(int index, const CellGlyph& glyph, Codes codes, char (&text)[64]) {
    if (codes == Codes::unicode) {
        std::snprintf(text, sizeof text, "glyph %d (U+%04X, %dx%d)", index, index, glyph.source_width,
                      glyph.source_height);
    } else {
        std::snprintf(text, sizeof text, "glyph %d (%dx%d)", index, glyph.source_width, glyph.source_height);
    }
}

// Glyphs whose ink falls outside the cell fail the import, unless --clip cuts them.
bool fits_the_cell(const CellFont& font, const Options& options, Failure& failure) {
    int first = -1;
    int count = 0;
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        if (first < 0) first = index;
        ++count;
    }
    if (count == 0 || options.clip) return true;
    char glyph[64];
    describe(first, font.glyphs[first], options.codes, glyph);
    char what[sizeof Failure::what];
    if (count == 1) {
        std::snprintf(what, sizeof what, "%s does not fit the %dx%d cell: --clip cuts it at its edges", glyph,
                      kColumnCount, kRowCount);
    } else {
        std::snprintf(what, sizeof what,
                      "%s and %d other glyphs do not fit the %dx%d cell: --clip cuts them at its edges", glyph,
                      count - 1, kColumnCount, kRowCount);
    }
    set_failure(failure, 0, what);
    return false;
}

// Each glyph --clip cut, named.
void note_the_cuts(const char* source, const CellFont& font, const Options& options) {
    char glyph[64];
    char what[sizeof Failure::what];
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        describe(index, font.glyphs[index], options.codes, glyph);
        std::snprintf(what, sizeof what, "%s: cut at the cell's edges", glyph);
        note(source, 0, what);
    }
}

// A folder or name into its field of zeros, which it never fills past.
void store_name(unsigned char* field, const char* name) {
    for (int i = 0; i < kNameLength && name[i] != '\0'; ++i) field[i] = static_cast<unsigned char>(name[i]);
}

void name_the_font(const char* source_name, const char* font_name, const Options& options, const CellFont& font,
                   unsigned char (&bytes)[kFullFontSize]) {
    char folder[kNameLength + 1] = "main";
    char name[kNameLength + 1];
    // Standard output, under any name, tells nothing of the font.
    bool named_output = std::strcmp(font_name, "-") != 0 && !names_a_descriptor(font_name);
    name_from_file(named_output ? font_name : std::strcmp(source_name, "-") != 0 ? source_name : "font", name);
    if (font.named) {
        std::memcpy(folder, font.folder, sizeof folder);
        std::memcpy(name, font.name, sizeof name);
    }
    if (options.name != nullptr) {
        const char* slash = std::strchr(options.name, '/');
        std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - options.name), options.name);
        std::snprintf(name, sizeof name, "%s", slash + 1);
    }
    store_name(bytes + kFolderOffset, folder);
    store_name(bytes + kNameOffset, name);
}

// Each glyph's drawing and the numbers it gives; a glyph without ink (a space)
// takes its advance less the spacing as its width.
void fill_records(const CellFont& font, int spacing, unsigned char (&bytes)[kFullFontSize]) {
    for (int index = 0; index < kGlyphCount; ++index) {
        const CellGlyph& glyph = font.glyphs[index];
        unsigned char* record = record_of(bytes, index);
        std::memcpy(record + kRecordRows, glyph.rows, kRowCount);
        GlyphNumbers numbers = numbers_from_drawing(glyph.rows);
        for (int i = 0; i < 3; ++i) record[kRecordNumbers[i]] = static_cast<unsigned char>(numbers.values[i]);
        if (glyph.present && numbers.values[kRecordWidth] == 0)
            record[kRecordWidth] = static_cast<unsigned char>(shown_width(glyph.advance - spacing));
    }
}

// The source read and its glyphs placed in `font`, those that do not fit the
// cell refused (or, with --clip, cut), then the calculator font in `bytes`:
// named by --name, the source's own name, or the file's (`font_name`, else
// `source_name`), its records the drawings and the numbers they give.
bool import_font(GzipInput& source, const char* source_name, const char* font_name, const Options& options,
                 CellFont& font, unsigned char (&bytes)[kFullFontSize], Failure& failure) {
    font = CellFont{};
    if (!read_foreign_font(source, Placement{options.codes, options.baseline}, font, failure)) return false;
    if (!fits_the_cell(font, options, failure)) return false;
    std::memset(bytes, 0, sizeof bytes);
    name_the_font(source_name, font_name, options, font, bytes);
    fill_records(font, options.spacing, bytes);
    return true;
}

// 0, or the status after a message: a source of another kind than PSF, BDF or
// a PNG sheet, told by what it holds (once inflated), or a PSF font or a sheet
// given a baseline.
int refuse_the_source(GzipInput& source, const char* source_name, const Options& options) {
    const unsigned char* start = nullptr;
    std::size_t count = source.peek(&start);
    if (source.error != nullptr || source.error_number != 0) return 0;  // the reading says why
    FileKind kind = source.compressed() ? kind_inside_gzip(start, count) : kind_of(start, count);
    if (const char* why = why_not(kind, Reads::foreign_font); why != nullptr)
        return end_message(say(shown_input(source_name), 0, why));
    if (options.baseline == 0 || (kind.kind != Kind::psf_font && kind.kind != Kind::png_picture)) return 0;
    say(shown_input(source_name), 0,
        kind.kind == Kind::psf_font
            ? "is a PSF font: --baseline places a BDF font, a PSF glyph stands at the cell's top-left"
            : "is a PNG sheet: --baseline places a BDF font, a sheet's glyphs stand in their cells");
    return end_message(2);
}

}  // namespace

int run_import(const Operands& operands, const Options& options) {
    const char* source_name = operands.names[0];
    const char* font_name = operands.names[1];
    InputFile input;
    if (!open_input(input, source_name)) return cannot(source_name, "cannot be opened");
    GzipInput source;
    static CellFont font;
    static unsigned char bytes[kFullFontSize];
    Failure failure;
    bool opened =
        source.open(input.descriptor) || (set_failure(failure, 0, "cannot be read", source.error_number), false);
    int refused = opened ? refuse_the_source(source, source_name, options) : 0;
    if (refused == 0) refused = refuse_the_output(input, font_name, {Kind::calculator_font});
    bool imported =
        refused == 0 && opened && import_font(source, source_name, font_name, options, font, bytes, failure);
    source.close();
    input.close();
    if (refused != 0) return refused;
    Destination out;
    if (font.by_position) note(shown_input(source_name), 0, "tells no characters of its glyphs: read by position");
    if (!imported) return report(failure, source_name, font_name, out);
    note_the_cuts(shown_input(source_name), font, options);
    if (!out.open(font_name, OutputKind::binary, Content::known, failure))
        return report(failure, source_name, font_name, out);
    out.put(reinterpret_cast<const char*>(bytes), sizeof bytes);
    int status = finish(out, font_name);
    char what[sizeof Failure::what];
    if (status == 0 && !declares_a_c_identifier(bytes, sizeof bytes, what)) note(shown_output(font_name), 0, what);
    return status;
}
