// sheet: the glyphs of a font in one picture.
#include "pictures/sheet.h"
#include "base/destination.h"
#include "base/messages.h"
#include "commands/commands.h"
#include "commands/files.h"

int run_sheet(const Operands& operands, const Options& options) {
    const char* svg_name = operands.names[1];
    static WalkedFont glyphs;
    if (int status = walk_input(operands.names[0], svg_name, {Kind::svg_picture}, glyphs); status != 0) return status;
    Destination svg;
    Failure failure;
    if (!svg.open(svg_name, OutputKind::text, Content::known, failure))
        return report(failure, operands.names[0], svg_name, svg);
    draw_sheet(glyphs, options.glyphs, svg);
    return finish(svg, svg_name);
}
