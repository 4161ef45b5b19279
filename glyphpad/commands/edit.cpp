// edit: the font drawn in the terminal, full screen, until the user quits.
#include "commands/commands.h"
#include "editor/session.h"

int run_edit(const Operands& operands, const Options& options) { return edit_font(operands.names[0], options.name); }
