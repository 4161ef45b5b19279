// What a file is, in process and through every command: a font by its own
// structure (any header bytes, an erased one too), files of other kinds never
// replaced without --force.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "files/file_kind.h"
#include "font_bytes.h"
#include "pictures.h"
#include "process.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir) {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, "");
}

const unsigned char* as_bytes(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

FileKind input_kind(const std::string& bytes) {
    return kind_of(as_bytes(bytes), bytes.size() < kKindWindow ? bytes.size() : kKindWindow);
}
FileKind output_kind(const std::string& bytes) {
    return kind_of_output(as_bytes(bytes), bytes.size() < kOutputWindow ? bytes.size() : kOutputWindow);
}

std::string random_bytes(std::mt19937& random, std::size_t count) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The fonts glyphpad writes and the tests use: the demo font, the pattern font
// of numbers far beyond the cell (widths 200 to 249), short ones, one with a
// tail, an erased one, and an all-blank one.
std::vector<std::pair<std::string, std::string>> fonts() {
    std::string demo = read_file(DEMO_FONT_PATH);
    return {
        {"demo", demo},
        {"pattern", full_font()},
        {"demo cut to 2 records", demo.substr(0, 88 + 2 * 15)},
        {"demo cut to its header", demo.substr(0, 60)},
        {"demo with a tail", demo + std::string(100000, '\x5A')},
        {"erased", std::string(3913, '\xFF')},
        {"blank", std::string(3913, '\0')},
    };
}

}  // namespace

// A font whose 88 header bytes are anything is still a font, as an input and
// as an output: 100,000 of them, over each of the fonts. A font of fewer than 8
// records tells little by them: there, as an output, a signature of a few
// bytes counts (a git object is as short), which one header in some thousands
// begins with.
TEST(FontStructure, AnyHeaderBytesMakeAFont) {
    std::mt19937 random(20270104);
    for (const auto& [what, font] : fonts()) {
        SCOPED_TRACE(what);
        ASSERT_EQ(input_kind(font), FileKind{Kind::calculator_font});
        ASSERT_EQ(output_kind(font), FileKind{Kind::calculator_font});
        if (font.size() < 103) continue;  // no record: a header alone is told by its signatures
        int misread = 0;
        int refused_as_output = 0;
        constexpr int kFonts = 100000 / 4;
        for (int i = 0; i < kFonts; ++i) {
            std::string bytes = random_bytes(random, 88) + font.substr(88);
            if (!(input_kind(bytes) == FileKind{Kind::calculator_font}) && misread++ == 0)
                ADD_FAILURE() << "read as " << kind_name(input_kind(bytes)).text;
            if (!(output_kind(bytes) == FileKind{Kind::calculator_font})) ++refused_as_output;
        }
        EXPECT_EQ(misread, 0);
        if (font.size() >= 88 + 8 * 15) {
            EXPECT_EQ(refused_as_output, 0);
        } else {
            EXPECT_LT(refused_as_output, kFonts / 1000);
        }
    }
}

// Each weak signature the formats' headers may begin with (the first bytes are
// free) in a font, and the erased font: fonts; the same bytes without a font's
// records behind them: the kind they begin.
TEST(FontStructure, AWeakSignatureInAFontIsAFontsHeader) {
    std::mt19937 random(7);
    const std::string demo = read_file(DEMO_FONT_PATH);
    const std::pair<std::string, Kind> signatures[] = {
        {"\xFF\xFB\x90\x64", Kind::mpeg_audio}, {std::string("\0\0\x01\0\x01\0", 6), Kind::ico_picture},
        {"RIFF", Kind::riff_media},           {"fLaC", Kind::flac_audio},
        {"OggS", Kind::ogg_media},            {"PK\x03\x04", Kind::zip_archive},
        {"\xFF\xD8\xFF", Kind::jpeg_picture}, {"\x78\x9C", Kind::zlib_data},
        {"\x1F\x9D", Kind::compress_data},    {std::string("\x5D\0\0", 3), Kind::lzma_data},
        {"BC\xC0\xDE", Kind::llvm_bitcode},   {"\xFF\xFE", Kind::utf16_text},
    };
    for (const auto& [signature, kind] : signatures) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::string font = signature + demo.substr(signature.size());
        EXPECT_EQ(input_kind(font), FileKind{Kind::calculator_font});
        EXPECT_EQ(output_kind(font), FileKind{Kind::calculator_font});
        std::string other = signature + random_bytes(random, 3913 - signature.size());
        EXPECT_EQ(input_kind(other), FileKind{kind});
        EXPECT_EQ(output_kind(other), FileKind{kind});
    }
}

namespace {

// Files of kinds glyphpad does not read, each as such a file begins: made by
// the tools where the machine has them, else of bytes laid out as theirs.
std::vector<std::pair<std::string, std::string>> other_kinds(const TempDir& scratch) {
    std::mt19937 random(42);
    auto noise = [&](std::size_t count) { return random_bytes(random, count); };
    auto zeros = [](std::size_t count) { return std::string(count, '\0'); };
    std::vector<std::pair<std::string, std::string>> files = {
        {"object.zz", "\x78\x01" + noise(120)},  // a git loose object's size
        {"bytecode.pyc", std::string("\xCB\x0D\x0D\x0A\0\0\0\0", 8) + noise(2000)},
        {"UTC.tzif", "TZif2" + zeros(15) + noise(100)},
        {"messages.mo", std::string("\xDE\x12\x04\x95\0\0\0\0", 8) + noise(3000)},
        {"xterm.terminfo", std::string("\x1E\x02\x0E\0\x26\0", 6) + std::string(6, '\x10') + "xterm|xterm\0" + noise(3000)},
        {"data.lzma", std::string("\x5D\0\0\x80\0", 5) + std::string(8, '\xFF') + noise(2000)},
        {"old.Z", "\x1F\x9D\x90" + noise(2000)},
        {"array.npy", "\x93NUMPY\x01\x00v\x00{'descr': '<f8', 'fortran_order': False, 'shape': (512,), }" +
                          std::string(52, ' ') + "\n" + zeros(4096)},
        {"disc.iso", zeros(32768) + "\x01" "CD001\x01" + zeros(8192)},
        {"disk.qcow2", std::string("QFI\xFB\0\0\0\x03", 8) + zeros(4000)},
        {"volume.luks", "LUKS\xBA\xBE\0\x02" + zeros(4000)},
        {"image.squashfs", "hsqs" + noise(24) + std::string("\x04\0", 2) + noise(3000)},
        {"passwords.kdbx", "\x03\xD9\xA2\x9A\x67\xFB\x4B\xB5" + noise(2000)},
        {"cert.der", "\x30\x82\x02\x00" + noise(512)},
        {"capture.pcap", std::string("\xD4\xC3\xB2\xA1\x02\0\x04\0", 8) + zeros(16) + noise(2000)},
        {"pubring.kbx", zeros(8) + "KBXf" + noise(2000)},
        {"pubring.gpg", std::string("\x99\x01\x0D\x04", 4) + noise(2000)},
        {"module.bc", "BC\xC0\xDE" + noise(2000)},
        {"index", "DIRC" + std::string("\0\0\0\x02", 4) + noise(2000)},
        {"pack.pack", "PACK" + std::string("\0\0\0\x02", 4) + noise(2000)},
        {"swapfile", zeros(4086) + "SWAPSPACE2" + zeros(100)},
        // None of the kinds glyphpad names: random bytes, as of encrypted or compressed data.
        {"random.bin", noise(5000)},
        {"short-random.bin", noise(400)},
    };
    auto made_by = [&](const char* tool, const std::string& name, const std::string& command) {
        if (!has_tool(tool)) return;
        if (std::system(("cd '" + scratch.path.string() + "' && " + command + " >/dev/null 2>&1").c_str()) != 0) return;
        std::string made = read_file(scratch.path / name);
        if (!made.empty()) files.push_back({name, made});
    };
    scratch.write("notes.txt", "fonts to draw\n");
    made_by("git", "git-index", "git init -q repo && cd repo && cp ../notes.txt . && git add notes.txt && cp .git/index ../git-index");
    made_by("git", "git-object", "cd repo && cp .git/objects/*/* ../git-object");
    made_by("python3", "made.pyc", "echo 'x = 1' > m.py && python3 -c 'import py_compile; py_compile.compile(\"m.py\", cfile=\"made.pyc\")'");
    made_by("python3", "made.zlib", "python3 -c 'import zlib,sys; sys.stdout.buffer.write(zlib.compress(open(\"notes.txt\",\"rb\").read()*50))' > made.zlib");
    made_by("python3", "made.lzma", "python3 -c 'import lzma,sys; sys.stdout.buffer.write(lzma.compress(b\"fonts \"*500, format=lzma.FORMAT_ALONE))' > made.lzma");
    made_by("sqlite3", "made.sqlite", "sqlite3 made.sqlite 'create table t(x); insert into t values (1);'");
    made_by("tar", "made.tar", "tar -cf made.tar notes.txt");
    made_by("openssl", "made.der", "openssl genpkey -algorithm ed25519 -outform DER -out made.der");
    for (const char* system_file : {"/usr/share/zoneinfo/UTC", "/lib/terminfo/x/xterm", "/usr/share/terminfo/x/xterm"}) {
        if (!std::filesystem::exists(system_file)) continue;
        files.push_back({std::string("system-") + std::filesystem::path(system_file).filename().string(), read_file(system_file)});
    }
    return files;
}

}  // namespace

// Files of other kinds are never replaced by a command that writes a font, a
// text, a picture or an export over them; --force replaces one on purpose.
TEST(FontStructure, NoCommandReplacesAFileOfAnotherKindWithoutForce) {
    TempDir scratch;
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    dir.write("glyph.txt", "glyph 65\n#.......\n");
    glyphpad({"export", "font.fnt", "font.bdf"}, dir);
    std::vector<std::pair<std::string, std::string>> files = other_kinds(scratch);
    for (const auto& [name, bytes] : files) {
        dir.write(name, bytes);
        dir.write(name + ".svg", bytes);
        dir.write(name + ".bdf", bytes);
    }
    const auto before = contents_of(dir.path);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const std::vector<std::string> commands[] = {
            {"build", "glyph.txt", name},          {"import", "font.bdf", name},
            {"dump", "font.fnt", name},            {"sheet", "font.fnt", name + ".svg"},
            {"sample", "font.fnt", "Hi", name + ".svg"}, {"export", "font.fnt", name + ".bdf"},
        };
        for (const std::vector<std::string>& arguments : commands) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            PipedRun run = glyphpad(arguments, dir);
            EXPECT_EQ(exit_code(run.status), 1);
            EXPECT_NE(run.errors.find("would be written over it"), std::string::npos) << run.errors;
        }
    }
    EXPECT_TRUE(contents_of(dir.path) == before) << "a file of another kind was written over";
    // --force is offered, and replaces it, only under a name a font may take:
    // one ending as another kind's is no font's name even then.
    PipedRun run = glyphpad({"build", "glyph.txt", "made.pyc"}, dir);
    EXPECT_EQ(run.errors, "glyphpad: made.pyc: is a Python bytecode file: a calculator font would be written over it\n");
    run = glyphpad({"build", "--force", "glyph.txt", "made.pyc"}, dir);
    EXPECT_EQ(exit_code(run.status), 2);
    EXPECT_TRUE(contents_of(dir.path) == before);
    run = glyphpad({"build", "glyph.txt", "random.bin"}, dir);
    EXPECT_NE(run.errors.find("would be written over it (--force replaces it)"), std::string::npos) << run.errors;
    run = glyphpad({"build", "--force", "glyph.txt", "random.bin"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(read_file(dir.path / "random.bin").size(), 3913U);
}

// Fonts of random header bytes, and the erased font, through every command
// that reads a font: read as fonts, and dump then build gives each back.
TEST(FontStructure, EveryCommandReadsAFontOfAnyHeader) {
    std::mt19937 random(99);
    TempDir dir;
    const std::string demo = read_file(DEMO_FONT_PATH);
    std::vector<std::string> fonts = {std::string(3913, '\xFF')};
    for (int i = 0; i < 200; ++i) fonts.push_back(random_bytes(random, 88) + demo.substr(88));
    int index = 0;
    for (const std::string& font : fonts) {
        SCOPED_TRACE(index++);
        dir.write("in.fnt", font);
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"dump", "in.fnt", "in.txt"}, {"sheet", "in.fnt", "in.svg"}, {"export", "in.fnt", "in.bdf"},
                 {"sample", "in.fnt", "Hi", "in.svg"}, {"build", "in.txt", "out.fnt"}}) {
            PipedRun run = glyphpad(arguments, dir);
            ASSERT_EQ(exit_code(run.status), 0) << testing::PrintToString(arguments) << run.errors;
            std::filesystem::remove(dir.path / "in.svg");
        }
        PipedRun diff = glyphpad({"diff", "in.fnt", "out.fnt"}, dir);
        EXPECT_EQ(exit_code(diff.status), 0) << diff.output << diff.errors;
        EXPECT_TRUE(read_file(dir.path / "out.fnt") == font);
        // The built font is written over the next time without --force: a font by its structure.
        std::filesystem::remove(dir.path / "in.txt");
        std::filesystem::remove(dir.path / "in.bdf");
    }
}

// git's textconv runs through a .fnt of another kind (a text another program
// keeps under that name): one line names it, and the log goes on to the
// older changes.
TEST(FontStructure, GitLogRunsThroughAFileOfAnotherKindNamedFnt) {
    if (!has_tool("git")) GTEST_SKIP() << "needs git";
    TempDir dir;
    dir.write("f.fnt", read_file(DEMO_FONT_PATH));
    const std::string git = "cd '" + dir.path.string() + "' && git -c user.name=a -c user.email=a@b ";
    const std::string script =
        git + "init -q && echo '*.fnt diff=glyphpad' > .gitattributes && " + git +
        "config diff.glyphpad.textconv '" + kGlyphpad + " dump --textconv' && " + git + "add . && " + git +
        "commit -qm first && printf 'info face=\"x\" size=12\\n' > f.fnt && " + git + "commit -qam second && cp '" +
        DEMO_FONT_PATH + "' f.fnt && " + git + "commit -qam third && " + git + "log -p > log.txt";
    ASSERT_EQ(std::system(script.c_str()), 0);
    const std::string log = read_file(dir.path / "log.txt");
    EXPECT_NE(log.find("-(glyphpad: is a plain text, not a calculator font)\n"), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("    first"), std::string::npos) << "the log stopped before the oldest change";
}

// A reader that goes away before the end (diff | head) ends the job quietly,
// as it ends other programs.
TEST(FontStructure, AReaderThatHasGoneEndsTheJobQuietly) {
    std::mt19937 random(3);
    TempDir dir;
    dir.write("a.fnt", random_bytes(random, 3913));
    dir.write("b.fnt", random_bytes(random, 3913));
    for (const char* command : {"diff a.fnt b.fnt", "dump a.fnt", "sheet a.fnt -"}) {
        SCOPED_TRACE(command);
        PipedRun run = run_piped({"/bin/sh", "-c", "trap '' PIPE; \"$0\" " + std::string(command) + " | head -c 10 >/dev/null",
                                  kGlyphpad},
                                 dir.path, "");
        EXPECT_EQ(run.errors, "");
    }
}

// A TrueType font cut short is refused as such, not read in part.
TEST(FontStructure, ATrueTypeCutShortIsRefused) {
    const char* source = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    if (!std::filesystem::exists(source)) GTEST_SKIP() << "needs fonts-dejavu-core";
    TempDir dir;
    std::string font = read_file(source);
    dir.write("cut.ttf", font.substr(0, font.size() - font.size() / 25));
    PipedRun run = glyphpad({"import", "cut.ttf", "out.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_NE(run.errors.find("glyphpad: cut.ttf: is an OpenType or TrueType font cut short: its table "),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.fnt"));
}

// A BDF font whose names hold control bytes (raw ESC and BEL) is imported
// under names that hold none, with a note: glyphpad never makes such a name
// from what it is given.
TEST(FontStructure, ABdfsControlBytesMakeNoName) {
    TempDir dir;
    dir.write("font.fnt", read_file(DEMO_FONT_PATH));
    ASSERT_EQ(exit_code(glyphpad({"export", "font.fnt", "font.bdf"}, dir).status), 0);
    std::string bdf = read_file(dir.path / "font.bdf");
    auto replace_line = [&bdf](const std::string& key, const std::string& line) {
        std::size_t at = bdf.find("\n" + key + " ");
        ASSERT_NE(at, std::string::npos);
        bdf.replace(at + 1, bdf.find('\n', at + 1) - at - 1, line);
    };
    replace_line("CALCULATOR_FOLDER", "CALCULATOR_FOLDER \"ma\x1Bin\"");
    replace_line("CALCULATOR_NAME", "CALCULATOR_NAME \"de\x07mo\"");
    dir.write("odd.bdf", bdf);
    PipedRun run = glyphpad({"import", "odd.bdf", "odd.fnt"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_EQ(run.errors, "glyphpad: odd.bdf: names the font with control characters: each is taken as '_'\n");
    std::string font = read_file(dir.path / "odd.fnt");
    EXPECT_EQ(font.substr(10, 7), std::string("ma_in\0\0", 7));
    EXPECT_EQ(font.substr(64, 7), std::string("de_mo\0\0", 7));
}

// A Windows bitmap font (fixtures/windows-6x12.fnt: fontforge's .fnt of X11's
// 6x12, `fontforge -lang=ff -c 'Open("6x12.bdf"); Generate("6x12.fnt", "fnt")'`
// on pcf2bdf's BDF of xfonts-base's 6x12-ISO8859-1.pcf.gz) is told as one: not
// read as a calculator font but imported, nor written over by a font without
// --force, and git's textconv names it in one line; export writes no .fon. So
// is one signed in its code page, its (c) the byte 0xA9, and one cut short,
// which import says is.
TEST(FontStructure, AWindowsFontIsToldAsOne) {
    const std::string fontforge = read_file(FIXTURES "/windows-6x12.fnt");
    std::string signed_in_cp1252 = fontforge;
    signed_in_cp1252.replace(6, 24, std::string("Copyright \xA9 2027, root\0\0", 24));
    const std::string cut = fontforge.substr(0, fontforge.size() - 1);
    for (const std::string& windows : {fontforge, signed_in_cp1252, cut}) {
        SCOPED_TRACE(windows.substr(6, 24));
        TempDir dir;
        dir.write("win.fnt", windows);
        dir.write("copy.fnt", windows);
        dir.write("glyph.txt", "glyph 65\n");
        dir.write("demo.fnt", read_file(DEMO_FONT_PATH));
        const std::string told = "is a Windows bitmap font, not a calculator font (did you mean glyphpad import SOURCE FONT?)";
        PipedRun run = glyphpad({"dump", "win.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 1);
        EXPECT_EQ(run.errors, "glyphpad: win.fnt: " + told + "\n");
        run = glyphpad({"dump", "--textconv", "win.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.output, "(glyphpad: " + told + ")\n");
        const std::string replaced = "glyphpad: win.fnt: is a Windows bitmap font: a calculator font would be written over it "
                                     "(--force replaces it)\n";
        const std::pair<std::vector<std::string>, std::string> slips[] = {
            {{"build", "glyph.txt", "win.fnt"}, replaced},
            {{"import", "copy.fnt", "win.fnt"}, replaced},
            {{"import", "win.fnt", "win.fnt"}, "glyphpad: win.fnt: is also the input: the output needs a name of its own\n"},
        };
        for (const auto& [arguments, errors] : slips) {
            SCOPED_TRACE(testing::PrintToString(arguments));
            run = glyphpad(arguments, dir);
            EXPECT_EQ(exit_code(run.status), 1);
            EXPECT_EQ(run.errors, errors);
            EXPECT_TRUE(read_file(dir.path / "win.fnt") == windows);
        }
        if (windows.size() < fontforge.size()) {
            run = glyphpad({"import", "win.fnt", "out.fnt"}, dir);
            EXPECT_EQ(exit_code(run.status), 1);
            EXPECT_EQ(run.errors, "glyphpad: win.fnt: is a Windows bitmap font cut short: its header gives " +
                                      std::to_string(fontforge.size()) + " bytes, the file has " +
                                      std::to_string(cut.size()) + "\n");
        }
        run = glyphpad({"export", "demo.fnt", "demo.fon"}, dir);
        EXPECT_EQ(exit_code(run.status), 2);
        EXPECT_EQ(run.errors.rfind("glyphpad: demo.fon: is no name glyphpad writes here: it writes a BDF font (.bdf)", 0), 0U)
            << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "demo.fon"));
    }
}

// A font with a line feed in its folder is read one way, at the fixed places,
// by every command: export's glyphs are dump's (the viewer would draw glyph 65
// from the bytes after it), each command says once that the viewer reads it
// otherwise, and dump then build gives it back byte for byte.
TEST(FontStructure, ALineFeedInANameReadsOneWayEverywhere) {
    TempDir dir;
    std::string font = read_file(DEMO_FONT_PATH);
    font.replace(10, 7, std::string("ma\nin\0\0", 7));
    dir.write("lf.fnt", font);
    const std::string note = "glyphpad: lf.fnt: holds a line feed in its folder or name: the viewer and brimlet read "
                             "every record after it shifted, glyphpad reads each at its place\n";
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"dump", "lf.fnt", "lf.txt"}, {"sheet", "lf.fnt", "lf.svg"}, {"export", "lf.fnt", "lf.bdf"},
             {"sample", "lf.fnt", "A", "lf-a.svg"}, {"diff", "lf.fnt", "lf.fnt"}}) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        PipedRun run = glyphpad(arguments, dir);
        EXPECT_EQ(exit_code(run.status), 0);
        EXPECT_EQ(run.errors, arguments[0] == "diff" ? note + note : note);
    }
    ASSERT_EQ(exit_code(glyphpad({"build", "lf.txt", "back.fnt"}, dir).status), 0);
    EXPECT_TRUE(read_file(dir.path / "back.fnt") == font);
    // Written by hand, such a name is refused: glyphpad makes none of what a user gives.
    dir.write("hand.txt", "folder ma\\x0ain\nglyph 65\n");
    PipedRun hand = glyphpad({"build", "hand.txt", "hand.fnt"}, dir);
    EXPECT_EQ(exit_code(hand.status), 1);
    EXPECT_EQ(hand.errors, "glyphpad: hand.txt:1: a line feed (\\x0a) in a name would have the viewer and brimlet read "
                           "every record after it shifted: only a dump of a font that holds one builds it back\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "hand.fnt"));
    // Export's glyph 65 is the record at its place: imported back, it draws the same rows.
    ASSERT_EQ(exit_code(glyphpad({"import", "--spacing", "0", "lf.bdf", "again.fnt"}, dir).status), 0);
    std::string again = read_file(dir.path / "again.fnt");
    const std::size_t record = 88 + 65 * 15;
    EXPECT_EQ(again.substr(record + 3, 12), font.substr(record + 3, 12));
}
