// export: a calculator font as BDF or PSF, gzip-compressed or not, or as C
// tables, told by the output's name.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "base/missing_libraries.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "formats/bdf.h"
#include "formats/c_source.h"
#include "formats/psf.h"
#include "gzip_output.h"

namespace {

// Bytes gzip-compressed into the output.
bool put_gzipped(const unsigned char* bytes, std::size_t count, Destination& out) {
    // 131072 bytes, the size of put_bdf's text buffer, and 1024 more, as data that doesn't
    // compress comes out of gzip slightly longer than it went in.
    static unsigned char packed[(1U << 17) + 1024];
    std::size_t size = gzip_bytes(bytes, count, packed, sizeof packed);
    out.put(reinterpret_cast<const char*>(packed), size);
    // A size of 0 means that compression failed. The caller then abandons the output instead of
    // finishing it.
    return size > 0;
}

// The PSF font, gzip-compressed when asked.
bool put_psf(const WalkedFont& glyphs, Codes codes, const CharacterMap& map, bool gzipped, Destination& out) {
    static PsfBytes psf;
    // Static storage keeps its contents between calls, so it is emptied before write_psf fills it.
    psf = PsfBytes{};
    write_psf(glyphs, codes, map, psf);
    if (gzipped) return put_gzipped(reinterpret_cast<const unsigned char*>(psf.bytes), psf.length, out);
    out.put(psf.bytes, psf.length);
    return true;
}

// The BDF font, gzip-compressed when asked: written in memory first, then
// compressed whole.
bool put_bdf(const WalkedFont& glyphs, const BdfExport& how, bool gzipped, Destination& out) {
    if (!gzipped) {
        write_bdf(glyphs, how, out);
        return true;
    }
    static unsigned char text[1U << 17];  // a BDF of 255 glyphs is some 40 KB
    Destination bdf;
    bdf.open_in_memory(text, sizeof text);
    write_bdf(glyphs, how, bdf);
    // A text that did not finish is not compressed, as its gzip would hold a cut font. `kept` is
    // the text's length in the buffer.
    return bdf.finish() && put_gzipped(text, bdf.kept, out);
}

// A .c output's header: the same name, ending in .h instead.
using HeaderName = char[4096];

// The name a .c file's #include gives its header: the header's file name,
// which may hold no byte that a quoted #include leaves undefined.
const char* included_name(const char* header) {
    // "out/demo.h" is included as "demo.h". That is enough because the header's path differs from
    // the .c file's in its last letter alone, so both lie in one directory.
    const char* slash = std::strrchr(header, '/');
    const char* base = slash != nullptr ? slash + 1 : header;
    for (const char* at = base; *at != '\0'; ++at)
        if (static_cast<unsigned char>(*at) < ' ' || std::strchr("\"\\'", *at) != nullptr) return nullptr;
    if (std::strstr(base, "//") != nullptr || std::strstr(base, "/*") != nullptr) return nullptr;
    return base;
}

// A font's name shown in a message: printable ASCII, '?' for any other byte.
void shown_font_name(const char* name, char (&shown)[kNameLength + 1]) {
    std::size_t length = 0;
    // A byte from 0x80 up fails one of the two tests whether char is signed (it is below ' ') or
    // unsigned (it is above 0x7F), so it becomes '?' either way.
    for (; *name != '\0' && length < sizeof shown - 1; ++name)
        shown[length++] = *name >= ' ' && *name < 0x7F ? *name : '?';
    shown[length] = '\0';
}

// The font's C tables, written whole into one file.
int put_c_file(const WalkedFont& glyphs, const CSource& how, const char* font_name, const char* output_name) {
    Destination out;
    Failure failure;
    // Returns a non-zero status on failure, by which export_c knows not to go on from the header
    // to the .c file.
    if (!out.open(output_name, OutputKind::text, Content::known, failure))
        return report(failure, font_name, output_name, out);
    write_c_source(glyphs, how, out);
    return finish(out, output_name);
}

// The notes: the C name where it is not the font's, the size of firmware's tables.
void note_the_c(const WalkedFont& glyphs, const CSource& how, bool made, const char* output_name) {
    char what[sizeof Failure::what];
    // Only a name derived from the font's can surprise the user; one given with --c-name is used
    // without a note.
    if (made && std::strcmp(how.name, glyphs.name) != 0) {
        char shown[kNameLength + 1];
        shown_font_name(glyphs.name, shown);
        std::snprintf(what, sizeof what,
                      "the font's name \"%s\" is no C name the tables may take: they are named %s (--c-name "
                      "names them otherwise)",
                      shown, how.name);
        note(shown_output(output_name), 0, what);
    }
    // The records form gets no note of its size.
    if (how.form == CForm::records) return;
    CTableSize size = c_table_size(glyphs, how);
    std::snprintf(what, sizeof what, "the tables take %zu bytes: %zu of pixels, %zu of %s", size.total, size.bitmap,
                  size.offsets + size.glyphs + size.font,
                  how.form == CForm::packed ? "offsets and glyphs" : "glyphs and the GFXfont");
    note(shown_output(output_name), 0, what);
}

// A .h (the tables, static) or a .c and the .h that declares what it defines.
int export_c(const char* font_name, const char* output_name, bool with_header, const Options& options) {
    // Refused, not ignored, so that nobody takes the tables to be shaped by an option that has no
    // effect on them.
    if (!options.gfx && (options.baseline > 0 || options.spacing_given)) {
        return say(shown_output(output_name), 0, "--baseline and --spacing are for a BDF output or --format gfx", 2);
    }
    static HeaderName header;
    std::size_t length = std::strlen(output_name);
    // The name and its terminating zero must fit in `header`, since a cut name would send the
    // declarations to another file. For a .h output the copy is never used, so its length doesn't
    // matter.
    if (with_header && length >= sizeof header) return complain("the .c output's name is too long");
    std::snprintf(header, sizeof header, "%s", output_name);
    // The last letter keeps its case: "demo.c" gives "demo.h" and "DEMO.C" gives "DEMO.H".
    if (with_header) header[length - 1] = header[length - 1] == 'C' ? 'H' : 'h';
    // An empty string when there is no #include to write, so that nullptr is left to mean a name
    // that can't be included.
    const char* included = with_header ? included_name(header) : "";
    if (included == nullptr) {
        return say(shown_output(output_name), 0,
            "a .c output's name goes into its #include, which takes no control character, quote or backslash", 2);
    }
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    static WalkedFont glyphs;
    FontFile font;
    if (!open_input(font.input, font_name)) return cannot(font_name, "cannot be opened");
    int refused = refuse_the_input(font.input, font_name, Reads::font);
    if (refused == 0) refused = refuse_the_output(font.input, output_name, {Kind::c_source}, options.force);
    // The header is a second output, which the user did not name, so it gets the same check. Both
    // are checked before either is written: a refused header leaves the .c file as it was.
    if (refused == 0 && with_header) refused = refuse_the_output(font.input, header, {Kind::c_source}, options.force);
    if (refused == 0) walk_font(font, glyphs);
    // Closed on every path from here, refused or not, and before either output is opened.
    font.close();
    if (refused != 0) return refused;
    // A failed read is looked for before the glyphs are used, so that half a font is not written
    // as tables.
    errno = font.input.error;
    if (errno != 0) return cannot(shown_input(font_name), "cannot be read");

    static CName name;
    bool made = options.c_name == nullptr;
    if (made) {
        // Needs the font's own name, so the font must have been walked by now.
        c_name_of(glyphs.name, name);
    } else {
        std::snprintf(name, sizeof name, "%s", options.c_name);
    }
    CSource how;
    // gfx is tested first and so wins if packed is set too.
    how.form = options.gfx ? CForm::gfx : options.packed ? CForm::packed : CForm::records;
    how.name = name;
    how.map = &map;
    how.spacing = options.spacing;
    // nullptr stands for all the glyphs; otherwise it is the table of those chosen.
    how.chosen = options.glyphs.all ? nullptr : options.glyphs.has;
    how.first = 0;
    how.last = kGlyphCount - 1;
    // Narrows the range to the first and last chosen glyph: with 65 and 70 chosen it becomes 65 to
    // 70, and `chosen` still tells which of those between are left out. At least one glyph has to
    // be chosen, as nothing else stops these loops.
    if (!options.glyphs.all) {
        while (!options.glyphs.has[how.first]) ++how.first;
        while (!options.glyphs.has[how.last]) --how.last;
    }
    BdfExport baseline_of{options.codes, &map, options.baseline, options.spacing};
    // 0 means that no baseline was given, so one is worked out from the letters.
    how.baseline = options.baseline > 0 ? options.baseline : baseline_of_letters(glyphs, baseline_of);
    note_the_c(glyphs, how, made, output_name);
    if (!with_header) return put_c_file(glyphs, how, font_name, output_name);
    how.file = CFile::declaring_header;
    // The header goes first: if it fails, no .c file is written that includes a header which isn't
    // there.
    if (int status = put_c_file(glyphs, how, font_name, header); status != 0) return status;
    how.file = CFile::definitions;
    // Set for the second file alone, the one that has the #include.
    how.header = included;
    return put_c_file(glyphs, how, font_name, output_name);
}

}  // namespace

int run_export(const Operands& operands, const Options& options) {
    const char* output_name = operands.names[1];
    bool gzipped = false;
    // The output's name picks the format, and `gzipped` is set from it as well.
    Writer writer = writer_named(output_name, {Writer::bdf, Writer::psf, Writer::c_source}, true, gzipped);
    if (writer == Writer::none) return 2;
    if (writer == Writer::c_source && gzipped)
        return say(shown_output(output_name), 0, "is no name export writes: C tables are not gzip-compressed", 2);
    // C output leaves here, so the checks below can refuse the options that belong to C tables.
    if (writer == Writer::c_source)
        return export_c(operands.names[0], output_name, name_ends_in(output_name, ".c"), options);
    if (!options.glyphs.all || options.c_name != nullptr || options.packed || options.gfx) {
        return say(shown_output(output_name), 0,
                   "--glyphs, --c-name, --packed and --format are for a C output: a name that ends in .h or .c", 2);
    }
    bool psf = writer == Writer::psf;
    if (psf && (options.baseline > 0 || options.spacing_given)) {
        return say(shown_output(output_name), 0,
                   "a PSF font has neither a baseline nor spacing: --baseline and --spacing are for a BDF output", 2);
    }
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    static WalkedFont glyphs;
    FileKind writes = {psf ? Kind::psf_font : Kind::bdf_font, gzipped};
    // The font is read in full before the output is opened, so a font that can't be read leaves an
    // existing output alone.
    if (int status = walk_input(operands.names[0], output_name, writes, options.force, glyphs); status != 0) return status;
    Destination out;
    Failure failure;
    // Compressed bytes are binary even when what they hold is a BDF text.
    if (!out.open(output_name, psf || gzipped ? OutputKind::binary : OutputKind::text, Content::known, failure))
        return report(failure, operands.names[0], output_name, out);
    // The spacing given, or the one the font keeps.
    bool kept = !options.spacing_given && glyphs.spacing >= 0;
    // A negative glyphs.spacing means that the font keeps none. A font that keeps 2 is written
    // with 2 unless --spacing is given, which wins even when it asks for 0.
    BdfExport how{options.codes, &map, options.baseline, kept ? glyphs.spacing : options.spacing, kept};
    // Done after `how` is filled, because baseline_of_letters takes it as an argument. PSF has no
    // use for a baseline.
    if (!psf && how.baseline == 0) how.baseline = baseline_of_letters(glyphs, how);
    if (psf ? !put_psf(glyphs, options.codes, map, gzipped, out) : !put_bdf(glyphs, how, gzipped, out)) {
        // Abandoned, not finished, so that a failed compression doesn't pass for a complete font.
        out.abandon();
        return say(shown_output(output_name), 0,
                   zlib_available() ? "cannot be compressed: zlib has no memory for it" : zlib_missing());
    }
    return finish(out, output_name);
}
