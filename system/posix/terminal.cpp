// The terminal's modes, set up and restored on every way out, and taken again
// after a stop; the watcher that mends it after a SIGKILL.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "locale_charset.h"
#include "output_file.h"
#include "signal_kinds.h"
#include "terminal.h"
#include "terminal_device.h"

namespace {

int terminal = -1;
int key_input = -1;           // the same terminal, read without ever waiting in a read
int wake_pipe[2] = {-1, -1};  // written by the handlers that call for a redraw
int watcher_line = -1;        // the watcher holds its other end: at its end, the watcher is gone
bool full_screen = false;
termios saved_mode;
termios key_mode;
volatile std::sig_atomic_t wants_key_mode = 0;  // from terminal_open to the end
volatile std::sig_atomic_t in_key_mode = 0;     // the terminal is in key mode now
volatile std::sig_atomic_t on_own_screen = 0;   // full screen: the program's own screen shows now
volatile std::sig_atomic_t stopping = 0;        // from a stop signal until it is caught again

// The alternate screen (the cursor saved), no line wrap, the cursor hidden, the
// mouse's presses, drags and releases reported in SGR form, a paste bracketed
// (so that it is told from keys typed); and all of it undone.
constexpr char kEnterScreen[] = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?2004h";
constexpr char kLeaveScreen[] = "\x1b[m\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?25h\x1b[?7h\x1b[?1049l";

// Changing the terminal's mode, or writing to it, from the background would stop
// the program (SIGTTOU): held off, so that restoring never stops it on its way
// out. Each returns the signal mask from before, to be set again.
sigset_t hold_off_stops_for_the_terminal() {
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    return before;
}

void write_all(int descriptor, const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// What the program tells the watcher, in memory they share: the name of a new
// file it is writing beside an output (signal_kinds.h), and the file whose
// mark the end clears (terminal_clears_at_end), its length set last.
constexpr int kLongestEndMark = 16;
struct SharedWithWatcher {
    char new_files_name[kPathCapacity];
    char end_mark_path[kPathCapacity];
    long long end_mark_at;
    char end_mark[kLongestEndMark];
    volatile int end_mark_length;
    char found[kLongestEndMark];  // what the file holds there, read at the end
};
SharedWithWatcher* shared = nullptr;
char* new_files_name = nullptr;
char* end_mark_found = nullptr;  // shared->found, which the read reaches through a pointer

// Safe in a signal handler. The mark is cleared only where it still is: no
// file is made, and none that holds anything else there is written.
void clear_the_end_mark() {
    if (shared == nullptr || shared->end_mark_length <= 0) return;
    auto length = static_cast<std::size_t>(shared->end_mark_length);
    int file = open(shared->end_mark_path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (file < 0) return;
    auto at = static_cast<off_t>(shared->end_mark_at);
    if (pread(file, end_mark_found, length, at) == static_cast<ssize_t>(length) &&
        std::memcmp(end_mark_found, shared->end_mark, length) == 0) {
        static const char zeros[kLongestEndMark] = {};
        if (pwrite(file, zeros, length, at) < 0) {
            // nothing more can be done on the way out
        }
    }
    close(file);
}

// Safe in a signal handler, as everything the handlers below call. TCSAFLUSH
// drops what a key left unread so it cannot reach the shell after the program.
void restore_terminal() {
    sigset_t before = hold_off_stops_for_the_terminal();
    if (on_own_screen != 0) {
        on_own_screen = 0;
        write_all(terminal, kLeaveScreen, sizeof kLeaveScreen - 1);
    }
    if (in_key_mode != 0) {
        tcsetattr(terminal, TCSAFLUSH, &saved_mode);
        in_key_mode = 0;
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void call_for_redraw() {
    if (wake_pipe[1] >= 0 && write(wake_pipe[1], "", 1) < 0) return;  // full: one is pending anyway
}

// Key mode and the program's own screen taken again, its screen to be drawn anew.
void take_key_mode() {
    in_key_mode = 1;
    int changed = 0;
    do changed = tcsetattr(terminal, TCSANOW, &key_mode);
    while (changed != 0 && errno == EINTR);
    if (changed != 0) {
        in_key_mode = 0;
        return;
    }
    if (full_screen) {
        on_own_screen = 1;
        write_all(terminal, kEnterScreen, sizeof kEnterScreen - 1);
        call_for_redraw();
    }
}

// After a stop, whoever ran in between (the shell) has set the terminal its way
// and shown its own screen. In a handler, key mode is taken again in the
// foreground only: from the background, changing the terminal's mode would
// stop the program again before a signal that came with the continue (the TERM
// of a shell's kill) could end it. Full screen, the program takes it itself
// then, out of the handler (terminal_take_back).
void enter_key_mode_again() {
    if (wants_key_mode == 0) return;
    if (tcgetpgrp(terminal) == getpgrp())
        take_key_mode();
    else
        call_for_redraw();
}

// The stop signals are held while one is handled: another coming meanwhile
// waits for the terminal to be restored, or taken again, whole.
// Returns false, the signal left as it was, when it was ignored. Its callers
// hold all signals meanwhile: one that comes while an ignored signal is briefly
// caught is dropped as the ignoring comes back. With `alone`, every other
// signal waits while the handler runs: none is handled inside another's handler.
bool catch_signal(int signal_number, void (*handler)(int), bool alone = false) {
    struct sigaction action {};
    struct sigaction before {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (alone) sigfillset(&action.sa_mask);
    if (default_action(signal_number) == DefaultAction::stops)
        for (int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&action.sa_mask, stop);
    action.sa_flags = SA_RESTART;
    if (sigaction(signal_number, &action, &before) != 0) return false;
    if (before.sa_handler != SIG_IGN) return true;
    sigaction(signal_number, &before, nullptr);
    return false;
}

void restore_and_end(int signal_number) {
    restore_terminal();
    clear_the_end_mark();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // ends the program as the handler returns
}

// Stops the way the signal would have, the terminal restored first. Key mode
// is taken again only once the signal is caught again: a second stop that came
// between the two would stop the program with the terminal left in key mode.
void restore_and_stop(int signal_number) {
    int saved_errno = errno;
    stopping = 1;
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal_number);
    sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
    // Full screen, the whole job stops, the watcher with the program, so that
    // the shell sees it stopped.
    if (full_screen)
        kill(0, signal_number);
    else
        std::raise(signal_number);  // stopped here until continued
    sigprocmask(SIG_BLOCK, &this_one, nullptr);
    catch_signal(signal_number, restore_and_stop);
    stopping = 0;
    enter_key_mode_again();
    errno = saved_errno;
}

// After SIGSTOP, which cannot be caught; after a caught stop, restore_and_stop
// takes key mode itself.
void key_mode_after_continue(int /*signal_number*/) {
    int saved_errno = errno;
    if (stopping == 0) enter_key_mode_again();
    errno = saved_errno;
}

void redraw_after_resize(int /*signal_number*/) {
    int saved_errno = errno;
    call_for_redraw();
    errno = saved_errno;
}

// Every signal whose default action ends the program restores the terminal
// first and then ends it the same way; a stop restores it, stops, and takes key
// mode again when continued. A signal ignored from the start (nohup) stays ignored.
void catch_signals() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;  // neither can be caught
        switch (default_action(signal_number)) {
            case DefaultAction::nothing:
                if (full_screen && signal_number == SIGWINCH) catch_signal(signal_number, redraw_after_resize);
                break;
            case DefaultAction::continues:
                catch_signal(signal_number, key_mode_after_continue);
                break;
            case DefaultAction::stops:
                catch_signal(signal_number, restore_and_stop);
                break;
            case DefaultAction::ends:
                catch_signal(signal_number, restore_and_end);
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// The watcher: the process that started the program, waiting for it.
pid_t watched = -1;

void pass_on(int signal_number) {
    int saved_errno = errno;
    kill(watched, signal_number);
    errno = saved_errno;
}

// Ends the watcher as the program ended: with its exit status, or by its signal
// (without a core file of its own).
[[noreturn]] void end_as(int status) {
    if (!WIFSIGNALED(status)) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
    int signal_number = WTERMSIG(status);
    const rlimit no_core_file{0, 0};
    setrlimit(RLIMIT_CORE, &no_core_file);
    std::signal(signal_number, SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    std::raise(signal_number);
    _exit(128 + signal_number);
}

// The signals sent to the watcher are the program's: each that would end it, and
// a continue, passed on, one at a time. A TERM and a CONT that both waited
// while the job was stopped (a kill, then a continue) reach the program TERM
// first: a CONT passed on first, from inside the TERM's handler, would let the
// program stop the job again, the watcher with it, before the TERM was passed on. Only SIGKILL ends the program with the terminal as it
// left it: then the watcher restores it.
[[noreturn]] void watch(pid_t program) {
    watched = program;
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
        DefaultAction action = default_action(signal_number);
        if (action == DefaultAction::continues || (action == DefaultAction::ends && !is_fault(signal_number)))
            catch_signal(signal_number, pass_on, true);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        on_own_screen = 1;
        in_key_mode = 1;
        restore_terminal();
        clear_the_end_mark();
    }
    // A new file the program was writing beside an output when it died: the
    // output is as it was, and the file nobody's.
    if (new_files_name != nullptr && new_files_name[0] != '\0') unlink(new_files_name);
    end_as(status);
}

// Full screen: the program goes on in a child, its line to the watcher the
// read end of a pipe that only the watcher writes to.
void start_watched() {
    int line[2];
    if (pipe(line) != 0) return;  // unwatched, then
    void* memory = mmap(nullptr, sizeof(SharedWithWatcher), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) {
        shared = static_cast<SharedWithWatcher*>(memory);
        new_files_name = shared->new_files_name;
        end_mark_found = shared->found;
        share_the_new_files_name(new_files_name, kPathCapacity);
    }
    std::fflush(nullptr);
    pid_t program = fork();
    if (program < 0) {
        close(line[0]);
        close(line[1]);
        return;
    }
    if (program == 0) {
        close(line[1]);
        fcntl(line[0], F_SETFD, FD_CLOEXEC);
        watcher_line = line[0];
        return;
    }
    close(line[0]);
    watch(program);
}

bool make_wake_pipe() {
    if (pipe(wake_pipe) != 0) return false;
    for (int end : wake_pipe) {
        fcntl(end, F_SETFD, FD_CLOEXEC);
        fcntl(end, F_SETFL, O_NONBLOCK);
    }
    return true;
}

}  // namespace

int terminal_descriptor() { return terminal; }
int terminal_input_descriptor() { return key_input; }
int terminal_wake_descriptor() { return wake_pipe[0]; }
int terminal_watcher_descriptor() { return watcher_line; }

// Continued in the background (a shell's bg), changing the terminal's mode
// makes the system stop the whole job (SIGTTOU, at its default meanwhile)
// until it is continued in the foreground (fg): an editor cannot draw in the
// background, nor wait there for keys it may not read. Where no shell can
// continue it (an orphaned job), the change fails and it goes on as it is.
void terminal_take_back() {
    if (wants_key_mode == 0 || in_key_mode != 0) return;
    stopping = 1;  // the continue that ends a stop here is this function's to handle
    struct sigaction stop_here {};
    struct sigaction before {};
    stop_here.sa_handler = SIG_DFL;
    sigemptyset(&stop_here.sa_mask);
    sigaction(SIGTTOU, &stop_here, &before);
    sigset_t ttou;
    sigset_t mask_before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_UNBLOCK, &ttou, &mask_before);
    take_key_mode();
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
    sigaction(SIGTTOU, &before, nullptr);
    stopping = 0;
}

// The sequences are the common VT ones every terminal emulator takes: no
// terminal description is read, but a kind known to take none is refused.
FullScreen full_screen_possible() {
    const char* kind = std::getenv("TERM");
    if (kind == nullptr || *kind == '\0') return FullScreen::kind_not_set;
    return std::strcmp(kind, "dumb") == 0 ? FullScreen::dumb_terminal : FullScreen::possible;
}

bool terminal_open(TerminalUse use) {
    // The terminal device itself: standard input may be a pipe, and what it still
    // holds is never a key.
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || tcgetattr(terminal, &saved_mode) != 0) return false;
    // Keys are read from a description of their own that never waits: a read
    // that a stop interrupted (a key's read from the background) finds the key
    // gone to the shell meanwhile, and goes back to waiting for a key or a
    // redraw, rather than blocking on a screen left blank.
    key_input = open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (key_input < 0) return false;
    full_screen = use == TerminalUse::full_screen;
    if (full_screen) {
        start_watched();
        if (!make_wake_pipe()) return false;
    }

    key_mode = saved_mode;
    // Every key arrives as itself: Enter as a carriage return, Ctrl-C and
    // Ctrl-Z as keys that are not Enter. Output processing stays as it was.
    key_mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    key_mode.c_cc[VMIN] = 1;
    key_mode.c_cc[VTIME] = 0;

    std::atexit(restore_terminal);
    catch_signals();
    wants_key_mode = 1;
    in_key_mode = 1;
    // TCSAFLUSH: keys typed before the program asked for them are not taken as
    // keys. Started in the background, it stops here until it is brought to the
    // foreground.
    int changed = 0;
    do changed = tcsetattr(terminal, TCSAFLUSH, &key_mode);
    while (changed != 0 && errno == EINTR);
    if (changed != 0) {
        wants_key_mode = 0;
        in_key_mode = 0;
        return false;
    }
    if (full_screen) {
        sigset_t before = hold_off_stops_for_the_terminal();
        on_own_screen = 1;
        write_all(terminal, kEnterScreen, sizeof kEnterScreen - 1);
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    return true;
}

void terminal_close() {
    wants_key_mode = 0;
    restore_terminal();
    clear_the_end_mark();
}

bool terminal_clears_at_end(const char* path, const char* mark, long long offset, int count) {
    std::size_t length = std::strlen(path);
    if (shared == nullptr || watcher_line < 0 || length >= kPathCapacity || count <= 0 || count > kLongestEndMark)
        return false;
    // Never half a name: an end meanwhile finds no mark to clear.
    shared->end_mark_length = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(shared->end_mark_path, path, length + 1);
    std::memcpy(shared->end_mark, mark, static_cast<std::size_t>(count));
    shared->end_mark_at = offset;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    shared->end_mark_length = count;
    return true;
}

void terminal_clears_nothing_at_end() {
    if (shared != nullptr) shared->end_mark_length = 0;
}

// The terminal given back before the job stops: the shell then finds its own screen.
void terminal_suspend() {
    restore_terminal();
    kill(0, SIGTSTP);
}

ScreenSize terminal_size() {
    winsize size{};
    if (ioctl(terminal, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {80, 24};
    return {size.ws_col, size.ws_row};
}

bool terminal_shows_unicode() { return locale_is_utf8(); }
