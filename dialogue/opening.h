// The opening dialogue both programs start with: the greeting, the questions,
// the font's opening and the walk of its header.
#pragma once

#include <cstdio>

#include "file_names.h"
#include "fontfile.h"
#include "identity.h"

constexpr int kAnswerLength = 12;  // a typed file name, at most 12 characters
constexpr int kAnswerCapacity = kAnswerLength * kLongestCharacter + 1;

enum class Answers { input_only, input_and_output };

struct ProgramIdentity {
    const char* display_name;
    Answers answers;  // the exporter asks for an output name too
};

// What the opening dialogue hands to the program: the font standing at glyph
// record 0 (its name storage holding the name part) and the typed names.
struct Opening {
    FontFile font;
    char input_name[kAnswerCapacity] = "";
    char output_name[kAnswerCapacity] = "";
};

// Greets, asks for the file name(s), opens the font and walks its header while
// showing the on-calculator name. Returns false, after showing the open-failure
// message, when the font cannot be opened; the caller then ends the program.
bool run_opening(const ProgramIdentity& identity, Opening& opening, std::FILE* answers = stdin,
                 std::FILE* console = stdout);

// Writes a name text for the console: control bytes other than the line feed are
// shown as '?', so a crafted font cannot send escape sequences to the terminal.
// Off Windows that includes the C1 controls, as bytes or encoded in UTF-8.
void put_name_text(const char* text, std::FILE* console);
