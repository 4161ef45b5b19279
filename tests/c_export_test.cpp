// glyphpad's C export as a program meets it: each form compiled by real
// compilers (gcc, clang, g++; avr-gcc, arm-none-eabi-gcc and sdcc for small
// targets), linked from more than one unit, and read back by a program that
// draws every glyph the way the header's comment says, on the host and on a
// simulated AVR (simavr) and Z80 (ucsim), whose drawings must be the font's.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "font_bytes.h"
#include "libraries.h"
#include "process.h"
#include "texts.h"

namespace {

const std::string kGlyphpad = GLYPHPAD_PATH;
const std::string kReader = FIXTURES "/draw_glyphs.c";
const std::string kStrict = " -std=c99 -Wall -Wextra -pedantic -Werror ";

PipedRun glyphpad(const std::vector<std::string>& arguments, const TempDir& dir) {
    return run_piped(with_arguments(kGlyphpad, arguments), dir.path, "");
}

PipedRun shell(const std::string& command, const TempDir& dir) {
    return run_piped({"/bin/sh", "-c", command + " 2>&1"}, dir.path, "");
}

bool have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// What the reader sends for one glyph: three numbers and the 12 rows it drew.
using Drawn = std::array<int, 15>;

enum class Form { records, packed, gfx };

struct FormCase {
    const char* what;
    Form form;
    std::vector<std::string> options;
    const char* define;
};
// The GFXfont's baseline is given, so that the reader draws each glyph where
// its cell has it.
const FormCase kForms[] = {
    {"records", Form::records, {}, "RECORDS"},
    {"packed", Form::packed, {"--packed"}, "PACKED"},
    {"gfx", Form::gfx, {"--format", "gfx", "--baseline", "9"}, "GFX"},
};

// What the reader must send for glyphs first to last of `font`: each one's
// numbers (for GFX its advance, the line's 12 rows and 1 for a GFXfont whose
// fields hold what they should) and its rows; a glyph not `chosen` blank.
std::vector<Drawn> expected(const std::string& font, Form form, int first, int last,
                            const std::vector<int>& chosen = {}) {
    std::vector<Drawn> glyphs;
    for (int index = first; index <= last; ++index) {
        Drawn drawn{};
        bool blank = !chosen.empty() && std::find(chosen.begin(), chosen.end(), index) == chosen.end();
        for (std::size_t at = 0; at < 15 && !blank; ++at)
            drawn[at] = static_cast<unsigned char>(font[record_at(index) + at]);
        if (form == Form::gfx) {
            int width = drawn[1] > 8 ? 8 : drawn[1];
            drawn[0] = width + 1;
            drawn[1] = 12;
            drawn[2] = 1;
        }
        glyphs.push_back(drawn);
    }
    return glyphs;
}

// The reader's lines of hex, wherever they stand in what a program or a
// simulator printed (simavr colours the UART's lines).
std::vector<Drawn> from_hex(const std::string& text) {
    std::vector<Drawn> glyphs;
    static const std::regex kLine("[0-9a-f]{30}");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kLine); match != std::sregex_iterator(); ++match) {
        Drawn drawn{};
        for (std::size_t at = 0; at < 15; ++at) drawn[at] = std::stoi(match->str().substr(at * 2, 2), nullptr, 16);
        glyphs.push_back(drawn);
    }
    return glyphs;
}

std::string shown(const std::vector<Drawn>& glyphs) {
    std::string text;
    for (const Drawn& drawn : glyphs) {
        for (int value : drawn) text += std::to_string(value) + " ";
        text += "\n";
    }
    return text;
}

// The fonts the export is tried on: the demo font, and a Terminus and a
// DejaVu import (their names, from the files', no C names); a test skips
// those this build cannot import.
struct TestFont {
    std::string file;
    std::string c_name;
};
std::vector<TestFont> test_fonts(const TempDir& dir) {
    std::vector<TestFont> fonts = {{DEMO_FONT_PATH, "demo"}};
    if (kZlib.found) {
        PipedRun run = glyphpad({"import", "/usr/share/consolefonts/Lat15-Terminus12x6.psf.gz", "Lat15-T.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        fonts.push_back({(dir.path / "Lat15-T.fnt").string(), "Lat15_T"});
    }
    if (!kZlib.found) std::printf("the Terminus import is left out: %s\n", kWithoutZlib);
    if (!kFreetype.found) std::printf("the DejaVu import is left out: %s\n", kWithoutFreetype);
    if (kFreetype.found) {
        PipedRun run = glyphpad(
            {"import", "--size", "10", "--clip", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "12-x.fnt"}, dir);
        EXPECT_EQ(exit_code(run.status), 0) << run.errors;
        fonts.push_back({(dir.path / "12-x.fnt").string(), "font_12_x"});
    }
    return fonts;
}

// The reader, compiled by `compiler` with its flags for the header `header`.
std::string reader_flags(const FormCase& form, const std::string& header, const std::string& name) {
    return " -I. -I'" FIXTURES "' -DGFX_TYPES_HEADER='\"gfx_types.h\"' -DFONT_HEADER='\"" + header + "\"' -DNAME=" +
           name + " -D" + form.define + " -DBASELINE=9 ";
}

// A second unit that includes the header and uses its tables, linked with the reader.
void write_second_unit(const TempDir& dir, const std::string& header, const std::string& name, Form form) {
    std::string table = form == Form::records ? name + "_glyphs" : name + "_bitmap";
    std::string gfx = form == Form::gfx ? "#include \"gfx_types.h\"\n" : "";
    dir.write("second.c", "#include <stdint.h>\n" + gfx + "#include \"" + header +
                              "\"\nint second_unit(void);\nint second_unit(void) { return (int)sizeof " + table +
                              "[0]; }\n");
}

TEST(CExport, EveryFormCompilesLinksFromTwoUnitsAndDrawsEachGlyphOnTheHost) {
    TempDir dir;
    struct Compiler {
        const char* command;
        const char* flags;
    };
    const Compiler compilers[] = {
        {"gcc", kStrict.c_str()},
        {"clang", kStrict.c_str()},
        {"g++", " -x c++ -std=c++17 -Wall -Wextra -pedantic -Werror "},
    };
    for (const Compiler& compiler : compilers)
        if (!have(compiler.command)) GTEST_SKIP() << "needs " << compiler.command << " (Debian packages gcc, clang, g++)";
    for (const TestFont& font : test_fonts(dir)) {
        std::string bytes = read_file(font.file);
        for (const FormCase& form : kForms) {
            for (const char* output : {"font.h", "font.c"}) {
                SCOPED_TRACE(font.file + ", " + form.what + ", " + output);
                std::vector<std::string> arguments = {"export"};
                arguments.insert(arguments.end(), form.options.begin(), form.options.end());
                arguments.insert(arguments.end(), {font.file, output});
                PipedRun run = glyphpad(arguments, dir);
                ASSERT_EQ(exit_code(run.status), 0) << run.errors;
                write_second_unit(dir, "font.h", font.c_name, form.form);
                std::string units = std::string(output) == "font.c" ? " font.c " : " ";
                for (const Compiler& compiler : compilers) {
                    SCOPED_TRACE(compiler.command);
                    PipedRun built = shell(std::string(compiler.command) + compiler.flags +
                                               reader_flags(form, "font.h", font.c_name) + "-o reader '" + kReader +
                                               "' second.c" + units,
                                           dir);
                    ASSERT_EQ(exit_code(built.status), 0) << built.output;
                    PipedRun drawn = shell("./reader", dir);
                    EXPECT_EQ(shown(from_hex(drawn.output)), shown(expected(bytes, form.form, 0, 254)));
                }
            }
        }
    }
}

// --glyphs: the tables hold the first to the last named, those between that
// were not named blank; the header says which in FIRST and LAST.
TEST(CExport, TakesTheGlyphsNamedFromTheFirstToTheLast) {
    if (!have("gcc")) GTEST_SKIP() << "needs gcc (Debian package gcc)";
    TempDir dir;
    std::string demo = read_file(DEMO_FONT_PATH);
    struct Case {
        const char* ranges;
        int first;
        int last;
        std::vector<int> chosen;
    };
    const Case cases[] = {
        {"'A'-'Z'", 'A', 'Z', {}},
        {"'a',100,'f'-'g'", 'a', 'g', {'a', 'd', 'f', 'g'}},
        {"254", 254, 254, {}},
        {"0", 0, 0, {}},
    };
    for (const Case& c : cases) {
        for (const FormCase& form : kForms) {
            SCOPED_TRACE(std::string(c.ranges) + ", " + form.what);
            std::vector<std::string> arguments = {"export", "--glyphs", c.ranges};
            arguments.insert(arguments.end(), form.options.begin(), form.options.end());
            arguments.insert(arguments.end(), {DEMO_FONT_PATH, "some.h"});
            PipedRun run = glyphpad(arguments, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            std::string header = read_file(dir.path / "some.h");
            EXPECT_NE(header.find("#define demo_FIRST " + std::to_string(c.first) + "\n#define demo_LAST " +
                                  std::to_string(c.last) + "\n"),
                      std::string::npos);
            PipedRun built = shell("gcc" + kStrict + reader_flags(form, "some.h", "demo") + "-o reader '" + kReader + "'",
                                   dir);
            ASSERT_EQ(exit_code(built.status), 0) << built.output;
            EXPECT_EQ(shown(from_hex(shell("./reader", dir).output)),
                      shown(expected(demo, form.form, c.first, c.last, c.chosen)));
        }
    }
}

// Without --baseline, the GFXfont's line is the one export's BDF gives the
// font: under the row the demo font's capitals stand on.
TEST(CExport, TheGfxFontStandsOnTheLineOfTheFontsCapitals) {
    TempDir dir;
    ASSERT_EQ(exit_code(glyphpad({"export", "--format", "gfx", DEMO_FONT_PATH, "demo.h"}, dir).status), 0);
    std::string header = read_file(dir.path / "demo.h");
    // 'A': its ink 5 x 7 from row 2, its advance 5 and 1, 7 rows above the line.
    EXPECT_TRUE(std::regex_search(header, std::regex(R"(\{\d+, 5, 7, 6, 0, -7\}, /\* 65 U\+0041 \*/)"))) << header;
    EXPECT_NE(header.find("line is under row 8 of the cell"), std::string::npos);
}

// The size of the tables, as the note and the header say it; the demo font
// packed takes less than its 3,825 bytes of records.
TEST(CExport, SaysTheSizeOfTheTablesAndThePackedDemoFontIsSmallerThanItsRecords) {
    TempDir dir;
    for (const FormCase& form : kForms) {
        SCOPED_TRACE(form.what);
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), form.options.begin(), form.options.end());
        arguments.insert(arguments.end(), {DEMO_FONT_PATH, "demo.h"});
        PipedRun run = glyphpad(arguments, dir);
        ASSERT_EQ(exit_code(run.status), 0);
        std::smatch said;
        std::string header = read_file(dir.path / "demo.h");
        ASSERT_TRUE(std::regex_search(header, said, std::regex(R"(The tables take (\d+) bytes)")));
        long size = std::stol(said[1]);
        if (form.form == Form::records) {
            EXPECT_EQ(size, 3825);
            EXPECT_EQ(run.errors, "");
            continue;
        }
        EXPECT_LT(size, 3825);
        EXPECT_EQ(run.errors.rfind("glyphpad: demo.h: the tables take " + std::to_string(size) + " bytes: ", 0), 0)
            << run.errors;
    }
}

std::string avr_flags(const FormCase& form, const std::string& name) {
    return " -mmcu=atmega328p -Os" + kStrict + reader_flags(form, "font.h", name);
}

// Every form for firmware, on a simulated ATmega328P: the tables in flash
// (avr-size counts them in .text, none in .data; a .c file's object holds
// exactly as many bytes as its header says), drawn through pgm_read_* as the
// header says, every glyph as the font draws it.
TEST(CExport, PackedAndGfxFormsLieInFlashAndDrawEachGlyphOnASimulatedAvr) {
    for (const char* tool : {"avr-gcc", "avr-size", "simavr"})
        if (!have(tool)) GTEST_SKIP() << "needs " << tool << " (Debian packages gcc-avr, avr-libc, simavr)";
    TempDir dir;
    auto sizes = [&](const std::string& file, long& text, long& data) {
        PipedRun size = shell("avr-size " + file, dir);
        std::smatch sections;
        bool found = std::regex_search(size.output, sections, std::regex(R"(\n\s*(\d+)\s+(\d+)\s+(\d+))"));
        EXPECT_TRUE(found) << size.output;
        text = found ? std::stol(sections[1]) : -1;
        data = found ? std::stol(sections[2]) : -1;
    };
    for (const TestFont& font : test_fonts(dir)) {
        std::string bytes = read_file(font.file);
        for (const FormCase& form : kForms) {
            if (form.form == Form::records) continue;
            for (const char* output : {"font.h", "font.c"}) {
                SCOPED_TRACE(font.file + ", " + form.what + ", " + output);
                std::vector<std::string> arguments = {"export"};
                arguments.insert(arguments.end(), form.options.begin(), form.options.end());
                arguments.insert(arguments.end(), {font.file, output});
                PipedRun run = glyphpad(arguments, dir);
                ASSERT_EQ(exit_code(run.status), 0) << run.errors;
                std::smatch said;
                std::string header = read_file(dir.path / "font.h");
                ASSERT_TRUE(std::regex_search(header, said, std::regex(R"(The tables take (\d+) bytes)")));
                long tables = std::stol(said[1]);
                bool split = std::string(output) == "font.c";
                PipedRun built = shell("avr-gcc" + avr_flags(form, font.c_name) + "-o reader.elf '" + kReader + "'" +
                                           (split ? " font.c" : ""),
                                       dir);
                ASSERT_EQ(exit_code(built.status), 0) << built.output;
                long text = 0;
                long data = 0;
                sizes("reader.elf", text, data);
                EXPECT_GT(text, tables);  // .text: the tables and the program
                EXPECT_EQ(data, 0);       // .data: nothing copied to RAM
                if (split) {
                    built = shell("avr-gcc" + avr_flags(form, font.c_name) + "-c -o font.o font.c", dir);
                    ASSERT_EQ(exit_code(built.status), 0) << built.output;
                    sizes("font.o", text, data);
                    EXPECT_EQ(text, tables);
                    EXPECT_EQ(data, 0);
                }
                // Bounded: the program ends by sleeping with interrupts off, which ends the simulation.
                PipedRun simulated = shell("timeout 60 simavr -m atmega328p -f 16000000 reader.elf", dir);
                EXPECT_EQ(exit_code(simulated.status), 0) << simulated.output.substr(0, 500);
                EXPECT_EQ(shown(from_hex(simulated.output)), shown(expected(bytes, form.form, 0, 254)));
            }
        }
    }
}

// The same on a Cortex-M0: the tables in .rodata, nothing in .data.
TEST(CExport, PackedAndGfxFormsCompileForArmWithTheirTablesInReadOnlyData) {
    for (const char* tool : {"arm-none-eabi-gcc", "arm-none-eabi-size"})
        if (!have(tool)) GTEST_SKIP() << "needs " << tool << " (Debian package gcc-arm-none-eabi)";
    TempDir dir;
    for (const TestFont& font : test_fonts(dir)) {
        for (const FormCase& form : kForms) {
            if (form.form == Form::records) continue;
            SCOPED_TRACE(font.file + ", " + form.what);
            std::vector<std::string> arguments = {"export"};
            arguments.insert(arguments.end(), form.options.begin(), form.options.end());
            arguments.insert(arguments.end(), {font.file, "font.h"});
            ASSERT_EQ(exit_code(glyphpad(arguments, dir).status), 0);
            std::smatch said;
            std::string header = read_file(dir.path / "font.h");
            ASSERT_TRUE(std::regex_search(header, said, std::regex(R"(: (\d+) of pixels)")));
            long bitmap = std::stol(said[1]);
            PipedRun built = shell("arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -Os" + kStrict +
                                       reader_flags(form, "font.h", font.c_name) + "-c -o reader.o '" + kReader + "'",
                                   dir);
            ASSERT_EQ(exit_code(built.status), 0) << built.output;
            PipedRun size = shell("arm-none-eabi-size -A reader.o", dir);
            std::smatch rodata;
            std::smatch data;
            ASSERT_TRUE(std::regex_search(size.output, rodata, std::regex(R"(\.rodata\s+(\d+))"))) << size.output;
            EXPECT_GT(std::stol(rodata[1]), bitmap) << size.output;
            if (std::regex_search(size.output, data, std::regex(R"(\n\.data\s+(\d+))"))) {
                EXPECT_EQ(std::stol(data[1]), 0) << size.output;
            }
        }
    }
}

// ucsim's dump of `count` bytes from `address`: lines of an address and up
// to 8 bytes in hex, then the same as characters.
std::vector<int> dumped_bytes(const std::string& text, long address, std::size_t count) {
    std::vector<int> bytes;
    static const std::regex kLine(R"(0x([0-9a-f]{4,}) +((?:[0-9a-f]{2} )*[0-9a-f]{2}))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), kLine); match != std::sregex_iterator(); ++match) {
        if (std::stol((*match)[1], nullptr, 16) != address + static_cast<long>(bytes.size())) continue;
        std::string hex = (*match)[2];
        for (std::size_t at = 0, line = 0; at + 2 <= hex.size() && line < 8 && bytes.size() < count; at += 3, ++line)
            bytes.push_back(std::stoi(hex.substr(at, 2), nullptr, 16));
    }
    return bytes;
}

// On a simulated Z80, compiled by sdcc: the reader leaves what it drew at
// 0xA000 and halts, and ucsim's dump shows it.
TEST(CExport, PackedAndGfxFormsDrawEachGlyphOnASimulatedZ80) {
    for (const char* tool : {"sdcc", "sz80"})
        if (!have(tool)) GTEST_SKIP() << "needs " << tool << " (Debian packages sdcc, sdcc-ucsim)";
    TempDir dir;
    for (const TestFont& font : test_fonts(dir)) {
        std::string bytes = read_file(font.file);
        for (const FormCase& form : kForms) {
            if (form.form == Form::records) continue;
            SCOPED_TRACE(font.file + ", " + form.what);
            std::vector<std::string> arguments = {"export"};
            arguments.insert(arguments.end(), form.options.begin(), form.options.end());
            arguments.insert(arguments.end(), {font.file, "font.h"});
            ASSERT_EQ(exit_code(glyphpad(arguments, dir).status), 0);
            PipedRun built = shell("sdcc -mz80 --std-c99 --Werror" + reader_flags(form, "font.h", font.c_name) +
                                       "-o reader.ihx '" + kReader + "'",
                                   dir);
            ASSERT_EQ(exit_code(built.status), 0) << built.output;
            constexpr std::size_t kSent = 255 * 15;
            dir.write("commands", "run\ndump 0xa000 0xaef0\nquit\n");
            // Bounded twice: the reader halts, which stops the run, and timeout ends a run that never would.
            PipedRun simulated = shell("timeout 60 sz80 reader.ihx < commands", dir);
            ASSERT_EQ(exit_code(simulated.status), 0) << simulated.output.substr(0, 500);
            EXPECT_NE(simulated.output.find("Halted"), std::string::npos) << simulated.output.substr(0, 500);
            std::vector<int> sent = dumped_bytes(simulated.output, 0xA000, kSent);
            ASSERT_EQ(sent.size(), kSent);
            std::vector<Drawn> drawn(255);
            for (std::size_t at = 0; at < kSent; ++at) drawn[at / 15][at % 15] = sent[at];
            EXPECT_EQ(shown(drawn), shown(expected(bytes, form.form, 0, 254)));
        }
    }
}

// Every name a font may have gives tables that compile: the name itself where
// it is a C name the header may use, else one made of it, said in a note.
TEST(CExport, NamesTheTablesSoThatAnyFontsNameCompiles) {
    if (!have("gcc") || !have("g++")) GTEST_SKIP() << "needs gcc and g++ (Debian packages gcc, g++)";
    bool avr = have("avr-gcc");
    TempDir dir;
    struct Case {
        const char* name_line;  // in the font's text, or none
        const char* c_name;
    };
    const Case cases[] = {
        {"name demo\n", "demo"},
        {"name Lat15-T\n", "Lat15_T"},
        {"name 6x12\n", "font_6x12"},
        {"name 12-x\n", "font_12_x"},
        {"name rt-psf\n", "rt_psf"},
        {"", "font"},  // no name
        {"name int\n", "font_int"},
        {"name class\n", "font_class"},
        {"name main\n", "font_main"},
        {"name uint8_t\n", "font_uint8_t"},
        {"name size_t\n", "font_size_t"},
        {"name PORTB\n", "font_PORTB"},  // an AVR's register, a macro there
        {"name __AVR__\n", "font___AVR__"},
        {"name _x\n", "font__x"},
        {"name a\\x0ab\n", "a_b"},  // read at its fixed place, the line feed one of its bytes
        {"name caf\\xc3\\xa9\n", "caf__"},
        {"name a*/b\n", "a__b"},  // and a comment's end is none in the comments
        {"name ?\?/\n", "font____"},  // no trigraph in a comment either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name_line);
        // A dump's first line: only a dump builds a name with a line feed back.
        dir.write("font.txt", "# A calculator font as text: edit it, then make the font with\n" + std::string(c.name_line) +
                                  "glyph 65\n#.......\n");
        ASSERT_EQ(exit_code(glyphpad({"build", "font.txt", "font.fnt"}, dir).status), 0);
        for (const FormCase& form : kForms) {
            SCOPED_TRACE(form.what);
            std::vector<std::string> arguments = {"export"};
            arguments.insert(arguments.end(), form.options.begin(), form.options.end());
            arguments.insert(arguments.end(), {"font.fnt", "font.h"});
            PipedRun run = glyphpad(arguments, dir);
            ASSERT_EQ(exit_code(run.status), 0) << run.errors;
            bool noted = run.errors.find("is no C name the tables may take: they are named " + std::string(c.c_name) +
                                         " (--c-name names them otherwise)\n") != std::string::npos;
            EXPECT_EQ(noted, std::string(c.c_name) != "demo") << run.errors;
            std::string flags = reader_flags(form, "font.h", c.c_name);
            PipedRun built = shell("gcc" + kStrict + flags + "-o reader '" + kReader + "' && g++ -x c++ -std=c++17 "
                                   "-Wall -Wextra -pedantic -Werror" + flags + "-o reader '" + kReader + "'",
                                   dir);
            EXPECT_EQ(exit_code(built.status), 0) << built.output;
            if (avr && form.form != Form::records) {
                built = shell("avr-gcc" + avr_flags(form, c.c_name) + "-o reader.elf '" + kReader + "'", dir);
                EXPECT_EQ(exit_code(built.status), 0) << built.output;
            }
        }
    }
}

// A --c-name that is no C identifier, a keyword or a name the header or the
// compiler holds is a usage error, and nothing is written.
TEST(CExport, RefusesACNameThatIsNoneAsAUsageError) {
    TempDir dir;
    const char* const names[] = {"", "9lives", "a-b", "a b", "caf\xC3\xA9", "int", "class", "main", "_Bool", "__x",
                                 "_Font", "uint8_t", "GFXfont",
                                 "abcdefghijabcdefghijabcdefghijabcdefghijK"};  // 41 characters
    for (const char* name : names) {
        SCOPED_TRACE(name);
        PipedRun run = glyphpad({"export", "--c-name", name, DEMO_FONT_PATH, "font.h"}, dir);
        EXPECT_EQ(exit_code(run.status), 2);
        EXPECT_EQ(run.errors.rfind("glyphpad: --c-name takes ", 0), 0) << run.errors;
        EXPECT_NE(run.errors.find("\nusage: glyphpad export "), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(dir.path / "font.h"));
    }
    PipedRun run = glyphpad({"export", "--c-name", "my_font40_abcdefghijabcdefghijabcdefghij", DEMO_FONT_PATH,
                             "font.h"}, dir);
    EXPECT_EQ(exit_code(run.status), 0) << run.errors;
    EXPECT_NE(read_file(dir.path / "font.h").find("my_font40_abcdefghijabcdefghijabcdefghij_glyphs[255]"),
              std::string::npos);
    // The C's options are the C's, and --baseline and --spacing the BDF's and the GFXfont's.
    struct Slip {
        std::vector<std::string> arguments;
        const char* said;
    };
    const Slip slips[] = {
        {{"--packed", DEMO_FONT_PATH, "font.bdf"}, "are for a C output"},
        {{"--glyphs", "65", DEMO_FONT_PATH, "font.psf"}, "are for a C output"},
        {{"--c-name", "x", DEMO_FONT_PATH, "font.bdf"}, "are for a C output"},
        {{"--baseline", "9", DEMO_FONT_PATH, "font.h"}, "are for a BDF output or --format gfx"},
        {{"--packed", "--spacing", "0", DEMO_FONT_PATH, "font.c"}, "are for a BDF output or --format gfx"},
        {{"--format", "png", DEMO_FONT_PATH, "font.h"}, "--format takes tables or gfx, not 'png'"},
        {{"--packed=1", DEMO_FONT_PATH, "font.h"}, "--packed takes no value"},
        {{DEMO_FONT_PATH, "it\"s.c"}, "goes into its #include"},
    };
    for (const Slip& slip : slips) {
        SCOPED_TRACE(slip.said);
        std::vector<std::string> arguments = {"export"};
        arguments.insert(arguments.end(), slip.arguments.begin(), slip.arguments.end());
        PipedRun slipped = glyphpad(arguments, dir);
        EXPECT_EQ(exit_code(slipped.status), 2);
        EXPECT_NE(slipped.errors.find(slip.said), std::string::npos) << slipped.errors;
    }
    EXPECT_EQ(contents_of(dir.path).size(), 1U);  // font.h alone
}

// An existing output is written over only where it is C that glyphpad
// wrote; a .c output and its header are both looked at before either is
// written.
TEST(CExport, WritesOverNoOtherFileThanItsOwnC) {
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        const char* output;
        bool replaced;
    };
    const Case cases[] = {
        {"a C source of one's own", "font.h", "#include <stdio.h>\n", "font.h", false},
        {"brimlet's header", "font.h", "/*fichier genere par [brimlet]\nprogramme de la Quenlor\n", "font.h", false},
        {"a .c of one's own", "font.c", "int main(void) { return 0; }\n", "font.c", false},
        {"the header of a .c", "font.h", "int f(void);\n", "font.c", false},
        {"a font", "font.h", read_file(DEMO_FONT_PATH), "font.h", false},
        {"export's own C", "font.h", "/* glyphpad export: an older one */\n", "font.h", true},
        {"export's own header of a .c", "font.h", "/* glyphpad export: an older one */\n", "font.c", true},
        {"an empty file", "font.h", "", "font.h", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write(c.file, c.bytes);
        PipedRun run = glyphpad({"export", DEMO_FONT_PATH, c.output}, dir);
        EXPECT_EQ(exit_code(run.status), c.replaced ? 0 : 1) << run.errors;
        if (c.replaced) {
            EXPECT_EQ(read_file(dir.path / c.file).rfind("/* glyphpad export: the calculator font main/demo", 0), 0);
            continue;
        }
        EXPECT_EQ(read_file(dir.path / c.file), c.bytes);
        EXPECT_EQ(contents_of(dir.path).size(), 1U);
        EXPECT_NE(run.errors.find("a C source glyphpad wrote would be written over it"), std::string::npos)
            << run.errors;
    }
    // Such C given where a font belongs.
    TempDir dir;
    ASSERT_EQ(exit_code(glyphpad({"export", DEMO_FONT_PATH, "font.h"}, dir).status), 0);
    PipedRun run = glyphpad({"export", "font.h", "again.h"}, dir);
    EXPECT_EQ(exit_code(run.status), 1);
    EXPECT_EQ(run.errors, "glyphpad: font.h: is a C source glyphpad wrote, not a calculator font\n");
}

}  // namespace
