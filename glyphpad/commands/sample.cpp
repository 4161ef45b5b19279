// sample: a text set in a font, on the terminal or as a picture.
#include <cstdio>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/commands.h"
#include "commands/files.h"
#include "pictures/sample.h"

int run_sample(const Operands& operands, const Options& options) {
    const char* text = operands.names[1];
    const char* svg_name = operands.count == 3 ? operands.names[2] : nullptr;
    static Sample sample;
    char problem[160];
    if (!parse_sample(text, sample, problem)) return usage_error(problem, nullptr);
    static WalkedFont glyphs;
    if (int status = walk_input(operands.names[0], svg_name, {Kind::svg_picture}, glyphs); status != 0) return status;
    lay_out_sample(glyphs, options.spacing, sample);
    if (svg_name == nullptr) {
        put_sample(glyphs, sample, stdout);
        return finish_standard_output();
    }
    Destination svg;
    Failure failure;
    if (!svg.open(svg_name, OutputKind::text, Content::known, failure))
        return report(failure, operands.names[0], svg_name, svg);
    draw_sample(glyphs, sample, text, svg);
    return finish(svg, svg_name);
}
