#include "fontfile.h"

#include "console_output.h"
#include "file_names.h"
#include "portability.h"

namespace {

bool is_directory(std::FILE* stream) {
    struct stat status {};
    return fstat(fileno(stream), &status) == 0 && S_ISDIR(status.st_mode);
}

// 0..255, or -1 once the file has ended; a read error counts as the end.
// After the end nothing more is read, whatever the stream would give. These
// programs have one thread: the stream needs no lock for each of its 3913 reads.
int read_byte(FontFile& font) {
    if (font.ended) return -1;
    int byte = getc_unlocked(font.stream);
    if (byte == EOF) font.ended = true;
    return byte == EOF ? -1 : byte;
}

bool is_white_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The "%12s" rule: skip white space, take at most 12 characters up to the next
// white space; the rest, and the white space that ended the answer, stay unread
// for the next answer. At the end of input the answer is empty, a name that fails
// to open. A character is a byte, but for names typed at a Windows console in a
// code page of several bytes a character. (Written out rather than scanf'd: the
// scanf engine alone costs this small program a noticeable share of its start-up.)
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

bool FontFile::open(const char* path) {
    stream = open_for_reading(path);
    if (stream != nullptr && is_directory(stream)) close();
    ended = false;
    name[0] = '\0';
    return stream != nullptr;
}

void FontFile::skip(int count) {
    for (int i = 0; i < count; ++i) read_byte(*this);
}

const char* FontFile::read_name() {
    int stored = 0;
    while (stored < kNameLength) {
        int byte = read_byte(*this);
        if (byte < 0) break;
        name[stored++] = static_cast<char>(byte);
        if (byte == '\n') break;
    }
    if (stored > 0) name[stored] = '\0';
    return name;
}

GlyphRecord FontFile::read_glyph() {
    GlyphRecord glyph{};
    glyph.y_offset = read_byte(*this);
    glyph.width = read_byte(*this);
    glyph.height = read_byte(*this);
    for (unsigned char& row : glyph.rows) {
        int byte = read_byte(*this);
        row = static_cast<unsigned char>(byte < 0 ? 255 : byte);
    }
    return glyph;
}

void FontFile::close() {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
}

void put_name_text(const char* text, std::FILE* console) {
    for (; *text != '\0'; ++text) {
        auto byte = static_cast<unsigned char>(*text);
        bool control = (byte < 0x20 && byte != '\n') || byte == 0x7F;
        if (kMaskC1Controls && !control) {
            // 0x80-0x9F raw, or as UTF-8 (C2 80 to C2 9F): 0x9B alone starts an escape sequence.
            auto next = static_cast<unsigned char>(text[1]);
            bool encoded = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
            if (encoded) ++text;
            control = encoded || (byte >= 0x80 && byte <= 0x9F);
        }
        char shown = control ? '?' : static_cast<char>(byte);
        console_write(console, &shown, 1);
    }
}

bool run_opening(const ProgramIdentity& identity, bool asks_output_name, Opening& opening,
                 std::FILE* answers, std::FILE* console) {
    const char* const greeting[] = {"\nbienvenue dans [", identity.display_name, "] v.", kVersion,
                                    "\npar la Quenlor:\n[", kWebAddress, "]\n\n  ->nom du fichier d'entree: "};
    for (const char* piece : greeting) console_put(console, piece);
    flush_console(console);
    names_are_read_from(answers);
    read_answer(answers, opening.input_name);
    if (asks_output_name) {
        console_put(console, "\n  ->nom du fichier de sortie: ");
        flush_console(console);
        read_answer(answers, opening.output_name);
    }

    FontFile& font = opening.font;
    if (!font.open(opening.input_name)) {
        console_put(console, "    [ERREUR] le fichier n'existe pas\n");
        return false;
    }
    font.skip(kBytesBeforeFolder);
    console_put(console, "\n  ->nom du fichier onCalc: ");
    put_name_text(font.read_name(), console);
    console_put(console, "/");
    font.skip(kBytesBeforeName);
    put_name_text(font.read_name(), console);
    console_put(console, "\n\n");
    font.skip(kBytesBeforeRecords);
    return true;
}
