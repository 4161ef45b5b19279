#include "options/options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/digits.h"
#include "calculator_name.h"
#include "formats/c_source.h"

namespace {

// A number option's value, from `low` to `high`.
bool parse_count(const char* text, int low, int high, int& value) {
    long number = 0;
    if (!parse_number(text, low, high, number)) return false;
    value = static_cast<int>(number);
    return true;
}

// "X,Y": each a number from -12 to 12, with its sign.
bool parse_shift(const char* text, int& x, int& y) {
    const char* comma = std::strchr(text, ',');
    if (comma == nullptr || comma - text > 3) return false;
    char first[4] = {};
    std::memcpy(first, text, static_cast<std::size_t>(comma - text));
    auto signed_number = [](const char* number, int& value) {
        bool negative = *number == '-';
        long magnitude = 0;
        if (!parse_number(number + (negative || *number == '+' ? 1 : 0), 0, kRowCount, magnitude)) return false;
        value = static_cast<int>(negative ? -magnitude : magnitude);
        return true;
    };
    return signed_number(first, x) && signed_number(comma + 1, y);
}

// Whether `allowed`, a text of blank-separated options, holds the `length`
// first bytes of `option`.
bool allows(const char* allowed, const char* option, std::size_t length) {
    for (const char* at = allowed; *at != '\0';) {
        std::size_t word = std::strcspn(at, " ");
        if (word == length && std::strncmp(at, option, length) == 0) return true;
        at += word + std::strspn(at + word, " ");
    }
    return false;
}

// Every option, each with its bit in Options::given.
constexpr const char* kOptionNames[] = {"--glyphs",  "--onto",  "--name",  "--codes", "--baseline",
                                        "--spacing", "--clip",  "--scale", "--width", "--wide",
                                        "--charset", "--shift", "--size",  "--c-name", "--packed",
                                        "--format",  "--align", "--force", "--textconv"};

// Whether the `length` first bytes of `option` are `name`.
bool option_is(const char* option, std::size_t length, const char* name) {
    return std::strlen(name) == length && std::strncmp(option, name, length) == 0;
}

// An option that takes a value, `option` (its first `length` bytes) one that
// the command allows.
bool take_value(const char* option, std::size_t length, const char* value, OptionWords& words, Options& options) {
    auto is = [&](const char* name) { return option_is(option, length, name); };
    if (is("--glyphs")) {
        words.problem = "--glyphs takes ranges such as 32-126,160-254 or 'A'-'Z', not";
        QuotedGlyph refused;
        if (parse_glyph_ranges(value, options.glyphs, refused)) return true;
        if (refused.length == 0) return false;
        // The character alone, by its code: the value as typed could act on the terminal.
        char why[112];
        why_no_glyph(refused, why);
        std::snprintf(words.problem_text, sizeof words.problem_text, "--glyphs: %s", why);
        words.problem = words.problem_text;
        words.word = nullptr;
        return false;
    }
    if (is("--codes")) {
        words.problem = "--codes takes unicode or index, not";
        options.codes = std::strcmp(value, "index") == 0 ? Codes::index : Codes::unicode;
        return std::strcmp(value, "index") == 0 || std::strcmp(value, "unicode") == 0;
    }
    if (is("--baseline")) {
        words.problem = "--baseline takes a row from 1 to 12, not";
        return parse_count(value, 1, kRowCount, options.baseline);
    }
    if (is("--spacing")) {
        words.problem = "--spacing takes a number of columns from 0 to 8, not";
        options.spacing_given = true;
        return parse_count(value, 0, kColumnCount, options.spacing);
    }
    if (is("--scale")) {
        words.problem = "--scale takes a number from 1 to 8, not";
        options.scale_given = true;
        return parse_count(value, 1, kLargestScale, options.scale);
    }
    if (is("--width")) {
        words.problem = "--width takes a number of columns from 1 to 10000, not";
        return parse_count(value, 1, 10000, options.width);
    }
    if (is("--charset")) {
        words.problem = "--charset takes the name of a character set or a map file, not";
        options.charset = value;
        return *value != '\0';
    }
    if (is("--shift")) {
        words.problem = "--shift takes columns and rows, such as 0,-2 (each from -12 to 12), not";
        return parse_shift(value, options.shift_x, options.shift_y);
    }
    if (is("--size")) {
        words.problem = "--size takes a size in pixels from 1 to 100, not";
        return parse_count(value, 1, kLargestSize, options.size);
    }
    if (is("--align")) {
        words.problem = "--align takes origin or ink, not";
        options.align_ink = std::strcmp(value, "ink") == 0;
        return options.align_ink || std::strcmp(value, "origin") == 0;
    }
    if (is("--name")) {
        words.problem = "--name takes FOLDER/NAME, each of at most 7 characters of printable ASCII, not";
        options.name = value;
        return is_on_calculator_name(value);
    }
    if (is("--c-name")) {
        options.c_name = value;
        words.problem = why_no_c_name(value);
        return words.problem == nullptr;
    }
    if (is("--format")) {
        words.problem = "--format takes tables or gfx, not";
        options.gfx = std::strcmp(value, "gfx") == 0;
        return options.gfx || std::strcmp(value, "tables") == 0;
    }
    words.problem = "--onto takes the name of a font, not";
    options.onto = value;  // --onto BASE
    return *value != '\0';
}

}  // namespace

bool take_option(OptionWords& words, const char* allowed, Options& options) {
    const char* argument = words.argument;
    const char* equals = std::strchr(argument, '=');
    std::size_t length = equals != nullptr ? static_cast<std::size_t>(equals - argument) : std::strlen(argument);
    words.word = argument;
    words.problem = "unknown option";
    if (!allows(allowed, argument, length)) return false;
    for (unsigned bit = 0; bit < sizeof kOptionNames / sizeof kOptionNames[0]; ++bit) {
        if (!option_is(argument, length, kOptionNames[bit])) continue;
        words.problem = "an option is given once only, not twice:";
        if ((options.given & 1U << bit) != 0) return false;
        options.given |= 1U << bit;
    }
    if (option_is(argument, length, "--clip") || option_is(argument, length, "--wide") ||
        option_is(argument, length, "--force") || option_is(argument, length, "--textconv")) {
        bool clip = option_is(argument, length, "--clip");
        bool force = option_is(argument, length, "--force");
        bool textconv = option_is(argument, length, "--textconv");
        (clip ? options.clip : force ? options.force : textconv ? options.textconv : options.wide) = true;
        words.problem = clip       ? "--clip takes no value:"
                        : force    ? "--force takes no value:"
                        : textconv ? "--textconv takes no value:"
                                   : "--wide takes no value:";
        return equals == nullptr;
    }
    if (option_is(argument, length, "--packed")) {
        options.packed = true;
        words.problem = "--packed takes no value:";
        return equals == nullptr;
    }
    const char* value = equals != nullptr ? equals + 1 : words.next;
    words.problem = "a value is needed after";
    if (value == nullptr) return false;
    words.took_next = equals == nullptr;
    words.word = value;
    return take_value(argument, length, value, words, options);
}
