// Both programs under valgrind's memcheck, as users run them, on a full, a
// truncated and an empty font: no error and no leak, whatever the font holds.
#include <gtest/gtest.h>

#include "font_bytes.h"
#include "process.h"

namespace {

// valgrind's own report goes to a file, off the terminal; any error or leak
// makes it end the program with status 99.
Command under_memcheck(const char* program, const std::filesystem::path& log) {
    return {"/usr/bin/valgrind", "--quiet", "--error-exitcode=99", "--leak-check=full", "--show-leak-kinds=all",
            "--errors-for-leak-kinds=all", "--track-fds=no", "--log-file=" + log.string(), program};
}

struct Font {
    const char* what;
    std::string bytes;
};

const Font kFonts[] = {
    {"full", full_font()},
    {"truncated inside record 10", full_font().substr(0, kHeaderSize + 10 * kRecordSize + 5)},
    {"empty", ""},
};

// The programs under memcheck, where the machine has valgrind (the test command
// installs it; a distribution's build may not).
class Memcheck : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("/usr/bin/valgrind")) GTEST_SKIP() << "needs valgrind";
    }
};

TEST_F(Memcheck, Exporter) {
    for (const Font& font : kFonts) {
        SCOPED_TRACE(font.what);
        TempDir dir;
        dir.write("font.fnt", font.bytes);
        PipedRun run = run_piped(under_memcheck(BRIMLET_PATH, dir.path / "memcheck.log"), dir.path, "font.fnt out.h\n");
        EXPECT_EQ(exit_code(run.status), 0) << read_file(dir.path / "memcheck.log");
        EXPECT_NE(run.output.find("extraction reussie"), std::string::npos);
    }
}

TEST_F(Memcheck, Viewer) {
    for (const Font& font : kFonts) {
        SCOPED_TRACE(font.what);
        TempDir dir;
        dir.write("font.fnt", font.bytes);
        PtySession session(under_memcheck(SKARVEL_PATH, dir.path / "memcheck.log"), dir.path);
        session.wait_for("  ->nom du fichier d'entree: ");
        session.type("font.fnt\r");
        session.wait_for("->nom du fichier onCalc: ");  // shown once the viewer is ready for keys
        for (int i = 0; i < 255; ++i) {
            session.type("\r");
            session.wait_for("hauteur:  ");
        }
        EXPECT_EQ(exit_code(session.wait_exit()), 0) << read_file(dir.path / "memcheck.log");
    }
}

}  // namespace
