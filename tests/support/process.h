// The programs as users meet them: a real process under a pseudo-terminal with
// keys typed one at a time, or with piped standard input and no terminal.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The line discipline's view of program text: each "\n" reaches the screen as "\r\n".
std::string crlf(const std::string& text);

// A program and its arguments; the first is the program's path.
using Command = std::vector<std::string>;

Command with_arguments(const std::string& program, const std::vector<std::string>& arguments);

// Where a program under a terminal writes its standard output.
enum class Output {
    terminal,
    file,  // PtyOptions::output_file
    pipe,  // one the session reads and may close: read_piped_output_and_close
};

struct PtyOptions {
    // When the tests run as root, the program runs as the user nobody, for whom
    // file permissions bite.
    bool unprivileged = false;
    Output output = Output::terminal;
    std::filesystem::path output_file;
    // The terminal starts without line editing, echo or CR-to-LF mapping.
    bool raw = false;
    // Signals the program starts with ignored, as under nohup.
    std::vector<int> ignored_signals;
    // Runs as a job of a shell, so stop signals stop it.
    bool under_a_shell = false;
    // Runs in the background of its terminal, as after "&" at a shell prompt,
    // with this as its standard input (a pipe).
    bool background = false;
    std::string piped_input;
    long long file_size_limit = -1;  // bytes a written file may reach; -1 for no limit
    int columns = 0;                 // the terminal's width, 0 for none
    int rows = 0;                    // and its height, 24 for 0
    std::vector<std::string> environment;  // "NAME=value" settings added to the program's
};

struct PtySession {
    // Starts `command` in `folder` on a new terminal that becomes its controlling terminal.
    PtySession(const Command& command, const std::filesystem::path& folder, const PtyOptions& options = {});
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Writes the keys one at a time, as a person types them, each key's bytes
    // (an escape sequence, a UTF-8 character) as a terminal sends them, at
    // once; or, with `gap_ms`, one byte at a time with that long between two.
    void type(const std::string& keys, int gap_ms = 0) const;
    // Writes the whole text as fast as the terminal takes it, as a paste.
    void paste(const std::string& text) const;
    // Waits until the output holds `text` past what earlier waits consumed. A
    // missing text fails the test after a generous time instead of hanging it.
    bool wait_for(const std::string& text);
    // Waits for the program to end and collects the rest of its output; the
    // status as waitpid gives it.
    int wait_exit();
    void send_signal(int signal_number) const;
    // The terminal takes a new size, as a window does when it is resized: its
    // foreground process group gets SIGWINCH.
    void resize(int columns, int rows) const;
    // Reads the terminal's output until `done` says it holds what it should. A
    // missing output fails the test after a generous time, as wait_for does.
    bool wait_until(const std::function<bool(const std::string& output)>& done, const std::string& what);
    // Waits until the program has stopped (SIGSTOP, SIGTSTP, SIGTTOU, ...).
    bool wait_stopped() const;
    // Under a shell: the shell takes the terminal, as after a job stops.
    bool shell_takes_the_terminal() const;
    // Waits until the terminal is in line mode (canonical) or not.
    bool wait_for_line_mode(bool canonical) const;
    // With Output::pipe: waits until the pipe has carried `text`, then closes
    // it, so the program's next write raises SIGPIPE.
    bool read_piped_output_and_close(const std::string& text);

    termios mode() const;
    void set_mode(const termios& mode) const;
    // What the terminal's input queue still holds, for the shell to read next.
    std::string pending_input() const;

    std::string output;  // everything the terminal showed
    termios initial_mode{};
    pid_t pid = -1;

private:
    int master_ = -1;
    int slave_ = -1;
    int piped_output_ = -1;
    std::size_t consumed_ = 0;
};

struct PipedRun {
    int status;
    std::string output;  // standard output
    std::string errors;  // standard error
};

struct PipedOptions {
    bool unprivileged = false;        // as for PtySession
    long long file_size_limit = -1;   // bytes a written file may reach; -1 for no limit
    std::vector<int> ignored_signals;  // as for PtySession
    std::vector<std::string> environment;  // "NAME=value" settings added to the program's
    // Sent only once the program's output holds `wait_for_output`, after the first input.
    std::string wait_for_output;
    std::string then_input;
    // Called once the input is written, while the program runs: with its process
    // id and the reading end of its output, which it may close (setting it to -1).
    std::function<void(pid_t, int& output)> meanwhile;
};

// Runs `command` in `folder` with `input` as its standard input, its standard
// output and error captured apart, and no controlling terminal.
PipedRun run_piped(const Command& command, const std::filesystem::path& folder, const std::string& input,
                   const PipedOptions& options = {});

// Options that hold the program inside its first write to a file it opened
// itself, where `act` finds it (to send a signal, or close its output pipe).
PipedOptions paused_in_its_write(const std::filesystem::path& folder, const std::function<void(pid_t, int&)>& act);

// Options under which `call` (fsync or close) fails with EIO on a file the
// program has written.
PipedOptions failing_after_write(const char* call);

// Options under which every random byte the program draws is `byte`: the name
// of each new file it makes is known beforehand.
PipedOptions fixed_random_bytes(int byte);
// Options under which the program's dlopen does not find the library `name`.
PipedOptions hiding_library(const char* name);

// The exit code of a normal end, or -1 for a death by signal.
int exit_code(int status);

// Calls `done` until it is true, for a generous time: false if it never was.
bool keep_trying(const std::function<bool()>& done);
