/*
 * Keeps one line of text per font in a file of the user's state folder. Both directions derive a
 * key from the font's canonical path and load the file into one static buffer. Recalling applies
 * the first line with that key to the editor; remembering writes a new first line, then copies the
 * other fonts' lines from the buffer. Neither tells its caller of a failure.
 */
#include "editor/places.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "editor/recovery.h"
#include "input_file.h"
#include "output_file.h"
#include "state_folder.h"

namespace {

// A line: 16 digits of hash, a glyph, the sample in hex, three separators.
constexpr std::size_t kLongestPlace = 16 + 1 + 3 + 1 + 2 * kLongestSampleLine + 1;
char places[kRememberedFonts * kLongestPlace + 1];

bool places_file(char (&path)[kPathCapacity]) {
    // sizeof counts the terminating zero, so a path that passes has room for the name and its end.
    if (!state_folder("glyphpad", path) || std::strlen(path) + sizeof "edit-places" > sizeof path) return false;
    std::strcat(path, "edit-places");
    return true;
}

// The font's key: the hash of its one name, the same under every name it is given.
bool key_of(const Editor& editor, char (&key)[17]) {
    char path[kPathCapacity];
    if (!canonical_path(editor.font_name, path)) return false;
    unsigned long long hash = font_hash(reinterpret_cast<const unsigned char*>(path), std::strlen(path));
    std::snprintf(key, sizeof key, "%016llx", hash);
    return true;
}

// The file's lines, as they stand (the most that is kept of it).
std::size_t read_places() {
    char path[kPathCapacity];
    InputFile input;
    // On failure the buffer stays as it was, empty if nothing was read before.
    if (!places_file(path) || !input.open_if_regular(path)) return 0;
    std::size_t size = input.read(reinterpret_cast<unsigned char*>(places), sizeof places - 1);
    input.close();
    places[size] = '\0';
    return size;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The place a line holds, taken where it is sound.
void take_place(Editor& editor, const char* line) {
    char* end = nullptr;
    errno = 0;
    long glyph = std::strtol(line + 17, &end, 10);  // after the hash and its blank
    // A refused line changes nothing in the editor.
    if (errno != 0 || end == line + 17 || *end != ' ' || glyph < 0 || glyph >= kGlyphCount) return;
    unsigned char sample[kLongestSampleLine];
    int length = 0;
    // Pairs are read up to the first character that is no lowercase hex digit, normally the
    // newline: "41" gives 4 * 16 + 1 = 65. The second of a pair is looked at only after a good
    // first, so the scan cannot pass the terminating zero.
    for (const char* at = end + 1; length < kLongestSampleLine; at += 2) {
        int high = hex_digit(at[0]);
        int low = high < 0 ? -1 : hex_digit(at[1]);
        if (high < 0 || low < 0) break;
        sample[length++] = static_cast<unsigned char>(high * 16 + low);
    }
    // Set before the sample is checked, so the glyph is restored even where the sample is refused.
    editor.glyph = static_cast<int>(glyph);
    for (int i = 0; i < length; ++i)
        if (sample[i] >= kGlyphCount) return;  // no glyph: the sample stays as it is
    if (length > 0) {
        std::memcpy(editor.sample, sample, static_cast<std::size_t>(length));
        editor.sample_length = length;
    }
}

}  // namespace

void recall_place(Editor& editor) {
    char key[17];
    if (!key_of(editor, key) || read_places() == 0) return;
    for (const char* line = places; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        if (end == nullptr) return;  // a line cut short
        if (std::strncmp(line, key, 16) == 0 && line[16] == ' ') return take_place(editor, line);
        line = end + 1;
    }
}

void remember_place(const Editor& editor) {
    char key[17];
    char path[kPathCapacity];
    if (!key_of(editor, key) || !places_file(path)) return;
    // Read before the file is opened for writing, as the old lines are copied from memory.
    read_places();
    static char line[kLongestPlace + 1];
    int length = std::snprintf(line, sizeof line, "%s %d ", key, editor.glyph);
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < editor.sample_length; ++i) {
        line[length++] = kHex[editor.sample[i] >> 4];
        line[length++] = kHex[editor.sample[i] & 0xF];
    }
    line[length++] = '\n';
    OutputFile out;
    if (!output_open(out, path, OutputKind::binary, Content::known)) return;
    bool written = output_write(out, line, static_cast<std::size_t>(length));
    // The new line counts as the first, so at most kRememberedFonts - 1 old ones follow.
    int kept = 1;
    for (const char* at = places; *at != '\0' && kept < kRememberedFonts && written;) {
        const char* end = std::strchr(at, '\n');
        if (end == nullptr) break;
        // The font's own earlier line is left out, which keeps one line a font.
        if (std::strncmp(at, key, 16) != 0) {
            written = output_write(out, at, static_cast<std::size_t>(end + 1 - at));
            ++kept;
        }
        at = end + 1;
    }
    if (written) {
        output_close(out);
    } else {
        output_abandon(out);
    }
}
