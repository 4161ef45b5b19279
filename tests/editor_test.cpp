// glyphpad edit as a user meets it: a real terminal, keys typed one at a time,
// the screen read back as the terminal shows it (support/screen_model.h).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>

#include "editor/key_table.h"
#include "font_bytes.h"
#include "foreign_fonts.h"
#include "libraries.h"
#include "process.h"
#include "screen_model.h"
#include "tmux.h"

namespace {

const std::string kInked = "\xE2\x96\x88\xE2\x96\x88";      // a pixel's two full blocks
const std::string kCursorOnInk = "\xE2\x96\x93\xE2\x96\x93";  // the cursor's two dark shades
const std::string kSave = "\x13";                             // Ctrl-S
const std::string kCtrlZ = "\x1a";

// A press, a drag and a release of the mouse's left button, at a cell (from 1) as SGR reports them.
std::string press(int column, int row) { return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string drag(int column, int row) { return "\x1b[<32;" + std::to_string(column) + ";" + std::to_string(row) + "M"; }
std::string release(int column, int row) { return "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "m"; }

// The terminal cell (from 1) of a pixel of the enlarged glyph.
int pixel_column(int column) { return 2 + 2 * column; }
int pixel_row(int row) { return 3 + row; }

std::string build_font(const TempDir& dir, const std::string& text) {
    dir.write("expected.txt", text);
    PipedRun run = run_piped({GLYPHPAD_PATH, "build", "expected.txt", "expected.fnt"}, dir.path, "");
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    return read_file(dir.path / "expected.fnt");
}

// The editor itself, the watcher's child that runs the same program (the
// watcher of a test under a stand-in shell has that shell as a child too).
pid_t editor_under(pid_t watcher) {
    std::string children =
        read_file("/proc/" + std::to_string(watcher) + "/task/" + std::to_string(watcher) + "/children");
    std::filesystem::path program = std::filesystem::read_symlink("/proc/" + std::to_string(watcher) + "/exe");
    for (std::size_t at = 0; at < children.size();) {
        auto child = static_cast<pid_t>(std::strtol(children.c_str() + at, nullptr, 10));
        std::error_code unreadable;
        if (std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", unreadable) == program) return child;
        at = children.find(' ', at);
        if (at == std::string::npos) break;
        ++at;
    }
    ADD_FAILURE() << "no editor under process " << watcher;
    return -1;
}

// A signal to one process, never to a group (pid 0 or -1, a lookup that found nothing).
void send(pid_t pid, int signal_number) {
    if (pid > 0)
        kill(pid, signal_number);
    else
        ADD_FAILURE() << "no process to send " << strsignal(signal_number) << " to";
}

// Whether the process is stopped (by a stop signal), as /proc tells its state.
bool is_stopped(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    std::size_t end_of_name = stat.rfind(')');
    return end_of_name != std::string::npos && stat.compare(end_of_name, 3, ") T") == 0;
}

bool same_mode(const termios& after, const termios& before) {
    return after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag && after.c_cflag == before.c_cflag &&
           after.c_lflag == before.c_lflag && std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc) == 0 &&
           cfgetispeed(&after) == cfgetispeed(&before) && cfgetospeed(&after) == cfgetospeed(&before);
}

struct EditorRun {
    TempDir dir;
    TempDir state;  // XDG_STATE_HOME: where the editor keeps the place it was left at
    std::unique_ptr<PtySession> session;
    ScreenModel screen{120, 40};  // larger than any terminal here: what lies beyond it stays blank

    // The editor with these arguments in the test's folder (or another), on an
    // 80x24 UTF-8 terminal unless the options say otherwise.
    void start(const std::vector<std::string>& arguments, PtyOptions options = {},
               const std::filesystem::path& folder = {}) {
        if (options.columns == 0) options.columns = 80;
        if (options.rows == 0) options.rows = 24;
        options.environment.insert(options.environment.begin(),
                                   {"LC_ALL=C.UTF-8", "TERM=xterm-256color", "XDG_STATE_HOME=" + state.path.string()});
        Command command = with_arguments(GLYPHPAD_PATH, {"edit"});
        command.insert(command.end(), arguments.begin(), arguments.end());
        screen = ScreenModel{120, 40};
        session = std::make_unique<PtySession>(command, folder.empty() ? dir.path : folder, options);
    }

    // Waits until the screen shows `text` somewhere.
    bool shows(const std::string& text) {
        bool shown = session->wait_until(
            [&](const std::string& output) {
                screen.take(output);
                return screen.shows(text);
            },
            testing::PrintToString(text));
        if (!shown) ADD_FAILURE() << "the screen:\n" << screen.picture();
        return shown;
    }

    // Waits until row `number` (from 0) is `text`: a frame reaches the test in
    // parts, and what one part shows says nothing of the rest.
    bool shows_row(int number, const std::string& text) {
        bool shown = session->wait_until(
            [&](const std::string& output) {
                screen.take(output);
                return screen.row(number) == text;
            },
            "row " + std::to_string(number) + " as " + testing::PrintToString(text));
        if (!shown) ADD_FAILURE() << "the screen:\n" << screen.picture();
        return shown;
    }

    // Waits until no row of the screen shows `text`.
    bool hides(const std::string& text) {
        bool hidden = session->wait_until(
            [&](const std::string& output) {
                screen.take(output);
                return !screen.shows(text);
            },
            "no more " + testing::PrintToString(text));
        if (!hidden) ADD_FAILURE() << "the screen:\n" << screen.picture();
        return hidden;
    }

    void type(const std::string& keys) const { session->type(keys); }

    // The screen's first rows (the screen model is larger than the terminal).
    std::vector<std::string> top_rows(int count) const {
        std::vector<std::string> rows = screen.rows();
        rows.resize(static_cast<std::size_t>(count));
        return rows;
    }

    // The end of every run: the status, the terminal's mode as it was found,
    // and its own screen, hidden cursor and mouse reporting all given back. A
    // watcher killed outright ends before the editor has mended the terminal:
    // it is waited for.
    int finish() {
        int status = session->wait_exit();
        bool mended = keep_trying([&] { return same_mode(session->mode(), session->initial_mode); });
        EXPECT_TRUE(mended) << "the terminal's mode was not restored";
        session->wait_until(
            [&](const std::string& output) {
                screen.take(output);
                return !screen.own_screen;
            },
            "the shell's screen again");
        EXPECT_TRUE(screen.cursor_shown) << "the cursor was left hidden";
        EXPECT_FALSE(screen.mouse_reported()) << "the mouse was left reporting";
        EXPECT_FALSE(screen.paste_bracketed) << "pastes were left bracketed";
        return status;
    }

    std::filesystem::path recovery(const std::string& font = "font.fnt") const { return dir.path / ("." + font + ".recovery"); }
};

// The font the tests edit: a whole font of pattern glyphs (each with numbers
// of its own, pinned) whose glyph 65 is an 'A' drawn at rows 2 to 8, with a tail.
std::string edited_font() {
    std::string bytes = full_font();
    GlyphRecord a{2, 5, 7, {0, 0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}};
    bytes.replace(record_at(65), kRecordSize, glyph_bytes(a));
    return bytes + "the tail after the last record";
}

// `bytes` with the pixel of glyph 65 at `row`, `column` toggled: its numbers follow the drawing.
std::string toggled(std::string bytes, int row, int column) {
    std::size_t at = record_at(65) + 3 + static_cast<std::size_t>(row);
    auto byte = static_cast<unsigned char>(bytes.at(at));
    bytes.replace(at, 1, 1, static_cast<char>(byte ^ (0x80U >> column)));
    return bytes;
}

// An editor of `font` (in the run's folder) that makes a change with `keys`
// and is hung up on: its edit stays in the recovery file.
void leave_an_edit(EditorRun& run, const std::string& font, const std::string& keys) {
    run.start({font});
    run.shows("glyph 65");
    run.type(keys);
    run.shows("[+]");
    send(editor_under(run.session->pid), SIGHUP);
    run.finish();
}

TEST(Editor, AFontDrawnFromBlankIsTheFontItsDrawingTypedAsATextBuilds) {
    EditorRun run;
    run.start({"--name", "main/mine", "mine.fnt"});
    run.shows("mine.fnt (new)");
    // Glyph 65: a square drawn with the pen (one stroke), a pixel toggled and
    // undone, one toggled in its middle.
    run.type("fA" "jjj" "d" "llll" "jjjj" "hhhh" "kkk" "\x1b");
    run.type("kkll "  "u" "jjj ");
    // Glyph 66: the copy, shifted a pixel right and down, its width pinned.
    run.type("y" "n" "p" "L" "J" ":width 7\r");
    // Glyph 67: a click and a drag of the mouse along the top row, the last pixel cleared again.
    run.type("n" + press(pixel_column(0), pixel_row(0)) + drag(pixel_column(1), pixel_row(0)) +
             drag(pixel_column(2), pixel_row(0)) + drag(pixel_column(3), pixel_row(0)) +
             release(pixel_column(3), pixel_row(0)) + "x");
    run.type(":name abc/defg\r" + kSave);
    run.shows("wrote mine.fnt: 3913 bytes");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    auto blank_rows = [](int count) {
        std::string rows;
        for (int i = 0; i < count; ++i) rows += "........\n";
        return rows;
    };
    // A new font's space is half the cell wide.
    const std::string text = "folder abc\nname defg\n"
                             "glyph 32\nwidth 4\n"
                             "glyph 65\n" + blank_rows(3) +
                             "#####...\n"
                             "#...#...\n"
                             "#.#.#...\n"
                             "#...#...\n"
                             "#####...\n" + blank_rows(4) +
                             "glyph 66\nwidth 7\n" + blank_rows(4) +
                             ".#####..\n"
                             ".#...#..\n"
                             ".#.#.#..\n"
                             ".#...#..\n"
                             ".#####..\n" + blank_rows(3) +
                             "glyph 67\n"
                             "###.....\n";
    EXPECT_TRUE(read_file(run.dir.path / "mine.fnt") == build_font(run.dir, text));
    EXPECT_FALSE(std::filesystem::exists(run.recovery("mine.fnt"))) << "a saved edit keeps no recovery file";
}

// :r takes another font's glyphs as import makes them (--clip's cut, since
// an editor cannot stop to ask), or a calculator font's records as they are,
// over those of the edit, in one step: saved,
// the font holds import's records for the glyphs the source has and GLYPHS
// names, its own for the rest; u takes them all back at once.
TEST(Editor, ReadTakesAnotherFontsGlyphsAsImportMakesThemInOneStep) {
    std::vector<Bitmap> six;
    for (int i = 0; i < 128; ++i) six.push_back(pattern_bitmap(6, 12, i));
    // g inks its advance's last column, the wide one stands left of its origin and past the cell.
    BdfFont bdf{{12, 16, -3, -4}, "ISO10646", "1",
                {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)},
                 {103, 5, 1, -2, pattern_bitmap(4, 9, 2)},
                 {200, 9, -1, 5, pattern_bitmap(9, 3, 3)}}};
    // Another calculator font, whose a, b and c differ from the edit's.
    std::string other = full_font("main", "other");
    for (int glyph = 'a'; glyph <= 'c'; ++glyph)
        other.replace(record_at(glyph), kRecordSize, glyph_bytes(pattern_glyph(glyph + 1)));
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    auto range = [](int first, int last) {
        std::vector<int> glyphs;
        for (int glyph = first; glyph <= last; ++glyph) glyphs.push_back(glyph);
        return glyphs;
    };
    struct Case {
        const char* what;
        std::string source;  // the file's name in the run's folder, or a path
        std::string bytes;   // written there; "" for a font of the system's
        std::string glyphs;  // :r's GLYPHS, "" for none
        std::vector<int> taken;
        std::string said;
        bool as_they_are = false;  // a calculator font's records, which import does not read
    };
    std::vector<Case> cases = {
        {"a PSF 2 without a table: by position", "six.psf", psf2_font(six, {}), "", range(0, 127),
         "took 128 glyphs from six.psf"},
        {"a BDF, one glyph cut at the cell's edge", "three.bdf", bdf_text(bdf), "", {65, 103, 200},
         "took 3 glyphs from three.bdf, 1 cut at the cell's edges"},
        {"a BDF, GLYPHS naming some", "three.bdf", bdf_text(bdf), "'A'-'z'", {65, 103},
         "took 2 glyphs from three.bdf"},
        {"a calculator font, its records as they are", "other.fnt", other, "'a'-'c'", range('a', 'c'),
         "took 3 glyphs from other.fnt", true},
    };
    if (kFreetype.found && std::filesystem::exists(dejavu))
        cases.push_back({"a TrueType font through FreeType", dejavu, "", "'A'-'Z'", range('A', 'Z'),
                         "took 26 glyphs from " + dejavu});
    else
        std::printf("the TrueType case is left out: %s\n", kFreetype.found ? "no DejaVu Sans" : "built without " FREETYPE_LACKED);
    const std::string before = edited_font();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        run.dir.write("font.fnt", before);
        if (!c.bytes.empty()) run.dir.write(c.source, c.bytes);
        std::string records = c.bytes;
        if (!c.as_they_are) {
            Command import = {GLYPHPAD_PATH, "import", "--clip", c.source, "imported.fnt"};
            if (!c.glyphs.empty()) import.insert(import.begin() + 2, {"--glyphs", c.glyphs});
            PipedRun imported = run_piped(import, run.dir.path, "");
            ASSERT_EQ(exit_code(imported.status), 0) << imported.errors;
            records = read_file(run.dir.path / "imported.fnt");
        }
        std::string expected = before;
        for (int glyph : c.taken) expected.replace(record_at(glyph), kRecordSize, records, record_at(glyph), kRecordSize);

        run.start({"font.fnt"});
        run.shows("glyph 65");
        run.type(":r " + c.source + (c.glyphs.empty() ? "" : " " + c.glyphs) + "\r");
        run.shows(c.said);
        run.type(kSave);
        run.shows("wrote font.fnt");
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == expected) << "the glyphs taken are not import's";
        run.type("u");
        run.shows("undone: glyph " + std::to_string(c.taken.front()) + " and " + std::to_string(c.taken.size() - 1) +
                  " more");
        run.type(kSave);
        run.shows("wrote font.fnt");
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == before) << "one u did not take them all back";
        run.type("q");
        EXPECT_EQ(exit_code(run.finish()), 0);
    }
}

// What :r cannot take a glyph from is said on the bottom line, and the edit
// stays as it was: nothing to save, q quits without asking.
TEST(Editor, ReadSaysWhyItTakesNothingAndChangesNothing) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.dir.write("notes.txt", "a text, not a font\n");
    run.dir.write("a.bdf", bdf_text(BdfFont{{5, 7, 0, 0}, "ISO10646", "1", {{65, 6, 0, 0, pattern_bitmap(5, 7, 1)}}}));
    std::filesystem::create_directory(run.dir.path / "folder");
    // A TrueType whose glyph data is all 0xFF: FreeType renders none of its
    // glyphs but the blank ones, which have no data.
    const char* sans = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const bool with_freetype = kFreetype.found && std::filesystem::exists(sans);
    if (with_freetype) {
        std::string font = read_file(sans);
        auto big = [&font](std::size_t at, int bytes) {
            std::size_t value = 0;
            for (int i = 0; i < bytes; ++i)
                value = value << 8 | static_cast<unsigned char>(font.at(at + static_cast<std::size_t>(i)));
            return value;
        };
        for (std::size_t i = 0; i < big(4, 2); ++i) {
            std::size_t length = big(24 + 16 * i, 4);
            if (font.compare(12 + 16 * i, 4, "glyf") == 0) font.replace(big(20 + 16 * i, 4), length, length, '\xFF');
        }
        run.dir.write("bad.ttf", font);
    }
    const std::map<std::string, std::string> before = contents_of(run.dir.path);
    run.start({"font.fnt"});
    run.shows("glyph 65");
    struct Case {
        const char* line;
        const char* said;
    };
    std::vector<Case> cases = {
        {":r notes.txt", "notes.txt is a plain text: no font to take glyphs from"},
        {":r gone.bdf", "gone.bdf cannot be opened: No such file or directory"},
        {":r folder", "folder is not a regular file: :r takes glyphs from a font's file"},
        {":r a.bdf 'B'", "a.bdf has none of the glyphs named"},
        {":r a.bdf 300", "r takes glyphs as ranges such as 32-126 or 'A'-'Z', not 300"},
        {":r", "r takes FONT [GLYPHS]"},
    };
    if (with_freetype)
        cases.push_back({":r bad.ttf 'A'-'Z'", "bad.ttf has glyphs that cannot be read (glyphpad import names "
                                                "them)"});
    for (const auto& c : cases) {
        run.type(std::string(c.line) + "\r");
        EXPECT_TRUE(run.shows(c.said)) << c.line;
        run.type("\x1b");
    }
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(contents_of(run.dir.path) == before);
}

// :name warns, as import and build do, of a name brimlet's header would not
// compile under, and offers one, within the bottom line of 80 columns; the
// font is named as asked all the same.
TEST(Editor, NameWarnsOfANameBrimletsHeaderWouldNotCompileUnder) {
    EditorRun run;
    run.start({"--name", "main/mine", "mine.fnt"});
    run.shows("mine.fnt (new)");
    run.type(":name fonts/3x-5\r");
    const std::string warning = "brimlet's header fails to compile (3x-5_font[]): try :name fonts/_3x_5";
    run.shows(warning);
    // With a name, a folder and a name offered of 7 characters each, it still fits.
    EXPECT_LE(warning.size() - std::string("3x-5fonts_3x_5").size() + 3 * 7, 80U);
    run.type(":name fonts/_3x_5\r");
    run.hides("brimlet's header");
    run.type(":name fonts/9lives\r" + kSave);
    run.shows("wrote mine.fnt: 3913 bytes");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_EQ(read_file(run.dir.path / "mine.fnt").substr(kNameField, 6), "9lives");
}

TEST(Editor, ASaveChangesOnlyWhatWasDrawn) {
    struct Case {
        const char* what;
        std::string font;
        std::string keys;      // typed after the first frame
        std::string expected;  // the file afterwards
    };
    std::string whole = edited_font();
    std::string with_line_feed_name = full_font("a\nb", "c\nd") + "tail";
    std::string short_font = full_font().substr(0, record_at(10) + 4);  // ends inside glyph 10
    std::string grown = short_font + std::string(record_at(21) - short_font.size(), '\0');
    grown[record_at(20) + 1] = 1;  // glyph 20: a pixel at the top left, width 1 and height 1
    grown[record_at(20) + 2] = 1;
    grown[record_at(20) + 3] = static_cast<char>(0x80);
    const Case cases[] = {
        {"a whole font with a tail: one pixel", whole, "fAjjl " + kSave, toggled(whole, 2, 1)},
        {"names that end at a line feed: a pixel toggled twice", with_line_feed_name, "fA  " + kSave,
         with_line_feed_name},
        {"a short font, a glyph within it", short_font, ":5\r " + kSave, [&] {
             std::string bytes = short_font;
             bytes[record_at(5) + 3] = static_cast<char>(static_cast<unsigned char>(bytes[record_at(5) + 3]) ^ 0x80);
             return bytes;
         }()},
        {"a short font, a glyph past its end", short_font, ":20\r " + kSave, grown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        run.dir.write("font.fnt", c.font);
        run.start({"font.fnt"});
        run.shows("glyph 65");
        // Only a font whose names hold a line feed is read otherwise by the viewer, and said so.
        constexpr char kShifted[] = "a line feed in its name shifts the viewer's reading of it (:name renames it)";
        if (c.font == with_line_feed_name) {
            run.shows(kShifted);
        } else {
            EXPECT_EQ(run.screen.picture().find(kShifted), std::string::npos);
        }
        run.type(c.keys);
        run.shows("wrote font.fnt");
        run.type("q");
        EXPECT_EQ(exit_code(run.finish()), 0);
        std::string after = read_file(run.dir.path / "font.fnt");
        EXPECT_EQ(after.size(), c.expected.size());
        EXPECT_TRUE(after == c.expected);
    }
}

// The keys that change a glyph's whole drawing, on the 'A' of rows 2 to 8 and
// columns 0 to 4: each change as saved.
TEST(Editor, TheKeysOnAWholeDrawingChangeItAsTheySay) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<unsigned> rows;  // glyph 65's rows afterwards, from row 2
    };
    const Case cases[] = {
        // A pixel of its top row toggled first, so that it is not the same both ways.
        {"| mirrors it within its box", "jjl |", {0x60, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}},
        {"~ inverts the five columns of its box", "~", {0x88, 0x70, 0x70, 0x00, 0x70, 0x70, 0x70}},
        {"Shift-Right shifts it right", "\x1b[1;2C", {0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44}},
        {"Shift-Down shifts it down", "\x1b[1;2B", {0x00, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        run.start({"font.fnt"});
        run.shows("glyph 65");
        run.type(c.keys);
        run.shows("[+]");
        run.type(":wq\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
        std::string rows = read_file(run.dir.path / "font.fnt").substr(record_at(65) + 3, 12);
        std::vector<unsigned> got;
        for (std::size_t row = 2; row < 2 + c.rows.size(); ++row) got.push_back(static_cast<unsigned char>(rows[row]));
        EXPECT_EQ(got, c.rows);
    }
    // The space, blank and its width pinned at 3, put onto 'A': 'A' is that space, numbers and all.
    EditorRun run;
    run.dir.write("font.fnt", build_font(run.dir, "glyph 32\nwidth 3\nglyph 65\n.###....\n#...#...\n#####...\n"));
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("f y" "fAp");
    run.shows("[+]");
    run.type(":wq\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    std::string saved = read_file(run.dir.path / "font.fnt");
    EXPECT_EQ(testing::PrintToString(saved.substr(record_at(65), kRecordSize)),
              testing::PrintToString(saved.substr(record_at(32), kRecordSize)));
    EXPECT_EQ(static_cast<int>(saved[record_at(65) + 1]), 3) << "the width";
}

// glyph 65's twelve rows in a saved font.
std::vector<unsigned> rows_of_glyph(const std::string& font, int glyph) {
    std::vector<unsigned> rows;
    for (std::size_t row = 0; row < 12; ++row)
        rows.push_back(static_cast<unsigned char>(font.at(record_at(glyph) + 3 + row)));
    return rows;
}

// A selection (v, then moves) and its tools, each on 'A' (rows 2 to 8:
// 70 88 88 F8 88 88 88): the rows saved, and u taking all of it back in one step.
TEST(Editor, TheToolsOfASelectionChangeItsPartAndUndoTakesEachBackInAStep) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<unsigned> rows;  // glyph 65's twelve rows afterwards
        const char* undo = "u";      // the keys that take it all back: a step each move
    };
    const Case cases[] = {
        {"x clears rows 3 to 7, columns 1 and 2", "jjv4jlx", {0, 0, 0x30, 0x08, 0x08, 0x38, 0x08, 0x88, 0x88, 0, 0, 0}},
        {"| mirrors three columns of three rows", "jjv2j2l|", {0, 0, 0xD0, 0x28, 0x28, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"~ inverts a square of four pixels", "vjl~", {0xC0, 0xC0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"_ turns the top of the A over", "jjv2j4l_", {0, 0, 0x88, 0x88, 0x70, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"L moves the top of the A right", "jjv2j4lL", {0, 0, 0x38, 0x44, 0x44, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"2J moves it two rows down, over the bar", "jjv2j4l2J",
         {0, 0, 0, 0, 0x70, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"moved on and back, it leaves the ink it passed as it was", "jjv2j4l2JKK",
         {0, 0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}, "3u"},
        {"Shift-Left at the edge is refused", "jjv2j4l\x1b[1;2DL", {0, 0, 0x38, 0x44, 0x44, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"R outlines a square", "v3j3lR", {0xF0, 0x90, 0xF0, 0xF8, 0x88, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"\\ draws a line corner to corner", "v3j3l\\", {0x80, 0x40, 0x70, 0x98, 0x88, 0xF8, 0x88, 0x88, 0x88, 0, 0, 0}},
        {"a line of a shallow slope", "jjjjjjjjjjv7l" "kk\\", {0, 0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x8B, 0x3C, 0xC0, 0}},
        {"y copies the part, P puts it merged at the cursor", "jjv2j4ly" "7jP",
         {0, 0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0x70, 0x88, 0x88}},
        {"p puts it whole, its blanks too", "jjjjjv4ly" "jjjjp", {0, 0, 0x70, 0x88, 0x88, 0xF8, 0x88, 0x88, 0x88, 0xF8, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        run.start({"font.fnt"});
        run.shows("glyph 65");
        run.type(c.keys);
        run.shows("[+]");
        run.type("\x1b:w\r");
        run.shows("wrote font.fnt");
        EXPECT_EQ(rows_of_glyph(read_file(run.dir.path / "font.fnt"), 65), c.rows);
        run.type(std::string(c.undo) + ":wq\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font()) << c.undo << " takes it back";
    }
}

// An 'E' copied and put merged over a glyph of an accent alone: 'É', the
// rows of both, one step.
TEST(Editor, AGlyphPutMergedLaysItsInkOverTheGlyphs) {
    EditorRun run;
    run.dir.write("font.fnt", build_font(run.dir, "glyph 69\n........\n........\n#####...\n#.......\n#.......\n####....\n"
                                                  "#.......\n#.......\n#####...\n"
                                                  "glyph 201\n..##....\n.##.....\n"));
    std::string before = read_file(run.dir.path / "font.fnt");
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("fEy" "f\xC3\x89P");
    run.shows("glyph 69 put merged over glyph 201");
    run.type(":w\r");
    run.shows("wrote font.fnt");
    std::string saved = read_file(run.dir.path / "font.fnt");
    EXPECT_EQ(rows_of_glyph(saved, 201), (std::vector<unsigned>{0x30, 0x60, 0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0xF8, 0, 0, 0}));
    EXPECT_EQ(static_cast<int>(saved[record_at(201)]), 0) << "the Y offset, from the drawing";
    EXPECT_EQ(static_cast<int>(saved[record_at(201) + 2]), 9) << "the height";
    run.type("u:wq\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == before) << "u takes it back in one step";
}

// The keys a script types: a character each (an accented one too), Esc and Enter one.
int keys_in(const std::string& script) {
    int keys = 0;
    for (char byte : script) keys += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return keys;
}

// Keys that draw `rows` pixel by pixel from the cursor at `row`, `column`:
// h j k l to each inked pixel in turn, a space on it; no count, pen or selection.
std::string pixel_by_pixel(const std::vector<std::string>& rows, int& row, int& column) {
    std::string keys;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < 8; ++x) {
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != '#') continue;
            keys += std::string(static_cast<std::size_t>(std::abs(y - row)), y > row ? 'j' : 'k');
            keys += std::string(static_cast<std::size_t>(std::abs(x - column)), x > column ? 'l' : 'h');
            keys += ' ';
            row = y;
            column = x;
        }
    }
    return keys;
}

// Ten glyphs (E F H I L T and E with four accents) drawn twice into a new
// font: pixel by pixel, and with counts, the pen, the map and a copy put
// merged. Both give the same glyphs; the second takes at most half the keys.
TEST(Editor, CountsThePenTheMapAndAMergedCopyDrawTenGlyphsInHalfTheKeys) {
    const std::vector<std::string> e = {"........", "........", "#####...", "#.......", "#.......", "####....",
                                        "#.......", "#.......", "#####..."};
    auto with_top = [&](const char* first, const char* second) {
        std::vector<std::string> rows = e;
        rows[0] = first;
        rows[1] = second;
        return rows;
    };
    std::vector<std::string> f = e;
    f[8] = "#.......";
    const std::vector<std::pair<int, std::vector<std::string>>> glyphs = {
        {69, e},
        {70, f},
        {72, {"........", "........", "#...#...", "#...#...", "#...#...", "#####...", "#...#...", "#...#...", "#...#..."}},
        {73, {"........", "........", "###.....", ".#......", ".#......", ".#......", ".#......", ".#......", "###....."}},
        {76, {"........", "........", "#.......", "#.......", "#.......", "#.......", "#.......", "#.......", "#####..."}},
        {84, {"........", "........", "#####...", "..#.....", "..#.....", "..#.....", "..#.....", "..#.....", "..#....."}},
        {200, with_top(".#......", "..#.....")},
        {201, with_top("..#.....", ".#......")},
        {202, with_top("..#.....", ".#.#....")},
        {203, with_top(".#.#....", "........")},
    };
    std::string text = "folder main\nname ten\n";
    std::string slow;
    int row = 0;
    int column = 0;
    for (const auto& [glyph, rows] : glyphs) {
        text += "glyph " + std::to_string(glyph) + "\n";
        for (const std::string& line : rows) text += line + "\n";
        std::string character = glyph < 0x80 ? std::string(1, static_cast<char>(glyph))
                                              : std::string{static_cast<char>(0xC0 | (glyph >> 6)),
                                                            static_cast<char>(0x80 | (glyph & 0x3F))};
        slow += "f" + character + pixel_by_pixel(rows, row, column);
    }
    const std::string fast = "4n" "2jd4l4h6j4l\x1b" "3khd3h\x1b" "y"  // E, copied
                             "np" "3jle3l\x1b"                           // F: E without its foot
                             "2n" "d6k\x1b" "4hd6j\x1b" "3kld2l\x1b"     // H
                             "n" "3khd2h\x1b" "ld6jh2l\x1b"              // I
                             "3n" "2ld4h6k\x1b"                          // L
                             "8n" "d4l\x1b" "2hd6j\x1b"                  // T
                             "mc8\r" "P" "8kh " "jl "                    // the E put merged under each accent
                             "nP" "h " "kl "
                             "nP" " " "jh " "2l "
                             "nP" "k " "2h ";
    std::string built = build_font(TempDir{}, text);
    for (const std::string& script : {slow, fast}) {
        SCOPED_TRACE(script == fast ? "with counts" : "pixel by pixel");
        EditorRun run;
        run.start({"--name", "main/ten", "ten.fnt"});
        run.shows("ten.fnt (new)");
        run.type(script + ":wq\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
        std::string saved = read_file(run.dir.path / "ten.fnt");
        for (const auto& [glyph, rows] : glyphs)
            EXPECT_EQ(testing::PrintToString(saved.substr(record_at(glyph), kRecordSize)),
                      testing::PrintToString(built.substr(record_at(glyph), kRecordSize)))
                << "glyph " << glyph;
    }
    std::printf("ten glyphs: %d keys pixel by pixel, %d with counts, the pen, the map and P\n", keys_in(slow),
                keys_in(fast));
    EXPECT_LE(2 * keys_in(fast), keys_in(slow));
}

// An empty file holds no font yet: it is edited as a new one, whole, and
// --name names it.
TEST(Editor, AnEmptyFileIsEditedAsANewFont) {
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "--name a/b" : "named after its file");
        EditorRun run;
        run.dir.write("font.fnt", "");
        run.start(named ? std::vector<std::string>{"--name", "a/b", "font.fnt"} : std::vector<std::string>{"font.fnt"});
        run.shows(named ? "font.fnt (new)   a/b" : "font.fnt (new)   main/font");
        run.type(" " + kSave);
        run.shows("wrote font.fnt: 3913 bytes");
        run.type("q");
        EXPECT_EQ(exit_code(run.finish()), 0);
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") ==
                    build_font(run.dir, std::string(named ? "folder a\nname b\n" : "folder main\nname font\n") +
                                            "glyph 32\nwidth 4\nglyph 65\n#.......\n"));
    }
}

// Past a short file's end the viewer reads -1: each glyph there is drawn as
// the viewer shows it, its rows solid and its numbers -1, and the bottom line
// says so; a glyph cut by the end, in part.
TEST(Editor, AShortFontShowsThePastItsEndAsTheViewerDoes) {
    EditorRun run;
    std::string font = full_font().substr(0, record_at(66) + 4);  // glyph 66's numbers and first row
    run.dir.write("font.fnt", font);
    run.start({"font.fnt"});
    run.shows("a short file: 1082 bytes");
    const std::string solid = "\xE2\x94\x82" + [] {
        std::string cells;
        for (int i = 0; i < 8; ++i) cells += kInked;
        return cells;
    }() + "\xE2\x94\x82";
    run.type(":67\r");
    run.shows("glyph 67 'C'      past the end of the short file");
    // The bottom row last: the frame's rows above it are all in.
    run.shows_row(23, "past the file's end the viewer shows solid rows, -1; a change makes them blank");
    for (int row = 3; row < 2 + 12; ++row) EXPECT_EQ(run.screen.row(row).substr(0, solid.size()), solid) << row;
    for (const char* number : {"Y offset   -1   past the end", "width      -1   past the end", "height     -1   past the end"})
        EXPECT_TRUE(run.screen.shows(number)) << number << "\n" << run.screen.picture();
    run.type("N");  // glyph 66: its numbers and first row in the file, the rest past its end
    run.shows("glyph 66 'B'      past the end of the short file");
    EXPECT_FALSE(run.screen.shows("-1   past the end")) << run.screen.picture();
    for (int row = 3; row < 2 + 12; ++row) EXPECT_EQ(run.screen.row(row).substr(0, solid.size()), solid) << row;
    run.type("N");
    run.shows("glyph 65 'A'");
    EXPECT_FALSE(run.screen.shows("past the")) << run.screen.picture();
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == font);
}

// The signals a user's session sends an editor: from the shell (TERM), on a
// dropped connection (HUP), or outright (KILL), to the process the shell
// started or to the editor in it; while it waits for a key with unsaved
// changes, or in the middle of a save.
TEST(Editor, KilledAtAnyMomentItLeavesTheFontWholeAndTheEditForTheNextStart) {
    enum class Moment { waiting, saving };
    struct Case {
        int signal_number;
        bool to_the_editor;  // else to the watcher, the process the shell started
        Moment moment;
    };
    std::vector<Case> cases;
    for (int signal_number : {SIGHUP, SIGTERM, SIGKILL})
        for (bool to_the_editor : {false, true})
            for (Moment moment : {Moment::waiting, Moment::saving}) cases.push_back({signal_number, to_the_editor, moment});
    const std::string old_font = edited_font();
    const std::string new_font = toggled(old_font, 2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal_number)) + (c.to_the_editor ? " to the editor" : " to the watcher") +
                     (c.moment == Moment::saving ? ", in its save" : ", waiting for a key"));
        EditorRun run;
        run.dir.write("font.fnt", old_font);
        auto send_it = [&](pid_t watcher) { send(c.to_the_editor ? editor_under(watcher) : watcher, c.signal_number); };
        PipedOptions paused = paused_in_its_write(run.dir.path, [&](pid_t watcher, int&) { send_it(watcher); });
        PtyOptions options;
        if (c.moment == Moment::saving) options.environment = paused.environment;
        run.start({"font.fnt"}, options);
        run.shows("glyph 65");
        run.type("jjl ");
        run.shows("[+]");
        if (c.moment == Moment::saving) {
            run.type(kSave);
            int unused = -1;
            paused.meanwhile(run.session->pid, unused);
        } else {
            send_it(run.session->pid);
        }
        int status = run.finish();
        // The editor ends as a hang-up ends it when its watcher is gone.
        int ended_by = c.signal_number == SIGKILL && !c.to_the_editor ? SIGKILL : c.signal_number;
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ended_by) << status;
        std::string after = read_file(run.dir.path / "font.fnt");
        EXPECT_TRUE(after == old_font || after == new_font) << "the font is not whole: " << after.size() << " bytes";
        bool saved = after == new_font;
        // A signal other than KILL waits for the save to finish.
        if (c.moment == Moment::saving && c.signal_number != SIGKILL) {
            EXPECT_TRUE(saved);
        }
        if (!saved) {
            ASSERT_TRUE(std::filesystem::exists(run.recovery())) << "the edit was not kept";
        }
        // Nothing left behind: no new file of a save cut short, no recovery
        // file once the saved font is in place.
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir.path))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        std::vector<std::string> expected = {"font.fnt"};
        if (!saved) expected.insert(expected.begin(), ".font.fnt.recovery");
        EXPECT_EQ(left, expected);

        // The next start offers the kept edit, unless the font holds it already.
        run.start({"font.fnt"});
        if (saved) {
            run.shows("glyph 65");
            run.type("q");
        } else {
            run.shows("font.fnt has an edit that was never saved,");
            run.shows("It changes glyph 65.");
            run.type("r");
            run.shows("the kept edit is back");
            run.type(":wq\r");
        }
        EXPECT_EQ(exit_code(run.finish()), 0);
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == new_font);
        EXPECT_FALSE(std::filesystem::exists(run.recovery()));
    }
}

TEST(Editor, RestoresTheTerminalOnEveryWayOut) {
    // Each to the editor itself, the crashes among them, and to the process the shell started.
    // (SIGPIPE and SIGXFSZ are ignored: a closed output and a size limit are write errors.)
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGABRT, SIGSEGV, SIGBUS,
                              SIGFPE, SIGKILL, SIGRTMIN}) {
        for (bool to_the_editor : {true, false}) {
            if (!to_the_editor && (signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE))
                continue;  // a fault is the process's own
            SCOPED_TRACE(std::string(strsignal(signal_number)) + (to_the_editor ? " to the editor" : " to the watcher"));
            EditorRun run;
            run.dir.write("font.fnt", edited_font());
            run.start({"font.fnt"});
            run.shows("glyph 65");
            pid_t watcher = run.session->pid;
            send(to_the_editor ? editor_under(watcher) : watcher, signal_number);
            int status = run.finish();
            int ended_by = signal_number == SIGKILL && !to_the_editor ? SIGKILL : signal_number;
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ended_by) << status;
            EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font());
        }
    }
}

// Ctrl-Z, then a SIGTSTP sent to the editor alone: either way the whole job
// stops (the shell sees it stopped), the terminal given back first.
TEST(Editor, CtrlZStopsItWithTheTerminalGivenBackAndContinuingDrawsItAgain) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    PtyOptions options;
    options.under_a_shell = true;
    run.start({"font.fnt"}, options);
    run.shows("glyph 65");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "Ctrl-Z" : "SIGTSTP to the editor");
        if (round == 0)
            run.type(kCtrlZ);
        else
            send(editor_under(run.session->pid), SIGTSTP);
        run.session->wait_stopped();
        run.session->wait_until(
            [&](const std::string& output) {
                run.screen.take(output);
                return !run.screen.own_screen;
            },
            "the shell's screen");
        EXPECT_TRUE(same_mode(run.session->mode(), run.session->initial_mode));
        EXPECT_TRUE(run.screen.cursor_shown);
        run.session->send_signal(SIGCONT);
        run.session->wait_for_line_mode(false);
        run.shows("glyph 65");
        EXPECT_TRUE(run.screen.own_screen && !run.screen.cursor_shown && run.screen.mouse_reported());
    }
    run.type("n");
    run.shows("glyph 66");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// Started in the background, as after "&" at a shell prompt, the whole job
// stops at the terminal, the process the shell started with the editor; TERM,
// then CONT, to that process (as the shell's "kill %1" sends them) ends it.
TEST(Editor, InTheBackgroundItStopsAtTheTerminalAndEndsWhenKilled) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    PtyOptions options;
    options.background = true;
    run.start({"font.fnt"}, options);
    run.session->wait_stopped();
    // The terminal stops the whole group at once, the watcher first of all; the
    // editor stops only once it has given the terminal back. A kill meanwhile
    // would come before its own stop, which would stop the watcher again.
    pid_t editor = editor_under(run.session->pid);
    EXPECT_TRUE(keep_trying([&] { return is_stopped(editor); })) << "the editor did not stop with its job";
    EXPECT_FALSE(std::filesystem::exists(run.recovery()));
    run.session->send_signal(SIGTERM);
    run.session->send_signal(SIGCONT);
    int status = run.finish();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
}

TEST(Editor, AResizeRedrawsAndATooSmallTerminalSaysHowLargeItMustBe) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.session->resize(60, 20);
    run.shows("80x24 needed: the terminal is 60x20. Make it larger, or");
    run.shows_row(1, "press q to quit.");
    run.session->resize(100, 30);
    run.shows("glyph 65");
    // Eight glyphs around the current one fit beside the drawing now, the last of them 70.
    run.shows("70 'F'");
    run.shows_row(28, "hjkl move  space toggle  d/e pen  n/N glyph  u undo  ^S save  q quit  ? all keys");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// While the screen is too small to show the editor, no key acts unseen: only
// q, which asks where it can be seen, a question's own keys, and Ctrl-L. The
// message wraps to the width, the size needed first.
TEST(Editor, OnATooSmallScreenOnlyQAndTheQuestionsItShowsAct) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("jjl ");
    run.shows("[+]");
    run.session->resize(10, 5);
    run.shows("is 10x5.");
    EXPECT_EQ(run.top_rows(5), (std::vector<std::string>{"80x24", "needed:", "the", "terminal", "is 10x5."}))
        << run.screen.picture();
    // Unseen, none of these clears, inks, undoes or types.
    run.type("Xiu :w\r" + kSave);
    run.type("q");
    run.shows("Save the");
    run.shows_row(4, "80x24");
    EXPECT_EQ(run.top_rows(5), (std::vector<std::string>{"Save the", "changes to", "font.fnt?", "y/n/c", "80x24"}))
        << run.screen.picture();
    run.type("c");
    run.hides("Save the");
    // Taller than needed but too narrow: too small all the same.
    run.session->resize(50, 32);
    run.shows("80x24 needed: the terminal is 50x32.");
    run.type("Xiu :w\r" + kSave + "q");
    run.shows("Save the");
    run.type("c");
    run.hides("Save the");
    run.session->resize(40, 10);
    run.shows("80x24 needed: the terminal is 40x10.");
    run.shows("(there are unsaved changes: it asks");
    run.type("q");
    run.shows("Save the changes to font.fnt? y/n/c");
    run.type("y");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == toggled(edited_font(), 2, 1)) << "only the change made in view";
    EXPECT_FALSE(std::filesystem::exists(run.recovery()));

    // The question about a kept edit, asked on a small screen, shows whole.
    EditorRun next;
    next.dir.write("font.fnt", edited_font());
    leave_an_edit(next, "font.fnt", " ");
    PtyOptions small;
    small.columns = 40;
    small.rows = 10;
    next.start({"font.fnt"}, small);
    next.shows("font.fnt has an unsaved edit: r recover,");
    next.shows("d discard, q quit");
    next.type("r");
    next.shows("80x24 needed: the terminal is 40x10.");
    next.session->resize(80, 24);
    next.shows("the kept edit is back");
    next.type(":q!\r");
    EXPECT_EQ(exit_code(next.finish()), 0);
}

TEST(Editor, APixelToggledWritesAFewDozenBytes) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("jjjl ");  // the first change marks the title too
    run.shows("[+]");
    run.type("l");
    run.shows("row 4, column 3");
    std::size_t before = run.session->output.size();
    run.type(" ");  // within the glyph's box: its numbers stay
    run.shows("\xE2\x94\x82" + kInked + kInked + kCursorOnInk);
    std::size_t written = run.session->output.size() - before;
    EXPECT_LE(written, 64U) << testing::PrintToString(run.session->output.substr(before));
    run.type(":q!\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font()) << ":q! discards";
    EXPECT_FALSE(std::filesystem::exists(run.recovery()));
}

// Waits until row `number` (from 0) holds `text`.
bool row_holds(EditorRun& run, int number, const std::string& text) {
    bool shown = run.session->wait_until(
        [&](const std::string& output) {
            run.screen.take(output);
            return run.screen.row(number).find(text) != std::string::npos;
        },
        "row " + std::to_string(number) + " holding " + testing::PrintToString(text));
    if (!shown) ADD_FAILURE() << "the screen:\n" << run.screen.picture();
    return shown;
}

// The baseline the drawing shades below is export's: the rows above it are
// the BDF's FONT_ASCENT. The x-height and the cap height are the tops of 'x'
// and 'H', marked beside their rows; each follows the drawing, or a pin.
TEST(Editor, TheGuidesStandOnTheRowsExportUses) {
    EditorRun run;
    run.dir.write("font.fnt", build_font(run.dir, "glyph 72\n........\n........\n#...#...\n#...#...\n#...#...\n#####...\n"
                                                  "#...#...\n#...#...\n#...#...\n#...#...\n"
                                                  "glyph 69\n........\n........\n#####...\n#.......\n#.......\n####....\n"
                                                  "#.......\n#.......\n#.......\n#####...\n"
                                                  "glyph 120\n........\n........\n........\n........\n........\n#...#...\n"
                                                  ".#.#....\n..#.....\n.#.#....\n#...#...\n"
                                                  "glyph 112\n........\n........\n........\n........\n........\n####....\n"
                                                  "#...#...\n#...#...\n####....\n#.......\n#.......\n#.......\n"));
    PipedRun exported = run_piped({GLYPHPAD_PATH, "export", "font.fnt", "font.bdf"}, run.dir.path, "");
    ASSERT_EQ(exit_code(exported.status), 0) << exported.errors;
    std::string bdf = read_file(run.dir.path / "font.bdf");
    std::size_t at = bdf.find("\nFONT_ASCENT ");
    ASSERT_NE(at, std::string::npos) << bdf;
    int ascent = std::atoi(bdf.c_str() + at + 13);
    ASSERT_GT(ascent, 2);
    ASSERT_LT(ascent, 12);
    const std::string shaded = "\xE2\x96\x91\xE2\x96\x91";  // a blank below the baseline
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("fH");
    run.shows("glyph 72 'H'");
    std::string baseline = std::to_string(ascent);
    run.shows("baseline   " + std::string(baseline.size() < 2 ? " " : "") + baseline + "  auto");
    row_holds(run, 2 + ascent, shaded);
    EXPECT_EQ(run.screen.row(1 + ascent).find(shaded), std::string::npos) << "the row the letters stand on";
    run.shows("x-height    " + std::to_string(ascent - 5) + "  auto");
    run.shows("cap height  " + std::to_string(ascent - 2) + "  auto");
    EXPECT_EQ(run.screen.row(2 + 5).substr(run.screen.row(2 + 5).find("\xE2\x94\x82", 3) + 3, 1), "x");
    EXPECT_EQ(run.screen.row(2 + 2).substr(run.screen.row(2 + 2).find("\xE2\x94\x82", 3) + 3, 1), "H");
    // Pinned, the shade moves; auto gives it back to the letters.
    run.type(":baseline 6\r");
    run.shows("baseline    6  pinned");
    row_holds(run, 2 + 6, shaded);
    EXPECT_EQ(run.screen.row(2 + 5).find(shaded), std::string::npos);
    run.type(":baseline auto\r");
    run.shows("baseline   " + std::string(baseline.size() < 2 ? " " : "") + baseline + "  auto");
    run.type(":xheight 9\r");
    run.shows("x-height    9  pinned");
    run.type(":capheight 13\r");
    run.shows("capheight takes a number of rows from 0 to 12");
    // 'x' cleared, no lowercase letter gives an x-height; H's top rows cleared, the cap height follows.
    run.type(":xheight auto\r" "fxX");
    run.shows("x-height    -  none");
    run.type("fHjj" "e7l" "j7h\x1b");
    run.shows("cap height  " + std::to_string(ascent - 4) + "  auto");
    run.type(":q!\ry");
    run.finish();
}

TEST(Editor, DrawsWithAsciiWhereTheLocaleIsNotUtf8) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    PtyOptions options;
    options.environment = {"LC_ALL=C"};
    run.start({"font.fnt"}, options);
    run.shows_row(1, "+----------------+  glyph 65 'A'");
    run.shows("|. ######. . . . |");
    EXPECT_EQ(run.screen.row(4).substr(0, 18), "|. ######. . . . |");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// The editor and sample read the locale one way: where one draws beyond ASCII,
// so does the other.
TEST(Editor, DrawsBeyondAsciiWhereSampleDrawsHalfBlocks) {
    struct Case {
        std::vector<std::string> environment;
        bool unicode;
    };
    const Case cases[] = {
        {{"LC_ALL=UTF-8"}, true},  // a codeset alone, as some systems set it
        {{"LC_ALL=", "LC_CTYPE=fr_FR.utf8@euro"}, true},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=C.UTF-8"}, true},
        {{"LC_ALL=C"}, false},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=fr_FR.ISO-8859-1"}, false},
        {{"LC_ALL=", "LC_CTYPE=", "LANG=UTF8ish_XX"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.environment));
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        PipedOptions piped;
        piped.environment = c.environment;
        PipedRun sample = run_piped(with_arguments(GLYPHPAD_PATH, {"sample", "font.fnt", "A"}), run.dir.path, "", piped);
        bool half_blocks = sample.output.find("\xE2\x96\x80") != std::string::npos ||  // U+2580, U+2584
                           sample.output.find("\xE2\x96\x84") != std::string::npos;
        EXPECT_EQ(half_blocks, c.unicode) << sample.output;
        PtyOptions options;
        options.environment = c.environment;
        run.start({"font.fnt"}, options);
        run.shows("glyph 65 'A'");
        EXPECT_EQ(run.screen.row(1).rfind('+', 0) != 0, c.unicode) << run.screen.row(1);
        run.type("q");
        EXPECT_EQ(exit_code(run.finish()), 0);
    }
}

TEST(Editor, QuittingWithUnsavedChangesAsksFirst) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type(" q");
    run.shows("Save the changes to font.fnt? (y)es, (n)o, (c)ancel");
    run.type("c");  // back to the drawing
    run.shows("hjkl move");
    run.type("\x18");  // Ctrl-X, as in nano
    run.shows("Save the changes to font.fnt?");
    run.type("n");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font());
    EXPECT_FALSE(std::filesystem::exists(run.recovery()));

    // A save, an undo of what was saved, and a new change: as many steps done
    // as when saved, but the font is neither what the file holds nor that.
    EditorRun again;
    again.dir.write("font.fnt", edited_font());
    again.start({"font.fnt"});
    again.shows("glyph 65");
    again.type("jjl " + kSave);
    again.shows("wrote font.fnt");
    again.type("u");
    again.shows("[+]");
    again.type("l q");
    again.shows("Save the changes to font.fnt?");
    again.type("y");
    EXPECT_EQ(exit_code(again.finish()), 0);
    EXPECT_TRUE(read_file(again.dir.path / "font.fnt") == toggled(edited_font(), 2, 2));
    EXPECT_FALSE(std::filesystem::exists(again.recovery()));
}

TEST(Editor, ASecondEditorOfTheFontNeitherTakesItsEditNorWritesOverItsSave) {
    EditorRun first;
    first.dir.write("font.fnt", edited_font());
    first.start({"font.fnt"});
    first.shows("glyph 65");
    first.type(" ");
    first.shows("[+]");
    {
        EditorRun second;
        second.start({"font.fnt"}, {}, first.dir.path);
        EXPECT_EQ(exit_code(second.finish()), 1);
        EXPECT_NE(second.session->output.find("font.fnt: is being edited by another glyphpad, which holds .font.fnt.recovery"),
                  std::string::npos)
            << second.session->output;
    }
    // A second editor opened after the first saved is told the font changed when it saves.
    first.type(kSave);
    first.hides("[+]");
    EditorRun second;
    second.start({"font.fnt"}, {}, first.dir.path);
    second.shows("glyph 65");
    first.type(" ");
    first.shows("[+]");
    first.type(kSave);
    first.hides("[+]");
    second.type("j " + kSave);
    second.shows("font.fnt has changed on disk since it was read: write over it? (y)es, (n)o");
    second.type("n");
    second.shows("not written");
    second.type(":q!\r");
    EXPECT_EQ(exit_code(second.finish()), 0);
    first.type("q");
    EXPECT_EQ(exit_code(first.finish()), 0);
    EXPECT_TRUE(read_file(first.dir.path / "font.fnt") == edited_font()) << "the first editor's two saves";
}

// A second editor opened before the first made a change keeps trying to keep
// its edit, saying meanwhile that it is not kept; once the first lets the
// recovery file go (its save), the second's next change is kept there.
TEST(Editor, ASecondEditorKeepsItsEditOnceTheFirstLetsTheRecoveryFileGo) {
    EditorRun first;
    first.dir.write("font.fnt", edited_font());
    first.start({"font.fnt"});
    first.shows("glyph 65");
    EditorRun second;
    second.start({"font.fnt"}, {}, first.dir.path);
    second.shows("glyph 65");
    first.type(" ");
    first.shows("[+]");
    const std::string unkept = "another glyphpad holds .font.fnt.recovery: the edit is not kept";
    second.type("jjl ");
    second.shows(unkept);
    second.type("l");  // told for as long as it is so, not once
    second.shows("row 3, column 3");
    second.shows(unkept);
    first.type(kSave);
    first.shows("wrote font.fnt");
    second.type(" ");
    second.hides(unkept);
    EXPECT_TRUE(std::filesystem::exists(first.recovery())) << second.screen.picture();
    send(editor_under(second.session->pid), SIGKILL);
    second.finish();
    first.type("q");
    EXPECT_EQ(exit_code(first.finish()), 0);
    second.start({"font.fnt"}, {}, first.dir.path);
    second.shows("font.fnt has an edit that was never saved,");
    second.shows("font.fnt itself has changed since that edit began.");
    second.type("r");
    second.shows("the kept edit is back");
    second.type(":wq\r");
    EXPECT_EQ(exit_code(second.finish()), 0);
    EXPECT_TRUE(read_file(first.dir.path / "font.fnt") == toggled(toggled(edited_font(), 2, 1), 2, 2))
        << "the second editor's two pixels, over the first's save";
}

// A count before a move, a shift or the pen does it that many times, as far
// as the cell's edge; gg and G (with a count: that glyph), w and b (the runs of
// ink) jump.
TEST(Editor, CountsAndJumpsMoveAsFarAsTheyAndTheCellSay) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    const std::pair<std::string, std::string> steps[] = {
        {"w", "row 3, column 2"},   // the A's first run of ink
        {"2w", "row 4, column 5"},  // past the run at row 4, column 1
        {"b", "row 4, column 1"},
        {"20l", "row 4, column 8"},  // a count past the edge stops there
        {"20j", "row 12, column 8"},
        {"3k", "row 9, column 8"},
        {"gg", "glyph 0"},
        {"G", "glyph 254"},
        {"65G", "glyph 65 'A'"},
        {"3", "3"},  // the count, told as it is typed
        {"0", "30"},
    };
    for (const auto& [keys, shown] : steps) {
        SCOPED_TRACE(keys);
        run.type(keys);
        run.shows(shown);
    }
    run.type("\x1b");  // no key follows the count: Esc is a key of its own, which drops it
    run.type("2L0d3l\x1b" + kSave);  // the drawing two pixels right; a pen stroke of four pixels in row 9
    run.shows("wrote font.fnt");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    std::string expected = edited_font();
    GlyphRecord a{2, 7, 7, {0, 0, 0x1C, 0x22, 0x22, 0x3E, 0x22, 0x22, 0xF2, 0, 0, 0}};
    expected.replace(record_at(65), kRecordSize, glyph_bytes(a));
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == expected);
}

// The map shows every glyph at once, 16 to a row as the sheet lays them out:
// any glyph is four keys away (m, its two hex digits, Enter).
TEST(Editor, TheMapShowsEveryGlyphAndReachesAnyInFourKeys) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("m");
    run.shows("Enter takes it");
    run.shows("4_");
    EXPECT_TRUE(run.screen.shows(" A ")) << run.screen.picture();  // the glyphs as their characters
    run.type("j");  // a row down: 'Q'
    run.shows("81 'Q'");
    run.type("\x1b");  // left, nothing chosen
    run.shows("glyph 65 'A'");
    EXPECT_FALSE(run.screen.shows("Enter takes it"));
    run.type("m07\r");  // a control, by its place
    run.shows("glyph 7");
    run.type("mff");
    run.shows("the font's last glyph is 0xFE, 254");
    run.type("fe\r");
    run.shows("glyph 254");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// The glyph and the sample line a font was left at come back at its next edit,
// under any of its names; they are kept in the user's state folder, never
// beside the font.
TEST(Editor, TheGlyphAndSampleLineAFontWasLeftAtComeBack) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    std::filesystem::create_symlink("font.fnt", run.dir.path / "link.fnt");
    // The rows the sample line is drawn in, from its label down (a frame may
    // come in several reads: each is waited for as a whole).
    auto sample_rows = [&run] {
        std::vector<std::string> rows = run.top_rows(24);
        auto label = std::find_if(rows.begin(), rows.end(),
                                  [](const std::string& row) { return row.find("sample (t types") == 0; });
        if (rows.end() - label < 2) return std::vector<std::string>{};
        return std::vector<std::string>(label, rows.end() - 2);
    };
    auto wait_for_sample = [&](const std::function<bool(const std::vector<std::string>&)>& done, const char* what) {
        bool shown = run.session->wait_until(
            [&](const std::string& output) {
                run.screen.take(output);
                return done(sample_rows());
            },
            what);
        if (!shown) ADD_FAILURE() << "the screen:\n" << run.screen.picture();
    };
    run.start({"font.fnt"});
    run.shows("hjkl move");
    const std::vector<std::string> as_it_began = sample_rows();
    run.type("5ntBAD\r");  // glyph 70, and a sample of its own
    run.shows("glyph 70 'F'");
    std::vector<std::string> bad;
    wait_for_sample(
        [&](const std::vector<std::string>& rows) {
            bad = rows;
            return !rows.empty() && rows != as_it_began;
        },
        "the sample BAD");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
    std::vector<std::string> beside;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path))
        beside.push_back(entry.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"font.fnt", "link.fnt"}));
    EXPECT_TRUE(std::filesystem::exists(run.state.path / "glyphpad" / "edit-places"));
    run.start({"link.fnt"});
    run.shows("glyph 70 'F'");
    wait_for_sample([&](const std::vector<std::string>& rows) { return rows == bad; }, "the sample as it was left");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// A font saved meanwhile by another editor: the recovery puts back only the
// glyph the lost edit changed, and says which glyph changed on disk, which it
// keeps as the save left it.
TEST(Editor, ARecoveryAfterASaveMeanwhilePutsBackOnlyWhatTheEditChanged) {
    EditorRun lost;
    lost.dir.write("font.fnt", edited_font());
    lost.start({"font.fnt"});
    lost.shows("glyph 65");
    lost.type("jjl ");  // glyph 65, the pixel at row 2, column 1
    lost.shows("[+]");
    send(editor_under(lost.session->pid), SIGKILL);
    lost.finish();
    std::string saved = edited_font();
    std::size_t pixel = record_at(66) + 3 + 2;  // another editor's change to glyph 66, saved
    saved[pixel] = static_cast<char>(saved[pixel] ^ 0x40);
    lost.dir.write("font.fnt", saved);
    lost.start({"font.fnt"});
    lost.shows("font.fnt has an edit that was never saved,");
    lost.shows("It changes glyph 65.");
    lost.shows("Changed on disk: glyph 66;");
    lost.type("r");
    lost.shows("the kept edit is back");
    lost.type(":wq\r");
    EXPECT_EQ(exit_code(lost.finish()), 0);
    EXPECT_TRUE(read_file(lost.dir.path / "font.fnt") == toggled(saved, 2, 1)) << "glyph 66 as saved, glyph 65 as edited";
}

// A recovery file that is not the user's own (a link, a pipe, a file others
// may write, another user's in a folder everyone writes to) is neither offered
// nor written, nor removed; the editor says what it is, and that the edit is
// not kept.
// A recovery file removed while the editor holds it (a cleaner of dot files)
// is made again at the next change: the edit is never kept in a file no name
// leads to.
// Moved away, and a copy put back in its place (a backup's restore): the moved
// file is left as it was, and the copy, an edit left behind, too; the editor
// says that its edit is not kept.
TEST(Editor, ARecoveryFileRemovedWhileItIsHeldIsMadeAgain) {
    for (bool copy_put_back : {false, true}) {
        SCOPED_TRACE(copy_put_back ? "moved away, a copy put back" : "removed");
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        run.start({"font.fnt"});
        run.shows("glyph 65");
        run.type("jjl ");
        run.shows("[+]");
        ASSERT_TRUE(std::filesystem::exists(run.recovery()));
        const std::filesystem::path moved = run.dir.path / "moved.recovery";
        std::string held;
        if (copy_put_back) {
            std::filesystem::rename(run.recovery(), moved);
            held = read_file(moved);
            std::filesystem::copy_file(moved, run.recovery());
            std::filesystem::permissions(run.recovery(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        } else {
            std::filesystem::remove(run.recovery());
        }
        run.type("l :w copy.fnt\r");  // the edit is (2,1) and (2,2) now, and written: the keys before it are taken
        run.shows("wrote copy.fnt");
        EXPECT_TRUE(std::filesystem::exists(run.recovery()));
        if (copy_put_back) {
            run.type("l ");
            run.shows(".font.fnt.recovery holds an edit another glyphpad left: this one is not kept");
            EXPECT_TRUE(read_file(moved) == held) << "the moved file was written into";
            EXPECT_TRUE(read_file(run.recovery()) == held) << "the copy was written over";
        }
        send(editor_under(run.session->pid), SIGKILL);
        run.finish();
        std::filesystem::remove(moved);
        run.start({"font.fnt"});
        run.shows("It changes glyph 65.");
        run.type("r");
        run.shows("the kept edit is back");
        run.type(":wq\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
        std::string kept = toggled(edited_font(), 2, 1);  // the copy's edit
        EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == (copy_put_back ? kept : toggled(kept, 2, 2)));
    }
}

TEST(Editor, ARecoveryFileNotTheUsersOwnIsNeitherOfferedNorWritten) {
    struct Case {
        const char* what;
        std::function<void(EditorRun&)> make;  // makes .font.fnt.recovery
        const char* told;
        bool as_another_user;
        bool needs_root = false;  // to give a file to another user
    };
    const Case cases[] = {
        {"a symbolic link", [](EditorRun& run) {
             run.dir.write("victim.txt", "kept as it is\n");
             std::filesystem::create_symlink("victim.txt", run.recovery());
         }, ".font.fnt.recovery is a symbolic link", false},
        {"a pipe", [](EditorRun& run) { ASSERT_EQ(mkfifo(run.recovery().c_str(), 0600), 0); },
         ".font.fnt.recovery is not a regular file", false},
        {"the user's own, that others may write", [](EditorRun& run) {
             leave_an_edit(run, "font.fnt", " ");
             std::filesystem::permissions(run.recovery(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::group_write | std::filesystem::perms::others_write);
         }, ".font.fnt.recovery has mode 0622, not 0600", false},
        {"another user's, in a sticky folder", [](EditorRun& run) {
             leave_an_edit(run, "font.fnt", " ");
             std::filesystem::permissions(run.recovery(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                              std::filesystem::perms::others_read | std::filesystem::perms::others_write);
             std::filesystem::permissions(run.dir.path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
             ASSERT_EQ(chown((run.dir.path / "font.fnt").c_str(), 65534, 65534), 0);
         }, ".font.fnt.recovery is root's (user 0), not yours", true},
        {"another user's, of the mode the editor gives its own", [](EditorRun& run) {
             leave_an_edit(run, "font.fnt", " ");
             ASSERT_EQ(chown(run.recovery().c_str(), 4321, 4321), 0);  // a user of no name, whose message fits the line
         }, ".font.fnt.recovery is user 4321's, not yours", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.as_another_user || c.needs_root) && geteuid() != 0) {
            std::cout << "skipped (needs root, to run the editor as another user): " << c.what << "\n";
            continue;
        }
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        c.make(run);
        std::map<std::string, std::string> before = contents_of(run.dir.path);
        PtyOptions options;
        options.unprivileged = c.as_another_user;
        run.start({"font.fnt"}, options);
        run.shows(std::string(c.told) + ": not offered, nor written");
        EXPECT_FALSE(run.screen.shows("has an edit that was never saved")) << run.screen.picture();
        run.type(" ");
        run.shows(std::string(c.told) + ": the edit is not kept");
        run.type("j ");
        run.shows(std::string(c.told) + ": the edit is not kept");
        run.type(":q!\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
        std::map<std::string, std::string> after = contents_of(run.dir.path);
        after.erase("glyphpad");  // the copy a run as another user starts
        EXPECT_EQ(after, before);
        EXPECT_TRUE(std::filesystem::is_symlink(run.recovery()) || std::filesystem::exists(run.recovery()));
    }
}

// The recovery file lies beside the file the font's name leads to: edited
// through a link, then under its own name, the edit is offered, and two
// editors under the two names see each other.
TEST(Editor, TheRecoveryFileLiesBesideTheFileALinkLeadsTo) {
    EditorRun run;
    std::filesystem::create_directory(run.dir.path / "real");
    run.dir.write("real/font.fnt", edited_font());
    std::filesystem::create_symlink("real/font.fnt", run.dir.path / "link.fnt");
    run.start({"link.fnt"});
    run.shows("glyph 65");
    run.type("jjl ");
    run.shows("[+]");
    EXPECT_TRUE(std::filesystem::exists(run.dir.path / "real" / ".font.fnt.recovery"));
    EXPECT_FALSE(std::filesystem::exists(run.dir.path / ".link.fnt.recovery"));
    {
        EditorRun other;
        other.start({"real/font.fnt"}, {}, run.dir.path);
        EXPECT_EQ(exit_code(other.finish()), 1);
        EXPECT_NE(other.session->output.find("real/font.fnt: is being edited by another glyphpad, which holds "
                                             "real/.font.fnt.recovery"),
                  std::string::npos)
            << other.session->output;
    }
    send(editor_under(run.session->pid), SIGKILL);
    run.finish();
    run.start({"real/font.fnt"});
    run.shows("real/font.fnt has an edit that was never saved,");
    run.type("r");
    run.shows("the kept edit is back");
    run.type(":wq\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "real" / "font.fnt") == toggled(edited_font(), 2, 1));
    EXPECT_TRUE(std::filesystem::is_symlink(run.dir.path / "link.fnt"));
}

// A backslash is a byte of a name here like any other, not a folder's end:
// the recovery file of x\y.fnt is .x\y.fnt.recovery beside it.
TEST(Editor, ABackslashInTheFontsNameIsPartOfItsRecoveryFilesName) {
    EditorRun run;
    run.dir.write("x\\y.fnt", edited_font());
    run.start({"x\\y.fnt"});
    run.shows("glyph 65");
    run.type("jjl ");
    run.shows("[+]");
    EXPECT_TRUE(std::filesystem::exists(run.recovery("x\\y.fnt")));
    EXPECT_FALSE(std::filesystem::exists(run.dir.path / "x\\.y.fnt.recovery"));
    run.type(":q!\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// A font whose name is as long as a folder takes (255 bytes) has a recovery
// file of a shorter name, found again at the next start.
TEST(Editor, AFontOfTheLongestNameKeepsItsEditUnderAShorterName) {
    EditorRun run;
    const std::string name = std::string(251, 'a') + ".fnt";
    run.dir.write(name, edited_font());
    run.start({name});
    run.shows("glyph 65");
    run.type("jjl ");
    run.shows("[+]");
    std::vector<std::string> recovery;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path))
        if (entry.path().filename() != name) recovery.push_back(entry.path().filename().string());
    ASSERT_EQ(recovery.size(), 1U);
    EXPECT_EQ(recovery[0].substr(0, 65), "." + std::string(64, 'a'));
    EXPECT_EQ(recovery[0].size(), 1U + 64 + 1 + 16 + 9) << recovery[0];
    send(editor_under(run.session->pid), SIGKILL);
    run.finish();
    run.start({name});
    run.shows("has an edit that was never saved,");
    run.type("r");
    run.shows("the kept edit is back");
    run.type(":wq\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / name) == toggled(edited_font(), 2, 1));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path), {}), 1) << "the recovery file is gone";
}

// The font replaced meanwhile by a file of another kind (a dump written over
// it, say): saving asks first, as for any change on disk, and then still
// refuses to write a font over the text; the edit stays kept.
TEST(Editor, ASaveWritesOverNoFileOfAnotherKind) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    const std::string text = "# a glyphpad text\nglyph 65\n########\n";
    run.dir.write("font.fnt", text);
    run.type(" " + kSave);
    run.shows("font.fnt has changed on disk since it was read: write over it?");
    run.type("y");
    run.shows("font.fnt is a glyphpad text now: no font is written over it");
    EXPECT_EQ(read_file(run.dir.path / "font.fnt"), text);
    EXPECT_TRUE(std::filesystem::exists(run.recovery()));
    run.type(":q!\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// A font the user may not write is marked so; Ctrl-S fails, and :w FILE,
// :saveas FILE and :wq FILE write the edit elsewhere, by the same safe
// replace and refusals as every output: no file that exists without '!', none
// of another kind, nothing but a regular file.
TEST(Editor, AReadOnlyFontIsMarkedAndItsEditSavedElsewhere) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.dir.write("notes.txt", "notes\n");
    PtyOptions options;
    if (geteuid() == 0) {  // the font is root's, the folder and the notes the user nobody's, who edits
        options.unprivileged = true;
        ASSERT_EQ(chown(run.dir.path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown((run.dir.path / "notes.txt").c_str(), 65534, 65534), 0);
    }
    std::filesystem::permissions(run.dir.path / "font.fnt", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
    run.start({"font.fnt"}, options);
    run.shows("glyphpad edit  font.fnt [read-only]");
    run.type("jjl " + kSave);
    run.shows("font.fnt cannot be written: Permission denied (:saveas FILE saves elsewhere)");
    run.type(":w copy.fnt\r");
    run.shows("wrote copy.fnt: 3943 bytes (font.fnt is not saved)");
    run.shows("glyphpad edit  font.fnt [+] [read-only]");
    run.type(":w copy.fnt\r");
    run.shows("copy.fnt exists: :w! FILE writes over it");
    run.type(":w! notes.txt\r");
    run.shows("notes.txt is a plain text: no font is written over it");
    run.type(":saveas! .font.fnt.recovery\r");  // where the edit is kept
    run.shows(".font.fnt.recovery is a glyphpad recovery file: no font is written over it");
    run.type(":w /dev/null\r");
    run.shows("/dev/null is not a regular file: the editor writes a font to a file");
    run.type(":w new.PNG\r");  // a new file, but a name of another kind's
    run.shows("new.PNG is a PNG picture's name (.png): a font takes .fnt or another ending");
    run.type(":w notes.txt\r");  // there, and of another kind: no :w! is offered
    run.shows("notes.txt is a plain text: no font is written over it");
    run.type(":w! ./font.fnt\r");  // the font itself, under another name: saved, as Ctrl-S saves it
    run.shows("font.fnt cannot be written: Permission denied");
    run.type(":saveas mine.fnt\r");
    run.shows("wrote mine.fnt: 3943 bytes");
    EXPECT_TRUE(run.screen.row(0).find(" glyphpad edit  mine.fnt   main/grec") == 0) << run.screen.picture();
    run.type("l ");
    run.shows("[+]");
    EXPECT_TRUE(std::filesystem::exists(run.dir.path / ".mine.fnt.recovery"));
    run.type(":wq other.fnt\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    const std::string once = toggled(edited_font(), 2, 1);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font());
    EXPECT_TRUE(read_file(run.dir.path / "copy.fnt") == once);
    EXPECT_TRUE(read_file(run.dir.path / "mine.fnt") == once);
    EXPECT_TRUE(read_file(run.dir.path / "other.fnt") == toggled(once, 2, 2));
    EXPECT_EQ(read_file(run.dir.path / "notes.txt"), "notes\n");
    EXPECT_FALSE(std::filesystem::exists(run.dir.path / "new.PNG"));
    EXPECT_FALSE(std::filesystem::exists(run.dir.path / ".mine.fnt.recovery"));
    EXPECT_FALSE(std::filesystem::exists(run.dir.path / ".font.fnt.recovery"));
}

// A save that cannot be written whole (here a file-size limit, as a full
// disk) says so, and leaves the font as it was.
TEST(Editor, ASaveThatFailsLeavesTheFontAsItWas) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    PtyOptions options;
    options.file_size_limit = 2000;
    run.start({"font.fnt"}, options);
    run.shows("glyph 65");
    run.type(" ");
    run.shows(".font.fnt.recovery: File too large: the edit is not kept");
    EXPECT_FALSE(std::filesystem::exists(run.recovery())) << "a recovery file cut short takes the room the save needs";
    run.type(kSave);
    run.shows("font.fnt cannot be written: File too large; it is as it was");
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font());
    run.type("q");
    run.shows("Save the changes to font.fnt?");
    run.type("n");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path), {}), 1) << "a file was left beside the font";
}

// A paste is text, never keys: in the drawing it is the sample line, in a
// line typed at the bottom the rest of the line; a paste holding ZZ or :q!
// neither saves nor quits.
TEST(Editor, APasteIsTextNotKeys) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    EXPECT_TRUE(run.screen.paste_bracketed);
    run.type(" ");
    run.shows("[+]");
    run.session->paste("\x1b[200~ZZ:q!\rAB\x1b[201~");
    run.shows("the pasted text is the sample line");
    run.type(":");
    run.session->paste("\x1b[200~66\x1b[201~");
    run.shows(":66");
    run.type("\r");
    run.shows("glyph 66");
    run.type("f");
    run.session->paste("\x1b[200~q\x1b[201~");
    run.shows("a paste is taken as the sample line, or into a line typed at the bottom");
    run.type("q");
    run.shows("Save the changes to font.fnt?");
    run.session->paste("\x1b[200~y\x1b[201~");  // no answer
    run.type("n");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == edited_font());
}

// A line end in a pasted text is not lost: "AB", a line end and "CD" are
// never the sample "ABCD".
TEST(Editor, ALineEndInAPastedSampleIsNotLost) {
    const std::string help = "hjkl move  space toggle  d/e pen  n/N glyph  u undo  ^S save  q quit  ? all keys";
    std::vector<std::string> samples;
    for (bool pasted : {true, false}) {
        SCOPED_TRACE(pasted ? "pasted" : "typed");
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        run.start({"font.fnt"});
        run.shows_row(22, help);
        if (pasted) {
            run.session->paste("\x1b[200~AB\nCD\x1b[201~");
            run.shows_row(23, "the pasted text is the sample line");  // the bottom row, drawn last
        } else {
            run.type("t");
            run.shows("Enter takes the line");
            run.type("ABCD\r");
            run.shows_row(22, help);
            run.shows_row(23, "");
        }
        std::vector<std::string> rows = run.top_rows(22);
        samples.push_back(testing::PrintToString(std::vector<std::string>(rows.begin() + 15, rows.end())));
        run.type(":q!\r");
        EXPECT_EQ(exit_code(run.finish()), 0);
    }
    EXPECT_NE(samples[0], samples[1]);
}

// A recovered edit is one step from the font on disk: u takes it back whole,
// Ctrl-R brings it again.
TEST(Editor, ARecoveredEditIsOneStepFromTheFontOnDisk) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    leave_an_edit(run, "font.fnt", "jjl n ");
    run.start({"font.fnt"});
    run.shows("It changes glyphs 65, 66.");
    run.type("r");
    run.shows("the kept edit is back (u takes it back)");
    run.type("u");
    run.shows("undone: glyph 65 and 1 more");
    run.hides("[+]");
    run.type("u");
    run.shows("nothing to undo: this is the font as it was opened");
    run.type("\x12");  // Ctrl-R
    run.shows("redone: glyph 65 and 1 more");
    run.shows("[+]");
    run.type(":wq\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
    std::string expected = toggled(edited_font(), 2, 1);
    std::size_t row_3 = record_at(66) + 3 + 2;  // glyph 66's (2, 1) too
    expected[row_3] = static_cast<char>(static_cast<unsigned char>(expected[row_3]) ^ 0x40);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == expected);
}

// A line typed at the bottom is never cut short unseen (a path cut short names
// another file): a long one shows its end, one too long for the line is
// refused whole; and a paste whose end never comes is given up with Esc.
TEST(Editor, ALongLineIsShownByItsEndAndNeverCutUnseen) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    const std::string folder = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    std::filesystem::create_directories(run.dir.path / folder);
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("jjl :w " + folder + "/copy.fnt");
    run.shows("ccc/copy.fnt");
    EXPECT_EQ(run.screen.row(23), ":<" + std::string(67, 'c') + "/copy.fnt") << run.screen.picture();
    run.type("\r");
    run.shows("wrote " + folder.substr(0, 60));
    EXPECT_TRUE(read_file(run.dir.path / folder / "copy.fnt") == toggled(edited_font(), 2, 1));
    run.type(":");
    run.session->paste("\x1b[200~" + std::string(5000, 'x') + "\x1b[201~");
    run.shows("the line is full: it takes at most 4111 bytes");
    run.type("\x1b");
    run.shows("hjkl move");
    run.session->paste("\x1b[200~abc");  // and no end
    run.shows("a paste that never ended: Esc or Ctrl-C gives it up");
    run.type("\x1b");
    run.shows("the paste is given up");
    run.type(":q!\r");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// f takes Ctrl with a letter as the control character it is: Ctrl-A is U+0001.
TEST(Editor, FindTakesCtrlWithALetterAsItsControlCharacter) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("f\x01");
    run.shows("glyph 1");
    EXPECT_EQ(run.screen.row(1).substr(run.screen.row(1).size() - 9), "  glyph 1");
    run.type("f\t");
    run.shows("glyph 9");
    EXPECT_EQ(run.screen.row(1).substr(run.screen.row(1).size() - 9), "  glyph 9");
    run.type("f\r");
    run.shows("f takes a character, or Ctrl with a letter: :NUMBER goes to any glyph");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

TEST(Editor, QuestionMarkShowsEveryKey) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("?");
    run.shows("glyphpad edit: every key");
    run.shows("Any key goes back.");
    run.type("x");  // goes back, and does nothing else
    run.shows("glyph 65");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// The help screen shows every line the key table gives a key, where the table
// puts it: the table is what the help screen is drawn from.
TEST(Editor, TheHelpScreenShowsEachKeysLineOfTheKeyTable) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("?");
    run.shows("Any key goes back.");
    int lines = 0;
    for (const KeyCommand& command : key_table()) {
        if (command.help == nullptr) continue;
        std::string text = command.help->text;
        int row = command.help->row;
        for (std::size_t start = 0; start <= text.size(); ++row) {
            std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            std::string shown = run.screen.row(row);
            EXPECT_EQ(shown.substr(std::min(shown.size(), static_cast<std::size_t>(command.help->column)), line.size()),
                      line)
                << "the help line of " << command.manual_name << ", row " << row << ":\n"
                << run.screen.picture();
            start = end + 1;
            ++lines;
        }
    }
    EXPECT_GT(lines, 20);
    run.type("x");
    run.shows("glyph 65");
    run.type("q");
    EXPECT_EQ(exit_code(run.finish()), 0);
}

// The manual's part on the editor, from its heading to the next.
std::string editor_part_of_manual() {
    std::string page = read_file(GLYPHPAD_MANUAL);
    std::size_t start = page.find("\n.SH THE EDITOR\n");
    EXPECT_NE(start, std::string::npos) << GLYPHPAD_MANUAL << " has no part on the editor";
    if (start == std::string::npos) return "";
    std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// `name` in `text` as a word of its own: neither a letter, a digit nor a '-' on either side.
bool names(const std::string& text, const std::string& name) {
    auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; };
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        std::size_t after = at + name.size();
        if ((at == 0 || !joins(text[at - 1])) && (after == text.size() || !joins(text[after]))) return true;
    }
    return false;
}

// Every key of the key table is in the manual's list of the editor's keys: a
// name of one character in bold (.B, .BR, .BI, .RB lines), a longer one
// anywhere in that part.
TEST(Editor, TheManualNamesEveryKeyOfTheKeyTable) {
    std::string part = editor_part_of_manual();
    std::string bold;
    for (std::size_t start = 0; start < part.size();) {
        std::size_t end = std::min(part.find('\n', start), part.size());
        std::string line = part.substr(start, end - start);
        if (line.rfind(".B", 0) == 0 || line.rfind(".RB", 0) == 0) bold += line + "\n";
        start = end + 1;
    }
    int keys = 0;
    for (const KeyCommand& command : key_table()) {
        std::string name = command.manual_name;
        EXPECT_TRUE(names(name.size() == 1 ? bold : part, name))
            << GLYPHPAD_MANUAL << " does not name the key " << name;
        ++keys;
    }
    EXPECT_GT(keys, 40);
}

// No two keys of the table are the same key in a same mode (the second would
// never act), and a key that begins a key of two does nothing alone.
TEST(Editor, EachKeyOfTheKeyTableActs) {
    KeyTable table = key_table();
    for (const KeyCommand& command : table) {
        EXPECT_NE(command.action, nullptr) << command.manual_name;
        EXPECT_NE(command.modes, 0U) << command.manual_name << " acts in no mode";
        Key key{command.key.name, command.key.code, command.key.shift, MouseAction::press, 0, 0, 0};
        for (const KeyCommand& other : table) {
            if (&other == &command || (other.modes & command.modes) == 0) continue;
            bool same_prefix = other.prefix.name == command.prefix.name && other.prefix.code == command.prefix.code &&
                               other.prefix.shift == command.prefix.shift;
            EXPECT_FALSE(same_prefix && same_key(other.key, key))
                << command.manual_name << " and " << other.manual_name << " are the same key";
            Key first{other.prefix.name, other.prefix.code, other.prefix.shift, MouseAction::press, 0, 0, 0};
            EXPECT_FALSE(other.prefix.name != KeyName::unknown && command.prefix.name == KeyName::unknown &&
                         same_key(command.key, first))
                << command.manual_name << " alone is the first key of " << other.manual_name;
        }
    }
}

// ZZ saves and quits. Between the two, a key that is no character acts and
// leaves the first Z waiting; a character ends the wait and acts alone.
TEST(Editor, ZZSavesAndQuitsAndAZThenAnotherCharacterIsThatCharacter) {
    EditorRun run;
    run.dir.write("font.fnt", edited_font());
    run.start({"font.fnt"});
    run.shows("glyph 65");
    run.type("jjZl");
    run.shows("row 3, column 2");
    run.type(" ");
    run.shows("[+]");
    run.type("Z\x1b[C");
    run.shows("row 3, column 3");
    run.type("Z");
    EXPECT_EQ(exit_code(run.finish()), 0);
    EXPECT_TRUE(read_file(run.dir.path / "font.fnt") == toggled(edited_font(), 2, 1));
    EXPECT_FALSE(std::filesystem::exists(run.recovery())) << "a saved edit keeps no recovery file";
}

// A terminal known to take none of the sequences the editor draws with (dumb),
// or of no kind told (TERM unset), is refused before anything is sent to it.
TEST(Editor, RefusesATerminalThatCannotDrawAScreenBeforeTouchingIt) {
    struct Case {
        const char* setting;  // as putenv takes it: "TERM" alone unsets it
        const char* message;
    };
    const Case cases[] = {
        {"TERM=dumb", "glyphpad: edit draws full screen, which a dumb terminal (TERM=dumb) cannot show\r\n"},
        {"TERM", "glyphpad: edit draws on the terminal full screen, and TERM, its kind, is not set (TERM=xterm, say)\r\n"},
        {"TERM=", "glyphpad: edit draws on the terminal full screen, and TERM, its kind, is not set (TERM=xterm, say)\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        EditorRun run;
        run.dir.write("font.fnt", edited_font());
        PtyOptions options;
        options.environment = {c.setting};
        run.start({"font.fnt"}, options);
        EXPECT_EQ(exit_code(run.finish()), 1);
        EXPECT_EQ(run.session->output, c.message) << "nothing but the message reaches the terminal";
        EXPECT_FALSE(std::filesystem::exists(run.recovery()));
    }
}

TEST(Editor, RefusesWhatItCannotEdit) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"font.fnt"}, 1, "glyphpad: edit needs a terminal to draw on\n"},
        {{"text.txt"}, 1, "glyphpad: text.txt: is a glyphpad text, not a calculator font"},
        {{"picture.svg"}, 1, "glyphpad: picture.svg: is an SVG picture, not a calculator font"},
        {{"-"}, 2, "glyphpad: edit writes the font back where it read it: it needs the font's file name, not '-'\n"},
        {{"--name", "a/b", "font.fnt"}, 1, "glyphpad: font.fnt: exists: --name names a new font"},
        {{"folder"}, 1, "glyphpad: folder: is not a regular file: edit takes a font file\n"},
        {{"--name", "toolongname/x", "new.fnt"}, 2, "glyphpad: --name takes FOLDER/NAME"},
        {{"missing/new.fnt"}, 1,
         "glyphpad: missing/new.fnt: is a new font in a folder that is not there: edit makes no folder\n"},
        {{"new.bdf"}, 2, "glyphpad: new.bdf: is a BDF font's name (.bdf): a calculator font is written here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        TempDir dir;
        dir.write("font.fnt", edited_font());
        dir.write("text.txt", "# a glyphpad text\nglyph 65\n########\n");
        dir.write("picture.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
        std::filesystem::create_directory(dir.path / "folder");
        Command command = with_arguments(GLYPHPAD_PATH, {"edit"});
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        PipedOptions with_a_terminal_kind;
        with_a_terminal_kind.environment = {"TERM=xterm-256color"};
        PipedRun run = run_piped(command, dir.path, "", with_a_terminal_kind);
        EXPECT_EQ(exit_code(run.status), c.status);
        EXPECT_EQ(run.errors.substr(0, std::strlen(c.message)), c.message) << run.errors;
        EXPECT_TRUE(read_file(dir.path / "font.fnt") == edited_font());
        EXPECT_EQ(read_file(dir.path / "picture.svg").substr(0, 5), "<?xml");
        EXPECT_FALSE(std::filesystem::exists(dir.path / "new.fnt"));
    }
}

}  // namespace

// The main paths in a real terminal emulator, tmux, with an interactive shell
// in it: what the user sees is what capture-pane gives.
namespace {

// A font of three letters, its text built by glyphpad.
std::string three_letters(const TempDir& dir) {
    return build_font(dir, "folder main\nname abc\n"
                           "glyph 65\n........\n........\n..###...\n.#...#..\n.#...#..\n.#####..\n.#...#..\n.#...#..\n.#...#..\n"
                           "glyph 66\n........\n........\n.####...\n.#...#..\n.#...#..\n.####...\n.#...#..\n.#...#..\n.####...\n"
                           "glyph 67\n........\n........\n..###...\n.#...#..\n.#......\n.#......\n.#......\n.#...#..\n..###...\n");
}

class EditorInTmux : public testing::Test {
protected:
    void SetUp() override {
        if (!Tmux::available()) GTEST_SKIP() << "needs tmux (Debian package tmux)";
    }
};

TEST_F(EditorInTmux, ShowsTheGlyphItsNumbersTheGlyphsAroundItAndTheSample) {
    Tmux tmux(80, 24);
    tmux.dir.write("abc.fnt", three_letters(tmux.dir));
    tmux.line("'" + std::string(GLYPHPAD_PATH) + "' edit abc.fnt; echo ended $?");
    const std::string expected =
        " glyphpad edit  abc.fnt   main/abc\n"
        "┌────────────────┐  glyph 65 'A'\n"
        "│[]· · · · · · · │  Y offset    2   from the drawing   baseline    9  auto\n"
        "│· · · · · · · · │  width       6   from the drawing   x-height    -  none\n"
        "│· · ██████· · · │H height      7   from the drawing   cap height  7  auto\n"
        "│· ██· · · ██· · │  row 1, column 1\n"
        "│· ██· · · ██· · │  pen up\n"
        "│· ██████████· · │  63 '?'    64 '@'    65 'A'    66 'B'    67 'C'    68 'D'\n"
        "│· ██· · · ██· · │\n"
        "│· ██· · · ██· · │                       ▄▀▀▀▄     █▀▀▀▄     ▄▀▀▀▄\n"
        "│· ██· · · ██· · │                       █▄▄▄█     █▄▄▄▀     █\n"
        "│░░░░░░░░░░░░░░░░│                       █   █     █   █     █   ▄\n"
        "│░░░░░░░░░░░░░░░░│                       ▀   ▀     ▀▀▀▀       ▀▀▀\n"
        "│░░░░░░░░░░░░░░░░│\n"
        "└────────────────┘\n"
        "sample (t types another):\n"
        "\n"
        " █▀▀▀▄\n"
        " █▄▄▄▀\n"
        " █   █\n"
        " ▀▀▀▀\n"
        "\n"
        "hjkl move  space toggle  d/e pen  n/N glyph  u undo  ^S save  q quit  ? all keys\n"
        "\n";
    std::string shown;
    EXPECT_TRUE(keep_trying([&] { return (shown = tmux.screen()) == expected; })) << shown;
    // The sample line typed anew, then the next glyph, its pixel toggled.
    tmux.keys({"t"});
    tmux.shows("Enter takes the line");
    tmux.line("CAB");
    tmux.shows(" ▄▀▀▀▄  ▄▀▀▀▄  █▀▀▀▄");
    tmux.keys({"n", "l", "Space"});
    tmux.shows("glyphpad edit  abc.fnt [+]");
    tmux.shows("glyph 66 'B'");
    tmux.shows("│· ▓▓· · · · · · │  Y offset    0   from the drawing");
    tmux.keys({"q"});
    tmux.shows("Save the changes to abc.fnt? (y)es, (n)o, (c)ancel");
    tmux.keys({"y"});
    tmux.shows("ended 0");
    std::string font = read_file(tmux.dir.path / "abc.fnt");
    EXPECT_EQ(static_cast<unsigned char>(font[record_at(66) + 3]), 0x40) << "glyph 66's first row, its second pixel inked";
}

// The shell's job control as a user meets it: a stop (Ctrl-Z, or a stop
// signal sent to the editor alone), then bg, which leaves the job stopped again
// at once (an editor cannot draw in the background), then one fg, which brings
// it back drawn, before any key.
TEST_F(EditorInTmux, AfterAStopAndBgOneFgBringsItBackDrawn) {
    Tmux tmux(80, 24);
    tmux.dir.write("abc.fnt", three_letters(tmux.dir));
    std::filesystem::create_symlink(GLYPHPAD_PATH, tmux.dir.path / "gp");  // a short command line, on one line
    tmux.line("set -b");  // the shell tells a job's stop at once, not at the next prompt
    tmux.line("./gp edit abc.fnt");
    tmux.shows("glyph 65 'A'");
    pid_t watcher = tmux.running();
    for (const char* stop : {"Ctrl-Z", "SIGTTIN to the editor", "SIGTTOU to the editor"}) {
        SCOPED_TRACE(stop);
        if (std::strcmp(stop, "Ctrl-Z") == 0)
            tmux.keys({"C-z"});
        else
            send(editor_under(watcher), stop[6] == 'I' ? SIGTTIN : SIGTTOU);
        tmux.shows("Stopped");
        tmux.line("clear");
        EXPECT_TRUE(keep_trying([&] { return tmux.screen().find("Stopped") == std::string::npos; }));
        tmux.line("bg");
        tmux.shows("Stopped");
        tmux.line("clear; fg");
        tmux.shows("glyph 65 'A'");
        tmux.shows("hjkl move");
    }
    tmux.keys({"n"});
    tmux.shows("glyph 66 'B'");
    tmux.keys({"q"});
    tmux.shows("$");
    EXPECT_EQ(tmux.screen().find("glyph 66"), std::string::npos) << "the shell's screen is back";
}

TEST_F(EditorInTmux, KilledFromOutsideItLeavesTheTerminalAsItWasAndTheNextStartOffersTheEdit) {
    for (int signal_number : {SIGHUP, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal_number));
        Tmux tmux(80, 24);
        std::string font = three_letters(tmux.dir);
        tmux.dir.write("abc.fnt", font);
        std::string editor = "'" + std::string(GLYPHPAD_PATH) + "' edit abc.fnt";
        // What the shell prints at the end is not on its command line, which the screen shows too.
        tmux.line("stty -a > before.txt; " + editor + "; stty -a > after.txt; echo done $((40 + 2))");
        tmux.shows("glyph 65 'A'");
        tmux.keys({"Space"});
        tmux.shows("[+]");
        pid_t watcher = tmux.running();
        // SIGKILL to the editor itself: its watcher mends the terminal.
        send(signal_number == SIGKILL ? editor_under(watcher) : watcher, signal_number);
        tmux.shows("done 42");
        EXPECT_EQ(read_file(tmux.dir.path / "after.txt"), read_file(tmux.dir.path / "before.txt")) << "stty -a differs";
        EXPECT_NE(tmux.screen().find("stty -a > before.txt"), std::string::npos) << "the shell's own screen is back";
        EXPECT_TRUE(read_file(tmux.dir.path / "abc.fnt") == font);

        tmux.line("clear; " + editor + "; echo ended $?");
        tmux.shows("abc.fnt has an edit that was never saved,");
        tmux.shows("It changes glyph 65.");
        EXPECT_EQ(tmux.screen().find("type reset"), std::string::npos) << "the terminal was given back";
        tmux.keys({"d"});
        tmux.shows("the kept edit is discarded");
        tmux.keys({"q"});
        tmux.shows("ended 0");
        EXPECT_FALSE(std::filesystem::exists(tmux.dir.path / ".abc.fnt.recovery"));
    }
}

// Killed together with its watcher, nobody gives the terminal back: tmux finds
// its pane still on the editor's screen, reporting the mouse. The next start
// says so, once, in its question about the edit left.
TEST_F(EditorInTmux, KilledWithItsWatcherTheNextStartSaysTheTerminalWasLeftInItsScreen) {
    Tmux tmux(80, 24);
    tmux.dir.write("abc.fnt", three_letters(tmux.dir));
    std::string editor = "'" + std::string(GLYPHPAD_PATH) + "' edit abc.fnt";
    tmux.line(editor + "; echo ended $?");
    tmux.shows("glyph 65 'A'");
    tmux.keys({"Space"});
    tmux.shows("[+]");
    pid_t watcher = tmux.running();
    pid_t edit = editor_under(watcher);
    // The editor stopped first, so that it cannot mend the terminal when its watcher goes.
    send(edit, SIGSTOP);
    send(watcher, SIGKILL);
    send(edit, SIGKILL);
    tmux.shows("ended 137");
    auto pane = [&](const char* format) { return tmux.run({"display-message", "-p", format}).output; };
    EXPECT_EQ(pane("#{alternate_on} #{mouse_any_flag}"), "1 1\n") << "the terminal was given back after all";

    const std::string told = "That edit ended with the terminal left in the editor's screen: if your terminal";
    tmux.line("reset; clear; " + editor + "; echo ended $?");
    tmux.shows("abc.fnt has an edit that was never saved,");
    tmux.shows(told);
    tmux.keys({"q"});
    tmux.shows("ended 0");
    // Said once: the edit is still there to offer, the terminal's tale not.
    tmux.line("clear; " + editor + "; echo ended $?");
    tmux.shows("abc.fnt has an edit that was never saved,");
    EXPECT_EQ(tmux.screen().find(told), std::string::npos);
    tmux.keys({"q"});
    tmux.shows("ended 0");
}

}  // namespace
