// glyphpad: a calculator font as text to edit and back, and a picture of it.
//
//   glyphpad dump FONT [TEXT]   the font as text (to standard output when TEXT is - or left out)
//   glyphpad build TEXT FONT    the font from such a text
//   glyphpad sheet FONT SVG     all 255 glyphs in one picture, 16 to a row
//
// Any FONT or TEXT may be -, standard input or output.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "destination.h"
#include "font_text.h"
#include "input_file.h"
#include "identity.h"
#include "sheet.h"
#include "shown_text.h"

namespace {

constexpr char kStandardInput[] = "standard input";
constexpr char kStandardOutput[] = "standard output";

// A command line: the command's name and its operands, options taken out.
struct Operands {
    const char* names[3];
    int count;
};

// A command: its name, its operands as its usage shows them, how many it
// takes, its part of the help, and what it does.
struct Command {
    const char* name;
    const char* operands;
    int fewest;
    int most;
    const char* help;
    int (*run)(const Operands& operands);
};

// Text from outside on standard error, its control characters shown as '?'.
void put_shown(const char* text) {
    while (*text != '\0') {
        std::size_t control = control_length(text);
        std::fputc(control > 0 ? '?' : *text, stderr);
        text += control > 0 ? control : 1;
    }
}

// "-" is standard input, or standard output, in every message.
const char* shown_input(const char* name) { return std::strcmp(name, "-") == 0 ? kStandardInput : name; }
const char* shown_output(const char* name) { return std::strcmp(name, "-") == 0 ? kStandardOutput : name; }

int say(const char* file, long line, const char* what, int error) {
    std::fputs("glyphpad: ", stderr);
    put_shown(file);
    if (line > 0) std::fprintf(stderr, ":%ld", line);
    std::fprintf(stderr, ": %s", what);
    if (error != 0) std::fprintf(stderr, ": %s", std::strerror(error));
    return 1;
}

int end_message(int status) {
    std::fputc('\n', stderr);
    return status;
}

int cannot(const char* file, const char* what) { return end_message(say(file, 0, what, errno)); }

// A failure, and what a failed output written in place already holds.
int report(const Failure& failure, const char* input, const char* output, const Destination& out) {
    say(failure.of_output ? shown_output(output) : shown_input(input), failure.line, failure.what, failure.error);
    if (out.in_place && out.file.written > 0) {
        std::fprintf(stderr, "; %lld bytes had already been written to ", out.file.written);
        put_shown(shown_output(output));
    }
    return end_message(1);
}

int finish(Destination& out, const char* output) {
    if (out.finish()) return 0;
    Failure failure;
    set_output_failure(failure, "cannot be written", errno);
    return report(failure, "", output, out);
}

// The help and the version, on standard output.
int finish_standard_output() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    if (errno == 0) errno = EIO;
    return cannot(kStandardOutput, "cannot be written");
}

bool open_input(InputFile& input, const char* name) {
    if (std::strcmp(name, "-") != 0) return input.open(name);
    input.open_standard_input();
    return true;
}

// A font given where a text was meant, a file of one kind about to be written
// over by the other, or the output named as the input itself: slips that would
// lose a file, refused before anything is written.
int refuse_a_text(InputFile& font, const char* font_name) {
    const unsigned char* start = nullptr;
    std::size_t count = font.peek(&start);
    if (!looks_like_a_text(start, count)) return 0;
    say(shown_input(font_name), 0, "is a glyphpad text, not a font (did you mean glyphpad build TEXT FONT?)", 0);
    return end_message(1);
}

int refuse_the_input_as_output(const InputFile& input, const char* output_name) {
    bool same = std::strcmp(output_name, "-") == 0 ? is_same_file(1, input.descriptor)
                                                   : is_same_file(output_name, input.descriptor);
    if (!same) return 0;
    say(shown_output(output_name), 0, "is also the input: the output needs a name of its own", 0);
    return end_message(1);
}

// What dump and build do with their two files.
using Conversion = bool (*)(InputFile& input, const char* output_name, Destination& out, Failure& failure);

// A command that reads one file and writes another: the slips refused first,
// the output finished whole or abandoned as it was.
int convert(const char* input_name, const char* output_name, bool reads_a_font, Conversion conversion) {
    InputFile input;
    if (!open_input(input, input_name)) return cannot(input_name, "cannot be opened");
    int refused = reads_a_font ? refuse_a_text(input, input_name) : 0;
    if (refused == 0) refused = refuse_the_input_as_output(input, output_name);
    if (refused != 0) {
        input.close();
        return refused;
    }
    Destination out;
    Failure failure;
    bool converted = conversion(input, output_name, out, failure);
    input.close();
    if (!converted) {
        out.abandon();
        return report(failure, input_name, output_name, out);
    }
    return finish(out, output_name);
}

int dump(const Operands& operands) {
    return convert(operands.names[0], operands.count == 2 ? operands.names[1] : "-", true, dump_font);
}

int build(const Operands& operands) { return convert(operands.names[0], operands.names[1], false, build_font); }

int sheet(const Operands& operands) {
    const char* font_name = operands.names[0];
    const char* svg_name = operands.names[1];
    FontFile font;
    if (!open_input(font.input, font_name)) return cannot(font_name, "cannot be opened");
    int refused = refuse_a_text(font.input, font_name);
    if (refused == 0) refused = refuse_the_input_as_output(font.input, svg_name);
    static SheetFont glyphs;
    if (refused == 0) read_sheet_font(font, glyphs);
    font.close();
    if (refused != 0) return refused;
    if (font.input.error != 0) {
        errno = font.input.error;
        return cannot(shown_input(font_name), "cannot be read");
    }
    Destination svg;
    Failure failure;
    if (!svg.open(svg_name, OutputKind::text, Content::known, failure)) return report(failure, font_name, svg_name, svg);
    draw_sheet(glyphs, svg);
    return finish(svg, svg_name);
}

constexpr Command kCommands[] = {
    {"dump", "FONT [TEXT]", 1, 2,
     "write the font as an editable text, to TEXT or, when TEXT\n"
     "                    is - or left out, to standard output\n",
     dump},
    {"build", "TEXT FONT", 2, 2, "make the font from such a text\n", build},
    {"sheet", "FONT SVG", 2, 2, "draw all 255 glyphs in one SVG picture, 16 to a row\n", sheet},
};

void put_usage(std::FILE* to) {
    for (const Command& command : kCommands)
        std::fprintf(to, "%s glyphpad %s %s\n", &command == kCommands ? "usage:" : "      ", command.name,
                     command.operands);
    std::fputs("       glyphpad [COMMAND] --help | --version\n", to);
}

void put_help_of(const Command& command) {
    char synopsis[32];
    std::snprintf(synopsis, sizeof synopsis, "%s %s", command.name, command.operands);
    std::printf("  %-17s %s", synopsis, command.help);
}

int show_help(const Command* only) {
    if (only != nullptr) {
        std::printf("usage: glyphpad %s %s\n\n", only->name, only->operands);
        put_help_of(*only);
    } else {
        put_usage(stdout);
        std::putchar('\n');
        for (const Command& command : kCommands) put_help_of(command);
        std::fputs("  --help            show this (after a command: that command's help)\n"
                   "  --version         show the version\n",
                   stdout);
    }
    std::fputs("\nA FONT or TEXT given as - is standard input or standard output; -- ends the\n"
               "options. build gives back, byte for byte, the font that dump was given. An\n"
               "output file is replaced only once it is whole: on any failure it keeps what\n"
               "it held. See glyphpad(1) for the text's form.\n",
               stdout);
    return finish_standard_output();
}

int usage_error(const char* problem, const char* word, const Command* command) {
    std::fputs("glyphpad: ", stderr);
    std::fputs(problem, stderr);
    if (word != nullptr) {
        std::fputs(" '", stderr);
        put_shown(word);
        std::fputc('\'', stderr);
    }
    std::fputc('\n', stderr);
    put_usage(stderr);
    std::fprintf(stderr, "Try 'glyphpad%s%s --help'.\n", command != nullptr ? " " : "",
                 command != nullptr ? command->name : "");
    return 2;
}

bool is_help(const char* argument) { return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0; }

const Command* command_named(const char* name) {
    for (const Command& command : kCommands)
        if (std::strcmp(command.name, name) == 0) return &command;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    make_write_failures_errors();
    if (argc < 2) return usage_error("a command is needed", nullptr, nullptr);
    if (is_help(argv[1])) return show_help(nullptr);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("glyphpad %s\n", kVersion);
        return finish_standard_output();
    }
    const Command* command = command_named(argv[1]);
    if (command == nullptr)
        return usage_error(argv[1][0] == '-' ? "unknown option" : "unknown command", argv[1], nullptr);

    Operands operands{{}, 0};
    bool options_ended = false;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        if (!options_ended && std::strcmp(argument, "--") == 0) {
            options_ended = true;
        } else if (!options_ended && argument[0] == '-' && argument[1] != '\0') {
            if (is_help(argument)) return show_help(command);
            return usage_error("unknown option", argument, command);
        } else if (operands.count == command->most) {
            return usage_error("too many files for", command->name, command);
        } else {
            operands.names[operands.count++] = argument;
        }
    }
    if (operands.count < command->fewest) return usage_error("too few files for", command->name, command);
    return command->run(operands);
}
