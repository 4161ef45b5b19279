// sample: a text set in a font, on the terminal or as a picture (SVG, or PNG
// for a name that ends in .png).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/destination.h"
#include "base/digits.h"
#include "base/messages.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "files/files.h"
#include "font/glyph_ink.h"
#include "files/kind_table.h"
#include "console_output.h"
#include "raster/png_picture.h"
#include "pictures/sample.h"

namespace {

// The options that go with one kind of output only: 0, or the status of a usage error.
int refuse_the_options(const char* picture_name, bool png, const Options& options) {
    const char* slip = nullptr;
    if (options.wide && picture_name != nullptr) slip = "--wide is for the sample on the terminal";
    if (options.scale_given && !png) slip = "--scale is for a PNG picture";
    if (slip == nullptr) return 0;
    if (picture_name == nullptr) return usage_error(slip, nullptr);
    return say(shown_output(picture_name), 0, slip, 2);
}

// The columns the terminal sample may take: --width, the terminal's own,
// COLUMNS, or 80.
int terminal_width(const Options& options) {
    if (options.width > 0) return options.width;
    if (int columns = console_columns(); columns > 0) return columns;
    long columns = 0;
    const char* variable = std::getenv("COLUMNS");
    if (variable != nullptr && parse_number(variable, 1, 10000, columns)) return static_cast<int>(columns);
    return 80;
}

// The characters of the text whose glyphs are blank and of no width (a space
// of any kind has one), each once, by its code: a note, so that a sample of
// nothing shown says why.
void note_blank_glyphs(const char* font_name, const WalkedFont& glyphs, const Sample& sample, const CharacterMap& map) {
    constexpr int kNamed = 8;
    bool seen[kGlyphCount] = {};
    char names[kNamed * 10] = "";
    int count = 0;
    for (int at = 0; at < sample.count; ++at) {
        int glyph = sample.glyphs[at];
        const GlyphRecord& record = glyphs.glyphs[glyph];
        if (sample.line_end[at] || seen[glyph] || ink_of(record.rows).any() || shown_width(record.width) > 0) continue;
        seen[glyph] = true;
        if (++count > kNamed) continue;
        std::size_t length = std::strlen(names);
        std::snprintf(names + length, sizeof names - length, "%sU+%04lX", count == 1 ? "" : ", ", map.codes[glyph]);
    }
    if (count == 0) return;
    char what[160];
    std::snprintf(what, sizeof what, "has blank glyphs for %d character%s of the text: %s%s", count,
                  count == 1 ? "" : "s", names, count > kNamed ? ", ..." : "");
    note(shown_input(font_name), 0, what);
}

// The spacing given, or the one the font keeps.
int spacing_of(const WalkedFont& glyphs, const Options& options) {
    return options.spacing_given || glyphs.spacing < 0 ? options.spacing : glyphs.spacing;
}

int put_on_the_terminal(const WalkedFont& glyphs, const Options& options, Sample& sample) {
    bool compact = !options.wide && console_shows_half_blocks();
    int width = terminal_width(options);
    lay_out_sample(glyphs, spacing_of(glyphs, options), compact ? width : width / 2, sample);
    put_sample(glyphs, sample, compact, stdout);
    return finish_standard_output();
}

}  // namespace

int run_sample(const Operands& operands, const Options& options) {
    const char* text = operands.names[1];
    const char* picture_name = operands.count == 3 ? operands.names[2] : nullptr;
    bool gzipped = false;
    Writer writer = picture_name != nullptr ? writer_named(picture_name, {Writer::svg, Writer::png}, false, gzipped)
                                            : Writer::svg;
    if (writer == Writer::none) return 2;
    bool png = writer == Writer::png;
    if (int status = refuse_the_options(picture_name, png, options); status != 0) return status;
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    static Sample sample;
    char problem[160];
    if (!parse_sample(text, map, sample, problem)) return usage_error(problem, nullptr);
    static WalkedFont glyphs;
    FileKind writes = {png ? Kind::png_picture : Kind::svg_picture};
    // On the terminal, standard output may still be the font itself (">> font.fnt").
    if (int status = walk_input(operands.names[0], picture_name != nullptr ? picture_name : "-", writes, options.force, glyphs);
        status != 0)
        return status;
    note_blank_glyphs(operands.names[0], glyphs, sample, map);
    if (picture_name == nullptr) return put_on_the_terminal(glyphs, options, sample);
    lay_out_sample(glyphs, spacing_of(glyphs, options), options.width, sample);
    Destination picture;
    Failure failure;
    if (!open_picture(picture_name, png, picture, failure)) return report(failure, operands.names[0], picture_name, picture);
    if (!png) {
        draw_sample(glyphs, sample, text, picture);
    } else if (!draw_png_sample(glyphs, sample, options.scale, picture, failure)) {
        picture.abandon();
        return report(failure, operands.names[0], picture_name, picture);
    }
    return finish(picture, picture_name);
}
