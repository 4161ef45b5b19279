// The output layer inside a process that has signal actions of its own, as a
// fuzzing engine has (its timer is SIGALRM): the signals it catches or ignores
// keep their actions while a new file waits beside the output.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "font_bytes.h"
#include "output_file.h"

namespace {

volatile std::sig_atomic_t alarms = 0;

void count_alarm(int /*signal_number*/) { alarms = alarms + 1; }

TEST(OutputFile, SignalsTheProcessCatchesOrIgnoresKeepTheirActions) {
    struct Case {
        const char* what;
        Content content;
        int alarms_before_close;  // a held signal comes once the file is in place
    };
    const Case cases[] = {
        {"a streamed output", Content::streamed, 1},
        {"an output known whole", Content::known, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string name = (dir.path / "out").string();
        alarms = 0;
        void (*alarm_before)(int) = std::signal(SIGALRM, count_alarm);
        void (*hangup_before)(int) = std::signal(SIGHUP, SIG_IGN);
        OutputFile out;
        ASSERT_TRUE(output_open(out, name.c_str(), OutputKind::binary, c.content));
        ASSERT_TRUE(output_write(out, "first", 5));
        std::raise(SIGALRM);
        std::raise(SIGHUP);
        EXPECT_EQ(alarms, c.alarms_before_close);
        EXPECT_TRUE(std::filesystem::exists(out.temporary)) << "the new file was removed";
        EXPECT_TRUE(output_write(out, ", second", 8));
        EXPECT_TRUE(output_close(out));
        EXPECT_EQ(alarms, 1);
        EXPECT_EQ(read_file(name), "first, second");
        EXPECT_EQ(std::signal(SIGALRM, alarm_before), count_alarm);
        EXPECT_EQ(std::signal(SIGHUP, hangup_before), SIG_IGN);
    }
}

}  // namespace
