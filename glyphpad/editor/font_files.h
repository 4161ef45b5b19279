// The font's file: read whole for the edit, its tail kept apart, and written
// back by the safe replace that every output gets (output_file.h): a new file
// beside it, flushed to the disk, renamed over it. The bytes the editor does not
// change (the header's other bytes, a short file's length, the tail, the names
// unless edited) go back as they came.
#pragma once

#include <cstddef>

struct Editor;       // editor.h
struct EditedFont;   // edited_font.h
struct GlyphSet;     // font/glyph_ranges.h


// Reads the font, or makes a new one for a name that holds no file (named
// `folder_and_name`, FOLDER/NAME, or after the file when that is nullptr). 0,
// or the status after a message.
int open_font_for_edit(Editor& editor, const char* name, const char* folder_and_name);
// What the editor's first frame says of the font it opened, if anything: a
// line feed in its names, which the viewer reads otherwise.
void note_the_opened_font(Editor& editor);

enum class Saved { written, failed, changed_on_disk };
// Writes the edit over the font and says so in the editor's message, unless
// the file changed on disk since it was read (and `even_if_changed` is false).
Saved save_font(Editor& editor, bool even_if_changed);
// ":w FILE": the edit written to another file by the same safe replace, one
// that exists only with `over_existing` (":w!"), and never a file of another
// kind nor one that is no regular file; the font itself, under any name, is
// saved as Ctrl-S saves it. With `edit_it` (":saveas"), FILE is the font
// edited from then on.
Saved save_font_as(Editor& editor, const char* name, bool over_existing, bool edit_it);

// ":r FONT": the glyphs of another font, of any format import reads (as
// import makes them by default, ink past the cell cut as --clip cuts it), or
// of a calculator font as they are, put over the edit's in `to`, a copy of
// it: those of `glyphs` that the font has. False after a message, `to` then
// untouched.
struct TakenGlyphs {
    int count;  // glyphs taken
    int cut;    // of them, cut at the cell's edges
};
bool take_glyphs(Editor& editor, const char* name, const GlyphSet& glyphs, EditedFont& to, TakenGlyphs& taken);
