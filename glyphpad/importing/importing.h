// A font of another format made calculator glyphs, as import makes them: the
// source read (inflated, or mapped into memory), its glyphs placed in the cell,
// fitted or cut, the spacing chosen and the records filled. `glyphpad import`
// and the editor's :r share it; each says what it found in its own way, so
// the notes go where the caller's ImportNotes sends them.
#pragma once

#include <cstddef>

#include "base/failure.h"
#include "charsets/charsets.h"
#include "files/file_kind.h"
#include "font/glyph_ranges.h"
#include "formats/cell_font.h"
#include "gzip_input.h"
#include "input_file.h"

// What the import is told: import's options, as plain values.
struct ImportSettings {
    Codes codes = Codes::unicode;
    const CharacterMap* map = nullptr;  // the characters the glyphs stand for
    int size = 0;                       // of a font FreeType renders, 0 for the default
    const GlyphSet* glyphs = nullptr;   // the glyphs taken; nullptr for every one
    Placement placement;
    bool clip = false;  // ink outside the cell cut, rather than the import refused
    int spacing = 1;
    bool spacing_given = false;  // else chosen from the font
};

// Where the import's notes go: each to `put` as it comes (the command's
// standard error), or, with none, only counted (the editor's screen is no
// place for them).
struct ImportNotes {
    void (*put)(const char* file, const char* what) = nullptr;
    int count = 0;
};

// Where a source is read from: a regular file that is not gzip-compressed as
// it is (and a font FreeType reads, which may be large and is read in part,
// mapped into memory), without zlib; anything else (a pipe, standard input,
// gzip data) through zlib, which inflates it or passes it on.
struct ImportSource {
    InputFile& input;
    GzipInput gzip;
    bool plain = false;
    const unsigned char* start = nullptr;  // its first bytes, as inflated
    std::size_t count = 0;

    explicit ImportSource(InputFile& file) : input(file) {}

    // False, with the failure set, when it cannot be read.
    bool open(Failure& failure);
    FileKind kind();
    bool read(const ImportSettings& settings, SourceFont& font, Failure& failure);
    void close() { gzip.close(); }
};

// What the source is, before anything else: read by position, a font of
// another character set.
void note_the_source(const char* source_name, const SourceFont& source, const CharacterMap& map, ImportNotes& notes);
// False, with the failure set, when none of the source's glyphs lands in the 255.
bool lands_a_glyph(const SourceFont& font, Failure& failure);
// A glyph of the set's last code, which the 255 have no place for.
void note_the_last_code(const char* source_name, const SourceFont& source, const CharacterMap& map,
                        ImportNotes& notes);

// The spacing the widths are made with: the one given, the one the font's
// export recorded, or, chosen here, 0 where some glyph inks its advance's
// last column (a character cell font, box drawing), 1 where none does.
// `kept` where the new font keeps it in its tail for export and sample.
struct ChosenSpacing {
    int columns = 1;
    bool kept = false;
    bool chosen = false;
};

// The glyphs the settings take placed in the cell (those it leaves out no
// longer `present` in `source`), the fit checked, the spacing chosen, what
// moved or was cut noted. False when glyphs do not fit and the settings do
// not cut them: which, where, and the cure noted.
bool place_glyphs(const char* shown_source, SourceFont& source, const ImportSettings& settings, ImportNotes& notes,
                  CellFont& font, ChosenSpacing& spacing);

// Each glyph's record: its drawing and the numbers it gives, but for its
// width, its advance less the spacing, so that the glyphs set one after the
// other stand where the source sets them, as far as the cell allows (ink
// past it kept).
void fill_records(const CellFont& font, int spacing, unsigned char (&bytes)[kFullFontSize]);
