/*
 * Turns a user's list of glyphs into a set of flags, one a glyph. parse_glyph_ranges walks the
 * text with one pointer, which parse_glyph moves past each item it takes; quoted characters go
 * through read_quoted_glyph. One that names no glyph comes back in `refused`, for why_no_glyph to
 * word.
 */
#include "font/glyph_ranges.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/utf8.h"

namespace {

// A glyph named by its index or by its character in quotes; `text` moves past
// it. A character that names no glyph says why in `refused`.
bool parse_glyph(const char*& text, int& index, QuotedGlyph& refused) {
    if (*text == '\'') {
        QuotedGlyph quoted = read_quoted_glyph(text);
        // Malformed quotes leave `refused` untouched: it is filled only where there is a character
        // to explain.
        if (quoted.length > 0 && quoted.glyph < 0) refused = quoted;
        if (quoted.glyph < 0) return false;
        index = quoted.glyph;
        text += quoted.length;
        return true;
    }
    // strtol alone would also take leading blanks and a sign.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || value < 0 || value >= kGlyphCount) return false;
    index = static_cast<int>(value);
    text = end;
    return true;
}

}  // namespace

QuotedGlyph read_quoted_glyph(const char* text) {
    QuotedGlyph quoted;
    if (text[0] != '\'') return quoted;
    // The quote itself is ''': any other character ends at the next quote.
    const char* end = text[1] == '\'' && text[2] == '\'' ? text + 2 : std::strchr(text + 1, '\'');
    if (end == nullptr || end == text + 1) return quoted;
    Utf8Character character = decode_utf8(text + 1);
    bool one = text + 1 + character.length == end;
    if (character.code >= 0 && !one) return quoted;  // more than one character
    // Bytes that are not UTF-8 still get a length, with code -1, which tells them from quotes that
    // are malformed (length 0).
    quoted.length = static_cast<std::size_t>(end + 1 - text);
    quoted.code = one ? character.code : -1;
    long code = quoted.code;
    if ((code >= ' ' && code < 0x7F) || (code >= 0xA0 && code < kGlyphCount)) quoted.glyph = static_cast<int>(code);
    return quoted;
}

// Expects a quoted character whose glyph is -1: the second case calls any code below kGlyphCount a
// control.
void why_no_glyph(const QuotedGlyph& quoted, char (&what)[112]) {
    if (quoted.code < 0) {
        std::snprintf(what, sizeof what, "the character in quotes is not UTF-8");
    } else if (quoted.code < kGlyphCount) {
        std::snprintf(what, sizeof what,
                      "the character in quotes, U+%04lX, is a control: name its glyph by its index, %ld", quoted.code,
                      quoted.code);
    } else {
        std::snprintf(what, sizeof what,
                      "the character in quotes, U+%04lX, is not in the font: it holds U+0001 to U+00FE", quoted.code);
    }
}

bool parse_glyph_ranges(const char* text, GlyphSet& set, QuotedGlyph& refused) {
    set = GlyphSet{};
    set.all = false;
    for (;;) {
        int first = 0;
        if (!parse_glyph(text, first, refused)) return false;
        int last = first;
        if (*text == '-' && (++text, !parse_glyph(text, last, refused))) return false;
        // On a failure the glyphs of earlier items stay in `set`, so it means something only after
        // true.
        if (last < first) return false;
        for (int index = first; index <= last; ++index) set.has[index] = true;
        if (*text == '\0') return true;
        // After a comma another item must follow: "65," fails in the next parse_glyph.
        if (*text++ != ',') return false;
    }
}
