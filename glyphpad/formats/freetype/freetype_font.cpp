#include <cstdio>
#include <cstring>

#include "formats/export_properties.h"
#include "formats/freetype/freetype_library.h"
#include "formats/freetype_font.h"
#include "libraries.h"

namespace {

// FreeType's own words for its errors, from its header: the library is built
// without them.
const char* error_words(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST {0, nullptr}};
    struct Words {
        int error;
        const char* words;
    };
    static const Words kWords[] =
#include FT_ERRORS_H
    for (const Words& words : kWords)
        if (words.words != nullptr && words.error == error) return words.words;
    return "an error it does not name";
}

// "FreeType cannot read it: broken table (error 8)".
bool failed(Failure& failure, const char* what, FT_Error error) {
    char text[sizeof Failure::what];
    std::snprintf(text, sizeof text, "FreeType cannot %s: %s (error %d)", what, error_words(error), error);
    return fail(failure, 0, text);
}

// The pixel size asked for: the strike nearest it for a font of bitmaps, the
// size the outlines are rendered at for the others.
bool choose_size(const FreeType& ft, FT_Face face, int size, SourceFont& font, Failure& failure) {
    if (FT_IS_SCALABLE(face)) {
        font.scalable = true;
        FT_Error error = ft.set_pixel_sizes(face, 0, static_cast<FT_UInt>(size));
        return error == 0 || failed(failure, "render it at that --size", error);
    }
    if (face->num_fixed_sizes <= 0) return fail(failure, 0, "has neither outlines nor bitmaps");
    int nearest = 0;
    long nearest_distance = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        long pixels = (face->available_sizes[i].y_ppem + 32) >> 6;
        long distance = pixels > size ? pixels - size : size - pixels;
        if (nearest_distance < 0 || distance < nearest_distance) {
            nearest = i;
            nearest_distance = distance;
        }
    }
    FT_Error error = ft.select_size(face, nearest);
    return error == 0 || failed(failure, "give its bitmaps", error);
}

// A Windows .fon holds each of its strikes as a face of its own (the other
// formats hold theirs in one face): the face of the strike nearest the size,
// the first of those as near, among its first kLargestFon (a file may claim
// tens of thousands). `face` is the file's first, and becomes that one.
constexpr long kLargestFon = 256;

bool take_nearest_face(const FreeType& ft, const unsigned char* bytes, std::size_t size, int pixels, FT_Face& face,
                       Failure& failure) {
    const char* format = ft.get_font_format(face);
    if (format == nullptr || std::strcmp(format, "Windows FNT") != 0 || face->num_faces < 2) return true;
    long faces = face->num_faces < kLargestFon ? face->num_faces : kLargestFon;
    long nearest = 0;
    long nearest_distance = -1;
    for (long index = 0; index < faces; ++index) {
        FT_Face other = face;
        if (index > 0 && ft.new_memory_face(ft.library, bytes, static_cast<FT_Long>(size), index, &other) != 0) continue;
        if (other->num_fixed_sizes > 0) {
            long strike = (other->available_sizes[0].y_ppem + 32) >> 6;
            long distance = strike > pixels ? strike - pixels : pixels - strike;
            if (nearest_distance < 0 || distance < nearest_distance) {
                nearest = index;
                nearest_distance = distance;
            }
        }
        if (other != face) ft.done_face(other);
    }
    if (nearest == 0) return true;
    ft.done_face(face);
    face = nullptr;
    FT_Error error = ft.new_memory_face(ft.library, bytes, static_cast<FT_Long>(size), nearest, &face);
    return error == 0 || failed(failure, "read the strike nearest that --size", error);
}

// The widths of a Windows font's glyphs, from its character table, which
// FreeType does not give: a font maker leaves a code out as a glyph of width
// 0, which FreeType refuses to load.
struct WindowsWidths {
    const unsigned char* entries = nullptr;  // the table, an entry a glyph from the first code on
    std::size_t entry = 0;                   // 4 bytes for version 2, 6 for version 3
    unsigned long count = 0;
};

unsigned little16(const unsigned char* at) { return static_cast<unsigned>(at[0] | at[1] << 8); }

// Whether the table at `entries` is one a font of that header has: each glyph
// no wider than its widest, its bits within the font.
bool fits_header(const unsigned char* entries, const WindowsWidths& widths, const FT_WinFNT_HeaderRec& header) {
    for (unsigned long glyph = 0; glyph < widths.count; ++glyph) {
        const unsigned char* entry = entries + glyph * widths.entry;
        unsigned long offset = little16(entry + 2);
        if (widths.entry == 6) offset |= static_cast<unsigned long>(little16(entry + 4)) << 16;
        if (little16(entry) > header.max_width || offset > header.file_size) return false;
    }
    return true;
}

// The table of the face's font, found in the file by the header's version,
// size and copyright (a .fon holds its fonts where its resources say, and
// copies of their headers in its directory of them, with no table after).
WindowsWidths windows_widths(const FreeType& ft, FT_Face face, const unsigned char* bytes, std::size_t size) {
    WindowsWidths widths;
    FT_WinFNT_HeaderRec header;
    if (ft.get_winfnt_header(face, &header) != 0 || header.last_char < header.first_char) return widths;
    unsigned char start[6 + sizeof header.copyright];
    start[0] = static_cast<unsigned char>(header.version & 0xFF);
    start[1] = static_cast<unsigned char>(header.version >> 8);
    for (int i = 0; i < 4; ++i) start[2 + i] = static_cast<unsigned char>(header.file_size >> (8 * i) & 0xFF);
    std::memcpy(start + 6, header.copyright, sizeof header.copyright);
    bool version3 = header.version == 0x300;
    std::size_t table = version3 ? 148 : 118;
    widths.entry = version3 ? 6 : 4;
    widths.count = static_cast<unsigned long>(header.last_char - header.first_char) + 1;
    std::size_t length = table + widths.entry * widths.count;
    for (std::size_t at = 0; at + length <= size; ++at) {
        if (std::memcmp(bytes + at, start, sizeof start) != 0 || !fits_header(bytes + at + table, widths, header))
            continue;
        widths.entries = bytes + at + table;
        return widths;
    }
    return widths;
}

// Whether FreeType's glyph `glyph_index` of a Windows font is a code left out.
bool left_out(const WindowsWidths& widths, FT_UInt glyph_index) {
    unsigned long entry = glyph_index - 1;  // FreeType's glyph 0 is the font's default character
    return widths.entries != nullptr && glyph_index > 0 && entry < widths.count &&
           little16(widths.entries + entry * widths.entry) == 0;
}

// Whether pixel `x` of a row of FreeType's bitmap is inked: a bit in
// monochrome, at least half covered in shades of grey (or of alpha, in colour).
bool is_ink(const FT_Bitmap& bitmap, const unsigned char* row, unsigned x) {
    switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO: return (row[x / 8] & (0x80U >> (x % 8))) != 0;
        case FT_PIXEL_MODE_GRAY: return row[x] >= 128;
        case FT_PIXEL_MODE_BGRA: return row[x * 4 + 3] >= 128;
        default: return false;
    }
}

// A glyph FreeType cannot load or render is kept aside with its error, not
// failed at once: import names every such glyph the user asked for, and
// takes the font when --glyphs leaves them out.
bool take_glyph(const FreeType& ft, FT_Face face, FT_UInt glyph_index, int index, SourceFont& font,
                Failure& failure) {
    FT_Error error = ft.load_glyph(face, glyph_index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    if (error != 0) {
        font.unreadable[index] = {error, error_words(error)};
        return true;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int width = static_cast<int>(bitmap.width);
    int height = static_cast<int>(bitmap.rows);
    // The advance is a whole number of pixels, hinted, in 1/64 pixels.
    int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    unsigned char* rows = begin_glyph(font, index, slot->bitmap_left, slot->bitmap_top, width, height, advance, failure);
    if (rows == nullptr) return font.unreadable[index].error == kTooLargeGlyph;  // set aside, or no room
    std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
    // A monochrome bitmap's rows are the glyph's as they stand, but for the
    // bits past its width; any other is read pixel by pixel.
    bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    auto last_byte_mask = static_cast<unsigned char>(0xFF00U >> (width % 8 == 0 ? 8 : width % 8));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        if (bitmap.pitch < 0) row = bitmap.buffer - static_cast<std::ptrdiff_t>(height - 1 - y) * bitmap.pitch;
        unsigned char* out = rows + static_cast<std::size_t>(y) * row_bytes;
        if (mono && row_bytes > 0) {
            std::memcpy(out, row, row_bytes);
            out[row_bytes - 1] &= last_byte_mask;
            continue;
        }
        for (unsigned x = 0; x < bitmap.width; ++x)
            if (is_ink(bitmap, row, x)) out[x / 8] |= static_cast<unsigned char>(0x80U >> (x % 8));
    }
    return true;
}

// A property of a PCF font (or of a BDF one, which glyphpad reads itself).
bool property(const FreeType& ft, FT_Face face, const char* name, BDF_PropertyRec& value) {
    return ft.get_bdf_property(face, name, &value) == 0;
}

// What a font made by glyphpad's export carries, bdftopcf having kept it.
void take_export_properties(const FreeType& ft, FT_Face face, SourceFont& font) {
    BDF_PropertyRec value;
    if (property(ft, face, kFolderProperty, value) && value.type == BDF_PROPERTY_TYPE_ATOM &&
        value.u.atom != nullptr) {
        decode_export_name(value.u.atom, font.folder);
        font.named = true;
    }
    if (property(ft, face, kNameProperty, value) && value.type == BDF_PROPERTY_TYPE_ATOM &&
        value.u.atom != nullptr) {
        decode_export_name(value.u.atom, font.name);
        font.named = true;
    }
    if (property(ft, face, kSpacingProperty, value) && value.type == BDF_PROPERTY_TYPE_INTEGER &&
        value.u.integer >= 0 && value.u.integer <= kColumnCount)
        font.spacing = value.u.integer;
    for (int index = 0; font.named && index < kGlyphCount; ++index) {
        char name[sizeof kNumbersProperty + 4];
        std::snprintf(name, sizeof name, "%s%d", kNumbersProperty, index);
        int numbers[3];
        if (!property(ft, face, name, value) || value.type != BDF_PROPERTY_TYPE_ATOM || value.u.atom == nullptr ||
            !read_export_numbers(value.u.atom, numbers))
            continue;
        font.numbered[index] = true;
        for (int i = 0; i < 3; ++i) font.numbers[index][i] = static_cast<unsigned char>(numbers[i]);
    }
    if (property(ft, face, kSpacingKeptProperty, value) && value.type == BDF_PROPERTY_TYPE_INTEGER &&
        value.u.integer == 1)
        font.spacing_kept = true;
    if (font.named && property(ft, face, "FONT_ASCENT", value) &&
        (value.type == BDF_PROPERTY_TYPE_INTEGER || value.type == BDF_PROPERTY_TYPE_CARDINAL)) {
        long ascent = value.type == BDF_PROPERTY_TYPE_INTEGER ? value.u.integer : static_cast<long>(value.u.cardinal);
        if (ascent > 0 && ascent <= kRowCount) font.cell_ascent = static_cast<int>(ascent);
    }
}

// The Windows character sets of a Windows font's header, by the code page
// glyphpad has a map of. The OEM set is whichever the system's console has,
// the symbol and Mac ones none of these, the Asian ones two bytes a character:
// such a font is read by position.
struct WindowsCharset {
    int id;
    const char* map;
};
constexpr WindowsCharset kWindowsCharsets[] = {
    {FT_WinFNT_ID_CP1252, "cp1252"}, {FT_WinFNT_ID_CP1250, "cp1250"}, {FT_WinFNT_ID_CP1251, "cp1251"},
    {FT_WinFNT_ID_CP1253, "cp1253"}, {FT_WinFNT_ID_CP1254, "cp1254"}, {FT_WinFNT_ID_CP1255, "cp1255"},
    {FT_WinFNT_ID_CP1256, "cp1256"}, {FT_WinFNT_ID_CP1257, "cp1257"}, {FT_WinFNT_ID_CP1258, "cp1258"},
    {FT_WinFNT_ID_CP874, "cp874"},
};

// The set the font's codes are of, where it names one glyphpad has a map of:
// the registry of X11's fonts (ISO 8859, KOI8), the character set of a
// Windows font's header. A Windows set with no map is named for the note.
bool own_charset(const FreeType& ft, FT_Face face, CharacterMap& own, SourceFont& font) {
    const char* registry = nullptr;
    const char* encoding = nullptr;
    if (ft.get_bdf_charset_id(face, &encoding, &registry) == 0 && registry != nullptr && encoding != nullptr)
        return charset_of_registry(registry, encoding, own);
    FT_WinFNT_HeaderRec header;
    if (ft.get_winfnt_header(face, &header) != 0) return false;
    for (const WindowsCharset& set : kWindowsCharsets)
        if (set.id == header.charset) return charset_named(set.map, own);
    std::snprintf(font.unmapped_charset, sizeof font.unmapped_charset, "Windows character set %d", header.charset);
    return false;
}

// The font's code of each glyph: its character, when FreeType maps the font's
// codes to Unicode; its code in the set it names (X11's fonts of ISO 8859 or
// KOI8, Windows' of a code page); or, for a font that tells neither, its own
// position.
void find_codes(const FreeType& ft, FT_Face face, const Selection& selection, const WindowsWidths& widths,
                unsigned long (&codes)[kGlyphCount], bool (&wanted)[kGlyphCount], SourceFont& font) {
    for (int index = 0; index < kGlyphCount; ++index) {
        codes[index] = static_cast<unsigned long>(index);
        wanted[index] = true;
    }
    if (face->charmap == nullptr && face->num_charmaps > 0) ft.set_charmap(face, face->charmaps[0]);
    if (selection.codes == Codes::index) return;
    if (ft.select_charmap(face, FT_ENCODING_UNICODE) == 0) {
        for (int index = 0; index < kGlyphCount; ++index) {
            long code = selection.map->codes[index];
            wanted[index] = code >= 0;
            codes[index] = static_cast<unsigned long>(code >= 0 ? code : 0);
        }
        long last = selection.map->codes[kCodeCount - 1];
        if (last >= 0 && ft.get_char_index(face, static_cast<FT_ULong>(last)) != 0) font.past_the_last = last;
        return;
    }
    static CharacterMap own;
    if (!own_charset(ft, face, own, font)) {
        font.by_position = true;
        return;
    }
    for (int index = 0; index < kGlyphCount; ++index) {
        long code = selection.map->codes[index];
        int byte = code >= 0 ? glyph_of(own, code) : -1;
        wanted[index] = byte >= 0;
        codes[index] = static_cast<unsigned long>(byte >= 0 ? byte : 0);
    }
    // The characters the font has that the map gives no glyph, for a note.
    for (int byte = 0; byte < kGlyphCount; ++byte) {
        long code = own.codes[byte];
        FT_UInt glyph_index = code >= 0 ? ft.get_char_index(face, static_cast<FT_ULong>(byte)) : 0;
        if (glyph_of(*selection.map, code) < 0 && glyph_index != 0 && !left_out(widths, glyph_index)) ++font.left_out;
    }
    if (font.left_out > 0) std::snprintf(font.other_charset, sizeof font.other_charset, "%s", own.shown);
}

}  // namespace

bool read_freetype_font(const unsigned char* bytes, std::size_t size, const char* kind, const Selection& selection,
                        SourceFont& font, Failure& failure) {
    const FreeType* ft = freetype();
    if (ft == nullptr) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what,
                      "is %s, which glyphpad reads through FreeType: the library %s was not found (%s)", kind,
                      kFreeTypeLibrary, kFreetype.file_from);
        return fail(failure, 0, what);
    }
    FT_Face face = nullptr;
    FT_Error error = ft->new_memory_face(ft->library, bytes, static_cast<FT_Long>(size), 0, &face);
    if (error != 0) return failed(failure, "read it", error);
    int size_asked = selection.size > 0 ? selection.size : kRowCount;
    if (!take_nearest_face(*ft, bytes, size, size_asked, face, failure)) return false;
    bool read = choose_size(*ft, face, size_asked, font, failure);
    static unsigned long codes[kGlyphCount];
    static bool wanted[kGlyphCount];
    WindowsWidths widths = windows_widths(*ft, face, bytes, size);
    if (read) find_codes(*ft, face, selection, widths, codes, wanted, font);
    for (int index = 0; read && index < kGlyphCount; ++index) {
        if (!wanted[index]) continue;
        // Glyph 0 is the one FreeType gives for a character the font lacks.
        FT_UInt glyph_index = ft->get_char_index(face, codes[index]);
        if (glyph_index != 0 && !left_out(widths, glyph_index))
            read = take_glyph(*ft, face, glyph_index, index, font, failure);
    }
    if (read) take_export_properties(*ft, face, font);
    ft->done_face(face);
    return read;
}
