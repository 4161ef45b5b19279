/*
 * Answers from the rows of the kind table which kind a name's ending asks for, which reader takes
 * given bytes and which writer a name chooses. row_named matches names for both writer_named,
 * which picks an output's format, and names_another_kind, which finds a name that belongs to a
 * kind other than the one written. format_of_source matches bytes, and read_foreign_font passes
 * them on to the reader of the row it finds. The messages are put together from the rows'
 * articles, nouns and endings, so a changed row changes them too.
 */
#include "files/kind_table.h"

#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "formats/foreign_font.h"
#include "output_file.h"

const KindRow* row_named(const char* name, bool& gzipped, bool& has_ending, char (*matched)[16]) {
    const char* base = name;
    for (const char* at = name; *at != '\0'; ++at)
        if (*at == '/' || *at == '\\') base = at + 1;
    // A dot that begins the name is skipped, so ".bdf" has no ending, nor has "font.", with
    // nothing after its dot.
    const char* dot = std::strchr(base + (*base == '.' ? 1 : 0), '.');
    has_ending = dot != nullptr && dot[1] != '\0';
    std::size_t length = std::strlen(base);
    gzipped = false;
    auto ends_in = [&](const char* ending, std::size_t size, std::size_t before) {
        if (length < size + before + 1) return false;  // an ending is not the whole name
        const char* at = base + length - before - size;
        for (std::size_t i = 0; i < size; ++i)
            if ((at[i] >= 'A' && at[i] <= 'Z' ? at[i] | 0x20 : at[i]) != ending[i]) return false;
        return true;
    };
    constexpr char kGz[] = ".gz";
    std::size_t after = ends_in(kGz, 3, 0) ? 3 : 0;
    for (int pass = 0; pass < 2; ++pass) {
        const KindRow* found = nullptr;
        std::size_t found_length = 0;
        for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row) {
            for (const char* ending = row->endings; *ending != '\0';) {
                std::size_t size = std::strcspn(ending, " ");
                if (size > found_length && ends_in(ending, size, after)) {
                    found = row;
                    found_length = size;
                    // Rewritten at each longer match, so the longest stays; left alone when
                    // nothing matches.
                    if (matched != nullptr)
                        std::snprintf(*matched, sizeof *matched, "%.*s", static_cast<int>(size < 15 ? size : 15), ending);
                }
                ending += size + std::strspn(ending + size, " ");
            }
        }
        if (found != nullptr) {
            gzipped = after > 0;
            return found;
        }
        if (after == 0) break;
        after = 0;  // a name that ends in .gz alone: gzip
    }
    return nullptr;
}

// Built on the first call and kept. If the nouns were "PSF font" and "BDF font" alone, `fonts`
// would be 2: "a " goes before PSF, " or " before BDF (1 + 1 == 2), and one " font" ends it,
// giving "a PSF or BDF font".
const char* formats_read() {
    static char text[256];
    if (text[0] != '\0') return text;
    // The fonts by their nouns less " font", then the others whole.
    constexpr char kFont[] = " font";
    std::size_t fonts = 0;
    std::size_t others = 0;
    for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row) {
        if (row->read == nullptr) continue;
        std::size_t length = std::strlen(row->noun);
        bool font = length > 5 && std::strcmp(row->noun + length - 5, kFont) == 0;
        (font ? fonts : others) += 1;
    }
    std::size_t length = 0;
    auto put = [&](const char* format, const char* a, int size, const char* b) {
        // snprintf returns the length it wanted, so `length` can pass the end once the text is
        // cut; without this test the room left would wrap round to a huge size.
        if (length >= sizeof text) return;
        int wrote = std::snprintf(text + length, sizeof text - length, format, a, size, b);
        if (wrote > 0) length += static_cast<std::size_t>(wrote);
    };
    std::size_t font_index = 0;
    for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row) {
        std::size_t size = std::strlen(row->noun);
        // The size is tested before the comparison, since noun + size - 5 would point before the
        // start of a shorter noun.
        if (row->read == nullptr || size <= 5 || std::strcmp(row->noun + size - 5, kFont) != 0) continue;
        const char* before = font_index == 0 ? "a " : font_index + 1 == fonts ? " or " : ", ";
        put("%s%.*s", before, static_cast<int>(size - 5), row->noun);
        ++font_index;
    }
    if (fonts > 0) put("%s%.*s", kFont, 0, "");
    for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row) {
        std::size_t size = std::strlen(row->noun);
        if (row->read == nullptr || (size > 5 && std::strcmp(row->noun + size - 5, kFont) == 0)) continue;
        put(", or %s %.*s", row->article, static_cast<int>(size), row->noun);
    }
    return text;
}

// Any evidence will do, and the first row with a reader that has some wins, so the table's order
// decides between two that claim the same bytes.
const KindRow* format_of_source(const unsigned char* bytes, std::size_t size) {
    for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row)
        if (row->read != nullptr && row->tell(bytes, size) != Evidence::none) return row;
    return nullptr;
}

bool read_foreign_font(const unsigned char* bytes, std::size_t size, const Selection& selection, SourceFont& font,
                       Failure& failure) {
    const KindRow* format = format_of_source(bytes, size);
    if (format == nullptr) {
        char what[sizeof Failure::what];
        std::snprintf(what, sizeof what, "is no font glyphpad reads: it reads %.120s", formats_read());
        return fail(failure, 0, what);
    }
    char kind[96];
    std::snprintf(kind, sizeof kind, "%s %s", format->article, format->noun);
    // `kind` lives on this stack, so the reader may use it only during the call.
    return format->read(bytes, size, kind, selection, font, failure);
}

namespace {

// ".bdf" for a BDF font: a row's first ending.
void first_ending(const KindRow& row, char (&ending)[16]) {
    std::size_t size = std::strcspn(row.endings, " ");
    std::snprintf(ending, sizeof ending, "%.*s", static_cast<int>(size < 15 ? size : 15), row.endings);
}

const KindRow* row_writing(Writer writer) {
    for (const KindRow* row = kind_rows_begin(); row != kind_rows_end(); ++row)
        if (row->writer == writer) return row;
    return nullptr;
}

}  // namespace

// Gives one of `among`, or Writer::none after a message. What say returns is dropped, so the
// caller has to set the command's status itself.
Writer writer_named(const char* name, std::initializer_list<Writer> among, bool gzip_allowed, bool& gzipped) {
    gzipped = false;
    bool has_ending = false;
    bool gz = false;
    const KindRow* row = row_named(name, gz, has_ending);
    bool plain = std::strcmp(name, "-") == 0 || names_a_descriptor(name) || !has_ending;
    // A name that asks for no format gets the first of `among`: its order sets the default, and it
    // may not be empty.
    if (plain && row == nullptr) return *among.begin();
    for (Writer writer : among) {
        if (row != nullptr && row->writer == writer && (!gz || gzip_allowed)) {
            gzipped = gz;
            return writer;
        }
    }
    // What is written instead: "a BDF font (.bdf) or a PSF font (.psf), each gzip-compressed in a .gz after it".
    char what[320];
    std::size_t length = static_cast<std::size_t>(std::snprintf(what, sizeof what, "is no name glyphpad writes here: it writes "));
    std::size_t index = 0;
    std::size_t listed = 0;
    bool c_tables = false;  // told last, after what gzip compresses
    for (Writer writer : among) {
        c_tables = c_tables || writer == Writer::c_source;
        // C tables are not counted, so that " or " falls before the last of the others: with
        // three, indexes 0, 1 and 2 get "", ", " and " or ".
        if (writer != Writer::c_source) ++listed;
    }
    for (Writer writer : among) {
        const KindRow* written = writer == Writer::c_source ? nullptr : row_writing(writer);
        if (written == nullptr) continue;
        char ending[16];
        first_ending(*written, ending);
        const char* before = index == 0 ? "" : index + 1 == listed ? " or " : ", ";
        length += static_cast<std::size_t>(std::snprintf(what + length, sizeof what - length, "%s%s %s (%s)", before,
                                                         written->article, written->noun, ending));
        ++index;
        // Once the text is cut, `sizeof what - length` would wrap round, so each later addition
        // makes the same test first.
        if (length >= sizeof what) break;
    }
    if (length < sizeof what && gzip_allowed)
        length += static_cast<std::size_t>(std::snprintf(what + length, sizeof what - length, ", gzip-compressed with .gz after"));
    if (length < sizeof what && c_tables)
        length += static_cast<std::size_t>(std::snprintf(what + length, sizeof what - length, ", or C tables (.h, .c)"));
    const char* advice = "";
    if (row != nullptr && row->kind == Kind::pcf_font)
        advice = "; for PCF, X11's compiled form, write a .bdf and run bdftopcf on it";
    if (row != nullptr && row->kind == Kind::c_source) advice = "; glyphpad export writes a font as C tables";
    if (length < sizeof what) std::snprintf(what + length, sizeof what - length, "%s", advice);
    say(shown_output(name), 0, what, 2);
    return Writer::none;
}

// True only when the ending belongs to a known kind other than the one written; an unknown ending,
// or none, gives false and leaves `why` alone.
bool names_another_kind(const char* name, FileKind writes, char (&why)[192], bool brief) {
    bool gzipped = false;
    bool has_ending = false;
    char ending[16] = "";
    const KindRow* row = row_named(name, gzipped, has_ending, &ending);
    if (std::strcmp(name, "-") == 0 || names_a_descriptor(name) || row == nullptr) return false;
    bool text = writes.kind == Kind::glyphpad_text;
    // Compression must agree as well as the kind: "font.bdf.gz" is a wrong name for a plain BDF
    // font.
    if (gzipped == writes.gzipped && (row->kind == writes.kind || (text && row->kind == Kind::plain_text))) return false;
    const KindRow& written = row_of(writes.kind);
    char named[96];
    if (gzipped) {
        std::snprintf(named, sizeof named, "a gzip-compressed file's name (.gz)");
    } else {
        std::snprintf(named, sizeof named, "%s %s's name (%s)", row->article, row->noun, ending);
    }
    // Reuses the buffer that held the ending matched in the name, so `named` has to be complete
    // before this.
    first_ending(written, ending);
    if (brief) {  // the editor's bottom line
        std::snprintf(why, sizeof why, "is %s: a font takes %s or another ending", named, ending);
        return true;
    }
    std::snprintf(why, sizeof why, "is %s: %s %s is written here, under a name ending %s%s", named, written.article,
                  written.noun, ending,
                  text ? " or .txt, or of another ending or none" : written.kind == Kind::calculator_font ? ", or of another ending or none" : "");
    return true;
}
