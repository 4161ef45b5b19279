#include "process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

constexpr int kDeadlineMs = 10000;
constexpr uid_t kNobody = 65534;

[[noreturn]] void exec_in(const Command& command, const std::filesystem::path& folder) {
    if (chdir(folder.c_str()) == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
    }
    _exit(127);
}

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
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
}

void write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Job control as under a shell, for the process about to become the program:
// a stand-in shell in a group of its own, and a member of the program's group
// whose parent is that shell, so the program's group is not orphaned and stop
// signals stop it. With `background`, the shell holds the terminal's foreground.
// Both end with the program.
void run_under_a_shell(int terminal, bool background) {
    pid_t program_group = getpgrp();
    int ready[2];
    if (pipe(ready) != 0) _exit(125);
    pid_t shell = fork();
    if (shell == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setpgid(0, 0);
        pid_t member = fork();
        if (member == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (;;) pause();
        }
        if (setpgid(member, program_group) != 0 || write(ready[1], "", 1) != 1) _exit(125);
        for (;;) pause();
    }
    setpgid(shell, shell);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) _exit(125);
    close(ready[0]);
    close(ready[1]);
    if (background && tcsetpgrp(terminal, shell) != 0) _exit(125);
}

}  // namespace

std::string crlf(const std::string& text) {
    std::string screen;
    for (char c : text) screen += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return screen;
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

PtySession::PtySession(const Command& command, const std::filesystem::path& folder, const PtyOptions& options) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    if (options.raw) {
        termios raw{};
        tcgetattr(slave_, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave_, TCSANOW, &raw);
    }
    tcgetattr(slave_, &initial_mode);
    int output_pipe[2] = {-1, -1};
    if (options.stdout_pipe && pipe(output_pipe) != 0) throw std::runtime_error("pipe failed");
    bool drop = runs_unprivileged(options.unprivileged);
    Command runs = command_to_run(command, folder, drop);
    if (drop && fchown(slave_, kNobody, static_cast<gid_t>(-1)) != 0) throw std::runtime_error("fchown failed");
    int input_pipe[2] = {-1, -1};
    if (options.background) {
        if (pipe(input_pipe) != 0) throw std::runtime_error("pipe failed");
        write_all(input_pipe[1], options.piped_input);
        close(input_pipe[1]);
    }
    pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave_, TIOCSCTTY, 0);
        if (options.under_a_shell || options.background) run_under_a_shell(slave_, options.background);
        for (int signal_number : options.ignored_signals) std::signal(signal_number, SIG_IGN);
        const rlimit no_core_files{0, 0};  // the signal tests end programs that would dump core
        setrlimit(RLIMIT_CORE, &no_core_files);
        dup2(options.background ? input_pipe[0] : slave_, 0);
        dup2(slave_, 1);
        dup2(slave_, 2);
        close(master_);
        close(slave_);
        if (!options.stdout_file.empty()) {
            int file = open(options.stdout_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file < 0 || dup2(file, 1) < 0) _exit(125);
            close(file);
        }
        if (options.stdout_pipe && (dup2(output_pipe[1], 1) < 0 || close(output_pipe[0]) != 0)) _exit(125);
        if (drop) become_nobody();
        exec_in(runs, folder);
    }
    if (options.background) close(input_pipe[0]);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    if (options.stdout_pipe) {
        close(output_pipe[1]);
        piped_output_ = output_pipe[0];
    }
}

PtySession::~PtySession() {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(master_);
    close(slave_);
    if (piped_output_ >= 0) close(piped_output_);
}

void PtySession::type(const std::string& keys, int gap_ms) const {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i != 0 && gap_ms > 0) usleep(static_cast<useconds_t>(gap_ms) * 1000);
        write_all(master_, keys.substr(i, 1));
    }
}

void PtySession::paste(const std::string& text) const {
    std::size_t done = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (done < text.size() && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master_, POLLOUT, 0};
        poll(&ready, 1, 100);
        ssize_t n = write(master_, text.data() + done, text.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
}

bool PtySession::read_some(int timeout_ms) {
    pollfd ready{master_, POLLIN, 0};
    if (poll(&ready, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool PtySession::wait_for(const std::string& text) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    for (;;) {
        std::size_t found = output.find(text, consumed_);
        if (found != std::string::npos) {
            consumed_ = found + text.size();
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ADD_FAILURE() << "the terminal never showed " << testing::PrintToString(text) << "\nit showed "
                          << testing::PrintToString(output.substr(consumed_));
            return false;
        }
        read_some(static_cast<int>(left.count()));
    }
}

int PtySession::wait_exit() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end; it showed " << testing::PrintToString(output);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        read_some(20);
    }
    pid = -1;
    while (read_some(0)) {
    }
    return status;
}

void PtySession::send_signal(int signal_number) const { kill(pid, signal_number); }

bool PtySession::wait_stopped() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t changed = waitpid(pid, &status, WUNTRACED | WNOHANG);
        if (changed == pid && WIFSTOPPED(status)) return true;
        if (changed != 0) break;
        usleep(5000);
    }
    ADD_FAILURE() << "the program did not stop";
    return false;
}

bool PtySession::wait_for_line_mode(bool canonical) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (((mode().c_lflag & ICANON) != 0) == canonical) return true;
        usleep(5000);
    }
    ADD_FAILURE() << "the terminal never went " << (canonical ? "back to line mode" : "into key mode");
    return false;
}

bool PtySession::read_piped_output_and_close(const std::string& text) {
    std::string carried;
    pollfd ready{piped_output_, POLLIN, 0};
    char buffer[4096];
    while (carried.find(text) == std::string::npos) {
        ssize_t n = poll(&ready, 1, kDeadlineMs) > 0 ? read(piped_output_, buffer, sizeof buffer) : -1;
        if (n <= 0) {
            ADD_FAILURE() << "the pipe never carried " << testing::PrintToString(text) << "\nit carried "
                          << testing::PrintToString(carried);
            return false;
        }
        carried.append(buffer, static_cast<std::size_t>(n));
    }
    close(piped_output_);
    piped_output_ = -1;
    return true;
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
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        dup2(errors_from_child[1], 2);
        for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors_from_child[0], errors_from_child[1]})
            close(fd);
        if (options.file_size_limit >= 0) {
            // A write past the limit then fails with EFBIG, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(options.file_size_limit), static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (const std::string& setting : options.environment) putenv(const_cast<char*>(setting.c_str()));
        if (drop) become_nobody();
        exec_in(runs, folder);
    }
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);
    std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading early
    write_all(to_child[1], input);
    // The program's end, not the end of the pipe, ends the run: a helper it
    // started (wine's services) may keep the pipe open long after.
    PipedRun run{0, {}, {}};
    int output = from_child[0];
    int errors = errors_from_child[0];
    // Whatever either pipe holds, waiting up to `timeout_ms` for it: false when neither had any.
    auto read_available = [&](int timeout_ms) {
        pollfd ready[2] = {{output, POLLIN, 0}, {errors, POLLIN, 0}};
        if (poll(ready, 2, timeout_ms) <= 0) return false;
        bool got = false;
        for (pollfd& pipe_end : ready) {
            if (pipe_end.fd < 0 || pipe_end.revents == 0) continue;
            int& end = pipe_end.fd == output ? output : errors;
            char buffer[4096];
            ssize_t n = read(end, buffer, sizeof buffer);
            if (n <= 0) {  // the program, and all it started, closed it
                close(end);
                end = -1;
                continue;
            }
            (&end == &output ? run.output : run.errors).append(buffer, static_cast<std::size_t>(n));
            got = true;
        }
        return got;
    };
    if (!options.wait_for_output.empty()) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (run.output.find(options.wait_for_output) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            read_available(20);
        EXPECT_NE(run.output.find(options.wait_for_output), std::string::npos)
            << "the program never wrote " << testing::PrintToString(options.wait_for_output) << " before its input";
        write_all(to_child[1], options.then_input);
    }
    close(to_child[1]);
    if (options.meanwhile) options.meanwhile(pid, output);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while (waitpid(pid, &run.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the program did not end; it wrote " << testing::PrintToString(run.output);
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
            break;
        }
        read_available(20);
    }
    while (read_available(0)) {
    }
    if (output >= 0) close(output);
    if (errors >= 0) close(errors);
    return run;
}
