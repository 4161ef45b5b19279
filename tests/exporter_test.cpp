// brimlet as a user meets it: a real process, answers piped in, real files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "font_bytes.h"
#include "process.h"

namespace {

const Command kExporter = {BRIMLET_PATH};

const std::string kQuestions = std::string("\nbienvenue dans [brimlet] v.0.5\npar la Quenlor:\n[") + kWebAddress +
                               "]\n\n  ->nom du fichier d'entree: \n  ->nom du fichier de sortie: ";
const std::string kOpenFailure = "    [ERREUR] le fichier n'existe pas\n";
const std::string kWriteFailure = "    [ERREUR] impossible d'ecrire le fichier de sortie\n";

std::string success(const std::string& shown_name = "main/grec") {
    return kQuestions + "\n  ->nom du fichier onCalc: " + shown_name + "\n\nextraction reussie";
}

TEST(Exporter, TakesItsAnswersByTheTokenRule) {
    struct Case {
        const char* typed;
        const char* input;
        const char* output;
    };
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
        dir.write(c.input, bytes);
        PipedRun run = run_piped(kExporter, dir.path, c.typed);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.output, success());
        EXPECT_EQ(read_file(dir.path / c.output), expected_header("grec", bytes));
    }
}

TEST(Exporter, ReportsAMissingFontAfterBothQuestionsAndWritesNothing) {
    for (const char* typed : {"missing.fnt out.h\n", "", "font.fnt"}) {
        SCOPED_TRACE(typed);
        TempDir dir;
        PipedRun run = run_piped(kExporter, dir.path, typed);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kQuestions + kOpenFailure);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 0);
    }
}

TEST(Exporter, ReportsAnOutputThatCannotBeWritten) {
    struct Case {
        const char* output;
        bool unprivileged;
    };
    const Case cases[] = {
        {"nodir/out.h", false},
        {"folder", false},
        {"/dev/full", false},  // every write fails, as on a full disk
        {"locked.h", true},    // exists, read-only: left exactly as it was
        {"", false},           // standard input ends before the second answer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        TempDir dir;
        dir.write("font.fnt", full_font());
        std::filesystem::create_directory(dir.path / "folder");
        std::filesystem::path locked = dir.write("locked.h", "keep me");
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::others_read);
        PipedOptions options;
        options.unprivileged = c.unprivileged;
        PipedRun run = run_piped(kExporter, dir.path, std::string("font.fnt ") + c.output, options);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kQuestions + "\n  ->nom du fichier onCalc: main/grec\n\n" + kWriteFailure);
        EXPECT_EQ(read_file(locked), "keep me");
        EXPECT_TRUE(std::filesystem::is_directory(dir.path / "folder"));
        EXPECT_FALSE(std::filesystem::exists(dir.path / "nodir"));
    }
    struct stat full {};
    ASSERT_EQ(stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
}

TEST(Exporter, RemovesAHeaderItCouldNotFinish) {
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "replacing a file" : "creating a file");
        TempDir dir;
        dir.write("font.fnt", full_font());
        if (existed) dir.write("out.h", std::string(100000, 'x'));
        PipedOptions options;
        options.file_size_limit = 4096;  // the header is about 16 KiB
        PipedRun run = run_piped(kExporter, dir.path, "font.fnt out.h\n", options);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.output, kQuestions + "\n  ->nom du fichier onCalc: main/grec\n\n" + kWriteFailure);
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.h"));
    }
}

TEST(Exporter, ReplacesWhatTheOutputHeldEntirely) {
    struct Case {
        const char* what;
        const char* typed;
        const char* output;
    };
    const Case cases[] = {
        {"an existing, longer file", "font.fnt out.h\n", "out.h"},
        {"the font itself, read whole before it is replaced", "font.fnt font.fnt\n", "font.fnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::string bytes = full_font();
        dir.write("font.fnt", bytes);
        dir.write("out.h", std::string(100000, 'x'));
        PipedRun run = run_piped(kExporter, dir.path, c.typed);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(read_file(dir.path / c.output), expected_header("grec", bytes));
    }
}

TEST(Exporter, WritesToADevice) {
    TempDir dir;
    std::string bytes = full_font();
    dir.write("font.fnt", bytes);
    PipedRun run = run_piped(kExporter, dir.path, "font.fnt /dev/stdout\n");
    EXPECT_EQ(exit_code(run.status), 0);
    EXPECT_EQ(run.output, kQuestions + "\n  ->nom du fichier onCalc: main/grec\n\n" + expected_header("grec", bytes) +
                              "extraction reussie");
}

TEST(Exporter, HeaderCompilesAsC99) {
    TempDir dir;
    std::string bytes = full_font("main", "grec");
    std::string short_bytes = full_font("main", "court").substr(0, kHeaderSize + 20);
    dir.write("grec.fnt", bytes);
    dir.write("court.fnt", short_bytes);
    ASSERT_EQ(exit_code(run_piped(kExporter, dir.path, "grec.fnt grec.h\n").status), 0);
    ASSERT_EQ(exit_code(run_piped(kExporter, dir.path, "court.fnt court.h\n").status), 0);
    GlyphRecord last = pattern_glyph(254);
    dir.write("use.c", "typedef struct { int y_offset, width, height; unsigned char rows[12]; } CHAR;\n"
                       "#include \"grec.h\"\n#include \"court.h\"\n"
                       "int main(void) {\n"
                       "    return !(sizeof grec_font / sizeof grec_font[0] == 255\n"
                       "        && grec_font[0].height == 255 && grec_font[1].rows[0] == 8\n"
                       "        && grec_font[254].y_offset == " + std::to_string(last.y_offset) +
                       " && grec_font[254].rows[11] == " + std::to_string(last.rows[11]) + "\n"
                       "        && court_font[0].y_offset == 0 && court_font[1].rows[1] == 39 && court_font[1].rows[2] == 255 && court_font[2].width == -1\n"
                       "        && court_font[254].y_offset == -1 && court_font[254].rows[11] == 255);\n"
                       "}\n");
    std::string compile = "cd '" + dir.path.string() + "' && cc -std=c99 -Wall -Wextra -Werror -o use use.c && ./use";
    EXPECT_EQ(std::system(compile.c_str()), 0) << compile;
}

}  // namespace
