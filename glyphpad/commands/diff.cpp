// diff: two calculator fonts compared byte for byte in the parts their dumps
// show (the names, the header bytes, each glyph's record, the length, the
// tail), each glyph that differs drawn beside the other as the dump draws it.
// The status is cmp's: 0 the same, 1 they differ, 2 trouble.
#include <cerrno>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/commands.h"
#include "files/files.h"
#include "shown_text.h"
#include "text/font_text.h"
#include "text_buffer.h"

namespace {

// Reads two fonts side by side and prints what differs between them, with nothing printed when
// they match. run_diff fills one Compared: open_font loads the fixed-size start of each font, then
// compare_tails streams the rest, so the fonts must be opened before the tails are compared. Both
// inputs are closed and checked for read errors before differences_of reduces the bytes to flags
// and counts. Standard output is opened only if one of these is set. put_differences then goes
// back to the raw bytes, because the counts don't say where the differences are.
constexpr int kTrouble = 2;

// The two fonts, as far as a font goes (zeros past a short file's end, as in
// its dump), and what follows: the tail is compared as it is read.
struct Compared {
    // Must be all zero before a font is read in, since a short font fills only its first part and
    // the comparisons still look at the whole array.
    unsigned char bytes[2][kFullFontSize];
    // How much of `bytes` was read, so at most kFullFontSize. A smaller value means that the font
    // has no tail.
    std::size_t sizes[2];
    long long tails[2];
    long long tail_difference;  // the first byte of the tails that differs, or -1
};

// Returns 0 or kTrouble. On success the input stays open, placed just after the bytes read here,
// which is where compare_tails goes on.
int open_font(const char* name, InputFile& input, unsigned char (&bytes)[kFullFontSize], std::size_t& size) {
    if (!open_input(input, name)) return cannot(name, "cannot be opened"), kTrouble;
    // Standard output sent to one of the fonts (">> a.fnt") would add to it.
    if (refuse_the_input(input, name, Reads::font) != 0 || refuse_the_output(input, "-", {}, false) != 0) return kTrouble;
    note_a_shifted_reading(input, name);
    size = input.read(bytes, sizeof bytes);
    return 0;
}

// Reads both tails in step, 4096 bytes at a time. With tails of 5000 and 4100 bytes that agree as
// far as both go, the first round adds 4096 to each total; the second reads 904 and 4 bytes, so
// the difference is put at 4096 + 4 = 4100.
void compare_tails(InputFile (&inputs)[2], Compared& compared) {
    compared.tails[0] = compared.tails[1] = 0;
    compared.tail_difference = -1;
    unsigned char parts[2][4096];
    for (;;) {
        std::size_t counts[2];
        // A font that did not fill its array has already ended, so it counts as an empty tail and
        // is not read again.
        for (int i = 0; i < 2; ++i) counts[i] = compared.sizes[i] < kFullFontSize ? 0 : inputs[i].read(parts[i], 4096);
        // The loop runs on after a difference is found, because the full length of each tail is
        // printed too.
        if (counts[0] == 0 && counts[1] == 0) return;
        std::size_t shared = counts[0] < counts[1] ? counts[0] : counts[1];
        // While no difference is known the two totals are equal, so tails[0] is the offset of this
        // block in either tail.
        for (std::size_t i = 0; compared.tail_difference < 0 && i < shared; ++i)
            if (parts[0][i] != parts[1][i]) compared.tail_difference = compared.tails[0] + static_cast<long long>(i);
        // One tail ended inside this block, so the first byte that the other has beyond it counts
        // as the difference.
        if (compared.tail_difference < 0 && counts[0] != counts[1])
            compared.tail_difference = compared.tails[0] + static_cast<long long>(shared);
        // Added last: the offsets above need the totals as they stood before this block.
        for (int i = 0; i < 2; ++i) compared.tails[i] += static_cast<long long>(counts[i]);
    }
}

// A file's name on standard output, its control characters shown as '?'.
void put_file_name(Destination& out, const char* name) {
    for (const char* at = shown_input(name); *at != '\0';) {
        // A length of 0 means an ordinary byte, copied as it is. A control character of several
        // bytes becomes a single '?', as the whole of it is stepped over.
        std::size_t control = control_length(at);
        out.put(control > 0 ? '?' : *at);
        at += control > 0 ? control : 1;
    }
}

// The two sides of a line, the first padded to `width`, a '|' between them
// where they differ, as diff --side-by-side marks a changed line.
void put_sides(Destination& out, const char* left, const char* right, int width) {
    std::size_t length = std::strlen(left);
    out.put(left, length);
    // "header 20 00 5a" has 15 characters, so it gets 9 blanks to reach a width of 24. A left side
    // longer than the width gets none and pushes the right side along.
    for (std::size_t pad = length; pad < static_cast<std::size_t>(width); ++pad) out.put(' ');
    // Both marks are three characters wide, which keeps the right sides lined up whether or not
    // the line differs.
    out.put(std::strcmp(left, right) != 0 ? " | " : "   ");
    out.put(right);
    out.put('\n');
}

// Wide enough for a header line of four bytes: at a two-digit offset, "header 20" and four times "
// 00" make 21 characters.
constexpr int kPartWidth = 24;
constexpr int kGlyphWidth = 12;

// "name demo": a name line as the dump writes it.
void name_line(const char* word, const unsigned char* field, char (&line)[64]) {
    char shown[kShownNameCapacity];
    shown_name(field, shown);
    // Holds one byte less than `line`, which leaves room for the terminating zero.
    TextBuffer<sizeof line - 1> text;
    text.append(word);
    text.append(' ');
    text.append(shown);
    std::memcpy(line, text.bytes, text.length);
    line[text.length] = '\0';
}

bool same_bytes(const unsigned char* a, const unsigned char* b, int count) {
    return std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

// What differs, part by part: two fields are counts, for the summary's numbers, and the others are
// plain yes or no.
struct Differences {
    bool folder;
    bool name;
    int header_bytes;
    bool length;
    int glyphs;
    bool tail;
    // Decides between status 0 and 1, so a new field has to be added here as well, or fonts that
    // differ in that part alone would be reported as the same.
    bool any() const { return folder || name || header_bytes > 0 || length || glyphs > 0 || tail; }
};

// Compares the zero-filled arrays, not the bytes really read: a font cut short where the other
// holds only zeros differs in length but in no glyph.
Differences differences_of(const Compared& compared) {
    Differences found{};
    const unsigned char* a = compared.bytes[0];
    const unsigned char* b = compared.bytes[1];
    found.folder = !same_bytes(a + kFolderOffset, b + kFolderOffset, kNameLength);
    found.name = !same_bytes(a + kNameOffset, b + kNameOffset, kNameLength);
    for (const ByteRange& range : kSkippedBytes)
        for (int at = range.first; at < range.end; ++at) found.header_bytes += a[at] != b[at] ? 1 : 0;
    // These sizes stop at kFullFontSize. Two fonts that both reach it have the same length here,
    // and whatever follows shows up under the tail.
    found.length = compared.sizes[0] != compared.sizes[1];
    for (int index = 0; index < kGlyphCount; ++index)
        found.glyphs += same_bytes(record_of(a, index), record_of(b, index), kRecordLength) ? 0 : 1;
    // 0 is a real difference, at the tail's first byte; -1 alone stands for none.
    found.tail = compared.tail_difference >= 0;
    return found;
}

// "A and B differ: the name, 2 header bytes, 3 glyphs".
void put_summary(Destination& out, const char* const (&names)[2], const Differences& found) {
    put_file_name(out, names[0]);
    out.put(" and ");
    put_file_name(out, names[1]);
    out.put(" differ:");
    // A blank before the first part printed, whichever that is, and ", " before those after it.
    const char* separator = " ";
    // The number is left out when the count is 0, as it is for the parts that are simply the same
    // or not.
    auto part = [&](bool differs, const char* what, int count = 0) {
        if (!differs) return;
        out.put(separator);
        if (count > 0) {
            out.put_number(count);
            out.put(' ');
        }
        out.put(what);
        separator = ", ";
    };
    part(found.folder, "the folder");
    part(found.name, "the name");
    part(found.header_bytes > 0, found.header_bytes == 1 ? "header byte" : "header bytes", found.header_bytes);
    part(found.length, "the length");
    part(found.glyphs > 0, found.glyphs == 1 ? "glyph" : "glyphs", found.glyphs);
    part(found.tail, "the tail");
    out.put('\n');
}

// Each run of header bytes that differ, up to 4 bytes a line: "header 20 00 5a".
void put_header_bytes(Destination& out, const Compared& compared) {
    for (const ByteRange& range : kSkippedBytes) {
        // Has no step of its own: an equal byte moves `at` by one, a printed run moves it to the
        // run's end.
        for (int at = range.first; at < range.end;) {
            if (compared.bytes[0][at] == compared.bytes[1][at]) {
                ++at;
                continue;
            }
            // The byte at `at` is known to differ, so the run is never empty and the loop moves
            // on. Six differing bytes from offset 20 give two lines, four bytes at 20 and two at
            // 24.
            int end = at;
            while (end < range.end && end - at < 4 && compared.bytes[0][end] != compared.bytes[1][end]) ++end;
            char sides[2][32];
            for (int side = 0; side < 2; ++side) {
                TextBuffer<sizeof sides[side] - 1> line;
                line.append(word_text(Word::header));
                line.append(' ');
                line.append_int(at);
                const char digits[] = "0123456789abcdef";
                for (int i = at; i < end; ++i) {
                    line.append(' ');
                    // The high four bits, then the low four: 0x5a gives '5' and 'a'.
                    line.append(digits[compared.bytes[side][i] >> 4]);
                    line.append(digits[compared.bytes[side][i] & 15]);
                }
                std::memcpy(sides[side], line.bytes, line.length);
                sides[side][line.length] = '\0';
            }
            put_sides(out, sides[0], sides[1], kPartWidth);
            at = end;
        }
    }
}

// "WORD N[ bytes]" on each side.
void put_number_sides(Destination& out, const char* word, const long long (&values)[2], const char* unit) {
    char sides[2][48];
    for (int side = 0; side < 2; ++side) {
        TextBuffer<sizeof sides[side] - 1> line;
        line.append(word);
        line.append(' ');
        // append_int is given an int, so larger values are shown as 2000000000 instead of wrapping
        // round in the cast.
        line.append_int(static_cast<int>(values[side] > 2000000000 ? 2000000000 : values[side]));
        line.append(unit);
        std::memcpy(sides[side], line.bytes, line.length);
        sides[side][line.length] = '\0';
    }
    put_sides(out, sides[0], sides[1], kPartWidth);
}

// The glyph's heading, then its numbers and its drawing beside the other's.
void put_glyph(Destination& out, int index, const unsigned char* a, const unsigned char* b) {
    char heading[24];
    glyph_heading(index, heading);
    out.put('\n');
    out.put(heading);
    out.put('\n');
    for (int i = 0; i < 3; ++i) {
        char sides[2][24];
        for (int side = 0; side < 2; ++side) {
            TextBuffer<sizeof sides[side] - 1> line;
            // kNumberWords and kRecordNumbers go together by index: the word at i names the record
            // byte at kRecordNumbers[i].
            line.append(word_text(kNumberWords[i]));
            line.append(' ');
            line.append_int((side == 0 ? a : b)[kRecordNumbers[i]]);
            std::memcpy(sides[side], line.bytes, line.length);
            sides[side][line.length] = '\0';
        }
        put_sides(out, sides[0], sides[1], kGlyphWidth);
    }
    // Rows that agree are drawn too, so that the whole shape can be seen; put_sides marks those
    // that differ.
    for (int row = 0; row < kRowCount; ++row) {
        char cells[2][kColumnCount + 1];
        row_cells(a[kRecordRows + row], cells[0]);
        row_cells(b[kRecordRows + row], cells[1]);
        put_sides(out, cells[0], cells[1], kGlyphWidth);
    }
}

void put_differences(Destination& out, const char* const (&names)[2], const Compared& compared,
                     const Differences& found) {
    put_summary(out, names, found);
    char sides[2][64];
    // `sides` serves both lines, so the folder's has to be printed before the name's overwrites
    // it.
    if (found.folder || found.name) {
        for (int side = 0; side < 2; ++side)
            name_line(word_text(Word::folder), compared.bytes[side] + kFolderOffset, sides[side]);
        if (found.folder) put_sides(out, sides[0], sides[1], kPartWidth);
        for (int side = 0; side < 2; ++side)
            name_line(word_text(Word::name), compared.bytes[side] + kNameOffset, sides[side]);
        if (found.name) put_sides(out, sides[0], sides[1], kPartWidth);
    }
    // Needs no flag, since it prints nothing when the header bytes are equal.
    put_header_bytes(out, compared);
    if (found.length) {
        const long long sizes[2] = {static_cast<long long>(compared.sizes[0]),
                                    static_cast<long long>(compared.sizes[1])};
        put_number_sides(out, word_text(Word::length), sizes, "");
    }
    if (found.tail) put_number_sides(out, word_text(Word::tail), compared.tails, " bytes");
    // Tails of equal length give two identical number lines, so the place of the first difference
    // is told as well, counted from 0 at the tail's start.
    if (found.tail && compared.tails[0] == compared.tails[1]) {
        out.put("the tails differ from byte ");
        out.put_number(static_cast<int>(compared.tail_difference > 2000000000 ? 2000000000 : compared.tail_difference));
        out.put(" of them on\n");
    }
    for (int index = 0; index < kGlyphCount; ++index) {
        const unsigned char* a = record_of(compared.bytes[0], index);
        const unsigned char* b = record_of(compared.bytes[1], index);
        // Compared again because differences_of keeps how many glyphs differ, not which.
        if (!same_bytes(a, b, kRecordLength)) put_glyph(out, index, a, b);
    }
}

}  // namespace

int run_diff(const Operands& operands, const Options&) {
    const char* const names[2] = {operands.names[0], operands.names[1]};
    // One stream can't be read twice: the first font would use up the bytes of the second.
    if (std::strcmp(names[0], "-") == 0 && std::strcmp(names[1], "-") == 0)
        return complain("standard input cannot be both fonts"), kTrouble;
    static Compared compared;
    compared = Compared{};
    InputFile inputs[2];
    int status = 0;
    // Stops at the first font that fails, leaving the second unopened.
    for (int i = 0; i < 2 && status == 0; ++i)
        status = open_font(names[i], inputs[i], compared.bytes[i], compared.sizes[i]);
    if (status == 0) compare_tails(inputs, compared);
    for (int i = 0; i < 2; ++i) {
        inputs[i].close();
        // A failed read can look like the end of a short font, so the input's error is checked
        // before any result is believed. The first font's failure is the one reported.
        if (status == 0 && inputs[i].error != 0) {
            errno = inputs[i].error;
            // 1 already means that the fonts differ, so the status is raised by one.
            status = cannot(shown_input(names[i]), "cannot be read") + 1;
        }
    }
    if (status != 0) return status;
    Differences found = differences_of(compared);
    if (!found.any()) return 0;
    Destination out;
    Failure failure;
    if (!out.open("-", OutputKind::text, Content::known, failure)) return report(failure, "", "-", out) + 1;
    put_differences(out, names, compared, found);
    // Differences that could not be written out in full are trouble, not a plain 1.
    return finish(out, "-") == 0 ? 1 : kTrouble;
}
