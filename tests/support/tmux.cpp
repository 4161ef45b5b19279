/*
 * Runs a tmux server on a socket in a temporary folder, with one interactive bash in it, and lets
 * a test type into it and wait for what the screen shows. The constructor first starts a reaper, a
 * detached process holding the read end of a pipe, and then the session; the test holds the write
 * end, whose closing makes the reaper end the server. Waiting goes through until, which polls the
 * screen and the processor time under the pane's shell, so that a slow program is told from a
 * stuck one.
 */
#include "tmux.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <sstream>

#include <gtest/gtest.h>

namespace {

const char* tmux_program() {
    for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux"})
        if (access(path, X_OK) == 0) return path;
    return nullptr;
}

// A process outside the test's own (its group and its tree, which a runner that
// kills the test kills too) that waits for the test to let go of `line`, or to
// end however it ends, a SIGKILL included, and then ends the server.
int start_reaper(const std::string& socket) {
    const char* program = tmux_program();
    int line[2];
    // O_CLOEXEC keeps the write end out of the programs the test starts, the tmux server among
    // them: a copy left open there would keep the reaper's read from seeing the end.
    if (program == nullptr || pipe2(line, O_CLOEXEC) != 0) return -1;
    pid_t between = fork();
    if (between == 0) {
        setsid();
        // The second fork leaves the reaper with a parent that has ended, so it is out of the
        // test's tree; setsid has taken it out of the group.
        if (fork() != 0) _exit(0);
        int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
        // The reaper's own copy of the write end closes here too, or its read would wait for
        // itself.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != line[0]) close(fd);
        char byte = 0;
        while (read(line[0], &byte, 1) != 0) {
        }
        execl(program, program, "-S", socket.c_str(), "kill-server", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(line[0]);
    if (between > 0) waitpid(between, nullptr, 0);
    return line[1];
}

}  // namespace

pid_t child_of(pid_t parent) {
    std::string children =
        read_file("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    return static_cast<pid_t>(std::strtol(children.c_str(), nullptr, 10));
}

namespace {

// The processor time used so far by `process` and every process under it: a
// process that ended is left out.
long long tree_ticks(pid_t process) {
    long long ticks = processor_ticks(process);
    std::error_code error;
    // Children are listed by the thread that started them, so each thread's list is read. The
    // error code turns a folder that is gone into an empty loop.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        std::istringstream children(read_file(task.path() / "children"));
        for (pid_t child = 0; children >> child;) ticks += tree_ticks(child);
    }
    return ticks;
}

}  // namespace

long long processor_ticks(pid_t process) {
    std::string stat = read_file("/proc/" + std::to_string(process) + "/stat");
    std::size_t end = stat.rfind(')');  // the command's name may hold blanks
    if (end == std::string::npos) return 0;
    // For "7 (a b) S 1", the text after the last ')' and the blank starts at S, the third field,
    // so the count begins at 3.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::strtoll(field.c_str(), nullptr, 10);  // utime, stime
    return ticks;
}

bool Tmux::available() { return tmux_program() != nullptr; }

// The socket's path is made before the reaper that needs it, and the reaper before the server,
// which so has its reaper from the start.
Tmux::Tmux(int columns, int rows, const std::vector<std::string>& environment)
    : socket_((dir.path / "tmux.socket").string()), reaper_line_(start_reaper(socket_)) {
    std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(columns), "-y",
                                          std::to_string(rows), "-e", "LC_ALL=C.UTF-8", "-e", "PS1=$ ",
                                          "-e", "XDG_STATE_HOME=" + state.path.string()};
    for (const std::string& setting : environment) arguments.insert(arguments.end(), {"-e", setting});
    // Without the startup files nothing replaces the PS1 given above, which the wait below looks
    // for.
    arguments.insert(arguments.end(), {"bash", "--norc", "--noprofile", "-i"});
    run(arguments);
    shows("$");  // the prompt, its blank cut off by capture-pane
}

Tmux::~Tmux() {
    run({"kill-server"});
    if (reaper_line_ >= 0) close(reaper_line_);
}

PipedRun Tmux::run(const std::vector<std::string>& arguments) const {
    Command command = {tmux_program(), "-S", socket_};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run_piped(command, dir.path, "");
}

std::string Tmux::screen() const { return run({"capture-pane", "-p"}).output; }

bool Tmux::shows(const std::string& text) const {
    return until([&](const std::string& shown) { return shown.find(text) != std::string::npos; },
                 "it to show " + testing::PrintToString(text));
}

bool Tmux::until(const std::function<bool(const std::string& screen)>& done, const std::string& what,
                 const std::function<long long()>& working) const {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const pid_t shell = static_cast<pid_t>(std::stol(run({"display-message", "-p", "#{pane_pid}"}).output));
    std::string last = screen();
    auto ticks_now = [&] { return working ? working() : tree_ticks(shell); };
    long long ticks = ticks_now();
    auto progress = started;  // when the screen last changed or a process last worked
    while (!done(last)) {
        auto now = Clock::now();
        if (now - progress > std::chrono::seconds(10) || now - started > std::chrono::minutes(10)) {
            auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
            ADD_FAILURE() << "waited " << waited << " ms for " << what << ", "
                          << (now - progress > std::chrono::seconds(10)
                                  ? "the last 10 s with the screen unchanged and the processes idle"
                                  : "the processes at work all along")
                          << "; the screen shows\n"
                          << last;
            return false;
        }
        usleep(20000);
        std::string shown = screen();
        long long now_ticks = ticks_now();
        // Ticks may also fall, when a process ends and drops out of the sum: a difference either
        // way is progress.
        if (shown != last || now_ticks != ticks) progress = Clock::now();
        last = shown;
        ticks = now_ticks;
    }
    return true;
}

void Tmux::keys(const std::vector<std::string>& names) const {
    std::vector<std::string> arguments = {"send-keys"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    run(arguments);
}

// -l types the text as it is: "Enter" gives five letters, where keys gives the key.
void Tmux::type(const std::string& text) const { run({"send-keys", "-l", text}); }

void Tmux::line(const std::string& text) const {
    type(text);
    keys({"Enter"});
}

pid_t Tmux::running() const {
    pid_t shell = static_cast<pid_t>(std::stol(run({"display-message", "-p", "#{pane_pid}"}).output));
    pid_t started = 0;
    keep_trying([&] { return (started = child_of(shell)) > 0; });
    return started;
}
