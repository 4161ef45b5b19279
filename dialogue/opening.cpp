#include "opening.h"

#include "console_output.h"
#include "file_names.h"
#include "shown_text.h"

namespace {

bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The "%12s" rule: skip white space, take at most 12 characters up to the next
// white space; the rest, and the white space that ended the answer, stay unread
// for the next answer. At the end of input the answer is empty, a name that fails
// to open. A character is one byte, or, for a name typed at a Windows console whose
// code page has characters of several bytes, all the bytes of one character.
// (Written out rather than scanf'd: the scanf engine alone costs this small
// program a noticeable share of its start-up.)
void read_answer(std::FILE* answers, char (&answer)[kAnswerCapacity]) {
    int c = std::getc(answers);
    while (c != EOF && is_white_space(c)) c = std::getc(answers);
    int length = 0;
    int characters = 0;
    while (c != EOF && !is_white_space(c)) {
        int rest = character_length(static_cast<unsigned char>(c)) - 1;
        answer[length++] = static_cast<char>(c);
        while (rest-- > 0 && (c = std::getc(answers)) != EOF) answer[length++] = static_cast<char>(c);
        if (++characters == kAnswerLength || c == EOF) break;
        c = std::getc(answers);
    }
    answer[length] = '\0';
    if (characters < kAnswerLength && c != EOF) std::ungetc(c, answers);
}

}  // namespace

void put_name_text(const char* text, std::FILE* console) {
    while (*text != '\0') {
        std::size_t control = *text == '\n' ? 0 : control_length(text);
        console_write(console, control > 0 ? "?" : text, 1);
        text += control > 0 ? control : 1;
    }
}

bool run_opening(const ProgramIdentity& identity, Opening& opening, std::FILE* answers, std::FILE* console) {
    const char* const greeting[] = {"\nbienvenue dans [", identity.display_name, "] v.", kVersion,
                                    "\npar la Quenlor:\n[", kWebAddress, "]\n\n  ->nom du fichier d'entree: "};
    for (const char* piece : greeting) console_put(console, piece);
    flush_console(console);
    names_are_read_from(answers);
    read_answer(answers, opening.input_name);
    if (identity.answers == Answers::input_and_output) {
        console_put(console, "\n  ->nom du fichier de sortie: ");
        flush_console(console);
        read_answer(answers, opening.output_name);
    }

    FontFile& font = opening.font;
    if (!font.open(opening.input_name)) {
        console_put(console, "    [ERREUR] le fichier n'existe pas\n");
        return false;
    }
    console_put(console, "\n  ->nom du fichier onCalc: ");
    put_name_text(font.read_folder_part(), console);
    console_put(console, "/");
    put_name_text(font.read_name_part(), console);
    console_put(console, "\n\n");
    return true;
}
