// sheet: the glyphs of a font in one picture, SVG or (for a name that ends in
// .png) PNG, with the baseline that export gives the font.
#include "pictures/sheet.h"
#include "base/destination.h"
#include "base/messages.h"
#include "commands/commands.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "formats/bdf.h"
#include "raster/png_picture.h"

namespace {

// The options that go with one kind of sheet only: 0, or the status of a usage error.
int refuse_the_options(const char* picture_name, bool png, const Options& options) {
    const char* slip = nullptr;
    if (png && !options.glyphs.all)
        slip = "--glyphs is for an SVG sheet: a PNG sheet holds every glyph in its place, for import to read back";
    if (!png && options.scale_given) slip = "--scale is for a PNG sheet";
    if (slip == nullptr) return 0;
    return say(shown_output(picture_name), 0, slip, 2);
}

}  // namespace

int run_sheet(const Operands& operands, const Options& options) {
    const char* picture_name = operands.names[1];
    bool gzipped = false;
    Writer writer = writer_named(picture_name, {Writer::svg, Writer::png}, false, gzipped);
    if (writer == Writer::none) return 2;
    bool png = writer == Writer::png;
    if (int status = refuse_the_options(picture_name, png, options); status != 0) return status;
    static WalkedFont glyphs;
    FileKind writes = {png ? Kind::png_picture : Kind::svg_picture};
    if (int status = walk_input(operands.names[0], picture_name, writes, options.force, glyphs); status != 0) return status;
    Destination picture;
    Failure failure;
    if (!open_picture(picture_name, png, picture, failure)) return report(failure, operands.names[0], picture_name, picture);
    int baseline = baseline_of_letters(glyphs, BdfExport{});  // export's, in Latin-1
    if (!png) {
        draw_sheet(glyphs, options.glyphs, baseline, picture);
    } else if (!draw_png_sheet(glyphs, baseline, options.scale, picture, failure)) {
        picture.abandon();
        return report(failure, operands.names[0], picture_name, picture);
    }
    return finish(picture, picture_name);
}
