#include "editor/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "font/glyph_ranges.h"
#include "font/walked_font.h"
#include "importing/importing.h"
#include "editor/editor.h"
#include "font/font_layout.h"
#include "calculator_name.h"

namespace {

// The file as it was read: its first kFullFontSize bytes go to the edit, the
// rest is its tail, written back after them as it came.
unsigned char file_bytes[kFullFontSize + kLongestTail + 1];
std::size_t tail_length = 0;
bool read_shifted = false;  // the viewer reads this font's records elsewhere

const unsigned char* tail() { return file_bytes + kFullFontSize; }

// The hash of what the file holds now; false if it cannot be read (or, with
// errno ENOENT, is not there).
bool hash_on_disk(const char* name, unsigned long long& hash) {
    InputFile file;
    errno = 0;
    if (!file.open_if_regular(name)) return false;
    hash = kHashStart;
    unsigned char chunk[4096];
    for (std::size_t count; (count = file.read(chunk, sizeof chunk)) > 0;) hash = font_hash(chunk, count, hash);
    file.close();
    return file.error == 0;
}

// Why what the name holds now may not be written over with a font, as for
// any output (files/files.h): nullptr when it may (nothing there, an empty
// file, a calculator font by its structure, the very font the edit read
// whatever it holds, or no regular file at all).
const char* reason_to_keep(const Editor& editor, const char* name, const char* since, char (&why)[160]) {
    unsigned long long hash = 0;
    if (name == editor.font_name && !editor.font_is_new && hash_on_disk(name, hash) && hash == editor.disk_hash)
        return nullptr;
    FileKind kind{};
    if (!kind_of_existing(name, kind)) {
        if (!names_a_regular_file(name)) return nullptr;
        return "cannot be read, so its kind cannot be told";
    }
    if (kind == FileKind{Kind::empty} || kind == FileKind{Kind::calculator_font}) return nullptr;
    std::snprintf(why, sizeof why, "is %s%s: no font is written over it", kind_name(kind).text, since);
    return why;
}

// "FONT cannot be written: No space left on device; it is as it was", cut to
// the message's room.
void show_failure(Editor& editor, const char* name, const char* what, int error, const char* after) {
    show_message(editor, true, "%.120s %s%s%s%s", name, what, error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "", after);
}

}  // namespace

namespace {

// A new font, every glyph blank, named after its file unless --name names it.
void start_new_font(Editor& editor, const char* name, const char* folder_and_name) {
    CalculatorName names = {"main", ""};
    name_from_file(name, names.name);
    if (folder_and_name != nullptr) split_calculator_name(folder_and_name, names);
    new_font(editor.font, names.folder, names.name);
    editor.disk = editor.font;
    editor.font_is_new = true;
    editor.disk_hash = kNoFontHash;
    tail_length = 0;
}

}  // namespace

int open_font_for_edit(Editor& editor, const char* name, const char* folder_and_name) {
    editor.font_name = name;
    if (std::strcmp(name, "-") == 0)
        return usage_error("edit writes the font back where it read it: it needs the font's file name, not", name);
    InputFile input;
    errno = 0;
    if (!input.open_if_regular(name)) {
        if (errno == 0) return say(name, 0, "is not a regular file: edit takes a font file");
        if (errno != ENOENT) return cannot(name, "cannot be opened");
        if (!folder_exists_for(name))
            return say(name, 0, "is a new font in a folder that is not there: edit makes no folder");
        if (char why[192]; names_another_kind(name, FileKind{Kind::calculator_font}, why)) return say(name, 0, why, 2);
        start_new_font(editor, name, folder_and_name);
    } else {
        if (int refused = refuse_the_input(input, name, Reads::font); refused != 0) {
            input.close();
            return refused;
        }
        std::size_t size = input.read(file_bytes, sizeof file_bytes);
        input.close();
        errno = input.error;
        if (errno != 0) return cannot(name, "cannot be read");
        if (size == sizeof file_bytes)
            return say(name, 0, "is larger than a font and 1 MiB after it, all that edit holds");
        if (size == 0) {
            start_new_font(editor, name, folder_and_name);  // an empty file holds no font yet
        } else if (folder_and_name != nullptr) {
            return say(name, 0, "exists: --name names a new font (:name renames it in the editor)");
        } else {
            load_font(editor.font, file_bytes, size);
            editor.disk = editor.font;
            tail_length = size > kFullFontSize ? size - kFullFontSize : 0;
            editor.font_is_new = false;
            editor.disk_hash = font_hash(file_bytes, size);
            read_shifted = viewer_reads_shifted(file_bytes, size);
        }
    }
    editor.read_only = !may_write_output(name);
    name_recovery_file(name, editor.recovery);
    return 0;
}

void note_the_opened_font(Editor& editor) {
    if (read_shifted)
        show_message(editor, false, "a line feed in its name shifts the viewer's reading of it (:name renames it)");
}

namespace {

// Why `name` takes no font, said: what it holds now, or a name of another
// kind's; false where it may.
bool refuses_the_name(Editor& editor, const char* name) {
    char why[160];
    if (const char* reason = reason_to_keep(editor, name, name == editor.font_name ? " now" : "", why); reason != nullptr) {
        show_failure(editor, name, reason, 0, "");
        return true;
    }
    char named[192];
    if (name == editor.font_name || !names_another_kind(name, FileKind{Kind::calculator_font}, named, true)) return false;
    show_failure(editor, name, named, 0, "");
    return true;
}

// The edit's bytes written to `name` (which only a font, an empty file or
// nothing may be), by the safe replace; false after a message.
bool write_font(Editor& editor, const char* name, std::size_t& size) {
    if (refuses_the_name(editor, name)) return false;
    Destination out;
    Failure failure;
    if (!out.open(name, OutputKind::binary, Content::known, failure)) {
        bool refused = failure.error == EACCES || failure.error == EPERM || failure.error == EROFS;
        show_failure(editor, name, failure.what, failure.error,
                     refused ? " (:saveas FILE saves elsewhere)" : "; it is as it was");
        return false;
    }
    auto length = static_cast<std::size_t>(editor.font.length);
    bool whole = editor.font.length == kFullFontSize;
    out.put(reinterpret_cast<const char*>(editor.font.bytes), length);
    if (whole) out.put(reinterpret_cast<const char*>(tail()), tail_length);
    if (!out.finish()) {
        show_failure(editor, name, "cannot be written", errno, "; it is as it was");
        return false;
    }
    size = length + (whole ? tail_length : 0);
    return true;
}

// The file as written is the font's now: no unsaved change, no kept edit.
void take_as_saved(Editor& editor) {
    auto length = static_cast<std::size_t>(editor.font.length);
    unsigned long long written = font_hash(editor.font.bytes, length);
    editor.disk_hash = editor.font.length == kFullFontSize ? font_hash(tail(), tail_length, written) : written;
    editor.font_is_new = false;
    editor.disk = editor.font;
    editor.read_only = !may_write_output(editor.font_name);
    mark_saved(editor.history);
    drop_kept_edit(editor.recovery);
}

// Whether `name` is the font's own file, under any name.
bool is_the_font(const Editor& editor, const char* name) {
    if (std::strcmp(name, editor.font_name) == 0) return true;
    InputFile font;
    if (!font.open_if_regular(editor.font_name)) return false;
    bool same = is_same_file(name, font.descriptor);
    font.close();
    return same;
}

char saved_as[kPathCapacity];  // the font's name after :saveas

}  // namespace

Saved save_font(Editor& editor, bool even_if_changed) {
    const char* name = editor.font_name;
    unsigned long long now = kNoFontHash;
    bool readable = hash_on_disk(name, now);
    bool missing = !readable && errno == ENOENT;
    // A new font may take the place of an empty file, as any output may.
    bool as_read = editor.font_is_new ? missing || (readable && now == kHashStart) : readable && now == editor.disk_hash;
    if (!as_read && !even_if_changed) {
        show_message(editor, true, "%s %s since it was read: write over it? (y)es, (n)o", name,
                     editor.font_is_new ? "has been made" : missing ? "has gone" : "has changed on disk");
        return Saved::changed_on_disk;
    }
    // The recovery file goes once the saved font is in place, before a signal
    // that came meanwhile ends the editor.
    hold_ending_signals();
    std::size_t size = 0;
    bool written = write_font(editor, name, size);
    if (written) take_as_saved(editor);
    release_ending_signals();
    if (!written) return Saved::failed;
    show_message(editor, false, "wrote %s: %zu bytes", name, size);
    return Saved::written;
}

Saved save_font_as(Editor& editor, const char* name, bool over_existing, bool edit_it) {
    if (is_the_font(editor, name)) return save_font(editor, over_existing);
    InputFile existing;
    errno = 0;
    bool regular = existing.open_if_regular(name);
    existing.close();
    bool exists = regular || errno == 0 || (errno != ENOENT && names_a_regular_file(name));
    if (exists && !regular && errno == 0) {
        show_failure(editor, name, "is not a regular file: the editor writes a font to a file", 0, "");
        return Saved::failed;
    }
    // The '!' is offered only where it would write.
    if (exists && !over_existing && !refuses_the_name(editor, name)) {
        show_message(editor, true, "%s exists: %s writes over it", name, edit_it ? ":saveas! FILE" : ":w! FILE");
        return Saved::failed;
    }
    if (exists && !over_existing) return Saved::failed;
    if (edit_it && std::strlen(name) >= sizeof saved_as) {
        show_failure(editor, name, "is too long a name", 0, "");
        return Saved::failed;
    }
    hold_ending_signals();
    std::size_t size = 0;
    bool written = write_font(editor, name, size);
    if (written && edit_it) {
        drop_kept_edit(editor.recovery);
        std::memmove(saved_as, name, std::strlen(name) + 1);
        editor.font_name = saved_as;
        take_as_saved(editor);
        name_recovery_file(editor.font_name, editor.recovery);
    }
    release_ending_signals();
    if (!written) return Saved::failed;
    if (edit_it || !is_modified(editor.history))
        show_message(editor, false, "wrote %s: %zu bytes", name, size);
    else
        show_message(editor, false, "wrote %s: %zu bytes (%s is not saved)", name, size, editor.font_name);
    return Saved::written;
}

namespace {

// The glyphs of a calculator font, whole, as far as its file goes.
bool take_calculator_glyphs(InputFile& input, const GlyphSet& glyphs, EditedFont& to, TakenGlyphs& taken) {
    static unsigned char bytes[kFullFontSize];
    static EditedFont other;
    if (!input.seek(0)) return false;
    std::size_t size = input.read(bytes, sizeof bytes);
    if (input.error != 0) return false;
    load_font(other, bytes, size);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        if (!glyphs.contains(glyph) || !within_the_file(other, glyph)) continue;
        put_record(to, glyph, record_in(other, glyph));
        ++taken.count;
    }
    return true;
}

// The glyphs of a font import reads, as it makes them: Latin-1, the source's
// placement and spacing, ink past the cell cut.
bool take_foreign_glyphs(const char* name, ImportSource& source, const GlyphSet& glyphs, EditedFont& to,
                         TakenGlyphs& taken, Failure& failure) {
    static CharacterMap latin1;
    if (latin1.count == 0) latin1_map(latin1);
    static SourceFont read;
    static CellFont font;
    static unsigned char bytes[kFullFontSize];
    read = SourceFont{};
    ImportSettings settings;
    settings.map = &latin1;
    settings.glyphs = &glyphs;
    settings.clip = true;
    ImportNotes notes;  // counted, not shown: the screen is the editor's
    if (!source.read(settings, read, failure)) return false;
    note_the_source(name, read, latin1, notes);
    if (!lands_a_glyph(read, failure)) return false;
    note_the_last_code(name, read, latin1, notes);
    ChosenSpacing spacing;
    // Ink past the cell is cut: only glyphs its reader cannot draw stop it.
    if (!place_glyphs(name, read, settings, notes, font, spacing))
        return fail(failure, 0, "has glyphs that cannot be read (glyphpad import names them)");
    std::memset(bytes, 0, sizeof bytes);
    fill_records(font, spacing.columns, bytes);
    for (int glyph = 0; glyph < kGlyphCount; ++glyph) {
        if (!font.glyphs[glyph].present) continue;
        put_record(to, glyph, record_of(bytes, glyph));
        ++taken.count;
        taken.cut += font.glyphs[glyph].cut ? 1 : 0;
    }
    return true;
}

}  // namespace

bool take_glyphs(Editor& editor, const char* name, const GlyphSet& glyphs, EditedFont& to, TakenGlyphs& taken) {
    taken = TakenGlyphs{};
    InputFile input;
    errno = 0;
    // A pipe or a device could keep the editor waiting for a font that never comes.
    if (!input.open_if_regular(name)) {
        if (errno == 0)
            show_failure(editor, name, "is not a regular file: :r takes glyphs from a font's file", 0, "");
        else
            show_failure(editor, name, "cannot be opened", errno, "");
        return false;
    }
    static EditedFont taking;
    taking = editor.font;
    ImportSource source(input);
    Failure failure;
    bool taken_in = source.open(failure);
    FileKind kind = taken_in ? source.kind() : FileKind{};
    if (!taken_in) {
        show_failure(editor, name, failure.what, failure.error, "");
    } else if (kind == FileKind{Kind::calculator_font} && source.plain) {
        taken_in = take_calculator_glyphs(input, glyphs, taking, taken);
        if (!taken_in) show_failure(editor, name, "cannot be read", input.error, "");
    } else if (why_not(kind, Reads::foreign_font).refuses()) {
        show_message(editor, true, "%.120s is %s: no font to take glyphs from", name, kind_name(kind).text);
        taken_in = false;
    } else {
        taken_in = take_foreign_glyphs(name, source, glyphs, taking, taken, failure);
        if (!taken_in) show_failure(editor, name, failure.what, failure.error, "");
    }
    source.close();
    input.close();
    if (taken_in && taken.count == 0) {
        show_message(editor, true, "%.120s has none of the glyphs named", name);
        taken_in = false;
    }
    if (taken_in) to = taking;
    return taken_in;
}
