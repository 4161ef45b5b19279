// brimlet as a user meets it: a real process, answers piped in, real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "font_bytes.h"
#include "process.h"
#include "texts.h"

namespace {

// Drives the brimlet program end to end: a test lays out a font and other files in a TempDir,
// run_piped starts the program in that folder with the two answers on its standard input, and the
// test then judges the exit status, the printed text and the files left behind. Tables of cases
// run in a loop with a fresh folder per case, so no case sees files made by another. PipedOptions
// bends a run where plain input can't: it holds back an answer, limits file size, drops
// privileges, makes a call fail or pauses the program in its write. Cases that depend on ownership
// or mounting need root and are skipped or reduced without it.
const Command kExporter = {BRIMLET_PATH};

// Both questions are expected before any result, whatever the answers are, so the full output of a
// run can be compared as one string: this prefix, then the name found in the font, then the
// outcome. Piped answers are not echoed, which is why they don't appear here.
const std::string kQuestions = greeting("brimlet") + kInputQuestion + kOutputQuestion;
const std::string kSuccess = kQuestions + shown_name("main/grec") + "extraction reussie";
const std::string kWriteFailed = kQuestions + shown_name("main/grec") + kWriteFailure;

TEST(Exporter, TakesItsAnswersByTheTokenRule) {
    struct Case {
        const char* typed;
        const char* input;
        const char* output;
    };
    // Blanks and line ends before an answer are skipped, and the end of input closes an answer as
    // well as a newline does. An answer stops at 12 characters: "abcdefghijklout.h" has 17, so
    // "abcdefghijkl" names the input and the 5 left over, "out.h", are read as the output.
    const Case cases[] = {
        {"font.fnt\nout.h\n", "font.fnt", "out.h"},
        {"font.fnt out.h\n", "font.fnt", "out.h"},      // both answers on one line
        {"\n\n  font.fnt\n\n\nout.h", "font.fnt", "out.h"},
        {"abcdefghijklout.h\n", "abcdefghijkl", "out.h"},  // the rest of a long answer is the second
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
        TempDir dir;
        std::string bytes = full_font();
        // The font exists only under the name the rule should yield, so answers split in another
        // place would end in an open failure instead of a header.
        dir.write(c.input, bytes);
        PipedRun run = run_piped(kExporter, dir.path, c.typed);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.output, kSuccess);
        EXPECT_TRUE(same_text(read_file(dir.path / c.output), golden_header()));
    }
}

TEST(Exporter, AsksEachQuestionBeforeItWaitsForTheAnswer) {
    TempDir dir;
    std::string bytes = full_font();
    dir.write("font.fnt", bytes);
    PipedOptions options;
    // The output name is held back until this text has been printed. A question still sitting in a
    // buffer while the program waits for input would therefore leave both sides waiting.
    options.wait_for_output = "  ->nom du fichier de sortie: ";
    options.then_input = "out.h\n";
    PipedRun run = run_piped(kExporter, dir.path, "font.fnt\n", options);
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.output, kSuccess);
    EXPECT_TRUE(same_text(read_file(dir.path / "out.h"), golden_header()));
}

TEST(Exporter, ReportsAMissingFontAfterBothQuestionsAndWritesNothing) {
    // The second case gives no answer at all and the third only the first one. Both must still
    // print the two questions and then fail to open the input, just as a complete pair of answers
    // naming a missing file does.
    for (const char* typed : {"missing.fnt out.h\n", "", "font.fnt"}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        PipedRun run = run_piped(kExporter, dir.path, typed);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kQuestions + kOpenFailure);
        // Counts the folder's entries, the {} being the end iterator. Zero means that not even an
        // empty output was created before the input turned out to be missing.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 0);
    }
}

TEST(Exporter, ReportsAnOutputThatCannotBeWritten) {
    struct Case {
        const char* output;
        bool unprivileged;
        const char* font = "font.fnt";  // the input
    };
    // The rows differ in where the refusal comes from: the path, the kind of file, the device, its
    // permissions, or the output being the input. Only the permission rows drop privileges,
    // because root may write to a read-only file and would not be refused.
    const Case cases[] = {
        {"nodir/out.h", false},
        {"folder", false},
        {"/dev/full", false},  // every write fails, as on a full disk
        {"locked.h", true},    // exists, read-only: left exactly as it was
        {"open/ro.h", true},   // the same, in a folder that would let it be replaced
        {"", false},           // standard input ends before the second answer
        {"font.fnt", false},   // the font itself (a slip: it would be lost),
        {"./font.fnt", false},  // under any name
        {"link.fnt", false},
        {"text.fnt", false, "text.fnt"},  // a font of text bytes alone, as the output refused for binary data is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        TempDir dir;
        dir.write("font.fnt", full_font());
        std::filesystem::create_directory(dir.path / "folder");
        std::filesystem::create_symlink("font.fnt", dir.path / "link.fnt");
        // With only 'x' bytes, this font passes for text, so the check for binary data can't be
        // what protects it. The row that uses it as both input and output fails only if the
        // program notices that the two are the same file.
        const std::string text_font(kFullSize, 'x');
        dir.write("text.fnt", text_font);
        std::filesystem::path locked = dir.write("locked.h", "keep me");
        std::filesystem::create_directory(dir.path / "open");
        // Anyone may create and rename files in this folder, so the mode of ro.h is the only thing
        // that can stop the export there.
        std::filesystem::permissions(dir.path / "open", std::filesystem::perms::all);
        std::filesystem::path open_locked = dir.write("open/ro.h", "keep me");
        // Only root can give the file away. ro.h then belongs to user 65534, so its owner_read
        // bit, without owner_write, is what applies to that user.
        if (geteuid() == 0) {
            ASSERT_EQ(chown(open_locked.c_str(), 65534, 65534), 0);
        }
        // The write permission goes last, after the files have been filled, since an ordinary user
        // could not write the text into them afterwards.
        for (const std::filesystem::path& file : {locked, open_locked})
            std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
        PipedOptions options;
        options.unprivileged = c.unprivileged;
        // For the row with an empty output this sends "font.fnt " and nothing more, so the second
        // answer meets the end of input.
        PipedRun run = run_piped(kExporter, dir.path, std::string(c.font) + " " + c.output, options);
        EXPECT_EQ(exit_code(run.status), 1);
        // Wrapping one side in std::string makes this compare characters, not pointers. The
        // all-'x' font shows 'x' in its names too, 7 characters in each of the two parts.
        EXPECT_EQ(run.output, kQuestions + shown_name(c.font == std::string("text.fnt") ? "xxxxxxx/xxxxxxx" : "main/grec") +
                                  kWriteFailure);
        EXPECT_EQ(read_file(dir.path / "text.fnt"), text_font);
        EXPECT_EQ(read_file(locked), "keep me");
        EXPECT_EQ(read_file(open_locked), "keep me");
        EXPECT_TRUE(read_file(dir.path / "font.fnt") == full_font());
        EXPECT_TRUE(std::filesystem::is_directory(dir.path / "folder"));
        EXPECT_FALSE(std::filesystem::exists(dir.path / "nodir"));
    }
    // A program that replaces its output by renaming a new file over it could, as root, turn this
    // device into a regular file for the whole machine. It must still be a character device after
    // the runs.
    struct stat full {};
    ASSERT_EQ(stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
}

// A slip of the answer, another file than the header's: one that holds binary
// data (a byte below 0x20 but the blanks and line ends, or DEL, in its first
// 512) is kept as it was; a text, an older header, is replaced whole.
TEST(Exporter, RefusesAnOutputThatHoldsBinaryData) {
    struct Case {
        const char* what;
        std::string bytes;
        bool replaced;
    };
    const std::string svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    // The rows of 'x' pin the limit from both sides. 511 of them put the control byte at offset
    // 511, the last of the first 512, and the file is kept; 512 of them put it at offset 512, just
    // outside, and the file is replaced. Strings holding zero bytes are built with an explicit
    // length, as they would otherwise end at the first zero.
    const Case cases[] = {
        {"another calculator font", full_font("main", "autre"), false},
        {"a PSF font", std::string("\x36\x04\x00\x08", 4) + std::string(2048, '\x18'), false},
        {"a PNG picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16), false},
        {"a program", read_file(BRIMLET_PATH), false},
        {"text, then a control byte at 512", std::string(511, 'x') + "\x01", false},
        {"DEL", "abc\x7F", false},
        {"an older header", "/* an old header */\r\n\tCHAR x[]={};\f\n\xC3\xA9", true},
        {"a control byte past the first 512", std::string(512, 'x') + "\x01", true},
        {"an SVG picture, a text", svg, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", full_font());
        dir.write("out.h", c.bytes);
        std::filesystem::create_symlink("out.h", dir.path / "link.h");
        // Both runs share one out.h. A refused file must survive twice, once by its own name and
        // once through the link; a replaced one holds a fresh header by the second run, which must
        // count as text and be replaced again.
        for (const char* answer : {"out.h", "link.h"}) {
            PipedRun run = run_piped(kExporter, dir.path, std::string("font.fnt ") + answer + "\n");
            EXPECT_EQ(exit_code(run.status), c.replaced ? 0 : 1);
            EXPECT_EQ(run.output, c.replaced ? kSuccess : kWriteFailed);
            std::string after = read_file(dir.path / "out.h");
            EXPECT_TRUE(c.replaced ? same_text(after, golden_header()) : after == c.bytes);
        }
    }
}

// Every file of a folder with its bytes (a folder as "<folder>"): what a failed
// export must leave exactly as it was.
std::map<std::string, std::string> contents_of(const std::filesystem::path& folder) {
    // The map sorts by name, so two snapshots compare equal whatever order the directory is read
    // in. Links are followed, so a link appears with its target's bytes; a test that cares about
    // the link itself has to check is_symlink as well.
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        contents[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : read_file(entry.path());
    return contents;
}

TEST(Exporter, AFailedWriteLeavesTheOutputAsItWas) {
    struct Case {
        const char* what;
        const char* typed;
        bool output_existed;
        const char* failing;  // the call that fails: fsync or close, else a write past a file-size limit
    };
    // The errors of fsync and close can arrive after every write has succeeded. The old output
    // therefore has to stay in place until both have returned, and these two rows would catch a
    // program that puts the new file in place earlier.
    const Case cases[] = {
        {"a new output", "font.fnt out.h\n", false, nullptr},
        {"an existing output", "font.fnt out.h\n", true, nullptr},
        {"the font itself as the output", "font.fnt font.fnt\n", true, nullptr},
        {"fsync fails", "font.fnt out.h\n", true, "fsync"},
        {"close fails", "font.fnt out.h\n", true, "close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("font.fnt", full_font());
        // Far longer than the header, so truncating it or overwriting only its start would show up
        // in the comparison.
        if (c.output_existed) dir.write("out.h", std::string(100000, 'x'));
        auto before = contents_of(dir.path);
        PipedOptions options = c.failing != nullptr ? failing_after_write(c.failing) : PipedOptions{};
        // Going past a file-size limit raises SIGXFSZ, which by default kills the process. Exit
        // status 1 is expected below, so the failed write has to come back as an ordinary error.
        if (c.failing == nullptr) options.file_size_limit = 4096;  // the header is about 16 KiB
        PipedRun run = run_piped(kExporter, dir.path, c.typed, options);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kWriteFailed);
        EXPECT_EQ(contents_of(dir.path), before);
    }
}

// A tmpfs of 8 KiB holds the font (4 KiB) but not the font and a new header.
TEST(Exporter, AFullFileSystemLosesNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    for (const char* typed : {"font.fnt font.fnt\n", "font.fnt out.h\n"}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        std::filesystem::path small = dir.path / "small";
        std::filesystem::create_directory(small);
        std::string mount = "mount -t tmpfs -o size=8k,mode=0755 tmpfs '" + small.string() + "'";
        // Even root may be refused a mount, for example inside a container, so this is a reason to
        // skip and not a failure.
        if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "this machine does not let root mount a tmpfs";
        std::string bytes = full_font();
        // Written after the mount, since a mount hides whatever the folder held before.
        TempDir::write_in(small, "font.fnt", bytes);
        PipedRun run = run_piped(kExporter, small, typed);
        auto after = contents_of(small);
        // The snapshot is taken first, because a tmpfs loses its files when it is unmounted. The
        // unmount comes before the checks and before dir goes out of scope, as a folder can't be
        // removed while something is mounted on it.
        EXPECT_EQ(std::system(("umount '" + small.string() + "'").c_str()), 0);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kWriteFailed);
        EXPECT_EQ(after, (std::map<std::string, std::string>{{"font.fnt", bytes}}));
    }
}

// Every signal that would end the exporter waits until the header is whole and
// in place: none leaves a new file beside the output.
TEST(Exporter, ASignalDuringTheWriteTakesEffectOnceTheHeaderIsInPlace) {
    // Each of these ends a process by default and can be held off, unlike SIGKILL, which can't be
    // blocked or caught.
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPWR}) {
        SCOPED_TRACE(strsignal(signal_number));
        TempDir dir;
        std::string bytes = full_font();
        dir.write("font.fnt", bytes);
        dir.write("out.h", "the old header");
        // The callback runs while the program is stopped inside its write, so the signal arrives
        // at the moment when a half-written file exists.
        PipedOptions options = paused_in_its_write(dir.path, [signal_number](pid_t pid, int&) { kill(pid, signal_number); });
        PipedRun run = run_piped(kExporter, dir.path, "font.fnt out.h\n", options);
        // The program must die of the signal itself, not exit normally: the signal is postponed,
        // not swallowed, and the caller still sees what ended it.
        EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == signal_number) << run.status;
        // Exactly two entries with exact bytes prove both halves at once: the header is complete,
        // and no temporary file remains.
        EXPECT_EQ(contents_of(dir.path),
                  (std::map<std::string, std::string>{{"font.fnt", bytes}, {"out.h", golden_header()}}));
    }
}

// The new file's name is drawn at random. Were it foretold, a link planted
// there is never followed, nor is a file planted there written into and put
// in place: the exporter writes nothing through either.
TEST(Exporter, NeverWritesThroughALinkPlantedAtItsNewFilesName) {
    enum class Planted { link_to_a_file, link_to_no_file, regular_file };
    for (Planted planted : {Planted::link_to_a_file, Planted::link_to_no_file, Planted::regular_file}) {
        SCOPED_TRACE(planted == Planted::link_to_a_file    ? "a link to a file"
                     : planted == Planted::link_to_no_file ? "a link to no file yet"
                                                           : "a regular file");
        TempDir dir;
        dir.write("font.fnt", full_font());
        // The output gets a folder of its own, so the snapshots cover just the planted entry, the
        // old header and the victim.
        const std::filesystem::path out = dir.path / "out";
        std::filesystem::create_directory(out);
        dir.write("out/out.h", "the old header");
        if (planted == Planted::link_to_a_file) dir.write("out/victim", "the victim's text");
        // Every random byte 0: every name drawn is this one.
        if (planted == Planted::regular_file)
            dir.write("out/.out.h.aaaaaaaa", "the planter's text");
        else
            std::filesystem::create_symlink("victim", out / ".out.h.aaaaaaaa");
        auto before = contents_of(out);
        // With the random source fixed, trying again draws the same occupied name. Failing is then
        // the only outcome that leaves the planted entry alone.
        PipedRun run = run_piped(kExporter, dir.path, "font.fnt out/out.h\n", fixed_random_bytes(0));
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kWriteFailed);
        // Where the link led to no file, writing through it would create "victim", which would
        // show here as an extra entry.
        EXPECT_EQ(contents_of(out), before);
        // The snapshot follows links and can't tell a link from a file with the same bytes, so the
        // kind of the planted entry is checked separately.
        EXPECT_EQ(std::filesystem::is_symlink(out / ".out.h.aaaaaaaa"), planted != Planted::regular_file);
    }
}

TEST(Exporter, AnOutputPipeWithNoReaderIsAWriteError) {
    TempDir dir;
    dir.write("font.fnt", full_font());
    // Closes the reading end while the program is paused in its write. The descriptor is passed by
    // reference and set to -1 so that the closed number isn't used again, as it might by then
    // belong to another file.
    PipedOptions options = paused_in_its_write(dir.path, [](pid_t, int& output) {
        close(output);
        output = -1;
    });
    PipedRun run = run_piped(kExporter, dir.path, "font.fnt /dev/stdout\n", options);
    // Writing to a pipe without a reader raises SIGPIPE, which kills by default; status 1 shows
    // the write failed as an error instead. The printed text isn't checked, as nobody was left to
    // read it.
    EXPECT_EQ(exit_code(run.status), 1) << "status " << run.status;
}

TEST(Exporter, TwoExportersAtOnceLeaveOneWholeHeader) {
    TempDir dir;
    std::string fonts[2] = {full_font("main", "grec"), full_font("main", "latin")};
    dir.write("a.fnt", fonts[0]);
    dir.write("b.fnt", fonts[1]);
    std::string latin = golden_header();
    // "CHAR grec_font" is 14 characters long. The two fonts are expected to differ in the header
    // only by this array name, so the second header can be made from the first.
    latin.replace(latin.find("CHAR grec_font"), 14, "CHAR latin_font");
    std::string headers[2] = {golden_header(), latin};
    // One round may well miss the overlap, so the race is repeated. From the second round on,
    // out.h already exists and both programs replace it.
    for (int round = 0; round < 50; ++round) {
        PipedRun runs[2];
        std::thread other([&] { runs[1] = run_piped(kExporter, dir.path, "b.fnt out.h\n"); });
        runs[0] = run_piped(kExporter, dir.path, "a.fnt out.h\n");
        // Must come before the assertions: they return from the test on failure, and destroying a
        // thread that hasn't been joined terminates the whole test program. It also makes runs[1]
        // ready to read.
        other.join();
        std::string header = read_file(dir.path / "out.h");
        ASSERT_TRUE(header == headers[0] || header == headers[1]) << "round " << round << ": a spliced header";
        ASSERT_EQ(exit_code(runs[0].status), 0);
        ASSERT_EQ(exit_code(runs[1].status), 0);
        // The three are a.fnt, b.fnt and out.h.
        ASSERT_EQ(contents_of(dir.path).size(), 3U) << "a temporary file was left";
    }
}

TEST(Exporter, ReplacesWhatTheOutputHeldEntirely) {
    using std::filesystem::perms;
    const perms kept = perms::owner_read | perms::owner_write | perms::group_read;
    // Under this umask a new file gets 0664, as any file the user makes.
    const perms made = perms::owner_read | perms::owner_write | perms::group_read | perms::group_write | perms::others_read;
    struct Case {
        const char* what;
        const char* typed;
        const char* written;  // the file that gets the header
        perms mode;           // it then has, or perms::unknown for any
    };
    const Case cases[] = {
        {"an existing, longer file", "font.fnt out.h\n", "out.h", kept},
        {"a new name", "font.fnt new.h\n", "new.h", made},
        {"a link, which keeps pointing at its target", "font.fnt link.h\n", "sub/target.h", kept},
        {"a relative link, followed from its own folder", "font.fnt sub/rel.h\n", "sub/target.h", kept},
        {"a link to a file not made yet", "font.fnt dangling.h\n", "sub/new.h", made},
    };
    // The program inherits this umask from the test process. A file created with 0666 then gets
    // 0666 & ~002 = 0664, the value of made, while kept is 0640 and can't be mistaken for it.
    mode_t umask_before = umask(002);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string bytes = full_font();
        dir.write("font.fnt", bytes);
        std::filesystem::create_directory(dir.path / "sub");
        // Both files start longer than the header, so an old tail left behind would break the
        // comparison, and both start with mode 0640, which replacing them must preserve.
        for (const char* name : {"out.h", "sub/target.h"})
            std::filesystem::permissions(dir.write(name, std::string(100000, 'x')), kept);
        // Replaced as root, a file of another user's stays theirs.
        if (geteuid() == 0) {
            ASSERT_EQ(chown((dir.path / "out.h").c_str(), 65534, 65534), 0);
        }
        std::filesystem::create_symlink("sub/target.h", dir.path / "link.h");
        // Its target is relative to sub, so it means sub/target.h. Resolved from the working
        // folder it would mean target.h at the top, which is checked below to be absent.
        std::filesystem::create_symlink("target.h", dir.path / "sub/rel.h");
        std::filesystem::create_symlink("sub/new.h", dir.path / "dangling.h");
        PipedRun run = run_piped(kExporter, dir.path, c.typed);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_TRUE(same_text(read_file(dir.path / c.written), golden_header()));
        // is_symlink looks at the entry itself. Renaming the new file over the link, not over its
        // target, would leave a regular file here.
        for (const char* link : {"link.h", "sub/rel.h", "dangling.h"}) EXPECT_TRUE(std::filesystem::is_symlink(dir.path / link));
        EXPECT_FALSE(std::filesystem::exists(dir.path / "target.h"));
        if (c.mode != perms::unknown) {
            EXPECT_EQ(std::filesystem::status(dir.path / c.written).permissions(), c.mode);
        }
        struct stat out {};
        ASSERT_EQ(stat((dir.path / "out.h").c_str(), &out), 0);
        // The first case writes out.h, so there this shows that a replaced file keeps its owner
        // and group. The others don't name it, and for them it shows that out.h was left alone.
        if (geteuid() == 0) {
            EXPECT_EQ(out.st_uid, 65534U);
            EXPECT_EQ(out.st_gid, 65534U);
        }
    }
    umask(umask_before);
}

// A file the user may write but not replace: written in place.
TEST(Exporter, WritesInPlaceWhereTheFileCannotBeReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to run the exporter as another user";
    struct Case {
        const char* what;
        const char* typed;
        const char* written;
        bool sticky;          // else the folder refuses nobody new files
        bool killed = false;  // by SIGTERM mid-write: written in place, nothing holds it off
    };
    const Case cases[] = {
        {"a folder that refuses new files", "font.fnt out.h\n", "out.h", false},
        {"a sticky folder, and a file of another user's", "font.fnt out.h\n", "out.h", true},
        {"SIGTERM mid-write", "font.fnt out.h\n", "out.h", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::path font = dir.write("font.fnt", full_font());
        std::filesystem::path out = dir.write("out.h", "old");
        ASSERT_EQ(chown(font.c_str(), 65534, 65534), 0);
        if (c.sticky) {
            // In a sticky folder anyone may add files, but an entry can be renamed over or removed
            // only by its owner, the folder's owner or root. out.h stays root's here, so a new
            // file could be created but not moved into its place.
            std::filesystem::permissions(dir.path, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
            // 0777 without the three execute bits is 0666: the other user may write into out.h
            // although it can't replace it.
            std::filesystem::permissions(out, std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                                                  ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec);
        } else {
            // Owning out.h lets the other user write into it, while the folder itself still
            // belongs to root and takes no new files from that user.
            ASSERT_EQ(chown(out.c_str(), 65534, 65534), 0);
        }
        PipedOptions options;
        if (c.killed) options = paused_in_its_write(dir.path, [](pid_t pid, int&) { kill(pid, SIGTERM); });
        // Set after the assignment above, which replaces the whole options object and would
        // otherwise reset this flag.
        options.unprivileged = true;
        PipedRun run = run_piped(kExporter, dir.path, c.typed, options);
        // Writing in place has no old copy to fall back on, so the signal may leave out.h half
        // written. Only the way the program ended is checked, not the contents.
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGTERM) << run.status;
            continue;
        }
        EXPECT_EQ(exit_code(run.status), 0) << run.output;
        EXPECT_TRUE(same_text(read_file(dir.path / c.written), golden_header()));
        EXPECT_EQ(contents_of(dir.path).size(), 3U) << "a file was left beside them";  // and the exporter's copy
    }
}

TEST(Exporter, WritesToADevice) {
    TempDir dir;
    std::string bytes = full_font();
    dir.write("font.fnt", bytes);
    PipedRun run = run_piped(kExporter, dir.path, "font.fnt /dev/stdout\n");
    EXPECT_EQ(exit_code(run.status), 0);
    // The header sits between the shown name and the final message. This order holds only if text
    // printed earlier has reached the pipe before the header is written to the same place.
    EXPECT_TRUE(same_text(run.output, kQuestions + shown_name("main/grec") + golden_header() + "extraction reussie"));
}

// Standard output as the shell opened it: /dev/stdout names that descriptor,
// so ">>" appends to what the file held; and when "extraction reussie" cannot
// be written there, the exit status says so.
TEST(Exporter, WritesToStandardOutputAsItWasOpened) {
    struct Case {
        const char* typed;
        const char* redirection;
        int status;
        const char* out_h;  // what out.h holds afterwards, or nullptr for none
    };
    const std::string header = golden_header();
    // The different spellings and the link all lead to the program's own standard output. In the
    // row with out.h and >/dev/full the header itself is written in full, yet the status is 1
    // because the closing message could not be.
    const Case cases[] = {
        {"font.fnt /dev/stdout", ">>log", 0, nullptr},
        {"font.fnt //dev/stdout", ">>log", 0, nullptr},
        {"font.fnt /dev/fd//1", ">>log", 0, nullptr},
        {"font.fnt out.link", ">>log", 0, nullptr},  // a link to /dev/stdout
        {"font.fnt out.h", ">/dev/full", 1, "header"},
        {"font.fnt /dev/stdout", ">/dev/full", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.redirection);
        TempDir dir;
        dir.write("font.fnt", full_font());
        dir.write("log", "LOG\n");
        std::filesystem::create_symlink("/dev/stdout", dir.path / "out.link");
        // The redirection belongs to the exporter, not to echo, and a pipeline's status is that of
        // its last command, so the exit code seen here is the exporter's.
        PipedRun run = run_piped(
            {"/bin/sh", "-c", std::string("echo ") + c.typed + " | '" + BRIMLET_PATH + "' " + c.redirection}, dir.path, "");
        EXPECT_EQ(exit_code(run.status), c.status) << run.errors;
        if (c.status == 0) {
            // "LOG" and the questions must still come first. Opening the file anew from its start
            // or truncating it, instead of using the descriptor as the shell opened it, would lose
            // them.
            EXPECT_TRUE(same_text(read_file(dir.path / "log"),
                                  "LOG\n" + kQuestions + shown_name("main/grec") + header + "extraction reussie"));
        }
        EXPECT_EQ(std::filesystem::exists(dir.path / "out.h"), c.out_h != nullptr);
        // Only whether out_h is null matters; its text is never read, and the file is compared
        // with the golden header.
        if (c.out_h != nullptr) {
            EXPECT_TRUE(same_text(read_file(dir.path / "out.h"), header));
        }
    }
}

TEST(Exporter, HeaderCompilesAsC99) {
    TempDir dir;
    std::string bytes = full_font("main", "grec");
    // Record 1 up to its second row: numbers and two rows, then the file ends.
    std::string short_bytes = full_font("main", "court").substr(0, record_at(1) + 5);
    dir.write("grec.fnt", bytes);
    dir.write("court.fnt", short_bytes);
    ASSERT_EQ(exit_code(run_piped(kExporter, dir.path, "grec.fnt grec.h\n").status), 0);
    ASSERT_EQ(exit_code(run_piped(kExporter, dir.path, "court.fnt court.h\n").status), 0);
    GlyphRecord second = pattern_glyph(1);
    GlyphRecord last = pattern_glyph(254);
    // The headers use CHAR without defining it, so the type has to come before the includes.
    // Including both in one source also shows that their names don't clash. In the cut-off font,
    // what lies past the end of the file becomes -1 in a number and 255 in a row, which is why
    // record 1 still has its rows 0 and 1 but has 255 in row 2. The program returns 0 only if
    // every condition holds.
    dir.write("use.c", "typedef struct { int y_offset, width, height; unsigned char rows[12]; } CHAR;\n"
                       "#include \"grec.h\"\n#include \"court.h\"\n"
                       "int main(void) {\n"
                       "    return !(sizeof grec_font / sizeof grec_font[0] == 255\n"
                       "        && grec_font[0].height == 255 && grec_font[1].rows[0] == " +
                       std::to_string(second.rows[0]) + "\n"
                       "        && grec_font[254].y_offset == " + std::to_string(last.y_offset) +
                       " && grec_font[254].rows[11] == " + std::to_string(last.rows[11]) + "\n"
                       "        && court_font[0].y_offset == 0 && court_font[1].rows[1] == " + std::to_string(second.rows[1]) +
                       " && court_font[1].rows[2] == 255 && court_font[2].width == -1\n"
                       "        && court_font[254].y_offset == -1 && court_font[254].rows[11] == 255);\n"
                       "}\n");
    // The && chain stops at the first failing step, and -Werror turns a mere warning about the
    // headers into a failure, so a result of 0 means they compiled without warnings and held the
    // expected values.
    std::string compile = "cd '" + dir.path.string() + "' && cc -std=c99 -Wall -Wextra -Werror -o use use.c && ./use";
    EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
}

}  // namespace
