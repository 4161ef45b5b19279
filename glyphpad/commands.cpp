/*
 * Runs each command from its operands to an exit status. The input is opened and checked for slips
 * before the output is opened, so a wrong file name costs nothing. Dump and build share `convert`,
 * which passes both files to a conversion; sheet, export and sample read the whole font with
 * `walk_input` and then draw or write from it; import decodes a foreign font into cells first. An
 * output that was opened ends in `finish`, or in `abandon` where the content could not be made,
 * and failures before that return a status already reported.
 */
#include "commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bdf.h"
#include "destination.h"
#include "font_text.h"
#include "gzip_input.h"
#include "gzip_output.h"
#include "import.h"
#include "input_file.h"
#include "messages.h"
#include "psf.h"
#include "sample.h"
#include "sheet.h"

namespace {

// "-" cannot fail here, so callers may report a failed opening with the name as given.
bool open_input(InputFile& input, const char* name) {
    if (std::strcmp(name, "-") != 0) return input.open(name);
    input.open_standard_input();
    return true;
}

// Why what begins with `bytes` is not a calculator font, when it is plainly not.
const char* not_a_font(const unsigned char* bytes, std::size_t count) {
    // The text check comes first because its advice differs: a text is to be built, a foreign font
    // imported. A null result means only that the start looks like neither.
    if (looks_like_a_text(bytes, count)) return "is a glyphpad text, not a font (did you mean glyphpad build TEXT FONT?)";
    const char* kind = foreign_font_kind(bytes, count);
    if (kind == nullptr) return nullptr;
    // Static because the pointer is returned; the next call writes over the reason.
    static char reason[96];
    std::snprintf(reason, sizeof reason, "is %s, not a calculator font (did you mean glyphpad import SOURCE FONT?)",
                  kind);
    return reason;
}

// A text or another format's font given where a font belongs, or the output
// named as the input itself: slips that would lose a file or make nonsense,
// refused before anything is written.
int refuse_what_is_not_a_font(InputFile& font, const char* font_name) {
    const unsigned char* start = nullptr;
    // Only a look ahead: the same input is read from its start afterwards by whatever the command
    // does with the font.
    std::size_t count = font.peek(&start);
    const char* reason = not_a_font(start, count);
    if (reason == nullptr) return 0;
    say(shown_input(font_name), 0, reason);
    return end_message(1);
}

int refuse_the_input_as_output(const InputFile& input, const char* output_name) {
    // For "-" descriptor 1 itself is compared, so standard output redirected into the input file
    // is caught too.
    bool same = std::strcmp(output_name, "-") == 0 ? is_same_file(1, input.descriptor)
                                                   : is_same_file(output_name, input.descriptor);
    if (!same) return 0;
    say(shown_output(output_name), 0, "is also the input: the output needs a name of its own");
    return end_message(1);
}

// A font as the viewer reads it, whole, the slips refused first.
int walk_input(const char* font_name, const char* output_name, WalkedFont& glyphs) {
    FontFile font;
    if (!open_input(font.input, font_name)) return cannot(font_name, "cannot be opened");
    int refused = refuse_what_is_not_a_font(font.input, font_name);
    // A null `output_name` means the command writes no file of its own, as when a sample goes to
    // standard output.
    if (refused == 0 && output_name != nullptr) refused = refuse_the_input_as_output(font.input, output_name);
    if (refused == 0) walk_font(font, glyphs);
    font.close();
    if (refused != 0) return refused;
    // `cannot` takes its reason from errno, which closing the input may have changed, so the error
    // kept in the input is put there after the close.
    errno = font.input.error;
    return errno == 0 ? 0 : cannot(shown_input(font_name), "cannot be read");
}

// What dump and build do with their two files.
using Conversion = bool (*)(InputFile& input, const char* output_name, const Options& options, Destination& out,
                            Failure& failure);

// A command that reads one file and writes another: the slips refused first,
// the output finished whole or abandoned as it was.
int convert(const char* input_name, const char* output_name, bool reads_a_font, const Options& options,
            Conversion conversion) {
    InputFile input;
    if (!open_input(input, input_name)) return cannot(input_name, "cannot be opened");
    int refused = reads_a_font ? refuse_what_is_not_a_font(input, input_name) : 0;
    if (refused == 0) refused = refuse_the_input_as_output(input, output_name);
    if (refused != 0) {
        input.close();
        return refused;
    }
    // Not opened here: the conversion is given the name and opens it when it is ready. It may fail
    // before that, as build does when its base cannot be read, so `abandon` and `report` must also
    // work on a Destination never opened.
    Destination out;
    Failure failure;
    bool converted = conversion(input, output_name, options, out, failure);
    input.close();
    if (!converted) {
        out.abandon();
        return report(failure, input_name, output_name, out);
    }
    return finish(out, output_name);
}

bool dump(InputFile& font, const char* text_name, const Options& options, Destination& text, Failure& failure) {
    return dump_font(font, text_name, options.glyphs, text, failure);
}

// The font a text is built onto, read whole (it may be the output itself).
bool read_base(const char* name, BaseFont& base, Failure& failure) {
    // Static because `base` points into it after this function returns, until the font has been
    // built. The shift adds 1 MiB to the size of a full font.
    static unsigned char bytes[kFullFontSize + (1UL << 20)];
    // Set before anything can fail, so that each message names this file and not the text; it is
    // cleared again on success.
    failure.file = name;
    InputFile input;
    if (!open_input(input, name)) return set_failure(failure, 0, "cannot be opened", errno), false;
    const unsigned char* start = nullptr;
    std::size_t ahead = input.peek(&start);
    const char* not_font = looks_like_a_text(start, ahead) ? "is a glyphpad text, not a font to build onto"
                                                           : not_a_font(start, ahead);
    base = {bytes, input.read(bytes, sizeof bytes)};
    // A byte still waiting after the read means the file did not fit the buffer, and its end would
    // be lost without notice.
    bool larger = input.peek(&start) > 0;
    input.close();
    // A read error is told first, as what was read up to it says little about the file's kind or
    // size.
    if (input.error != 0) return set_failure(failure, 0, "cannot be read", input.error), false;
    if (not_font != nullptr) return set_failure(failure, 0, not_font), false;
    if (larger) return set_failure(failure, 0, "is larger than a font and 1 MiB after it, all that --onto holds"), false;
    failure.file = nullptr;
    return true;
}

bool build(InputFile& text, const char* font_name, const Options& options, Destination& font, Failure& failure) {
    BaseFont base{};
    // The base is in memory before `build_font` receives the output's name, which is what lets
    // both be the same file.
    if (options.onto != nullptr && !read_base(options.onto, base, failure)) return false;
    return build_font(text, font_name, options.onto != nullptr ? &base : nullptr, font, failure);
}

// The on-calculator name part an imported font takes by default: the font's
// file name without its folder and extension, cut to 7 bytes but never inside
// a UTF-8 character, a control character as '_'.
void name_from_file(const char* file, char (&name)[kNameLength + 1]) {
    const char* base = file;
    for (const char* at = file; *at != '\0'; ++at)
        if (*at == '/' || *at == '\\') base = at + 1;
    // A dot that begins the name is no extension: ".psf" keeps its whole name, while "a.b.psf"
    // becomes "a.b".
    const char* dot = std::strrchr(base, '.');
    std::size_t length = dot != nullptr && dot != base ? static_cast<std::size_t>(dot - base) : std::strlen(base);
    if (length > kNameLength) {
        // base[length] is the first byte dropped. While it is a continuation byte the cut falls
        // inside a character and moves back: "abcdefé.bdf" has 8 bytes before its dot, the cut at
        // 7 meets 0xA9, and at 6 it meets the lead 0xC3, leaving "abcdef".
        length = kNameLength;
        while (length > 0 && (static_cast<unsigned char>(base[length]) & 0xC0) == 0x80) --length;
    }
    for (std::size_t i = 0; i < length; ++i) {
        auto byte = static_cast<unsigned char>(base[i]);
        // Bytes from 0x80 up are kept, as they belong to UTF-8 characters.
        name[i] = byte < 0x20 || byte == 0x7F ? '_' : base[i];
    }
    name[length] = '\0';
}

// "glyph 103 (U+0067, 8x16)": a source's glyph, for a message.
void describe(int index, const CellGlyph& glyph, Codes codes, char (&text)[64]) {
    // With Unicode codes the index is also the code point, so it is printed twice, in decimal and
    // in hex.
    if (codes == Codes::unicode) {
        std::snprintf(text, sizeof text, "glyph %d (U+%04X, %dx%d)", index, index, glyph.source_width,
                      glyph.source_height);
    } else {
        std::snprintf(text, sizeof text, "glyph %d (%dx%d)", index, glyph.source_width, glyph.source_height);
    }
}

// Glyphs whose ink falls outside the cell are refused, or with --clip cut and named.
int fit_the_cell(const char* source, const CellFont& font, const Options& options) {
    int first = -1;
    int count = 0;
    char glyph[64];
    char what[sizeof Failure::what];
    for (int index = 0; index < kGlyphCount; ++index) {
        if (!font.glyphs[index].cut) continue;
        if (first < 0) first = index;
        ++count;
        describe(index, font.glyphs[index], options.codes, glyph);
        std::snprintf(what, sizeof what, "%s: cut at the cell's edges", glyph);
        // With --clip each cut glyph gets its own note; without it they are only counted here and
        // reported in one message.
        if (options.clip) note(source, what);
    }
    if (count == 0 || options.clip) return 0;
    // `glyph` holds the last cut glyph by now, so the first is described again. With three cut
    // glyphs the message names the first "and 2 other glyphs".
    describe(first, font.glyphs[first], options.codes, glyph);
    if (count == 1) {
        std::snprintf(what, sizeof what, "%s does not fit the %dx%d cell: --clip cuts it at its edges", glyph,
                      kColumnCount, kRowCount);
    } else {
        std::snprintf(what, sizeof what, "%s and %d other glyphs do not fit the %dx%d cell: --clip cuts them at its edges",
                      glyph, count - 1, kColumnCount, kRowCount);
    }
    return end_message(say(source, 0, what));
}

// What export writes, told by the output's name.
enum class Exported { bdf, psf, gzipped_psf };

// `ending` must be in lower case: the 0x20 bit is set in the name's characters only. It turns 'P'
// into 'p' and leaves '.' as it is, having that bit already.
bool ends_in(const char* name, const char* ending) {
    std::size_t length = std::strlen(name);
    std::size_t ending_length = std::strlen(ending);
    if (length < ending_length) return false;
    for (std::size_t i = 0; i < ending_length; ++i)
        if ((name[length - ending_length + i] | 0x20) != ending[i]) return false;  // either case
    return true;
}

// A name with neither ending, "-" included, means BDF.
Exported exported_as(const char* name) {
    if (ends_in(name, ".psf")) return Exported::psf;
    if (ends_in(name, ".psf.gz")) return Exported::gzipped_psf;
    return Exported::bdf;
}

// The PSF font, gzip-compressed when asked.
bool put_psf(const WalkedFont& glyphs, Codes codes, bool gzipped, Destination& out) {
    static PsfBytes psf;
    // The static buffer keeps its content between calls, so it is reset before the font is
    // written.
    psf = PsfBytes{};
    write_psf(glyphs, codes, psf);
    if (!gzipped) {
        out.put(psf.bytes, psf.length);
        return true;
    }
    // Data that does not shrink comes out of gzip slightly larger than it went in, hence the room
    // beyond the font's size.
    static unsigned char packed[sizeof psf.bytes + 1024];
    std::size_t size = gzip_bytes(reinterpret_cast<const unsigned char*>(psf.bytes), psf.length, packed, sizeof packed);
    out.put(reinterpret_cast<const char*>(packed), size);
    // A size of 0 means that compression failed; the caller then abandons the output.
    return size > 0;
}

}  // namespace

int run_dump(const Operands& operands, const Options& options) {
    // With one operand the text goes to standard output. `true` has the input checked for being
    // something other than a font.
    return convert(operands.names[0], operands.count == 2 ? operands.names[1] : "-", true, options, dump);
}

int run_build(const Operands& operands, const Options& options) {
    // `false` because the input is a text, which the check for a font would refuse.
    return convert(operands.names[0], operands.names[1], false, options, build);
}

int run_sheet(const Operands& operands, const Options& options) {
    const char* svg_name = operands.names[1];
    static WalkedFont glyphs;
    // The font is read whole before the output is opened, so a font that cannot be read leaves an
    // existing picture as it was.
    if (int status = walk_input(operands.names[0], svg_name, glyphs); status != 0) return status;
    Destination svg;
    Failure failure;
    if (!svg.open(svg_name, Writes::other_text, Content::known, failure))
        return report(failure, operands.names[0], svg_name, svg);
    draw_sheet(glyphs, options.glyphs, svg);
    return finish(svg, svg_name);
}

int run_import(const Operands& operands, const Options& options) {
    const char* source_name = operands.names[0];
    const char* font_name = operands.names[1];
    InputFile input;
    if (!open_input(input, source_name)) return cannot(source_name, "cannot be opened");
    if (int refused = refuse_the_input_as_output(input, font_name); refused != 0) {
        input.close();
        return refused;
    }
    GzipInput source;
    static CellFont font;
    Failure failure;
    // The comma expression records the failure and yields false, so the next step is skipped and
    // its message is not written over.
    bool read = source.open(input.descriptor) ||
                (set_failure(failure, 0, "cannot be read", source.error_number), false);
    read = read && read_foreign_font(source, Placement{options.codes, options.baseline}, font, failure);
    // The decompressor reads from the input's descriptor, so it is closed before the input.
    source.close();
    input.close();
    Destination out;
    if (!read) return report(failure, source_name, font_name, out);
    if (font.by_position) note(shown_input(source_name), "tells no characters of its glyphs: read by position");
    // Tested before the output is opened: glyphs that do not fit leave an existing font as it was.
    if (int refused = fit_the_cell(shown_input(source_name), font, options); refused != 0) return refused;
    char folder[kNameLength + 1] = "main";
    char name[kNameLength + 1];
    // The name is settled from the weakest source to the strongest: the output's file name, or the
    // source's if the output is "-", or "font" if both are; then the name the source carries; then
    // --name.
    name_from_file(std::strcmp(font_name, "-") != 0 ? font_name : std::strcmp(source_name, "-") != 0 ? source_name : "font", name);
    if (font.named) {
        // The sizes are those of the local arrays, ending zero included, so the font's own arrays
        // must be at least as long.
        std::memcpy(folder, font.folder, sizeof folder);
        std::memcpy(name, font.name, sizeof name);
    }
    if (options.name != nullptr) {
        // The option must hold a '/', since the folder's length is counted up to it: "lib/abc"
        // gives folder "lib" and name "abc". Each part is cut to kNameLength bytes.
        const char* slash = std::strchr(options.name, '/');
        std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - options.name), options.name);
        std::snprintf(name, sizeof name, "%s", slash + 1);
    }
    if (!out.open(font_name, Writes::font, Content::known, failure)) return report(failure, source_name, font_name, out);
    write_imported_font(font, folder, name, options.spacing, out);
    return finish(out, font_name);
}

int run_export(const Operands& operands, const Options& options) {
    const char* output_name = operands.names[1];
    Exported format = exported_as(output_name);
    bool psf = format != Exported::bdf;
    // A baseline of 0 stands for none given, while spacing has a flag of its own. This is a slip
    // in the command line, so it ends with status 2 before any file is opened.
    if (psf && (options.baseline > 0 || options.spacing_given)) {
        say(shown_output(output_name), 0, "a PSF font has neither a baseline nor spacing: --baseline and --spacing are "
                                          "for a BDF output");
        return end_message(2);
    }
    static WalkedFont glyphs;
    if (int status = walk_input(operands.names[0], output_name, glyphs); status != 0) return status;
    Destination out;
    Failure failure;
    if (!out.open(output_name, psf ? Writes::font : Writes::other_text, Content::known, failure))
        return report(failure, operands.names[0], output_name, out);
    if (psf && !put_psf(glyphs, options.codes, format == Exported::gzipped_psf, out)) {
        // The output is open by now, so it has to be given up before the failure is told.
        out.abandon();
        return end_message(say(shown_output(output_name), 0, "cannot be compressed: zlib has no memory for it"));
    }
    if (!psf) {
        // Without --baseline the value is worked out from the font's capitals.
        write_bdf(glyphs, options.codes, options.baseline > 0 ? options.baseline : baseline_of_capitals(glyphs),
                  options.spacing, out);
    }
    return finish(out, output_name);
}

int run_sample(const Operands& operands, const Options& options) {
    const char* text = operands.names[1];
    const char* svg_name = operands.count == 3 ? operands.names[2] : nullptr;
    static Sample sample;
    char problem[160];
    // The text is parsed first, so a mistake in it is told without opening the font.
    if (!parse_sample(text, sample, problem)) return complain(problem);
    static WalkedFont glyphs;
    if (int status = walk_input(operands.names[0], svg_name, glyphs); status != 0) return status;
    // Needs both the parsed text and the walked font, and comes before either way of showing the
    // sample.
    lay_out_sample(glyphs, options.spacing, sample);
    if (svg_name == nullptr) {
        put_sample(glyphs, sample, stdout);
        // This path writes through the C library and not a Destination, so its errors are found by
        // flushing stdout.
        return finish_standard_output();
    }
    Destination svg;
    Failure failure;
    if (!svg.open(svg_name, Writes::other_text, Content::known, failure))
        return report(failure, operands.names[0], svg_name, svg);
    draw_sample(glyphs, sample, text, svg);
    return finish(svg, svg_name);
}
