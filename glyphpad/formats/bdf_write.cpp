// export's BDF: what X11 (through bdftopcf) and fontconfig take as a font made
// by hand, and what import reads back as the calculator font it came from.
#include <cstdio>
#include <initializer_list>

#include "base/destination.h"
#include "font/glyph_ink.h"
#include "formats/bdf.h"
#include "formats/export_properties.h"

namespace {

constexpr long kNone = -999999;  // no more numbers on a line

// A glyph whose numbers its drawing and advance would not give back: a Y
// offset or height other than its ink's, a width past the cell's. Numbers
// past the end of the file are none to carry.
bool numbers_apart(const GlyphRecord& glyph) {
    if (glyph.y_offset < 0 || glyph.width < 0 || glyph.height < 0) return false;
    GlyphNumbers drawn = numbers_from_drawing(glyph.rows);
    return glyph.y_offset != drawn.values[kRecordYOffset] || glyph.height != drawn.values[kRecordHeight] ||
           glyph.width != shown_width(glyph.width);
}

bool is_written(const GlyphRecord& glyph) {
    return ink_of(glyph.rows).any() || shown_width(glyph.width) > 0 || numbers_apart(glyph);
}

// The glyph's code in the BDF: its character, or its index under Codes::index
// (or without a map, which Latin-1 would give); -1 for a glyph of no
// character, written as "ENCODING -1 index".
long code_of_glyph(const BdfExport& how, int index) {
    return how.codes == Codes::index || how.map == nullptr ? index : character_of(*how.map, index);
}

void put_line(Destination& out, const char* keyword, long a, long b = kNone, long c = kNone, long d = kNone) {
    out.put(keyword);
    for (long value : {a, b, c, d}) {
        if (value == kNone) break;
        out.put(' ');
        out.put_number(static_cast<int>(value));
    }
    out.put('\n');
}

// A name as a property's string: printable ASCII but for the backslash, a
// quote doubled, any other byte as \xNN.
void put_name_property(Destination& out, const char* keyword, const char* name) {
    out.put(keyword);
    out.put(" \"");
    for (; *name != '\0'; ++name) {
        auto byte = static_cast<unsigned char>(*name);
        if (byte == '"') {
            out.put("\"\"");  // a BDF string's own quote
        } else if (byte >= ' ' && byte < 0x7F && byte != '\\') {
            out.put(static_cast<char>(byte));
        } else {
            out.put("\\x");
            out.put_hex(byte);
        }
    }
    out.put("\"\n");
}

void put_string_property(Destination& out, const char* keyword, const char* value) {
    out.put(keyword);
    out.put(" \"");
    out.put(value);
    out.put("\"\n");
}

// The family: the font's name part as an XLFD field takes it (letters, digits,
// '_' for anything else), "calculator" for a font without a name.
using Family = char[16];
void family_of(const WalkedFont& font, Family& family) {
    int length = 0;
    for (const char* at = font.name; *at != '\0' && length < kNameLength; ++at) {
        char c = *at;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        family[length++] = plain ? c : '_';
    }
    family[length] = '\0';
    if (length == 0) std::snprintf(family, sizeof family, "%s", "calculator");
}

// What the header says of the glyphs as a whole.
struct Summary {
    int count = 0;
    long advances = 0;
    int first_advance = -1;
    bool equal = true;      // every advance the same
    bool in_cells = true;   // and every glyph's ink within its advance
    long default_code = -1;
};

int advance_of(const GlyphRecord& glyph, int spacing) { return shown_width(glyph.width) + spacing; }

Summary summarise(const WalkedFont& font, const BdfExport& how, const bool (&written)[kGlyphCount]) {
    Summary summary;
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!written[index]) continue;
        const GlyphRecord& glyph = font.glyphs[index];
        int advance = advance_of(glyph, how.spacing);
        ++summary.count;
        summary.advances += advance;
        if (summary.first_advance < 0) summary.first_advance = advance;
        summary.equal = summary.equal && advance == summary.first_advance;
        summary.in_cells = summary.in_cells && ink_of(glyph.rows).width <= advance;
        long code = code_of_glyph(how, index);
        if (code >= 0 && (summary.default_code < 0 || code == ' ')) summary.default_code = code;
    }
    return summary;
}

const char* spacing_of(const Summary& summary) { return !summary.equal ? "P" : summary.in_cells ? "C" : "M"; }

void put_font_name(Destination& out, const char* family, const BdfExport& how, const Summary& summary,
                   int average_width) {
    out.put("FONT -glyphpad-");
    out.put(family);
    out.put("-Medium-R-Normal--12-120-72-72-");
    out.put(spacing_of(summary));
    out.put('-');
    out.put_number(average_width);
    out.put(how.codes == Codes::unicode ? "-ISO10646-1\n" : "-FontSpecific-0\n");
}

void put_properties(Destination& out, const WalkedFont& font, const BdfExport& how, const Summary& summary,
                    const char* family, int average_width) {
    constexpr int kProperties = 20;
    int numbered = 0;
    for (const GlyphRecord& glyph : font.glyphs) numbered += numbers_apart(glyph) ? 1 : 0;
    put_line(out, "STARTPROPERTIES", kProperties + (how.spacing_kept ? 1 : 0) + numbered);
    put_string_property(out, "FOUNDRY", "glyphpad");
    put_string_property(out, "FAMILY_NAME", family);
    put_string_property(out, "WEIGHT_NAME", "Medium");
    put_string_property(out, "SLANT", "R");
    put_string_property(out, "SETWIDTH_NAME", "Normal");
    put_string_property(out, "ADD_STYLE_NAME", "");
    put_line(out, "PIXEL_SIZE", kRowCount);
    put_line(out, "POINT_SIZE", kRowCount * 10L);  // 12 pixels at 72 dpi, in tenths of a point
    put_line(out, "RESOLUTION_X", 72);
    put_line(out, "RESOLUTION_Y", 72);
    put_string_property(out, "SPACING", spacing_of(summary));
    put_line(out, "AVERAGE_WIDTH", average_width);
    put_string_property(out, "CHARSET_REGISTRY", how.codes == Codes::unicode ? "ISO10646" : "FontSpecific");
    put_string_property(out, "CHARSET_ENCODING", how.codes == Codes::unicode ? "1" : "0");
    put_line(out, "DEFAULT_CHAR", summary.default_code >= 0 ? summary.default_code : ' ');
    put_line(out, "FONT_ASCENT", how.baseline);
    put_line(out, "FONT_DESCENT", kRowCount - how.baseline);
    put_name_property(out, kFolderProperty, font.folder);
    put_name_property(out, kNameProperty, font.name);
    put_line(out, kSpacingProperty, how.spacing);
    if (how.spacing_kept) put_line(out, kSpacingKeptProperty, 1);
    for (int index = 0; index < kGlyphCount; ++index) {
        const GlyphRecord& glyph = font.glyphs[index];
        if (!numbers_apart(glyph)) continue;
        char line[64];
        std::snprintf(line, sizeof line, "%s%d \"%d %d %d\"\n", kNumbersProperty, index, glyph.y_offset, glyph.width,
                      glyph.height);
        out.put(line);
    }
    out.put("ENDPROPERTIES\n");
}

void put_glyph(Destination& out, int index, const GlyphRecord& glyph, const BdfExport& how) {
    Ink ink = ink_of(glyph.rows);
    int advance = advance_of(glyph, how.spacing);
    long code = code_of_glyph(how, index);
    char name[16];
    std::snprintf(name, sizeof name, how.codes == Codes::unicode && code >= 0 ? "uni%04lX" : "glyph%ld",
                  how.codes == Codes::unicode && code >= 0 ? code : static_cast<long>(index));
    out.put("STARTCHAR ");
    out.put(name);
    out.put('\n');
    if (code >= 0) {
        put_line(out, "ENCODING", code);
    } else {
        put_line(out, "ENCODING", -1, index);
    }
    put_line(out, "SWIDTH", advance * 1000 / kRowCount, 0);  // 12-pixel glyphs at 12 points, 72 dpi
    put_line(out, "DWIDTH", advance, 0);
    if (!ink.any()) {
        put_line(out, "BBX", 0, 0, 0, 0);
    } else {
        put_line(out, "BBX", ink.width, ink.bottom - ink.top + 1, 0, how.baseline - 1 - ink.bottom);
    }
    out.put("BITMAP\n");
    for (int row = ink.top; ink.top >= 0 && row <= ink.bottom; ++row) {
        out.put_hex(glyph.rows[row]);
        out.put('\n');
    }
    out.put("ENDCHAR\n");
}

// The most frequent of the bottom rows counted, the lower of two as frequent;
// -1 for none.
int most_shared(const int (&bottoms)[kRowCount]) {
    int row = -1;
    for (int candidate = 0; candidate < kRowCount; ++candidate)
        if (bottoms[candidate] > 0 && (row < 0 || bottoms[candidate] >= bottoms[row])) row = candidate;
    return row;
}

}  // namespace

int baseline_of_letters(const WalkedFont& font, const BdfExport& how) {
    int letters[kRowCount] = {};
    int all[kRowCount] = {};
    for (int index = 0; index < kGlyphCount; ++index) {
        Ink ink = ink_of(font.glyphs[index].rows);
        if (!ink.any()) continue;
        long code = code_of_glyph(how, index);
        bool letter = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9');
        if (letter) ++letters[ink.bottom];
        ++all[ink.bottom];
    }
    int row = most_shared(letters);
    if (row < 0) row = most_shared(all);
    return row >= 0 ? row + 1 : kRowCount - kRowCount / 4;
}

void write_bdf(const WalkedFont& font, const BdfExport& how, Destination& out) {
    bool written[kGlyphCount];
    bool any = false;
    for (int index = 0; index < kGlyphCount; ++index) any = (written[index] = is_written(font.glyphs[index])) || any;
    // bdftopcf takes no font without a glyph: one of neither ink nor width has its space.
    constexpr int kSpace = ' ';
    if (!any) written[kSpace] = true;
    Summary summary = summarise(font, how, written);
    int average_width = static_cast<int>((summary.advances * 10 + summary.count / 2) / summary.count);
    Family family;
    family_of(font, family);
    out.put("STARTFONT 2.1\n");
    put_font_name(out, family, how, summary, average_width);
    put_line(out, "SIZE", kRowCount, 72, 72);
    put_line(out, "FONTBOUNDINGBOX", kColumnCount, kRowCount, 0, how.baseline - kRowCount);
    put_properties(out, font, how, summary, family, average_width);
    put_line(out, "CHARS", summary.count);
    for (int index = 0; index < kGlyphCount; ++index)
        if (written[index]) put_glyph(out, index, font.glyphs[index], how);
    out.put("ENDFONT\n");
}
