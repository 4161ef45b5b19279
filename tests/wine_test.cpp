// The Windows programs, run under wine, against the Linux ones: the same
// behaviour, with the console's and the header's line feeds stored as CR LF and
// the inked cell as two bytes of code 219.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"
#include "tmux.h"

namespace {

std::string setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

const std::string kWine = setting("WINE", WINE_PATH);
const std::filesystem::path kWindowsPrograms = setting("WINDOWS_PROGRAMS", "");

Command windows_program(const char* name) { return {kWine, (kWindowsPrograms / name).string()}; }

// The processor time of the Windows editor and of the console that draws it
// under wine, in this test's prefix; before the editor has started, of every
// process of the prefix (wine starting its server, the console, the resizer
// and the editor, slowly on a loaded machine). Neither the editor nor the
// console is a child of the shell that started them (wine starts its
// processes for the first one, and leaves them to init), and the resizer
// beside them polls for its marker every 20 ms, so the pane's processes tell
// nothing of the editor's work.
long long wine_editor_ticks() {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) return 0;
    const std::string setting = std::string("WINEPREFIX=") + prefix;
    long long editor = 0;
    long long all = 0;
    bool started = false;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string environment = "\n" + read_file(entry.path() / "environ");
        std::replace(environment.begin(), environment.end(), '\0', '\n');
        if (environment.find("\n" + setting + "\n") == std::string::npos) continue;
        long long ticks = processor_ticks(static_cast<pid_t>(std::stol(name)));
        all += ticks;
        std::string command = read_file(entry.path() / "cmdline");
        bool is_editor = command.rfind((kWindowsPrograms / "glyphpad.exe").string(), 0) == 0;
        started = started || is_editor;
        if (is_editor || command.find("conhost.exe") != std::string::npos) editor += ticks;
    }
    return started ? editor : all;
}

// What a program wrote to standard error, without the lines wine adds of its
// own ("0204:fixme:ntdll:init_cpu_info ..."), which WINEDEBUG=-all does not
// hold back before wine has read it, on a machine whose processors it cannot
// see (a chroot without /sys, say).
std::string without_wines_notes(const std::string& errors) {
    std::string kept;
    std::size_t start = 0;
    while (start < errors.size()) {
        std::size_t end = errors.find('\n', start);
        end = end == std::string::npos ? errors.size() : end + 1;
        std::string line = errors.substr(start, end - start);
        bool wines = line.size() > 5 && line[4] == ':' &&
                     line.find_first_not_of("0123456789abcdef") == 4 &&
                     (line.compare(5, 6, "fixme:") == 0 || line.compare(5, 4, "err:") == 0 || line.compare(5, 5, "warn:") == 0);
        if (!wines) kept += line;
        start = end;
    }
    return kept;
}

// Every test here runs the Windows build's programs: without them it has
// nothing to run, and says so once.
class WindowsPrograms : public testing::Test {
protected:
    void SetUp() override {
        if (kWindowsPrograms.empty()) GTEST_SKIP() << "WINDOWS_PROGRAMS names no Windows build: ctest --preset wine does";
        for (const char* program : {"skarvel.exe", "brimlet.exe", "glyphpad.exe"})
            ASSERT_TRUE(std::filesystem::exists(kWindowsPrograms / program))
                << kWindowsPrograms / program << " is missing: build the windows preset first";
    }
};
using WindowsExporter = WindowsPrograms;
using WindowsViewer = WindowsPrograms;
using WindowsConsole = WindowsPrograms;
using WindowsGlyphpad = WindowsPrograms;
using WindowsZip = WindowsPrograms;
using WindowsEditor = WindowsPrograms;

const std::string kOpening = greeting("skarvel") + kInputQuestion;

TEST_F(WindowsExporter, MatchesTheLinuxOneWithCarriageReturns) {
    struct Case {
        const char* what;
        const char* typed;
    };
    const Case cases[] = {
        {"both answers on one line", "font.fnt out.h\n"},
        {"one answer a line, blank lines between", "\n\nfont.fnt\n\n\nout.h\n"},
        {"a first answer longer than 12 characters", "abcdefghijklout.h\n"},
        {"a short font", "short.fnt out.h\n"},
        {"a missing font", "missing.fnt out.h\n"},
        {"no answers at all", ""},
        {"an output folder that does not exist", "font.fnt nodir/out.h\n"},
        {"a folder as the output", "font.fnt folder\n"},
        {"an existing output, replaced", "font.fnt old.h\n"},
        {"the font itself as the output", "font.fnt font.fnt\n"},
    };
    Command windows = windows_program("brimlet.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PipedRun runs[2];
        TempDir dirs[2];
        for (int i = 0; i < 2; ++i) {
            dirs[i].write("font.fnt", full_font());
            dirs[i].write("abcdefghijkl", full_font("abc", "defg"));
            dirs[i].write("short.fnt", full_font().substr(0, 200));
            dirs[i].write("old.h", std::string(20000, 'x'));
            std::filesystem::create_directory(dirs[i].path / "folder");
            runs[i] = run_piped(i == 0 ? Command{BRIMLET_PATH} : windows, dirs[i].path, c.typed);
        }
        EXPECT_EQ(exit_code(runs[1].status), exit_code(runs[0].status));
        EXPECT_EQ(runs[1].output, crlf(runs[0].output));
        EXPECT_EQ(runs[0].errors, "");
        for (const char* output : {"out.h", "old.h", "font.fnt"}) {
            bool written = std::filesystem::exists(dirs[0].path / output);
            EXPECT_EQ(std::filesystem::exists(dirs[1].path / output), written) << output;
            if (written && read_file(dirs[0].path / output) != full_font()) {
                EXPECT_EQ(read_file(dirs[1].path / output), crlf(read_file(dirs[0].path / output))) << output;
            }
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dirs[1].path), {}),
                  std::distance(std::filesystem::directory_iterator(dirs[0].path), {}))
            << "a temporary file was left";
    }
}

// Wine draws its console on the terminal with cursor and erase sequences of its
// own, so the screen is not what the program wrote. The viewer's standard output
// goes to a file instead, which then holds exactly the program's bytes; the keys
// (and their echo) still go through the console on the pseudo-terminal.
struct WineViewer {
    TempDir dir;
    std::filesystem::path written = dir.path / "written.txt";
    std::unique_ptr<PtySession> session;

    void start(const std::string& typed) {
        dir.write("font.fnt", full_font());
        // Wine puts the terminal into raw mode only when its console first reads;
        // starting raw, a typed carriage return reaches it as one whenever it reads.
        PtyOptions options;
        options.output = Output::file;
        options.output_file = written;
        options.raw = true;
        session = std::make_unique<PtySession>(windows_program("skarvel.exe"), dir.path, options);
        wait_for_written(crlf(kOpening));
        session->type(typed + "\r");
    }

    // Waits until the program has written `text` in all: it flushes before each wait.
    bool wait_for_written(const std::string& text) const {
        bool found = keep_trying([&] { return read_file(written).find(text) != std::string::npos; });
        if (!found) {
            ADD_FAILURE() << "the viewer never wrote " << testing::PrintToString(text) << "\nit wrote "
                          << testing::PrintToString(read_file(written));
        }
        return found;
    }
};

TEST_F(WindowsViewer, EnterShowsAGlyphInCode219AndAnotherKeyQuits) {
    WineViewer viewer;
    viewer.start("font.fnt");
    std::string opened = crlf(kOpening + shown_name("main/grec"));
    viewer.wait_for_written(opened);
    viewer.session->type("\r");
    viewer.wait_for_written("hauteur:  ");
    viewer.session->type("q");
    EXPECT_EQ(exit_code(viewer.session->wait_exit()), 0);
    std::string written = read_file(viewer.written);
    EXPECT_EQ(written.substr(0, opened.size()), opened);
    EXPECT_EQ(written.substr(opened.size(), 15), "\r\nOffSet Y: 0\r\n");
    EXPECT_EQ(entries_shown(written, "\xDB\xDB"), std::vector<std::string>{header_entries(golden_header())[0]});
    EXPECT_EQ(written.substr(written.size() - 4), "\xDB\xDB  ") << "CR LF line ends, and nothing after the last row";
}

TEST_F(WindowsViewer, ReportsAMissingFont) {
    WineViewer viewer;
    viewer.start("missing.fnt");
    EXPECT_EQ(exit_code(viewer.session->wait_exit()), 1);
    EXPECT_EQ(read_file(viewer.written), crlf(kOpening + kOpenFailure));
}

// The programs in a console, as a person runs them: what the screen shows, and
// what becomes of the keys and names typed there. Wine draws its console on the
// terminal in the terminal's character set (UTF-8 here) with escape sequences of
// its own, so the checks look for texts on the screen rather than compare it.
TEST_F(WindowsConsole, ShowsBlocksOpensAccentedNamesAndDropsTypeAhead) {
    struct Case {
        const char* what;
        const char* program;
        const char* typed;       // at the first question, all at once
        const char* then_typed;  // once the on-calculator name shows
        const char* shown;       // on the screen after that, or ""
        const char* written;     // a file the program must have made, or ""
    };
    const Case cases[] = {
        {"an inked cell shows as U+2588", "skarvel.exe", "font.fnt\r", "\r", "\xE2\x96\x88\xE2\x96\x88", ""},
        {"a name typed with an accent opens", "skarvel.exe", "\xC3\xA9.fnt\r", "", "", ""},
        {"the exporter's input and output names", "brimlet.exe", "\xC3\xA9.fnt \xC3\xA9.h\r", "", "extraction reussie",
         "\xC3\xA9.h"},
        {"Enters typed with the answer are not keys", "skarvel.exe", "font.fnt\r\r\r", "\r", "hauteur:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", full_font());
        dir.write("\xC3\xA9.fnt", full_font());
        PtyOptions options;
        options.raw = true;  // see WineViewer
        PtySession session(windows_program(c.program), dir.path, options);
        session.wait_for("->nom du fichier d'entree:");
        session.paste(c.typed);  // at once, as a terminal sends a character of several bytes
        session.wait_for("->nom du fichier onCalc: main/grec");
        session.type(c.then_typed);
        if (*c.shown != '\0') session.wait_for(c.shown);
        if (std::string(c.program) == "skarvel.exe") session.type("q");
        EXPECT_EQ(exit_code(session.wait_exit()), 0);
        if (*c.written != '\0') {
            EXPECT_EQ(read_file(dir.path / c.written).substr(0, 32), "/*fichier genere par [brimlet]\r\n");
        }
        // One Enter after the name showed, one glyph: the Enters typed before were dropped.
        std::size_t glyphs = 0;
        for (std::size_t at = session.output.find("OffSet Y"); at != std::string::npos;
             at = session.output.find("OffSet Y", at + 1))
            ++glyphs;
        EXPECT_EQ(glyphs, std::string(c.then_typed) == "\r" ? 1U : 0U);
    }
}

// glyphpad's text is the Linux one with CR LF line ends, and builds back into
// the very font, tail and all.
TEST_F(WindowsGlyphpad, DumpsAndBuildsAsOnLinux) {
    TempDir dir;
    std::string bytes = full_font("a\nb", "grec") + "after the last record";
    dir.write("font.fnt", bytes);
    Command windows = windows_program("glyphpad.exe");
    Command dump = windows;
    dump.insert(dump.end(), {"dump", "font.fnt", "font.txt"});
    ASSERT_EQ(exit_code(run_piped(dump, dir.path, "").status), 0);
    PipedRun linux_text = run_piped({GLYPHPAD_PATH, "dump", "font.fnt"}, dir.path, "");
    EXPECT_TRUE(same_text(read_file(dir.path / "font.txt"), crlf(linux_text.output)));
    Command build = windows;
    build.insert(build.end(), {"build", "font.txt", "back.fnt"});
    PipedRun built = run_piped(build, dir.path, "");
    ASSERT_EQ(exit_code(built.status), 0) << built.output;
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == bytes);
}

// Fonts in and out, and a text set in a font: the same as on Linux, with CR LF
// line ends in text and code 219 for an inked cell.
TEST_F(WindowsGlyphpad, ImportsExportsAndSetsTextAsOnLinux) {
    TempDir dir;
    dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    Command windows = windows_program("glyphpad.exe");
    struct Case {
        std::vector<std::string> arguments;
        const char* written;  // the file both write, or "" for standard output
        bool text;            // CR LF on Windows
    };
    const Case cases[] = {
        {{"export", "demo.fnt", "demo.bdf"}, "demo.bdf", true},
        {{"export", "demo.fnt", "demo.psf"}, "demo.psf", false},
        {{"import", "demo.bdf", "back.fnt"}, "back.fnt", false},
        {{"sample", "demo.fnt", "Ab"}, "", true},
        {{"sample", "--wide", "demo.fnt", "Ab"}, "", true},
        {{"sample", "demo.fnt", "Ab", "ab.svg"}, "ab.svg", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        Command linux_command = {GLYPHPAD_PATH};
        Command windows_command = windows;
        for (const std::string& argument : c.arguments) {
            linux_command.push_back(argument);
            windows_command.push_back(argument == "demo.bdf" && c.arguments[0] == "import" ? "linux.bdf" : argument);
        }
        PipedRun on_linux = run_piped(linux_command, dir.path, "");
        std::string linux_file = *c.written != '\0' ? read_file(dir.path / c.written) : on_linux.output;
        if (std::string(c.written) == "demo.bdf") dir.write("linux.bdf", linux_file);
        PipedRun on_windows = run_piped(windows_command, dir.path, "");
        ASSERT_EQ(exit_code(on_windows.status), 0) << on_windows.errors;
        std::string windows_file = *c.written != '\0' ? read_file(dir.path / c.written) : on_windows.output;
        std::string expected = c.text ? crlf(linux_file) : linux_file;
        // Code page 437's blocks: the full block, the lower and the upper half.
        for (const auto& [utf8, code] : {std::pair<const char*, const char*>{"\xE2\x96\x88", "\xDB"},
                                         {"\xE2\x96\x84", "\xDC"},
                                         {"\xE2\x96\x80", "\xDF"}})
            for (std::size_t at = 0; (at = expected.find(utf8, at)) != std::string::npos;) expected.replace(at, 3, code);
        EXPECT_TRUE(windows_file == expected) << testing::PrintToString(windows_file.substr(0, 200));
    }
}

// PNG pictures through libpng16.dll and the fonts only FreeType reads (a
// Windows bitmap font among them) through libfreetype.dll, both beside
// glyphpad.exe, and the command line in UTF-8: a text, a range of glyphs and
// file names with characters outside the ANSI code page. Each command runs in a folder of its own for each build, in turn,
// so that one's output is the next one's input (the sheet imported back); what
// each wrote, its messages and its status are the Linux build's, with CR LF
// line ends in text.
TEST_F(WindowsGlyphpad, PicturesFreeTypeFontsAndUnicodeArgumentsAsOnLinux) {
    const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::string kMisc = "/usr/share/fonts/X11/misc/5x7-ISO8859-1.pcf.gz";
    struct Case {
        std::vector<std::string> arguments;
        const char* written;  // the file both write, or "" for standard output only
        bool text;            // CR LF on Windows
        std::string needs;    // a font of Debian's that the case reads, or ""
    };
    const Case cases[] = {
        {{"sheet", "demo.fnt", "sheet.png"}, "sheet.png", false, ""},
        {{"sheet", "--scale", "3", "demo.fnt", "big.png"}, "big.png", false, ""},
        {{"sheet", "--glyphs", "'\xC3\xA0'-'\xC3\xBE'", "demo.fnt", "accents.svg"}, "accents.svg", true, ""},
        {{"import", "sheet.png", "from-sheet.fnt"}, "from-sheet.fnt", false, ""},
        {{"import", "--name", "main/\xC3\xA9t\xC3\xA9", "sheet.png", "named.fnt"}, "", false, ""},
        {{"import", "--size", "9", "--clip", kMono, "mono.fnt"}, "mono.fnt", false, kMono},
        {{"import", "--clip", kMisc, "misc.fnt"}, "misc.fnt", false, kMisc},
        {{"import", "--charset", "cp1252", FIXTURES "/windows-6x12.fnt", "windows.fnt"}, "windows.fnt", false, ""},
        {{"sample", "--charset", "latin9", "demo.fnt", "\xC3\xA7" "a va \xE2\x82\xAC", "\xC3\xA7" "a va.svg"},
         "\xC3\xA7" "a va.svg", true, ""},
        {{"sample", "--charset", "latin9", "--scale", "2", "demo.fnt", "\xC3\xA7" "a va \xE2\x82\xAC",
          "\xCE\xA9\xE2\x82\xAC.png"},
         "\xCE\xA9\xE2\x82\xAC.png", false, ""},
        {{"sample", "--charset", "latin9", "demo.fnt", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"}, "", true, ""},
        {{"sample", "demo.fnt", "\xC3\xA7" "a va \xE2\x82\xAC"}, "", true, ""},  // no euro in Latin-1: refused alike
        {{"sheet", "demo.fnt", "\xCE\xA9mega \xD0\x96.svg"}, "\xCE\xA9mega \xD0\x96.svg", true, ""},
        {{"dump", "--glyphs", "'\xC3\xA9'", "\xCE\xA9mega \xD0\x96.svg", "\xCE\xA9.txt"}, "", true, ""},
        {{"dump", "--glyphs", "'\xC3\xA9'-'\xC3\xAB'", "demo.fnt", "\xCE\xA9.txt"}, "\xCE\xA9.txt", true, ""},
        {{"build", "\xCE\xA9.txt", "\xE2\x82\xAC.fnt"}, "\xE2\x82\xAC.fnt", false, ""},
    };
    TempDir linux_dir;
    TempDir windows_dir;
    linux_dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    windows_dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[c.arguments.size() - 2] + " " + c.arguments.back());
        if (!c.needs.empty() && !std::filesystem::exists(c.needs)) {
            ADD_FAILURE() << c.needs << " is missing (Debian packages fonts-dejavu-core, xfonts-base)";
            continue;
        }
        Command linux_command = {GLYPHPAD_PATH};
        Command windows_command = windows_program("glyphpad.exe");
        for (const std::string& argument : c.arguments) {
            linux_command.push_back(argument);
            // Debian's fonts by the name wine gives their folder.
            windows_command.push_back(argument[0] == '/' ? "Z:" + argument : argument);
        }
        PipedRun on_linux = run_piped(linux_command, linux_dir.path, "");
        PipedRun on_windows = run_piped(windows_command, windows_dir.path, "");
        EXPECT_EQ(exit_code(on_windows.status), exit_code(on_linux.status)) << on_windows.errors;
        // A message names Debian's fonts as each was given them.
        std::string linux_errors = crlf(on_linux.errors);
        for (std::size_t at = 0; (at = linux_errors.find("glyphpad: /", at)) != std::string::npos; at += 12)
            linux_errors.replace(at, 11, "glyphpad: Z:/");
        EXPECT_EQ(without_wines_notes(on_windows.errors), linux_errors);
        std::string expected = c.text ? crlf(on_linux.output) : on_linux.output;
        for (const auto& [utf8, code] : {std::pair<const char*, const char*>{"\xE2\x96\x88", "\xDB"},
                                         {"\xE2\x96\x84", "\xDC"},
                                         {"\xE2\x96\x80", "\xDF"}})
            for (std::size_t at = 0; (at = expected.find(utf8, at)) != std::string::npos;) expected.replace(at, 3, code);
        EXPECT_TRUE(on_windows.output == expected) << testing::PrintToString(on_windows.output.substr(0, 200));
        if (*c.written == '\0') continue;
        ASSERT_TRUE(std::filesystem::exists(linux_dir.path / c.written)) << on_linux.errors;
        std::string linux_file = read_file(linux_dir.path / c.written);
        ASSERT_TRUE(std::filesystem::exists(windows_dir.path / c.written)) << "not written under its own name";
        EXPECT_TRUE(read_file(windows_dir.path / c.written) == (c.text ? crlf(linux_file) : linux_file));
    }
    // The same files, and no others (a name of the ANSI code page's guess beside them).
    auto names = [](const std::filesystem::path& folder) {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(names(windows_dir.path), names(linux_dir.path));
}

// glyphpad.exe loads libpng16.dll and libfreetype.dll only for a command that
// needs one, as wine's trace of the libraries it loads shows: every other
// command keeps its start-up.
TEST_F(WindowsGlyphpad, LoadsEachLibraryOnlyForTheCommandsThatNeedIt) {
    TempDir dir;
    dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    struct Case {
        std::vector<std::string> arguments;
        bool png;
        bool freetype;
    };
    const Case cases[] = {
        {{"dump", "demo.fnt", "demo.txt"}, false, false},
        {{"sheet", "demo.fnt", "demo.svg"}, false, false},
        {{"export", "demo.fnt", "demo.bdf"}, false, false},
        {{"import", "demo.bdf", "from-bdf.fnt"}, false, false},
        {{"sample", "demo.fnt", "Ab", "ab.svg"}, false, false},
        {{"sheet", "demo.fnt", "demo.png"}, true, false},
        {{"sample", "demo.fnt", "Ab", "ab.png"}, true, false},
        {{"import", "demo.png", "from-png.fnt"}, true, false},
        {{"import", "--size", "9", "--clip", "Z:" + kMono, "mono.fnt"}, false, true},
        {{"import", "Z:" FIXTURES "/windows-6x12.fnt", "windows.fnt"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments.back());
        Command command = windows_program("glyphpad.exe");
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        PipedOptions traced;
        traced.environment = {"WINEDEBUG=+loaddll"};
        PipedRun run = run_piped(command, dir.path, "", traced);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        EXPECT_NE(run.errors.find("Loaded L\"C:\\\\windows\\\\system32\\\\kernel32.dll\""), std::string::npos)
            << "wine's trace shows no library: " << run.errors.substr(0, 400);
        EXPECT_EQ(run.errors.find("libpng16.dll\" at") != std::string::npos, c.png);
        EXPECT_EQ(run.errors.find("libfreetype.dll\" at") != std::string::npos, c.freetype);
    }
}

// Without the DLL beside it, a command that needs it says which and where it
// belongs, and writes nothing; diff, which needs neither, works as on Linux.
TEST_F(WindowsGlyphpad, NamesAMissingLibraryAndComparesFonts) {
    TempDir dir;
    std::filesystem::copy_file(kWindowsPrograms / "glyphpad.exe", dir.path / "glyphpad.exe");
    dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    // An sfnt's directory of one table, and the table (no font FreeType draws).
    dir.write("broken.ttf", std::string("\0\1\0\0\0\1\0\x10\0\0\0\0head\0\0\0\0\0\0\0\x1c\0\0\0\4", 28) +
                                std::string(4, '\0'));
    std::string other = read_file(DEMO_FONT_PATH);
    other[88 + 65 * 15 + 3 + 5] = static_cast<char>(0xFC);
    dir.write("other.fnt", other);
    struct Case {
        std::vector<std::string> arguments;
        const char* missing;
    };
    const Case cases[] = {
        {{"sheet", "demo.fnt", "demo.png"},
         "glyphpad: demo.png: PNG needs the library libpng16.dll, which was not found (it belongs beside glyphpad.exe)\n"},
        {{"import", "broken.ttf", "out.fnt"},
         "glyphpad: broken.ttf: is an OpenType or TrueType font, which glyphpad reads through FreeType: the library "
         "libfreetype.dll was not found (it belongs beside glyphpad.exe)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        Command command = {kWine, (dir.path / "glyphpad.exe").string()};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        PipedRun run = run_piped(command, dir.path, "");
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(without_wines_notes(run.errors), crlf(c.missing));
        EXPECT_FALSE(std::filesystem::exists(dir.path / c.arguments.back()));
    }
    Command diff = windows_program("glyphpad.exe");
    diff.insert(diff.end(), {"diff", "demo.fnt", "other.fnt"});
    PipedRun run = run_piped(diff, dir.path, "");
    EXPECT_EQ(exit_code(run.status), 1);
    PipedRun on_linux = run_piped({GLYPHPAD_PATH, "diff", "demo.fnt", "other.fnt"}, dir.path, "");
    EXPECT_TRUE(run.output == crlf(on_linux.output)) << run.output;
}

// In a console, glyphpad's messages show the names as they were typed, any
// character of them: wine draws the console on the terminal in UTF-8.
TEST_F(WindowsConsole, GlyphpadShowsNamesOfAnyCharacter) {
    TempDir dir;
    PtyOptions options;
    options.raw = true;  // see WineViewer
    Command command = windows_program("glyphpad.exe");
    command.insert(command.end(), {"dump", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xCE\xA9.fnt"});
    PtySession session(command, dir.path, options);
    session.wait_for("glyphpad: \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xCE\xA9.fnt: cannot be opened");
    EXPECT_EQ(exit_code(session.wait_exit()), 1);
}

// The editor in the console, seen through tmux as a user sees it: the screen
// the Linux editor draws, the arrows and Ctrl-S, a resize of the console's
// window (which console_resizer.exe makes, since wine's console keeps the size
// its terminal had when it started), and the font saved byte for byte.
TEST_F(WindowsEditor, DrawsAsOnLinuxTakesArrowsAndRedrawsWhenResized) {
    if (!Tmux::available()) GTEST_SKIP() << "needs tmux (Debian package tmux)";
    std::filesystem::path resizer = kWindowsPrograms / "console_resizer.exe";
    ASSERT_TRUE(std::filesystem::exists(resizer)) << resizer << " is missing: build the windows preset first";
    std::vector<std::string> wine_settings;
    for (const char* name : {"WINEPREFIX", "WINEDEBUG"})
        if (const char* value = std::getenv(name)) wine_settings.push_back(std::string(name) + "=" + value);
    Tmux windows(80, 24, wine_settings);
    auto shows = [&](const std::string& text) {
        return windows.until([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                             "it to show " + testing::PrintToString(text), wine_editor_ticks);
    };
    Tmux linux_terminal(80, 24);
    std::string font = full_font();
    windows.dir.write("font.fnt", font);
    linux_terminal.dir.write("font.fnt", font);
    windows.line("'" + kWine + "' '" + resizer.string() + "' size.txt '" + (kWindowsPrograms / "glyphpad.exe").string() +
                 "' edit font.fnt; echo ended $?");
    linux_terminal.line("'" GLYPHPAD_PATH "' edit font.fnt; echo ended $?");
    linux_terminal.shows("hjkl move");
    // Wine's console draws on the terminal at its own pace: waited for, whole,
    // for as long as the editor and the console are at work (wine starts the
    // console, the resizer and the editor, three processes of its own, slowly
    // on a loaded machine).
    const std::string expected = linux_terminal.screen();
    windows.until([&](const std::string& screen) { return screen == expected; },
                  "the screen the Linux editor draws:\n" + expected, wine_editor_ticks);
    EXPECT_EQ(windows.screen(), expected);

    windows.keys({"Down", "Right", "Space"});
    shows("row 2, column 2");
    shows("font.fnt [+]");
    windows.dir.write("size.txt.part", "60 20\n");
    std::filesystem::rename(windows.dir.path / "size.txt.part", windows.dir.path / "size.txt");
    shows("80x24 needed: the terminal is 60x20.");
    windows.dir.write("size.txt.part", "80 24\n");
    std::filesystem::rename(windows.dir.path / "size.txt.part", windows.dir.path / "size.txt");
    shows("row 2, column 2");
    windows.keys({"C-s"});
    shows("wrote font.fnt: 3913 bytes");
    windows.keys({"q"});
    shows("ended 0");
    linux_terminal.keys({"q"});
    linux_terminal.shows("ended 0");
    std::string saved = read_file(windows.dir.path / "font.fnt");
    font[record_at(65) + 4] = static_cast<char>(static_cast<unsigned char>(font[record_at(65) + 4]) ^ 0x40);
    EXPECT_TRUE(saved == font) << "glyph 65's second row, its second pixel toggled, and nothing else";
}

// The zip as a person gets it: unpacked, its exporter run on its demo font.
TEST_F(WindowsZip, HoldsWhatAPersonNeedsAndItsExporterWorks) {
    TempDir dir;
    std::filesystem::path zip = kWindowsPrograms / "skarvel-0.5-win64.zip";
    ASSERT_TRUE(std::filesystem::exists(zip)) << zip;
    ASSERT_EQ(exit_code(run_piped({CMAKE_PATH, "-E", "tar", "xf", zip.string()}, dir.path, "").status), 0);
    std::filesystem::path folder = dir.path / "skarvel-0.5-win64";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LICENSE.txt", "README.txt", "THIRD-PARTY-NOTICES.txt", "brimlet.1.html",
                                               "brimlet.exe", "demo.fnt", "glyphpad.1.html", "glyphpad.exe",
                                               "libfreetype.dll", "libpng16.dll", "skarvel.1.html", "skarvel.exe"}));
    for (const char* text : {"README.txt", "LICENSE.txt", "THIRD-PARTY-NOTICES.txt"}) {
        SCOPED_TRACE(text);
        std::string bytes = read_file(folder / text);
        std::string without_returns;
        std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(without_returns), [](char c) { return c != '\r'; });
        EXPECT_EQ(bytes, crlf(without_returns)) << "CR LF line ends";
    }
    EXPECT_NE(read_file(folder / "LICENSE.txt").find("MIT License\r\n"), std::string::npos);
    // zlib's notice gives its version and its licence, whole.
    std::string notices = read_file(folder / "THIRD-PARTY-NOTICES.txt");
    for (const char* part : {"the mingw-w64 project", "Lucent Technologies", "holds zlib, version 1.",
                             "Copyright (C) 1995-", "This software is provided 'as-is'",
                             "3. This notice may not be removed or altered from any source distribution.\r\n",
                             // libpng's and FreeType's, their Debian versions and whole licences.
                             "libpng16.dll, which glyphpad.exe loads", "is libpng 1.6.", "source package libpng1.6\r\n1.6.",
                             "PNG Reference Library License version 2", "libfreetype.dll, which glyphpad.exe loads",
                             "is FreeType 2.", "source package freetype\r\n2.", "The FreeType Project LICENSE",
                             "Portions of this software are copyright (C) ", "README.pcf:", "README.bdf:"})
        EXPECT_NE(notices.find(part), std::string::npos) << part;
    // The manual pages are Windows': the files beside the programs, commands for
    // cmd and PowerShell, and none of Linux's paths, commands or signals.
    for (const char* page : {"skarvel.1.html", "brimlet.1.html", "glyphpad.1.html"}) {
        SCOPED_TRACE(page);
        std::string html = read_file(folder / page);
        EXPECT_NE(html.find("<html"), std::string::npos);
        EXPECT_NE(html.find("demo.fnt"), std::string::npos);
        for (const char* linux_only : {"/usr/", "/dev/", "/proc/", "/tmp", "/etc/", "stty", "grep", "SIG",
                                       "bdftopcf", "setfont", "$ ", "&gt;&gt;", " vi "})
            EXPECT_EQ(html.find(linux_only), std::string::npos) << linux_only;
    }
    EXPECT_NE(read_file(folder / "glyphpad.1.html").find("Select-String"), std::string::npos) << "PowerShell's own";
    // The README: its title underlined to its length, short lines, and no step
    // that would write over the demo font.
    std::string readme = read_file(folder / "README.txt");
    std::size_t title_end = readme.find("\r\n");
    EXPECT_EQ(readme.substr(0, title_end), "skarvel, brimlet and glyphpad 0.5 for Windows");
    EXPECT_EQ(readme.substr(title_end + 2, title_end), std::string(title_end, '='));
    for (std::size_t at = 0, end; (end = readme.find("\r\n", at)) != std::string::npos; at = end + 2)
        EXPECT_LE(end - at, 79U) << readme.substr(at, end - at);
    EXPECT_EQ(readme.find(" demo.fnt\r\n   Notepad; glyphpad build demo.txt demo.fnt"), std::string::npos);
    EXPECT_NE(readme.find("Extract All"), std::string::npos);

    PipedRun run = run_piped({kWine, (folder / "brimlet.exe").string()}, folder, "demo.fnt demo.h\n");
    EXPECT_EQ(exit_code(run.status), 0) << run.output << without_wines_notes(run.errors);
    TempDir linux_dir;
    linux_dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(run_piped({BRIMLET_PATH}, linux_dir.path, "demo.fnt demo.h\n").status), 0);
    EXPECT_EQ(read_file(folder / "demo.fnt"), read_file(DEMO_FONT_PATH));
    EXPECT_EQ(read_file(folder / "demo.h"), crlf(read_file(linux_dir.path / "demo.h")));

    // Its glyphpad, with the libraries beside it: a PNG sheet out and in, a
    // TrueType font imported, and a text of the command line set in a PNG, the
    // Linux build's bytes.
    const std::string kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    const std::vector<std::vector<std::string>> commands = {
        {"sheet", "demo.fnt", "sheet.png"},
        {"import", "sheet.png", "back.fnt"},
        {"import", "--size", "12", "--clip", kMono, "mono.fnt"},
        {"sample", "--charset", "latin9", "demo.fnt", "\xC3\xA7" "a va \xE2\x82\xAC", "\xC3\xA7" "a va.png"},
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments[0] + " " + arguments.back());
        Command windows_command = {kWine, (folder / "glyphpad.exe").string()};
        Command linux_command = {GLYPHPAD_PATH};
        for (const std::string& argument : arguments)
            windows_command.push_back(argument[0] == '/' ? "Z:" + argument : argument);
        linux_command.insert(linux_command.end(), arguments.begin(), arguments.end());
        run = run_piped(windows_command, folder, "");
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        ASSERT_EQ(exit_code(run_piped(linux_command, linux_dir.path, "").status), 0);
        EXPECT_TRUE(read_file(folder / arguments.back()) == read_file(linux_dir.path / arguments.back()));
    }
}

}  // namespace
