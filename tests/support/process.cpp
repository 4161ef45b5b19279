#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "font_bytes.h"

namespace {

// Long enough for a machine busy with other builds and tests: only a test that
// fails waits that long.
constexpr int kDeadlineMs = 30000;
constexpr uid_t kNobody = 65534;

// Why a child ended before it became the program: it says so on its standard
// error (the screen, or PipedRun::errors) and ends with one of these.
enum SetUpFailure { kCannotRedirect = 125, kCannotDropPrivileges = 126, kCannotStart = 127 };

// Runs in the forked child, so it uses write and _exit: exit would run the test process's own exit
// handlers and flush its copied stdio buffers a second time. The error text is fetched first,
// before a write can change errno.
[[noreturn]] void give_up(SetUpFailure reason, const char* what) {
    const char* why = std::strerror(errno);
    for (const char* piece : {"test harness: ", what, ": ", why, "\n"})
        if (write(2, piece, std::strlen(piece)) < 0) break;
    _exit(reason);
}

// The pointers in argv refer to the strings of `command`, which stay alive until execv replaces
// the process. execv returns only when it fails. A relative program path is looked up from
// `folder`, since chdir comes first.
[[noreturn]] void exec_in(const Command& command, const std::filesystem::path& folder) {
    if (chdir(folder.c_str()) != 0) give_up(kCannotStart, "cannot enter the test's folder");
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    give_up(kCannotStart, argv[0]);
}

// Only root can change to another user, so for anyone else the request has no effect and the
// program runs as the current user.
bool runs_unprivileged(bool asked) { return asked && geteuid() == 0; }

// The build folder may be out of nobody's reach: an unprivileged run starts a
// copy of the program in the test's folder.
Command command_to_run(Command command, const std::filesystem::path& folder, bool unprivileged) {
    if (unprivileged) {
        std::filesystem::path copy = folder / std::filesystem::path(command[0]).filename();
        std::filesystem::copy_file(command[0], copy, std::filesystem::copy_options::overwrite_existing);
        command[0] = copy.string();
    }
    return command;
}

void become_nobody() {
    // The order matters: once setuid has given up root, the process may no longer change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
        give_up(kCannotDropPrivileges, "cannot become the user nobody");
}

// A write past the limit raises SIGXFSZ, which the program ignores to see the
// write fail with EFBIG, as on a full disk.
void limit_file_size(long long bytes) {
    // Zero is a real limit, under which the first byte written to a file already fails; only a
    // negative value leaves the limit alone.
    if (bytes < 0) return;
    rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
}

void redirect(int from, int to) {
    if (dup2(from, to) < 0) give_up(kCannotRedirect, "cannot redirect a standard stream");
}

// Continues after a short write and after an interrupting signal. Any other failure, such as EPIPE
// from a program that stopped reading, ends it quietly with the rest unsent.
void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// A descriptor read into a text. At its end it is closed and set to -1.
struct Source {
    // A reference, so that the owner of the descriptor sees the -1 and does not close it again.
    int& fd;
    std::string& into;
};

// Reads what any of the sources holds, waiting up to `timeout_ms` for some:
// false when none had any.
bool read_any(std::initializer_list<Source> sources, int timeout_ms) {
    std::vector<pollfd> ready;
    for (const Source& source : sources) ready.push_back({source.fd, POLLIN, 0});
    // poll skips negative descriptors and leaves their revents at 0, so a source that has ended
    // can stay in the list. With all of them ended, this only sleeps for the timeout.
    if (poll(ready.data(), ready.size(), timeout_ms) <= 0) return false;
    bool got = false;
    std::size_t i = 0;
    for (const Source& source : sources) {
        // Any event leads to a read, not just POLLIN: a pipe whose writers are gone may report
        // only POLLHUP, and the read is what finds its end.
        if (ready[i++].revents == 0 || source.fd < 0) continue;
        char buffer[4096];
        ssize_t n = read(source.fd, buffer, sizeof buffer);
        if (n > 0) {
            source.into.append(buffer, static_cast<std::size_t>(n));
            got = true;
        } else if (!(n < 0 && (errno == EAGAIN || errno == EINTR))) {
            close(source.fd);  // its end: the program, and all it started, closed it
            source.fd = -1;
        }
    }
    return got;
}

// Waits for `pid` to end, reading its output meanwhile; a program that does not
// end in time fails the test and is killed.
int wait_for_end(pid_t pid, const std::function<void(int timeout_ms)>& read_output, const std::string& shown) {
    int status = 0;
    // Output is read between the checks because a program blocked on a full pipe or terminal would
    // never reach its end.
    bool ended = keep_trying([&] {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        read_output(20);
        return false;
    });
    if (!ended) {
        ADD_FAILURE() << "the program did not end; it showed " << testing::PrintToString(shown);
        kill(-pid, SIGKILL);  // its whole group: a program a shell started too
        waitpid(pid, &status, 0);
    }
    // Picks up what was written between the last read and the end, without waiting for more.
    read_output(0);
    return status;
}

int shell_terminal = -1;

// A helper the test forks ends with the process that forked it, even when that
// one ended before the helper first ran (a loaded machine): then no death
// signal would come.
void end_with_the_parent(pid_t parent) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
}

// What a shell does when a job stops: it takes the terminal back.
void take_the_terminal(int /*signal_number*/) { tcsetpgrp(shell_terminal, getpgrp()); }

// Job control as under a shell, for the process about to become the program:
// a stand-in shell in a group of its own, and a member of the program's group
// whose parent is that shell, so the program's group is not orphaned and stop
// signals stop it. With `background`, the shell holds the terminal's foreground;
// sent SIGUSR1, it takes it. Both end with the program.
void run_under_a_shell(int terminal, bool background) {
    pid_t program_group = getpgrp();
    int ready[2];
    if (pipe(ready) != 0) give_up(kCannotRedirect, "cannot make a pipe");
    pid_t program = getpid();
    pid_t shell = fork();
    if (shell == 0) {
        end_with_the_parent(program);
        setpgid(0, 0);
        shell_terminal = terminal;
        std::signal(SIGTTOU, SIG_IGN);  // as a shell does, to change the terminal from the background
        std::signal(SIGUSR1, take_the_terminal);
        pid_t the_shell = getpid();
        pid_t member = fork();
        if (member == 0) {
            end_with_the_parent(the_shell);
            for (;;) pause();
        }
        if (setpgid(member, program_group) != 0 || write(ready[1], "", 1) != 1) _exit(kCannotRedirect);
        for (;;) pause();
    }
    setpgid(shell, shell);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) give_up(kCannotRedirect, "the stand-in shell did not start");
    close(ready[0]);
    close(ready[1]);
    if (background && tcsetpgrp(terminal, shell) != 0) give_up(kCannotRedirect, "cannot go to the background");
}

}  // namespace

// `done` is called at least once, then about every 2 ms. The deadline is looked at only between
// calls, so `done` itself must not block for long.
bool keep_trying(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(2000);
    }
    return true;
}

std::string crlf(const std::string& text) {
    std::string screen;
    for (char c : text) screen += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return screen;
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

PtySession::PtySession(const Command& command, const std::filesystem::path& folder, const PtyOptions& options) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows > 0 ? options.rows : 24);
    size.ws_col = static_cast<unsigned short>(options.columns);
    // The size is passed only when a width is given: columns 80 with rows 0 makes 80 by 24, while
    // columns 0 with rows 50 sets no size.
    if (openpty(&master_, &slave_, nullptr, nullptr, options.columns > 0 ? &size : nullptr) != 0)
        throw std::runtime_error("openpty failed");
    if (options.raw) {
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    // Taken after the raw setting, so this is the mode the program finds at its start, and a test
    // can compare the mode it leaves behind with it.
    tcgetattr(slave_, &initial_mode);
    int output_pipe[2] = {-1, -1};
    if (options.output == Output::pipe && pipe(output_pipe) != 0) throw std::runtime_error("pipe failed");
    int input_pipe[2] = {-1, -1};
    if (options.background) {
        if (pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
        // Nothing reads this pipe yet, so the input must fit in the pipe's buffer. Closing the
        // writing end then lets the program meet the end of its input.
        write_all(input_pipe[1], options.piped_input);
        close(input_pipe[1]);
    }
    bool drop = runs_unprivileged(options.unprivileged);
    Command runs = command_to_run(command, folder, drop);
    // Lets nobody open the terminal by its device name as well; a group of -1 leaves the group
    // unchanged.
    if (drop && fchown(slave_, kNobody, static_cast<gid_t>(-1)) != 0) throw std::runtime_error("fchown failed");
    pid = fork();
    if (pid == 0) {
        // A terminal can become the controlling terminal only of a session leader that has none,
        // so this comes before TIOCSCTTY.
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        // Forked before the signals are ignored and the streams redirected, so the shell has
        // neither change and keeps its own copy of slave_.
        if (options.under_a_shell || options.background) run_under_a_shell(slave_, options.background);
        // Ignored signals stay ignored across execv, whereas handlers are reset.
        for (int signal_number : options.ignored_signals) std::signal(signal_number, SIG_IGN);
        // putenv keeps the pointer instead of copying the text; the strings in `options` last
        // until execv.
        for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
        const rlimit no_core_files{0, 0};  // the signal tests end programs that would dump core
        setrlimit(RLIMIT_CORE, &no_core_files);
        limit_file_size(options.file_size_limit);
        redirect(options.background ? input_pipe[0] : slave_, 0);
        // Output goes to the terminal at first even when a file or pipe replaces it below.
        // Standard error stays there, so give_up's message reaches the screen.
        redirect(slave_, 1);
        redirect(slave_, 2);
        close(master_);
        close(slave_);
        if (options.output == Output::file) {
            // Opened before the drop to nobody and before chdir: a relative path starts from the
            // tests' own directory, and the file belongs to the user running the tests.
            int file = open(options.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0) give_up(kCannotRedirect, "cannot open the output file");
            redirect(file, 1);
            close(file);
        }
        if (options.output == Output::pipe) {
            redirect(output_pipe[1], 1);
            close(output_pipe[0]);
        }
        // Last before the start, because nobody may lack the rights that the steps above need.
        if (drop) become_nobody();
        exec_in(runs, folder);
    }
    if (options.background) close(input_pipe[0]);
    // Keeps reads and writes on the terminal from blocking the test: paste retries when the input
    // queue is full.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (options.output == Output::pipe) {
        // While the parent held this end too, the pipe would never report its end.
        close(output_pipe[1]);
        piped_output_ = output_pipe[0];
    }
}

PtySession::~PtySession() {
    // waitpid gives 0 only while the program still runs. After wait_exit pid is -1, so an id that
    // the system may have reused is never signalled.
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    // The session holds this end open all its life, so the mode and the input queue can still be
    // examined after the program has ended.
    close(slave_);
    if (piped_output_ >= 0) close(piped_output_);
}

namespace {

// How many bytes the key that starts at `at` takes as a terminal sends it: an
// escape sequence (ESC [ or ESC O up to its final byte, an old mouse report's
// three bytes after it) or a UTF-8 character, whole; any other byte alone.
std::size_t key_length(const std::string& keys, std::size_t at) {
    auto byte = [&](std::size_t i) -> unsigned { return i < keys.size() ? static_cast<unsigned char>(keys[i]) : 0U; };
    unsigned first = byte(at);
    if (first == 0x1B && (byte(at + 1) == '[' || byte(at + 1) == 'O')) {
        std::size_t end = at + 2;
        if (byte(at + 1) == '[')
            while (end < keys.size() && (byte(end) < 0x40 || byte(end) > 0x7E)) ++end;
        if (byte(at + 1) == '[' && byte(end) == 'M' && end == at + 2) end += 3;
        return std::min(end + 1, keys.size()) - at;
    }
    std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    return std::min(length, keys.size() - at);
}

// Writes all of `bytes`, waiting for room in the terminal's input meanwhile.
void write_when_taken(int fd, const std::string& bytes) {
    std::size_t done = 0;
    bool taken = keep_trying([&] {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return true;
        if (done < bytes.size()) {
            pollfd room{fd, POLLOUT, 0};
            poll(&room, 1, 20);
        }
        return done == bytes.size();
    });
    if (!taken) ADD_FAILURE() << "the terminal took only " << done << " of " << bytes.size() << " bytes";
}

}  // namespace

void PtySession::type(const std::string& keys, int gap_ms) const {
    if (gap_ms > 0) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i != 0) usleep(static_cast<useconds_t>(gap_ms) * 1000);
            write_when_taken(master_, keys.substr(i, 1));
        }
        return;
    }
    // A key's bytes in one write: a test that loses the processor between two
    // of them must not have the program take them as two keys.
    for (std::size_t at = 0; at < keys.size();) {
        std::size_t length = key_length(keys, at);
        write_when_taken(master_, keys.substr(at, length));
        at += length;
    }
}

void PtySession::paste(const std::string& text) const {
    std::size_t done = 0;
    // A full queue makes the write fail at once; the next try continues from `done`. After the
    // deadline the remainder is dropped without a test failure.
    keep_trying([&] {
        ssize_t n = write(master_, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        return done == text.size();
    });
}

bool PtySession::wait_for(const std::string& text) {
    bool shown = keep_trying([&] {
        // Searches before reading, so text that has already arrived counts. With output "ab ab",
        // two waits for "ab" move consumed_ to 2 and then 5, and a third needs new output.
        std::size_t found = output.find(text, consumed_);
        if (found != std::string::npos) {
            consumed_ = found + text.size();
            return true;
        }
        read_any({{master_, output}}, 20);
        return false;
    });
    if (!shown) {
        ADD_FAILURE() << "the terminal never showed " << testing::PrintToString(text) << "\nit showed "
                      << testing::PrintToString(output.substr(consumed_));
    }
    return shown;
}

bool PtySession::wait_until(const std::function<bool(const std::string& output)>& done, const std::string& what) {
    bool shown = keep_trying([&] {
        // `done` sees the whole output, including what wait_for has consumed, and consumed_ does
        // not move.
        if (done(output)) return true;
        read_any({{master_, output}}, 20);
        return false;
    });
    if (!shown) ADD_FAILURE() << "the terminal never showed " << what;
    return shown;
}

int PtySession::wait_exit() {
    // The first read may wait; the following ones use 0 and only drain what is already there.
    int status = wait_for_end(pid, [this](int timeout_ms) {
        while (read_any({{master_, output}}, timeout_ms)) timeout_ms = 0;
    }, output);
    pid = -1;
    return status;
}

void PtySession::send_signal(int signal_number) const { kill(pid, signal_number); }

void PtySession::resize(int columns, int rows) const {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
}

bool PtySession::wait_stopped() const {
    int status = 0;
    // waitpid reports each stop once, so another call waits for a new stop.
    bool stopped = keep_trying([&] { return waitpid(pid, &status, WUNTRACED | WNOHANG) == pid && WIFSTOPPED(status); });
    if (!stopped) ADD_FAILURE() << "the program did not stop";
    return stopped;
}

bool PtySession::shell_takes_the_terminal() const {
    std::string children = read_file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t shell = static_cast<pid_t>(std::strtol(children.c_str(), nullptr, 10));
    // An empty list parses as 0, which must not reach kill: process id 0 would signal the tests'
    // own group.
    if (shell <= 0 || kill(shell, SIGUSR1) != 0) {
        ADD_FAILURE() << "no stand-in shell: start the program with under_a_shell";
        return false;
    }
    // The shell leads its own group, so its process id is also the group id to expect.
    bool taken = keep_trying([&] { return tcgetpgrp(master_) == shell; });
    if (!taken) ADD_FAILURE() << "the shell did not take the terminal";
    return taken;
}

bool PtySession::wait_for_line_mode(bool canonical) const {
    bool reached = keep_trying([&] { return ((mode().c_lflag & ICANON) != 0) == canonical; });
    if (!reached) ADD_FAILURE() << "the terminal never went " << (canonical ? "back to line mode" : "into key mode");
    return reached;
}

bool PtySession::read_piped_output_and_close(const std::string& text) {
    std::string carried;
    bool found = keep_trying([&] {
        read_any({{piped_output_, carried}}, 20);
        return carried.find(text) != std::string::npos;
    });
    if (!found) {
        ADD_FAILURE() << "the pipe never carried " << testing::PrintToString(text) << "\nit carried "
                      << testing::PrintToString(carried);
    }
    // Closed whether or not the text came, and set to -1 so that the destructor does not close it
    // again.
    if (piped_output_ >= 0) close(piped_output_);
    piped_output_ = -1;
    return found;
}

termios PtySession::mode() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now;
}

void PtySession::set_mode(const termios& mode) const { tcsetattr(slave_, TCSANOW, &mode); }

std::string PtySession::pending_input() const {
    termios saved = mode();
    termios peek = saved;
    // Without line mode, unfinished lines can be read too, and VMIN and VTIME of 0 make read
    // return 0 on an empty queue instead of waiting. The bytes are taken out: a second call does
    // not see them.
    peek.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    peek.c_cc[VMIN] = 0;
    peek.c_cc[VTIME] = 0;
    tcsetattr(slave_, TCSANOW, &peek);
    std::string pending;
    char buffer[256];
    for (ssize_t n; (n = read(slave_, buffer, sizeof buffer)) > 0;) pending.append(buffer, static_cast<std::size_t>(n));
    tcsetattr(slave_, TCSANOW, &saved);
    return pending;
}

Command with_arguments(const std::string& program, const std::vector<std::string>& arguments) {
    Command command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

PipedRun run_piped(const Command& command, const std::filesystem::path& folder, const std::string& input,
                   const PipedOptions& options) {
    bool drop = runs_unprivileged(options.unprivileged);
    Command runs = command_to_run(command, folder, drop);
    int to_child[2];
    int from_child[2];
    int errors_from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0 || pipe(errors_from_child) != 0)
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        setsid();  // no controlling terminal
        redirect(to_child[0], 0);
        redirect(from_child[1], 1);
        redirect(errors_from_child[1], 2);
        // The child must not keep the writing end of its own input, or it would never meet the end
        // of that input.
        for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors_from_child[0], errors_from_child[1]})
            close(fd);
        limit_file_size(options.file_size_limit);
        for (int signal_number : options.ignored_signals) std::signal(signal_number, SIG_IGN);
        for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
        if (drop) become_nobody();
        exec_in(runs, folder);
    }
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);
    // A write to a closed pipe now fails with EPIPE, which write_all takes as its end, instead of
    // killing the test process.
    std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early
    PipedRun run{0, {}, {}};
    int output = from_child[0];
    int errors = errors_from_child[0];
    // Holds both descriptors by reference, so a stream that ends, or that `meanwhile` closes, is
    // skipped in later reads.
    auto read_output = [&](int timeout_ms) {
        while (read_any({{output, run.output}, {errors, run.errors}}, timeout_ms)) timeout_ms = 0;
    };
    write_all(to_child[1], input);
    if (!options.wait_for_output.empty()) {
        // The input stays open during this wait, so the program cannot take its end as the answer.
        bool asked = keep_trying([&] {
            read_output(20);
            return run.output.find(options.wait_for_output) != std::string::npos;
        });
        EXPECT_TRUE(asked) << "the program never wrote " << testing::PrintToString(options.wait_for_output)
                           << " before its input";
        write_all(to_child[1], options.then_input);
    }
    close(to_child[1]);
    if (options.meanwhile) options.meanwhile(pid, output);
    // The program's end, not the end of the pipes, ends the run: a helper it
    // started (wine's services) may keep them open long after.
    run.status = wait_for_end(pid, read_output, run.output);
    if (output >= 0) close(output);
    if (errors >= 0) close(errors);
    return run;
}

PipedOptions paused_in_its_write(const std::filesystem::path& folder, const std::function<void(pid_t, int&)>& act) {
    // Both names come from the folder's: for /t/a they are /t/a.paused and /t/a.shim.so, so the
    // folder itself gains no files.
    std::filesystem::path marker = folder.parent_path() / (folder.filename().string() + ".paused");
    // A copy of the shim beside the folder, where a program run as nobody can
    // load it too (the build folder may be out of its reach).
    std::filesystem::path shim = folder.parent_path() / (folder.filename().string() + ".shim.so");
    std::filesystem::copy_file(PAUSE_WRITE_PATH, shim, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(shim, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    PipedOptions options;
    // AddressSanitizer stops a program when another library is loaded ahead of its runtime, as a
    // preloaded one is; the last setting turns that check off.
    options.environment = {"LD_PRELOAD=" + shim.string(), "PAUSE_WRITE_MARKER=" + marker.string(),
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    // Captures copies, because run_piped calls this after the function has returned.
    options.meanwhile = [marker, shim, act](pid_t pid, int& output) {
        bool paused = keep_trying([&] { return std::filesystem::exists(marker); });
        std::filesystem::remove(shim);  // loaded, or never to be
        if (!paused) {
            ADD_FAILURE() << "the program never paused in its write";
            return;
        }
        act(pid, output);
        std::filesystem::remove(marker);
    };
    return options;
}

PipedOptions hiding_library(const char* name) {
    PipedOptions options;
    options.environment = {std::string("LD_PRELOAD=") + PAUSE_WRITE_PATH, std::string("HIDE_LIBRARY=") + name,
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    return options;
}

PipedOptions failing_after_write(const char* call) {
    PipedOptions options;
    options.environment = {std::string("LD_PRELOAD=") + PAUSE_WRITE_PATH, std::string("FAIL_AFTER_WRITE=") + call,
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    return options;
}

PipedOptions fixed_random_bytes(int byte) {
    PipedOptions options;
    options.environment = {std::string("LD_PRELOAD=") + PAUSE_WRITE_PATH, "FIXED_RANDOM_BYTE=" + std::to_string(byte),
                           "ASAN_OPTIONS=verify_asan_link_order=0"};
    return options;
}
