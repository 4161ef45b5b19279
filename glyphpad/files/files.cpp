/*
 * Turns a file's kind, told from its first bytes, into a choice: read it, write over it, or refuse
 * with a message. why_not words the refusal of an input; refuse_the_input says it, and
 * read_base_font hands it back in a Failure. walk_input shows the order needed: open the input,
 * judge its kind, judge the output against the open input, and only then walk the font. Judging
 * peeks at the first buffer without using it up, so the reading after it still starts at the first
 * byte.
 */
#include "files/files.h"
#include "files/kind_table.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "base/utf8.h"
#include "output_file.h"
#include "raster/png_picture.h"

namespace {

// The command meant, for a file of `kind`.
const char* hint(FileKind kind) {
    if (is_foreign_font(kind)) return " (did you mean glyphpad import SOURCE FONT?)";
    if (kind.kind == Kind::glyphpad_text) return " (did you mean glyphpad build TEXT FONT?)";
    if (kind == FileKind{Kind::gzip, true}) return " (gzip -d takes one off)";
    return "";
}

}  // namespace

// kind_of takes fewer bytes than kKindWindow for a whole file, so a smaller first buffer would
// have the start of a long file judged as if nothing followed.
static_assert(sizeof(InputFile::buffer) == kKindWindow, "the first buffer tells a file's kind");

FileKind kind_of_input(InputFile& input) {
    const unsigned char* start = nullptr;
    std::size_t count = input.peek(&start);
    return kind_of(start, count);
}

bool name_ends_in(const char* name, const char* ending) {
    std::size_t length = std::strlen(name);
    std::size_t ending_length = std::strlen(ending);
    if (length < ending_length) return false;
    // Bit 0x20 makes an upper case letter lower case and leaves '.' and digits as they are; an
    // upper case letter in `ending` would match nothing.
    for (std::size_t i = 0; i < ending_length; ++i)
        if ((name[length - ending_length + i] | 0x20) != ending[i]) return false;  // either case
    return true;
}

// The file name without its folder and extension, cut to 7 bytes but never
// inside a character; a control character (or a byte that is not UTF-8) as '_'.
void name_from_file(const char* file, char (&name)[kNameLength + 1]) {
    const char* base = file + folder_length(file);
    const char* dot = std::strrchr(base, '.');
    // The last dot starts the extension unless it begins the name: "a.b.bdf" gives "a.b", and
    // ".font" stays whole.
    const char* end = dot != nullptr && dot != base ? dot : base + std::strlen(base);
    std::size_t length = 0;
    for (const char* at = base; at < end;) {
        Utf8Character character = decode_utf8(at);
        bool shown = character.code >= 0 && !is_control_character(character.code);
        std::size_t taken = shown ? character.length : 1;
        // Stops before a character that would not fit: after six letters, a two-byte one would
        // make 6 + 2 = 8, over the 7, so the name stays at six.
        if (at + character.length > end || length + taken > kNameLength) break;
        if (shown) std::memcpy(name + length, at, taken);
        if (!shown) name[length] = '_';
        length += taken;
        at += character.length;
    }
    name[length] = '\0';
}

bool read_base_font(const char* name, BaseBytes& base, Failure& failure) {
    failure.file = name;
    InputFile input;
    if (!open_input(input, name)) return fail(failure, 0, "cannot be opened", errno);
    const unsigned char* start = nullptr;
    std::size_t ahead = input.peek(&start);
    // Judged before the read below uses up the peeked bytes, but reported only after a read error,
    // which comes first.
    Refusal not_font = why_not(kind_of(start, ahead), Reads::font);
    // Zeroes stand in for the records a short file lacks; past kFullFontSize, only the bytes below
    // base.size are set.
    std::memset(base.bytes, 0, kFullFontSize);
    base.size = input.read(base.bytes, sizeof base.bytes);
    // A full buffer does not tell whether the file ends there. One more peek does: a file of just
    // that size passes, one a byte longer is refused.
    bool larger = input.peek(&start) > 0;
    input.close();
    if (input.error != 0) return fail(failure, 0, "cannot be read", input.error);
    if (not_font.refuses()) return fail(failure, 0, not_font.text);
    if (larger) return fail(failure, 0, "is larger than a font and 1 MiB after it, all that --onto holds");
    failure.file = nullptr;
    return true;
}

bool open_input(InputFile& input, const char* name) {
    if (std::strcmp(name, "-") != 0) return input.open(name);
    input.open_standard_input();
    return true;
}

Refusal why_not(FileKind kind, Reads reads) {
    Refusal refusal{};
    const char* wanted = "a calculator font";
    // `gzipped` is not looked at here, so a compressed calculator font passes too, while the
    // comparisons with a whole FileKind below turn down a compressed text.
    bool may_be = kind.kind == Kind::calculator_font || kind.kind == Kind::empty;
    if (reads == Reads::text) {
        wanted = "a glyphpad text";
        may_be = may_be || kind == FileKind{Kind::glyphpad_text} || kind == FileKind{Kind::plain_text};
    } else if (reads == Reads::foreign_font) {
        if (kind == FileKind{Kind::calculator_font}) {
            std::snprintf(refusal.text, sizeof refusal.text, "is no font glyphpad reads: it reads %s", formats_read());
            return refusal;
        }
        // A gzip stream that shows nothing of what it holds is left to zlib to tell why.
        may_be = is_foreign_font(kind) || kind == FileKind{Kind::gzip};
        // Static because `wanted` still points at it after this block ends. At most 19 + 120 + 1
        // characters go in, within the 160.
        static char reads_text[160];
        if (!may_be) std::snprintf(reads_text, sizeof reads_text, "what import reads (%.120s)", formats_read());
        wanted = reads_text;
    }
    if (!may_be)
        std::snprintf(refusal.text, sizeof refusal.text, "is %s, not %s%s", kind_name(kind).text, wanted, hint(kind));
    return refusal;
}

bool read_as_another_kind(const unsigned char* bytes, std::size_t size, char (&name)[64]) {
    // Cut to the window kind_of_input sees, so the answer is the one the written file would get
    // when read back.
    FileKind kind = kind_of(bytes, size < kKindWindow ? size : kKindWindow);
    if (!why_not(kind, Reads::font).refuses()) return false;
    std::snprintf(name, sizeof name, "%s", kind_name(kind).text);
    return true;
}

int refuse_the_input(InputFile& input, const char* name, Reads reads) {
    Refusal refusal = why_not(kind_of_input(input), reads);
    return refusal.refuses() ? say(shown_input(name), 0, refusal.text) : 0;
}

namespace {

// 0, or the status after a message: the existing file is of another kind
// than is written, or of one that cannot be told.
int refuse_to_replace(const char* output_name, FileKind writes, bool forceable) {
    FileKind kind{};
    if (!kind_of_existing(output_name, kind)) {
        // A file whose kind cannot be told may be of any.
        int unread = errno;
        if (!names_a_regular_file(output_name)) return 0;
        errno = unread;
        return cannot(output_name, "cannot be read, so its kind cannot be told (--force replaces it)");
    }
    if (kind == FileKind{Kind::empty} || kind == writes) return 0;
    char what[2 * sizeof(KindName::text) + 80];
    std::snprintf(what, sizeof what, "is %s: %s would be written over it%s", kind_name(kind).text,
                  kind_name(writes).text, forceable ? " (--force replaces it)" : "");
    return say(output_name, 0, what);
}

}  // namespace

int refuse_the_output(const InputFile& input, const char* output_name, FileKind writes, bool force) {
    bool standard = std::strcmp(output_name, "-") == 0;
    // Told by the file behind the descriptor, not by names, so standard output (1) redirected onto
    // the input is caught as well. --force does not lift this.
    bool same = standard ? is_same_file(1, input.descriptor) : is_same_file(output_name, input.descriptor);
    if (same) {
        return say(shown_output(output_name), 0, "is also the input: the output needs a name of its own");
    }
    if (standard || names_a_descriptor(output_name)) return 0;
    // What an existing file is, said first: it is what would be lost. Only
    // where its name may be written does --force replace it.
    char why[192];
    // Worked out before the existing file is looked at, since it decides whether that message
    // offers --force; a wrong name is refused even with --force.
    bool named_otherwise = names_another_kind(output_name, writes, why);
    if (int kept = force ? 0 : refuse_to_replace(output_name, writes, !named_otherwise); kept != 0) return kept;
    return named_otherwise ? say(shown_output(output_name), 0, why, 2) : 0;
}

bool kind_of_existing(const char* name, FileKind& kind) {
    InputFile existing;
    if (!existing.open_if_regular(name)) return false;
    static unsigned char start[kOutputWindow];
    std::size_t count = 0;
    // Reads on until the window is full or nothing more comes, since kind_of_output takes a count
    // below kOutputWindow for the whole file.
    while (count < sizeof start) {
        std::size_t got = existing.read(start + count, sizeof start - count);
        if (got == 0) break;
        count += got;
    }
    int error = existing.error;
    existing.close();
    if (error != 0) {
        errno = error;
        return false;
    }
    kind = kind_of_output(start, count);
    return true;
}

void note_a_shifted_reading(InputFile& input, const char* name) {
    const unsigned char* start = nullptr;
    std::size_t count = input.peek(&start);
    if (viewer_reads_shifted(start, count))
        note(shown_input(name), 0,
             "holds a line feed in its folder or name: the viewer and brimlet read every record after it shifted, "
             "glyphpad reads each at its place");
}

int walk_input(const char* font_name, const char* output_name, FileKind writes, bool force, WalkedFont& glyphs) {
    FontFile font;
    if (!open_input(font.input, font_name)) return cannot(font_name, "cannot be opened");
    int refused = refuse_the_input(font.input, font_name, Reads::font);
    if (refused == 0) refused = refuse_the_output(font.input, output_name, writes, force);
    if (refused == 0) note_a_shifted_reading(font.input, font_name);
    if (refused == 0) walk_font(font, glyphs);
    font.close();
    if (refused != 0) return refused;
    // A read error in the walk shows only here, kept by the input past its close, so `glyphs` may
    // be used only when 0 is returned.
    errno = font.input.error;
    return errno == 0 ? 0 : cannot(shown_input(font_name), "cannot be read");
}

bool open_picture(const char* name, bool png, Destination& picture, Failure& failure) {
    // libpng is loaded before the output is opened, so a library that fails to load leaves an
    // existing file as it was.
    if (const char* missing = png ? load_png() : nullptr; missing != nullptr) {
        return fail_output(failure, missing, 0);
    }
    return picture.open(name, png ? OutputKind::binary : OutputKind::text, Content::known, failure);
}
