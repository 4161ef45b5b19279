// glyphpad: a calculator font as text to edit and back, pictures of it, and
// fonts of other formats brought in and taken out. kCommands below is the list
// of its commands, and drives its usage and help.
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "commands/commands.h"
#include "identity.h"
#include "output_file.h"
#include "text_buffer.h"
#include "utf8_main.h"

namespace {

// A command: its name, its usage, how many files it takes, the options it
// takes, its part of the help, and what it does.
struct Command {
    // Compared whole by command_named, so an abbreviation does not find the command.
    const char* name;
    // Printed right after the command's name, by usage_of and show_help alike.
    const char* usage;
    // run() checks both bounds before it calls the command, which can rely on them. `most` is also
    // all that keeps run() from writing past the end of Operands::names, so it must not exceed
    // that array's size.
    int fewest;
    int most;
    // What take_option is given to go by. It is kept by hand beside `usage`, so a new option has
    // to be added to both.
    const char* options;
    // Printed as it stands, so it brings its own line breaks and ends with one.
    const char* help;
    // Returns the exit status; a 2 makes run() add the usage, unless two_is_trouble is set.
    int (*run)(const Operands& operands, const Options& options);
    // Whether its status 2 is trouble, as cmp's, rather than a usage error,
    // which the command's usage follows.
    bool two_is_trouble = false;
    // The one of its operands that is a text rather than a file (sample's), or -1.
    int text_operand = -1;
};

// The order here is the order of the usage and the help. The usage lines of all rows share one
// TextBuffer<2048> below, so a new row or a longer usage takes from that room.
constexpr Command kCommands[] = {
    {"dump", "[--glyphs RANGES] [--force] [--textconv] FONT [TEXT]", 1, 2, "--glyphs --force --textconv",
     "Writes the font as an editable text, to TEXT or standard output. With --glyphs\n"
     "(such as 32-126,160-254 or \"'A'-'Z'\"), those glyphs only, blank ones too, to\n"
     "draw on and put back with build --onto. With --textconv (git's diff), a file\n"
     "of another kind is one line that names its kind, and no failure.\n",
     run_dump},
    {"build", "[--onto BASE] [--force] TEXT FONT", 2, 2, "--onto --force",
     "Makes the font from such a text: byte for byte the font that dump was given.\n"
     "With --onto, the text's glyphs, names and header bytes over BASE's, the rest of\n"
     "BASE (its length and tail too) kept.\n",
     run_build},
    {"sheet", "[--glyphs RANGES] [--scale N] [--force] FONT PICTURE", 2, 2, "--glyphs --scale --force",
     "Draws the glyphs (all 255, or those --glyphs names) in one picture, 16 to a row,\n"
     "each with its width x height box and the guides: the baseline export gives the\n"
     "font, the rows below it shaded, and the cell's rows marked. SVG, for a PICTURE\n"
     "that ends in .svg or has no ending; PNG, for one that ends in .png: all glyphs\n"
     "on a grid, N x N pixels a font pixel (--scale, 1), and the font's numbers in a\n"
     "band below it, to edit in a paint program and bring back with import.\n",
     run_sheet},
    {"import",
     "[--name FOLDER/NAME] [--glyphs RANGES] [--onto BASE] [--charset NAME] [--codes unicode|index] [--size PX] [--baseline ROW] [--shift X,Y] "
     "[--align origin|ink] [--spacing N] [--clip] [--force] SOURCE FONT",
     2, 2, "--name --glyphs --onto --charset --codes --size --baseline --shift --align --spacing --clip --force",
     "Makes a new font of a PSF (1 or 2), BDF or PCF font, or of an OpenType,\n"
     "TrueType, WOFF, Type 1 or Windows bitmap font (.fnt, .fon) (through FreeType:\n"
     "outlines rendered at PX pixels, --size, 12; for bitmaps the strike nearest;\n"
     "a glyph it cannot render fails the import unless --glyphs leaves it out),\n"
     "gzip-compressed or not; or of a PNG sheet (its dark pixels ink, glyph N in its\n"
     "Nth cell). Glyph N is the glyph of the character N stands for in NAME\n"
     "(--charset: latin1, latin9, cp437, cp1252, ... or a map file; latin1 unless\n"
     "given), or with --codes index the source's glyph N. The top of the glyphs\n"
     "taken is placed at the cell's top, the baseline under row ROW-1 with\n"
     "--baseline; each glyph stands at its origin, its left bearing\n"
     "kept as far as the cell has room for its ink (--align ink: its ink at the\n"
     "left edge); then the whole font is moved X columns right and Y rows down\n"
     "(--shift). A glyph that does not fit the 8x12 cell is refused, or cut with\n"
     "--clip. Each glyph's width is its advance less N (--spacing; else what the\n"
     "font's export recorded, or 0 where some glyph inks its advance's last column,\n"
     "1 where none does).\n",
     run_import},
    {"export",
     "[--charset NAME] [--codes unicode|index] [--baseline ROW] [--spacing N] [--glyphs RANGES] [--c-name ID] "
     "[--packed] [--format tables|gfx] [--force] FONT OUTPUT",
     2, 2, "--charset --codes --baseline --spacing --glyphs --c-name --packed --format --force",
     "Writes the font as BDF 2.1, each glyph's advance its width and N (--spacing,\n"
     "1), each its character's code in NAME (--charset, latin1), the baseline below\n"
     "the row most capitals and digits stand on unless given; or, for an OUTPUT\n"
     "that ends in .psf, as PSF 2. In .psf.gz and .bdf.gz, gzip-compressed. For an\n"
     "OUTPUT that ends in .h, as C tables of the glyphs (those --glyphs names),\n"
     "named ID (--c-name; the font's name made a C name); in .c, the tables and a\n"
     ".h beside it that declares them. --packed crops each glyph to its ink and\n"
     "packs its bits, for firmware; --format gfx writes the GFXfont layout.\n",
     run_export},
    {"sample", "[--charset NAME] [--spacing N] [--width N] [--wide] [--scale N] [--force] FONT TEXT [PICTURE]", 2, 3,
     "--charset --spacing --width --wide --scale --force",
     "Sets TEXT (UTF-8, each character the glyph NAME gives it: --charset, latin1;\n"
     "line feeds between lines) in the font, each glyph's first width columns, N\n"
     "blank ones (--spacing, 1) between. On standard output in half blocks, one\n"
     "column a pixel, 6 lines a line of TEXT, cut at a blank to fit the terminal's\n"
     "width (or --width N columns); with --wide, or where the locale is not UTF-8,\n"
     "two columns a pixel as the viewer draws it. Or a picture, SVG or PNG (for a\n"
     "name that ends in .png, --scale N as for sheet).\n",
     run_sample, false, 1},
    {"diff", "A B", 2, 2, "",
     "Compares two fonts byte for byte in the parts dump shows, and lists those that\n"
     "differ: the names, header bytes, length and tail, and each glyph, drawn beside\n"
     "the other. Exit status 0 when they are the same, 1 when they differ, 2 when a\n"
     "font cannot be read. (For git diff, see glyphpad(1).)\n",
     run_diff, true},
    {"edit", "[--name FOLDER/NAME] FONT", 1, 1, "--name",
     "Draws the font full screen in the terminal: arrows or hjkl move, space toggles\n"
     "a pixel, u undoes, Ctrl-S saves, q quits (? shows every key). A FONT that does\n"
     "not exist yet is a new one, named FOLDER/NAME or after its file. Unsaved work\n"
     "is kept in a recovery file beside the font, which the next edit offers.\n",
     run_edit},
};

// The usage of one command, or of them all (nullptr), in `text`.
void usage_of(const Command* only, TextBuffer<2048>& text) {
    for (const Command& command : kCommands) {
        // Commands are told apart by address, so `only` has to point into kCommands, as what
        // command_named returns does, and the loop must go by reference: a copy would match
        // nothing.
        if (only != nullptr && &command != only) continue;
        // The first line written gets "usage: ", the later ones seven blanks in its place, so the
        // commands stand in one column. Going by the empty buffer makes this work for a single
        // command too, wherever its row is.
        text.append(text.length == 0 ? "usage: glyphpad " : "       glyphpad ");
        text.append(command.name);
        text.append(' ');
        text.append(command.usage);
        text.append('\n');
    }
    if (only == nullptr) text.append("       glyphpad [COMMAND] --help | --version\n");
}

// After a usage error's message: the usage of the command at fault (of all,
// for none), and where to read more.
int put_usage_after(const Command* command) {
    // Expects the error message to have been printed already. Its 2 is the status of a usage
    // error, which callers pass on as their own.
    TextBuffer<2048> text;
    usage_of(command, text);
    text.append("Try 'glyphpad");
    if (command != nullptr) {
        text.append(' ');
        text.append(command->name);
    }
    text.append(" --help'.\n");
    // put_after_message gets the bare bytes with no length, so the end of the string is added by
    // hand, after everything else.
    text.append('\0');
    put_after_message(text.bytes);
    return 2;
}

int show_help(const Command* only) {
    // Only the full help opens with the list of usages; the help of one command starts with its
    // own usage in the loop below.
    if (only == nullptr) {
        TextBuffer<2048> usage;
        usage_of(nullptr, usage);
        usage.append('\0');
        std::fputs(usage.bytes, stdout);
    }
    for (const Command& command : kCommands) {
        if (only != nullptr && &command != only) continue;
        // Both formats take the same three values. For one command it reads "usage: glyphpad diff
        // A B", a blank line and the help; in the full list a blank line comes before each command
        // instead.
        std::printf(only != nullptr ? "usage: glyphpad %s %s\n\n%s" : "\nglyphpad %s %s\n%s", command.name,
                    command.usage, command.help);
    }
    // Follows the help of a single command too, since these rules hold for them all.
    std::fputs(
        "\nA file given as - is standard input or standard output; -- ends the options.\n"
        "A font is read only if it is none of the kinds glyphpad knows (a text, a PSF,\n"
        "BDF or PCF font, a picture, an archive, a program, ...). An existing output is\n"
        "written over only if it is empty or of the kind written (a font over a font, a\n"
        "dump over a glyphpad text, an SVG picture over one, ...), and replaced only\n"
        "once it is whole: on any failure it keeps what it held, but for one written in\n"
        "place (standard output, a device, a pipe, or a file whose folder takes no new\n"
        "file), which keeps what reached it (such a file is emptied only as its first\n"
        "byte is written). See glyphpad(1) for the text's form.\n",
        stdout);
    // The status comes from finishing the output rather than being a fixed 0.
    return finish_standard_output();
}

// The message has to come out before the usage that explains it. `word` may be nullptr when there
// is no argument to show, and `command` when none is at fault, which brings the usage of them all.
int command_line_slip(const char* problem, const char* word, const Command* command) {
    usage_error(problem, word);
    return put_usage_after(command);
}

// run() asks this before take_option, so no command has to list --help among its options.
bool is_help(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

// Gives a pointer into kCommands itself, which the comparisons by address in usage_of and
// show_help depend on; nullptr for an unknown name.
const Command* command_named(const char* name) {
    for (const Command& command : kCommands)
        if (std::strcmp(command.name, name) == 0) return &command;
    return nullptr;
}

// The command's files and options, from the arguments after its name.
int run(const Command& command, int count, char** arguments) {
    // The names start out as null pointers, so a command can see that an optional file, such as
    // dump's TEXT, was not given.
    Operands operands{{}, 0};
    Options options;
    bool options_ended = false;
    for (int i = 0; i < count; ++i) {
        const char* argument = arguments[i];
        // Only the first -- is dropped; after it everything is an operand, so "diff -- -a -b"
        // compares files named -a and -b, and a second -- is a name as well.
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = true;
        } else if (!options_ended && argument[0] == '-' && argument[1] != '\0') {
            // A lone - does not get here, having no second character, and becomes an operand. Help
            // has to be the last word, and a mistake earlier on the line is told before it is
            // reached.
            if (is_help(argument))
                return i + 1 < count ? command_line_slip("nothing may follow --help:", arguments[i + 1], &command)
                                     : show_help(&command);
            // The option sees the next argument in case it takes a value, or nullptr at the end of
            // the line.
            OptionWords words{argument, i + 1 < count ? arguments[i + 1] : nullptr};
            if (!take_option(words, command.options, options))
                return command_line_slip(words.problem, words.word, &command);
            // In "--scale 3" the 3 belongs to the option; without this step it would be taken for
            // a file.
            i += words.took_next ? 1 : 0;
        } else if (operands.count == command.most) {
            // Tested before the operand is stored, so the array holds at most `most` names.
            return command_line_slip("too many files for", command.name, &command);
        } else if (*argument == '\0' && operands.count != command.text_operand) {
            // operands.count is the place this argument would take. For sample, an empty FONT
            // (place 0) is refused but an empty TEXT (place 1) is let through; the default of -1
            // matches no place.
            return command_line_slip("an empty file name for", command.name, &command);
        } else {
            operands.names[operands.count++] = argument;
        }
    }
    // Can only be told once the whole line is read, as options and files may come in any order.
    if (operands.count < command.fewest) return command_line_slip("too few files for", command.name, &command);
    int status = command.run(operands, options);
    // The command has told its own error by then, and the usage follows it. For diff, a 2 means a
    // font could not be read, where the usage would be no help.
    return status == 2 && !command.two_is_trouble ? put_usage_after(&command) : status;
}

}  // namespace

int utf8_main(int argc, char** argv) {
    // These three come before anything is printed or opened, the usage errors below included.
    make_write_failures_errors();
    hold_closed_standard_descriptors();
    write_messages_by_the_line();
    // Comes before the first look at argv[1], which is no argument when none was given.
    if (argc < 2) return command_line_slip("a command is needed", nullptr, nullptr);
    bool version = std::strcmp(argv[1], "--version") == 0;
    if ((is_help(argv[1]) || version) && argc > 2) {
        // Only -h, --help and --version get here; the longest message, with --version, is 29
        // characters and its terminator, so 32 bytes hold it.
        char problem[32];
        std::snprintf(problem, sizeof problem, "nothing may follow %s:", argv[1]);
        return command_line_slip(problem, argv[2], nullptr);
    }
    if (is_help(argv[1])) return show_help(nullptr);
    if (version) {
        std::printf("glyphpad %s\n", kVersion);
        return finish_standard_output();
    }
    const Command* command = command_named(argv[1]);
    // A word that begins with a dash is called an option in the message, as options of a command
    // belong after its name.
    if (command == nullptr)
        return command_line_slip(argv[1][0] == '-' ? "unknown option" : "unknown command", argv[1], nullptr);
    // Skips the program's name and the command's, so run() sees only what follows, which may be
    // nothing.
    return run(*command, argc - 2, argv + 2);
}
