/*
 * Carries a command from opening its input to finishing its output, with the conversion passed in
 * as a function. Both files are checked before the conversion runs, so a refusal leaves the output
 * unopened.
 */
#include "commands/conversion.h"

#include "base/destination.h"
#include "base/messages.h"
#include "options/options.h"

int convert(const char* input_name, Reads reads, const char* output_name, FileKind writes, const Options& options,
            Conversion conversion) {
    InputFile input;
    if (!open_input(input, input_name)) return cannot(input_name, "cannot be opened");
    int refused = refuse_the_input(input, input_name, reads);
    // Checked only once the input is accepted, so the first refusal gives the status.
    if (refused == 0) refused = refuse_the_output(input, output_name, writes, options.force);
    if (refused != 0) {
        input.close();
        return refused;
    }
    Destination out;
    Failure failure;
    bool converted = conversion(input, input_name, output_name, options, out, failure);
    input.close();
    if (!converted) {
        out.abandon();
        return report(failure, input_name, output_name, out);
    }
    return finish(out, output_name);
}
