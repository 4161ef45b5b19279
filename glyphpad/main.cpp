// glyphpad: a calculator font as text to edit and back, and a picture of it.
//
//   glyphpad dump FONT [TEXT]   the font as text (to standard output when TEXT is - or left out)
//   glyphpad build TEXT FONT    the font from such a text (TEXT - is standard input)
//   glyphpad sheet FONT SVG     all 255 glyphs in one picture, 16 to a row
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "destination.h"
#include "font_text.h"
#include "opening.h"
#include "sheet.h"

namespace {

constexpr char kUsage[] =
    "usage: glyphpad dump FONT [TEXT]\n"
    "       glyphpad build TEXT FONT\n"
    "       glyphpad sheet FONT SVG\n";

constexpr char kHelp[] =
    "\n"
    "  dump FONT [TEXT]  write the font as an editable text, to TEXT or, when TEXT\n"
    "                    is - or left out, to standard output\n"
    "  build TEXT FONT   make the font from such a text; TEXT - is standard input\n"
    "  sheet FONT SVG    draw all 255 glyphs in one SVG picture, 16 to a row\n"
    "  --help            show this\n"
    "  --version         show the version\n"
    "\n"
    "build gives back, byte for byte, the font that dump was given. An output file\n"
    "is replaced only once it is whole: on any failure it keeps what it held.\n"
    "See glyphpad(1) for the text's form.\n";

int usage_error(const char* problem) {
    std::fprintf(stderr, "glyphpad: %s\n%sTry 'glyphpad --help'.\n", problem, kUsage);
    return 2;
}

// A file as messages name it: "-" is standard input or standard output.
const char* shown(const char* name, const char* when_dash) { return std::strcmp(name, "-") == 0 ? when_dash : name; }

int report(const char* file, const Failure& failure) {
    const char* name = *failure.file != '\0' ? failure.file : file;
    if (failure.line > 0) {
        std::fprintf(stderr, "glyphpad: %s:%ld: %s\n", name, failure.line, failure.what);
    } else if (failure.error != 0) {
        std::fprintf(stderr, "glyphpad: %s: %s: %s\n", name, failure.what, std::strerror(failure.error));
    } else {
        std::fprintf(stderr, "glyphpad: %s: %s\n", name, failure.what);
    }
    return 1;
}

int cannot(const char* file, const char* what) {
    Failure failure;
    failure.what = what;
    failure.error = errno;
    return report(file, failure);
}

int finish(Destination& out, const char* name) {
    return out.finish() ? 0 : cannot(name, "cannot be written");
}

int dump(const char* font_name, const char* text_file) {
    const char* text_name = shown(text_file, "standard output");
    InputFile font;
    if (!font.open(font_name)) return cannot(font_name, "cannot be opened");
    Destination text;
    if (!text.open(text_file, OutputKind::text)) {
        font.close();
        return cannot(text_name, "cannot be written");
    }
    Failure failure;
    bool dumped = dump_font(font, text, failure);
    font.close();
    if (!dumped) {
        text.abandon();
        return report(font_name, failure);
    }
    return finish(text, text_name);
}

int build(const char* text_file, const char* font_name) {
    bool from_stdin = std::strcmp(text_file, "-") == 0;
    const char* text_name = shown(text_file, "standard input");
    std::FILE* text = from_stdin ? stdin : std::fopen(text_file, "r");
    if (text == nullptr) return cannot(text_name, "cannot be opened");
    Destination font;
    Failure failure;
    bool built = build_font(text, font_name, font, failure);
    if (!from_stdin) std::fclose(text);
    if (!built) {
        font.abandon();
        return report(text_name, failure);
    }
    return finish(font, font_name);
}

int sheet(const char* font_name, const char* svg_name) {
    FontFile font;
    if (!font.open(font_name)) return cannot(font_name, "cannot be opened");
    Destination svg;
    if (!svg.open(svg_name, OutputKind::text)) {
        font.close();
        return cannot(svg_name, "cannot be written");
    }
    draw_sheet(font, svg);
    font.close();
    return finish(svg, svg_name);
}

}  // namespace

int main(int argc, char** argv) {
    make_write_failures_errors();
    const char* command = argc > 1 ? argv[1] : "";
    int operands = argc - 2;
    if (std::strcmp(command, "--help") == 0 && operands == 0) {
        std::fputs(kUsage, stdout);
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(command, "--version") == 0 && operands == 0) {
        std::printf("glyphpad %s\n", kVersion);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(command, "dump") == 0 && (operands == 1 || operands == 2))
        return dump(argv[2], operands == 2 ? argv[3] : "-");
    if (std::strcmp(command, "build") == 0 && operands == 2) return build(argv[2], argv[3]);
    if (std::strcmp(command, "sheet") == 0 && operands == 2) return sheet(argv[2], argv[3]);
    if (argc == 1) return usage_error("a command is needed");
    bool known = std::strcmp(command, "dump") == 0 || std::strcmp(command, "build") == 0 ||
                 std::strcmp(command, "sheet") == 0;
    return usage_error(known ? "wrong number of files" : "unknown command");
}
