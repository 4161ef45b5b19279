// import: a font of another format as a calculator font; the reading and
// making of its glyphs is importing/'s.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/destination.h"
#include "base/messages.h"
#include "calculator_name.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "font/name_warning.h"
#include "font/font_layout.h"
#include "font/glyph_ink.h"
#include "font/kept_spacing.h"
#include "importing/importing.h"
#include "output_file.h"

namespace {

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

// A sheet's drawings over the font it was drawn from: the base's header, names
// and tail, and each glyph whose drawing is unchanged the base's whole; one
// drawn anew takes its drawing's numbers, but for a width the base pinned
// apart from its drawing (the space's). --name still names it.
void put_onto_base(const BaseBytes& base, const Options& options, unsigned char (&bytes)[kFullFontSize]) {
    static unsigned char sheet[kFullFontSize];
    std::memcpy(sheet, bytes, sizeof sheet);
    std::memcpy(bytes, base.bytes, kRecordsOffset);
    for (int index = 0; index < kGlyphCount; ++index) {
        unsigned char* record = record_of(bytes, index);
        const unsigned char* drawn = record_of(sheet, index);
        const unsigned char* was = record_of(base.bytes, index);
        std::memcpy(record, drawn, kRecordLength);
        if (std::memcmp(drawn + kRecordRows, was + kRecordRows, kRowCount) == 0) {
            std::memcpy(record, was, kRecordLength);
        } else if (was[kRecordWidth] != numbers_from_drawing(was + kRecordRows).values[kRecordWidth]) {
            record[kRecordWidth] = was[kRecordWidth];
        }
    }
    if (options.name == nullptr) return;
    CalculatorName names = {"main", ""};
    split_calculator_name(options.name, names);
    store_name(bytes + kFolderOffset, names.folder);
    store_name(bytes + kNameOffset, names.name);
}

// 0, or the status after a message: a source of another kind than the fonts
// import reads and PNG sheets, told by what it holds (once inflated), or a PSF
// font or a sheet given a baseline.
int refuse_the_source(FileKind kind, const char* source_name, const Options& options) {
    if (Refusal refusal = why_not(kind, Reads::foreign_font); refusal.refuses())
        return say(shown_input(source_name), 0, refusal.text);
    if (options.onto != nullptr && kind.kind != Kind::png_picture)
        return say(shown_input(source_name), 0,
                   "--onto puts a PNG sheet's drawings over the font it was drawn from: this source is no sheet", 2);
    if (options.baseline == 0 || (kind.kind != Kind::psf_font && kind.kind != Kind::png_picture)) return 0;
    return say(shown_input(source_name), 0,
               kind.kind == Kind::psf_font
                   ? "is a PSF font: --baseline places a font by its baseline, which PSF has not (--shift moves it)"
                   : "is a PNG sheet: --baseline places a font by its baseline, a sheet's glyphs stand in their cells",
               2);
}

void put_note(const char* file, const char* what) { note(file, 0, what); }

// A short font's length, grown to hold each glyph drawn anew past its end,
// as the editor grows it: the sheet draws what lies past the end as inked
// rows (the viewer reads 255 there), so a glyph drawn otherwise there is new;
// the records it grows over that were not drawn anew are left blank.
std::size_t grown_for_drawings(const CellFont& font, unsigned char (&bytes)[kFullFontSize], std::size_t length) {
    auto record_start = [](int index) {
        return static_cast<std::size_t>(kRecordsOffset) + static_cast<std::size_t>(index) * kRecordLength;
    };
    // Drawn anew: a row past the end drawn otherwise than the sheet shows it.
    auto drawn_anew = [&](int index) {
        for (int row = 0; row < kRowCount; ++row)
            if (record_start(index) + kRecordRows + static_cast<std::size_t>(row) >= length &&
                font.glyphs[index].rows[row] != 0xFF)
                return true;
        return false;
    };
    std::size_t grown = length;
    for (int index = 0; index < kGlyphCount; ++index)
        if (record_start(index + 1) > length && drawn_anew(index)) grown = record_start(index + 1);
    for (int index = 0; index < kGlyphCount && grown > length; ++index) {
        std::size_t from = record_start(index) > length ? record_start(index) : length;
        if (record_start(index + 1) > length && record_start(index + 1) <= grown && !drawn_anew(index))
            std::memset(bytes + from, 0, record_start(index + 1) - from);
    }
    return grown;
}

// A sheet's carried font: its header bytes (--name still names it).
void put_carried(const CarriedFont& carried, const Options& options, unsigned char (&bytes)[kFullFontSize]) {
    std::memcpy(bytes, carried.header, sizeof carried.header);
    if (options.name == nullptr) return;
    CalculatorName names = {"main", ""};
    split_calculator_name(options.name, names);
    store_name(bytes + kFolderOffset, names.folder);
    store_name(bytes + kNameOffset, names.name);
}

// What a sheet's band of font data could not give, said.
void note_the_band(const char* source_name, const SourceFont& source, const Options& options) {
    const char* shown = shown_input(source_name);
    const char* lost = nullptr;
    if (source.band == SourceFont::Band::missing) lost = "has no band of font data below its grid (an older sheet)";
    if (source.band == SourceFont::Band::damaged)
        lost = "has a band of font data below its grid that was changed: its check fails";
    if (lost != nullptr && options.onto == nullptr) {
        char what[320];
        std::snprintf(what, sizeof what, "%s, so each glyph's numbers are its drawing's; import --onto FONT takes "
                      "the font's own", lost);
        note(shown, 0, what);
    }
    if (source.band == SourceFont::Band::carried && source.carried.tail_cut && options.onto == nullptr) {
        char what[320];
        std::snprintf(what, sizeof what, "carries the first %zu bytes of its font's tail, which was longer: import "
                      "--onto FONT keeps it whole", kCarriedTail);
        note(shown, 0, what);
    }
}

}  // namespace

int run_import(const Operands& operands, const Options& options) {
    const char* source_name = operands.names[0];
    const char* font_name = operands.names[1];
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    InputFile input;
    if (!open_input(input, source_name)) return cannot(source_name, "cannot be opened");
    ImportSource source(input);
    static SourceFont glyphs;
    glyphs = SourceFont{};  // a process may import more than once (the fuzz target does)
    static CellFont font;
    static unsigned char bytes[kFullFontSize];
    ImportSettings settings;
    settings.codes = options.codes;
    settings.map = &map;
    settings.size = options.size;
    settings.glyphs = &options.glyphs;
    settings.placement = Placement{options.baseline, options.shift_x, options.shift_y, options.align_ink};
    settings.clip = options.clip;
    settings.spacing = options.spacing;
    settings.spacing_given = options.spacing_given;
    ImportNotes notes;
    notes.put = put_note;
    Failure failure;
    bool opened = source.open(failure);
    int refused = opened ? refuse_the_source(source.kind(), source_name, options) : 0;
    if (refused == 0) refused = refuse_the_output(input, font_name, {Kind::calculator_font}, options.force);
    bool imported = refused == 0 && opened && source.read(settings, glyphs, failure);
    source.close();
    input.close();
    if (refused != 0) return refused;
    Destination out;
    static BaseBytes base;
    if (options.onto != nullptr && !read_base_font(options.onto, base, failure))
        return report(failure, source_name, font_name, out);
    const char* shown = shown_input(source_name);
    note_the_source(shown, glyphs, map, notes);
    if (!imported || !lands_a_glyph(glyphs, failure)) return report(failure, source_name, font_name, out);
    note_the_last_code(shown, glyphs, map, notes);
    ChosenSpacing spacing;
    if (!place_glyphs(shown, glyphs, settings, notes, font, spacing)) return 1;
    std::memset(bytes, 0, sizeof bytes);
    name_the_font(source_name, font_name, options, font, bytes);
    fill_records(font, spacing.columns, bytes);
    note_the_band(source_name, glyphs, options);
    bool carried = glyphs.band == SourceFont::Band::carried && options.onto == nullptr;
    if (carried) put_carried(glyphs.carried, options, bytes);
    if (options.onto != nullptr) put_onto_base(base, options, bytes);
    // A font's own length, a short one's, is its base's, or the one its sheet carried.
    std::size_t length = options.onto != nullptr && base.size < sizeof bytes ? base.size : sizeof bytes;
    if (carried && glyphs.carried.size < sizeof bytes) length = glyphs.carried.size;
    length = grown_for_drawings(font, bytes, length);
    // A sheet's band gives the header's bytes whole: none may make the font another kind's.
    if (char other[64]; read_as_another_kind(bytes, length, other)) {
        char what[160];
        std::snprintf(what, sizeof what, "gives a font that would be read as %s, not a font, by its first bytes: "
                      "nothing is written", other);
        return say(shown_input(source_name), 0, what);
    }
    if (!out.open(font_name, OutputKind::binary, Content::known, failure))
        return report(failure, source_name, font_name, out);
    out.put(reinterpret_cast<const char*>(bytes), length);
    unsigned char tail[kSpacingTailLength];
    spacing_tail(spacing.columns, tail);
    if (carried) {
        out.put(reinterpret_cast<const char*>(glyphs.carried.tail), glyphs.carried.tail_size());
    } else if (spacing.kept && options.onto == nullptr) {
        out.put(reinterpret_cast<const char*>(tail), sizeof tail);
    }
    if (options.onto != nullptr && base.size > sizeof bytes)
        out.put(reinterpret_cast<const char*>(base.bytes + sizeof bytes), base.size - sizeof bytes);
    int status = finish(out, font_name);
    DeclaredNameNote what;
    if (status == 0 && !header_compiles(bytes, sizeof bytes, Renaming::import_option, what))
        note(shown_output(font_name), 0, what);
    return status;
}
