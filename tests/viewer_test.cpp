// skarvel as a user meets it: a real terminal, keys typed one at a time, and the
// screen compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"

namespace {

const Command kViewer = {SKARVEL_PATH};
const std::string kInked = "\xE2\x96\x88\xE2\x96\x88";

// What the terminal shows up to the first key: the typed name is echoed by the
// terminal itself, Enter included.
std::string opening_screen(const std::string& typed_name, const std::string& name = "main/grec") {
    return crlf(greeting("skarvel") + kInputQuestion) + typed_name + "\r\n" + crlf(shown_name(name));
}

// The first `count` glyphs of full_font(), as header entries.
std::vector<std::string> golden_glyphs(std::size_t count) {
    std::vector<std::string> all = header_entries(golden_header());
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The screen: the opening, then the glyphs (Enter echoed as a carriage return
// before each), then the echo of the key that ended the viewer.
void expect_screen(const std::string& screen, const std::string& opening, const std::vector<std::string>& glyphs,
                   const std::string& last_echo) {
    EXPECT_EQ(screen.substr(0, opening.size()), opening);
    EXPECT_EQ(entries_shown(screen.substr(opening.size()), kInked), glyphs);
    if (!glyphs.empty()) {
        EXPECT_EQ(screen.substr(opening.size(), 10), "\r\r\nOffSet ");
    }
    EXPECT_EQ(screen.substr(screen.size() - std::min(screen.size(), last_echo.size())), last_echo);
}



// Run as a job of a shell, so stop signals stop it.
PtyOptions under_a_shell() {
    PtyOptions options;
    options.under_a_shell = true;
    return options;
}

struct Viewer {
    TempDir dir;
    std::unique_ptr<PtySession> session;

    // Puts the font in place, starts the viewer (as `options` say: as another
    // user, under a shell) and answers its question.
    void start(const std::string& font_bytes, const std::string& typed = "font.fnt", const PtyOptions& options = {}) {
        std::filesystem::path font = dir.write(typed.substr(0, 12), font_bytes);
        std::filesystem::permissions(font, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
        session = std::make_unique<PtySession>(kViewer, dir.path, options);
        session->wait_for("  ->nom du fichier d'entree: ");
        session->type(typed + "\r");
        session->wait_for("->nom du fichier onCalc: ");
    }

    // Presses Enter and waits for the next glyph.
    void show(const std::string& enter = "\r") const {
        session->type(enter);
        session->wait_for("hauteur:  ");
    }

    // The end of every run: the status, and the terminal as it was found.
    int finish() const {
        int status = session->wait_exit();
        termios after = session->mode();
        const termios& before = session->initial_mode;
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof after.c_cc), 0) << "terminal mode changed";
        EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before));
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        EXPECT_EQ(session->pending_input(), "") << "bytes left for the shell";
        return status;
    }
};

TEST(Viewer, AnyKeyButEnterEndsAtOnce) {
    struct Case {
        const char* key;
        const char* echo;
        int gap_ms;  // between the key's bytes, under the 100 ms a key's bytes may lag
    };
    // Typed a byte at a time, the rest of an arrow key or of a character must still
    // be taken with it, not left for the shell.
    const Case cases[] = {
        {"q", "q", 0},        {" ", " ", 0},        {"\x03", "?", 0},         {"\x1b[A", "?", 0},
        {"\x1bOP", "?", 0},   {"\x1b[15~", "?", 0}, {"\x1b", "?", 0},         {"\xC3\xA9", "?", 0},
        {"\x7f", "?", 30},    {"\x1b[A", "?", 30},  {"\xE2\x82\xAC", "?", 30}, {"\xF0\x9F\x98\x80", "?", 30},
        {"\x13", "?", 0},  // Ctrl-S: a key, not the terminal's flow control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.key)) + " typed " + std::to_string(c.gap_ms) + " ms apart");
        Viewer viewer;
        viewer.start(full_font());
        viewer.session->type(c.key, c.gap_ms);
        EXPECT_EQ(exit_code(viewer.finish()), 0);
        EXPECT_EQ(viewer.session->output, opening_screen("font.fnt") + c.echo);
    }
}

// Each Enter shows the next glyph; the key that ends the viewer is echoed after it.
TEST(Viewer, EachEnterShowsTheNextGlyph) {
    std::vector<std::string> short_font_glyphs = golden_glyphs(10);
    short_font_glyphs.push_back("{10,210,245,{71,255,255,255,255,255,255,255,255,255,255,255}}");  // its first row only
    short_font_glyphs.push_back("{-1,-1,-1,{255,255,255,255,255,255,255,255,255,255,255,255}}");
    short_font_glyphs.push_back("{-1,-1,-1,{255,255,255,255,255,255,255,255,255,255,255,255}}");
    struct Case {
        const char* what;
        std::string font;
        std::string typed;                // the answer to the question
        std::vector<std::string> glyphs;  // one for each Enter
        const char* key;                  // that ends the viewer
    };
    const Case cases[] = {
        {"a whole font", full_font(), "font.fnt", golden_glyphs(3), "x"},
        {"a font that ends inside record 10: missing numbers are -1, missing rows inked",
         full_font().substr(0, kHeaderSize + 10 * kRecordSize + 4), "font.fnt", short_font_glyphs, "q"},
        // Only "abcdefghijkl" is the name; the "q" after it stays on standard input.
        {"the rest of a long answer, which is no key", full_font(), "abcdefghijklq", golden_glyphs(1), "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer viewer;
        viewer.start(c.font, c.typed);
        for (std::size_t i = 0; i < c.glyphs.size(); ++i) viewer.show();
        viewer.session->type(c.key);
        EXPECT_EQ(exit_code(viewer.finish()), 0);
        expect_screen(viewer.session->output, opening_screen(c.typed), c.glyphs, c.key);
    }
}

TEST(Viewer, EndsByItselfAfterTheLastGlyph) {
    Viewer viewer;
    viewer.start(full_font());
    for (int i = 0; i < 254; ++i) viewer.show(i % 2 == 0 ? "\r" : "\n");  // a line feed is Enter too
    viewer.session->paste("\rls\r");  // what is typed right after the last Enter stays out of the shell
    EXPECT_EQ(exit_code(viewer.finish()), 0);
    // The screen and the exporter's header, read back, agree glyph for glyph.
    expect_screen(viewer.session->output, opening_screen("font.fnt"), golden_glyphs(255), "");
}

TEST(Viewer, DrawsEachRowBitAsATwoCharacterCell) {
    GlyphRecord glyph{1, 3, 5, {0, 255, 129, 64, 1, 0x55, 0, 0, 0, 0, 0, 0}};
    std::string bytes = full_font();
    bytes.replace(kHeaderSize, kRecordSize, glyph_bytes(glyph));
    Viewer viewer;
    viewer.start(bytes);
    viewer.session->type("\r");
    viewer.session->type("q");
    EXPECT_EQ(exit_code(viewer.finish()), 0);
    // Width 3 and height 5 still show all 8 columns and all 12 rows.
    const std::string blank16(16, ' ');
    std::string rows = "\r\n" + blank16 + "\r\n" + kInked + kInked + kInked + kInked + kInked + kInked + kInked +
                       kInked + "\r\n" + kInked + std::string(12, ' ') + kInked + "\r\n  " + kInked +
                       std::string(12, ' ') + "\r\n" + std::string(14, ' ') + kInked + "\r\n  " + kInked + "  " +
                       kInked + "  " + kInked + "  " + kInked;
    for (int i = 6; i < 12; ++i) rows += "\r\n" + blank16;
    EXPECT_EQ(viewer.session->output,
              opening_screen("font.fnt") + "\r\r\nOffSet Y: 1\r\nlargeur:  3\r\nhauteur:  5\r\n" + rows + "q");
}

TEST(Viewer, ShowsAReadOnlyFontToAnUnprivilegedUser) {
    Viewer viewer;
    PtyOptions as_nobody;
    as_nobody.unprivileged = true;
    viewer.start(full_font(), "font.fnt", as_nobody);
    viewer.show();
    viewer.session->type("q");
    EXPECT_EQ(exit_code(viewer.finish()), 0);
}

TEST(Viewer, ReportsAFontThatCannotBeOpened) {
    for (const char* typed : {"missing.fnt", "folder", "locked.fnt"}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        std::filesystem::create_directory(dir.path / "folder");
        std::filesystem::permissions(dir.write("locked.fnt", full_font()), std::filesystem::perms::none);
        PtyOptions options;
        options.unprivileged = true;
        PtySession session(kViewer, dir.path, options);
        session.wait_for("  ->nom du fichier d'entree: ");
        session.type(std::string(typed) + "\r");
        EXPECT_EQ(exit_code(session.wait_exit()), 1);
        EXPECT_EQ(session.output, crlf(greeting("skarvel") + kInputQuestion) + typed + "\r\n" + crlf(kOpenFailure));
    }
}

TEST(Viewer, NeedsATerminalForItsKeys) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    PipedRun run = run_piped(kViewer, dir.path, "font.fnt\n\n\n");
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.output, greeting("skarvel") + kInputQuestion + shown_name("main/grec") + kNoKeys);
}

TEST(Viewer, RestoresTheTerminalWhenKilledDuringTheWait) {
    // (SIGPIPE and SIGXFSZ are ignored: a closed output and a size limit are write errors.)
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM, SIGPROF,
                              SIGABRT, SIGSEGV, SIGRTMIN}) {
        SCOPED_TRACE(strsignal(signal_number));
        Viewer viewer;
        viewer.start(full_font());
        viewer.show();
        viewer.session->send_signal(signal_number);
        int status = viewer.finish();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    }
}

TEST(Viewer, EachStopRestoresTheTerminalAndContinuingTakesKeysAgain) {
    for (int signal_number : {SIGTSTP, SIGSTOP}) {
        SCOPED_TRACE(strsignal(signal_number));
        Viewer viewer;
        viewer.start(full_font(), "font.fnt", under_a_shell());
        viewer.show();
        for (const char* stop : {"the first stop", "a second stop, after the continue"}) {
            SCOPED_TRACE(stop);
            viewer.session->send_signal(signal_number);
            viewer.session->wait_stopped();
            if (signal_number == SIGTSTP) {
                EXPECT_NE(viewer.session->mode().c_lflag & ICANON, 0U) << "the terminal was left in key mode";
            } else {
                // SIGSTOP cannot be caught: the shell puts the terminal back in line mode.
                viewer.session->set_mode(viewer.session->initial_mode);
            }
            viewer.session->send_signal(SIGCONT);
            viewer.session->wait_for_line_mode(false);
        }
        viewer.session->type("q");  // one key, without Enter, echoed once
        EXPECT_EQ(exit_code(viewer.finish()), 0);
        // the last cell of glyph 0 is blank, then "q" echoed once
        expect_screen(viewer.session->output, opening_screen("font.fnt"), golden_glyphs(1), "  q");
    }
}

TEST(Viewer, ASignalIgnoredFromTheStartStaysIgnored) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    PtyOptions options;
    options.ignored_signals = {SIGHUP};
    PtySession session(kViewer, dir.path, options);
    session.type("font.fnt\r");
    session.wait_for("->nom du fichier onCalc: main/grec\r\n\r\n");
    session.send_signal(SIGHUP);
    session.type("\r");
    session.wait_for("hauteur:  ");
    session.type("q");
    EXPECT_EQ(exit_code(session.wait_exit()), 0);
}

TEST(Viewer, InTheBackgroundItStopsAtItsKeysAndEndsWhenKilled) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    PtyOptions options;
    options.background = true;  // as echo font.fnt | skarvel >/dev/null &
    options.piped_input = "font.fnt\n";
    options.output = Output::file;
    options.output_file = "/dev/null";
    PtySession session(kViewer, dir.path, options);
    session.wait_stopped();  // a background process may not change the terminal's mode
    session.send_signal(SIGTERM);  // the shell's kill %1
    session.send_signal(SIGCONT);
    int status = session.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(session.mode().c_lflag, session.initial_mode.c_lflag);
}

TEST(Viewer, WhatFollowsTheQuitKeyStaysOutOfTheShell) {
    std::string paste;
    for (int i = 0; paste.size() < 4800; ++i) paste += "touch pasted-" + std::to_string(i) + "\n";
    struct Case {
        const char* what;
        std::size_t bursts;  // the paste in this many parts,
        int gap_ms;          // each this long after the one before
    };
    const Case cases[] = {
        {"one paste", 1, 0},
        {"a paste that comes in bursts over 0.6 s", 16, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Viewer viewer;
        viewer.start(full_font());
        viewer.session->type("x");
        std::size_t part = paste.size() / c.bursts + 1;
        for (std::size_t at = 0; at < paste.size(); at += part) {
            if (at != 0) usleep(static_cast<useconds_t>(c.gap_ms) * 1000);
            viewer.session->paste(paste.substr(at, part));
        }
        EXPECT_EQ(exit_code(viewer.finish()), 0);  // nothing pending for the shell
        EXPECT_EQ(viewer.session->output, opening_screen("font.fnt") + "x");
    }
}

TEST(Viewer, KeysTypedBeforeTheQuestionAreNotKeys) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    PtySession session(kViewer, dir.path);
    session.paste("font.fnt\rq\r");  // all of it at once, before the greeting shows
    session.wait_for("->nom du fichier onCalc: main/grec\r\n\r\n");
    session.type("\r");
    session.wait_for("hauteur:  ");  // still waiting for its first key: "q" was dropped
    session.type("q");
    EXPECT_EQ(exit_code(session.wait_exit()), 0);
}

TEST(Viewer, RestoresTheTerminalAndSaysSoWhenItsOutputFails) {
    // What the viewer writes reaches its output only once the terminal is in its
    // key mode: a write that fails there must not leave the terminal so. The
    // exit status says the glyphs were not all shown.
    // All 255 glyphs, typed ahead once the viewer takes keys, into a file.
    auto show_all = [](const TempDir& dir, const PtyOptions& options) {
        PtySession session(kViewer, dir.path, options);
        session.type("font.fnt\r");
        session.wait_for_line_mode(false);
        session.paste(std::string(255, '\r'));
        return session.wait_exit();
    };
    TempDir measure;
    measure.write("font.fnt", full_font());
    PtyOptions to_file;
    to_file.output = Output::file;
    to_file.output_file = measure.path / "screen.txt";
    ASSERT_EQ(exit_code(show_all(measure, to_file)), 0);
    const auto screen_size = static_cast<long long>(std::filesystem::file_size(to_file.output_file));
    enum class Fault { full_device, closed_pipe, size_limit };
    for (Fault fault : {Fault::full_device, Fault::closed_pipe, Fault::size_limit}) {
        SCOPED_TRACE(fault == Fault::full_device ? "a full device"
                     : fault == Fault::closed_pipe ? "a pipe closed after the dialogue"
                                                   : "a file-size limit one byte short of the last glyph");
        TempDir dir;
        dir.write("font.fnt", full_font());
        PtyOptions options;
        options.output = fault == Fault::closed_pipe ? Output::pipe : Output::file;
        options.output_file = fault == Fault::full_device ? std::filesystem::path("/dev/full") : dir.path / "screen.txt";
        if (fault == Fault::size_limit) options.file_size_limit = screen_size - 1;
        if (fault == Fault::size_limit) {
            EXPECT_EQ(exit_code(show_all(dir, options)), 1);
            continue;  // show_all's session checks nothing more: the terminal is checked in the other cases
        }
        PtySession session(kViewer, dir.path, options);
        session.type("font.fnt\r");
        if (fault == Fault::closed_pipe) {
            session.read_piped_output_and_close("->nom du fichier onCalc: main/grec\n\n");
            session.type("\r");  // the first glyph is written into the closed pipe
        }
        EXPECT_EQ(exit_code(session.wait_exit()), 1);
        termios after = session.mode();
        EXPECT_EQ(after.c_lflag, session.initial_mode.c_lflag);
        EXPECT_EQ(after.c_iflag, session.initial_mode.c_iflag);
    }
}

// A stopped job whose shell has taken the terminal back is in the background:
// "kill %1" (TERM, then CONT) must end it, its restore of the terminal not
// stopping it again.
TEST(Viewer, StoppedAndKilledFromTheShellItEnds) {
    Viewer viewer;
    viewer.start(full_font(), "font.fnt", under_a_shell());
    viewer.show();
    viewer.session->send_signal(SIGSTOP);
    viewer.session->wait_stopped();
    viewer.session->shell_takes_the_terminal();
    viewer.session->send_signal(SIGTERM);
    viewer.session->send_signal(SIGCONT);
    int status = viewer.session->wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(viewer.session->mode().c_lflag, viewer.session->initial_mode.c_lflag);
}

}  // namespace
