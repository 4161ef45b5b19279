// The opening dialogue: the answers it takes and the text it shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "font_bytes.h"
#include "opening.h"
#include "texts.h"

namespace {

std::FILE* stream_holding(const std::string& text) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return stream;
}

std::string rest_of(std::FILE* stream) {
    std::string text;
    for (int c = std::getc(stream); c != EOF; c = std::getc(stream)) text += static_cast<char>(c);
    return text;
}

struct Dialogue {
    bool opened = false;
    Opening opening;
    std::string console;
    std::string unread;  // what the answers' stream still holds afterwards
};

// Runs the dialogue in `folder`, where the typed names are looked up.
Dialogue run_dialogue(const char* program, Answers asked, const std::string& answers,
                      const std::filesystem::path& folder) {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::FILE* in = stream_holding(answers);
    std::FILE* out = std::tmpfile();
    Dialogue run;
    run.opened = run_opening(ProgramIdentity{program, asked}, run.opening, in, out);
    run.opening.font.close();
    std::rewind(out);
    run.console = rest_of(out);
    run.unread = rest_of(in);
    std::fclose(in);
    std::fclose(out);
    std::filesystem::current_path(previous);
    return run;
}

TEST(OpeningDialogue, TakesAnswersByTheTwelveCharacterTokenRule) {
    struct Case {
        const char* typed;
        const char* input_name;
        const char* output_name;
    };
    const Case cases[] = {
        {"font.fnt\nout.h\n", "font.fnt", "out.h"},
        {"font.fnt out.h\n", "font.fnt", "out.h"},        // two words on one line are two answers
        {"abcdefghijklmnop\n", "abcdefghijkl", "mnop"},   // a long answer is split at 12
        {"\n\n \t \nfont.fnt\n\n\nout.h\n", "font.fnt", "out.h"},  // blank lines are skipped
        {"my font.fnt\n", "my", "font.fnt"},              // no blank inside a name
        {"font.fnt\r\nout.h\r\n", "font.fnt", "out.h"},
        {"font.fnt", "font.fnt", ""},                     // input ends before the second answer
        {"", "", ""},
        {"\n\n", "", ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
        Dialogue run = run_dialogue("brimlet", Answers::input_and_output, c.typed, dir.path);
        EXPECT_STREQ(run.opening.input_name, c.input_name);
        EXPECT_STREQ(run.opening.output_name, c.output_name);
    }
}

TEST(OpeningDialogue, ViewerLeavesTheRestOfALongAnswerUnread) {
    TempDir dir;
    Dialogue run = run_dialogue("skarvel", Answers::input_only, "abcdefghijklmnop\nnext\n", dir.path);
    EXPECT_STREQ(run.opening.input_name, "abcdefghijkl");
    EXPECT_EQ(run.unread, "mnop\nnext\n");
}

TEST(OpeningDialogue, ReportsAFontThatCannotBeOpenedAfterBothQuestions) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "folder");
    for (const char* typed : {"missing.fnt out.h\n", "folder out.h\n", ""}) {
        SCOPED_TRACE(typed);
        Dialogue run = run_dialogue("brimlet", Answers::input_and_output, typed, dir.path);
        EXPECT_FALSE(run.opened);
        EXPECT_EQ(run.console, greeting("brimlet") + kInputQuestion + kOutputQuestion + kOpenFailure);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.h"));
}

TEST(OpeningDialogue, PrintsTheOnCalculatorNameWithControlBytesMasked) {
    TempDir dir;
    dir.write("plain.fnt", full_font("main", "grec"));
    dir.write("escape.fnt", full_font("\x1b[31m\x07\x7f", "x\ny"));
    dir.write("c0c1.fnt", full_font("\x01\x1f\x20\x7e\x7f\x80\xff", "\x1b[1m"));
    dir.write("utf8.fnt", full_font("\xc2\x9b\xc2\x80\xc2\xa0", "\xc3\xa9\xc2"));
    dir.write("c1ends.fnt", full_font("\x9f\xa0\x7e", "\xc2\x9f\xc2\xa0"));
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"plain.fnt", "main/grec"},
        {"escape.fnt", "?[31m?" "?/x\n"},  // the line feed stays a line feed
        // a blank, "~" and 0xA0-0xFF stay; C0, DEL and C1 (as bytes or in UTF-8) do not
        {"c0c1.fnt", "?? ~??\xff/?[1m"},
        {"utf8.fnt", "??\xc2\xa0/\xc3\xa9\xc2"},
        {"c1ends.fnt", "?\xa0~/?\xc2\xa0"},  // 0x9F, the last C1 control, and 0xA0, the first byte after them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Dialogue run = run_dialogue("skarvel", Answers::input_only, c.typed, dir.path);
        EXPECT_TRUE(run.opened);
        EXPECT_EQ(run.console, greeting("skarvel") + kInputQuestion + shown_name(c.shown));
    }
    // The name part itself is kept as read, for the header.
    Dialogue run = run_dialogue("brimlet", Answers::input_and_output, "escape.fnt o.h", dir.path);
    EXPECT_STREQ(run.opening.font.name, "x\n");
}

}  // namespace
