/*
 * Builds the wording the tests expect and turns two kinds of output, a generated header and a
 * viewer's screen, into the same form of entry strings. header_entries() cuts its entries straight
 * out of the header, while entries_shown() rebuilds them from the drawn cells, so the two lists
 * compare with a plain ==. same_text() serves long texts, where equality alone would not say where
 * they part.
 */
#include "texts.h"

#include <cstring>
#include <sstream>

#include "font_bytes.h"
#include "identity.h"


std::string greeting(const std::string& program) {
    return "\nbienvenue dans [" + program + "] v.0.5\npar la Quenlor:\n[" + kWebAddress + "]\n\n";
}

std::string shown_name(const std::string& folder_and_name) {
    return "\n  ->nom du fichier onCalc: " + folder_and_name + "\n\n";
}

std::string golden_header() { return read_file(GOLDEN_FOLDER "/grec.h"); }

std::vector<std::string> header_entries(const std::string& header) {
    std::vector<std::string> entries;
    std::size_t at = header.find("_font[]={");
    if (at == std::string::npos) return entries;
    // The 9 is the length of the searched text, so the scan starts on the first entry's brace; it
    // ends where no further entry opens.
    for (at += 9; header.compare(at, 1, "{") == 0;) {
        std::size_t end = header.find("}}", at);
        if (end == std::string::npos) break;
        entries.push_back(header.substr(at, end + 2 - at));
        at = end + 2;
        if (header.compare(at, 2, ",\n") == 0) at += 2;
    }
    return entries;
}

std::vector<std::string> entries_shown(const std::string& text, const std::string& inked) {
    std::vector<std::string> entries;
    // Leaves `at` just past the number, so labels must be asked for in screen order; after a
    // missing label `at` stays npos and the later ones give "?" too.
    auto number_after = [&](const char* label, std::size_t& at) {
        at = text.find(label, at);
        if (at == std::string::npos) return std::string("?");
        at += std::strlen(label);
        std::size_t end = text.find_first_not_of("-0123456789", at);
        std::string number = text.substr(at, end - at);
        at = end;
        return number;
    };
    for (std::size_t at = text.find("OffSet Y: "); at != std::string::npos; at = text.find("OffSet Y: ", at)) {
        std::string entry = "{" + number_after("OffSet Y: ", at) + ",";
        entry += number_after("largeur:  ", at) + ",";
        entry += number_after("hauteur:  ", at) + ",{";
        // A glyph whose text ends before its rows is left out.
        if (at == std::string::npos) break;
        at = text.find('\n', at) + 1;  // the empty line before the rows
        for (int row = 0; row < 12; ++row) {
            at = text.find('\n', at) + 1;
            int bits = 0;
            for (int cell = 0; cell < 8; ++cell) {
                bool is_inked = text.compare(at, inked.size(), inked) == 0;
                // The leftmost cell is the highest bit: inked, six blanks, inked goes from 1 to
                // 64, then 64 * 2 + 1 = 129.
                bits = bits * 2 + (is_inked ? 1 : 0);
                at += is_inked ? inked.size() : 2;
            }
            entry += std::to_string(bits) + (row < 11 ? "," : "}}");
        }
        entries.push_back(entry);
    }
    return entries;
}

testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    std::vector<std::string> lines[2];
    for (int side = 0; side < 2; ++side) {
        std::istringstream in(side == 0 ? actual : expected);
        for (std::string line; std::getline(in, line);) lines[side].push_back(line);
    }
    // Texts that differ only in a final newline split into equal lines: `first` is then one past
    // the end, and the byte counts show the difference.
    std::size_t first = 0;
    while (first < lines[0].size() && first < lines[1].size() && lines[0][first] == lines[1][first]) ++first;
    auto result = testing::AssertionFailure();
    result << "the texts differ from line " << first + 1 << " (" << actual.size() << " bytes against "
           << expected.size() << " expected)\n";
    // Two lines before the difference and two after it: with `first` 5, the lines numbered 4 to 8.
    for (std::size_t line = first > 2 ? first - 2 : 0; line < first + 3; ++line) {
        for (int side = 0; side < 2; ++side) {
            if (line >= lines[side].size()) continue;
            if (line < first && side == 1) continue;  // the same in both
            const char* mark = line < first ? "    " : (side == 0 ? "got " : "want");
            result << mark << " " << line + 1 << ": " << testing::PrintToString(lines[side][line]) << "\n";
        }
    }
    return result;
}
