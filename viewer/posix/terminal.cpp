// The terminal the keys are read from, in key mode while the viewer runs: set
// up, restored on every way out, and taken again after a stop.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "keys.h"
#include "signal_kinds.h"
#include "terminal.h"

namespace {

int terminal = -1;
termios saved_mode;
termios key_mode;
volatile std::sig_atomic_t wants_key_mode = 0;  // from keys_open to the end
volatile std::sig_atomic_t in_key_mode = 0;     // the terminal is in key mode now
volatile std::sig_atomic_t stopping = 0;        // from a stop signal until it is caught again

// Changing the terminal's mode from the background would stop the viewer
// (SIGTTOU): held off, so that restoring never stops it on its way out.
void set_mode(const termios& mode, int when) {
    sigset_t ttou;
    sigset_t before;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetattr(terminal, when, &mode);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Safe in a signal handler, as everything the handlers below call. TCSAFLUSH
// drops what a key left unread so it cannot reach the shell after the viewer.
void restore_terminal() {
    if (in_key_mode != 0) {
        set_mode(saved_mode, TCSAFLUSH);
        in_key_mode = 0;
    }
}

// After a stop, whoever ran in between (the shell) has set the terminal its way.
void enter_key_mode_again() {
    if (wants_key_mode != 0 && tcgetpgrp(terminal) == getpgrp()) {
        in_key_mode = 1;
        tcsetattr(terminal, TCSANOW, &key_mode);
    }
}

// The stop signals are held while one is handled: another coming meanwhile
// waits for the terminal to be restored, or taken again, whole.
void catch_signal(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    if (default_action(signal_number) == DefaultAction::stops)
        for (int stop : {SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&action.sa_mask, stop);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

void restore_and_end(int signal_number) {
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // ends the viewer as the handler returns
}

// Stops the way the signal would have, the terminal restored first. Key mode
// is taken again only once the signal is caught again: a second stop that came
// between the two would stop the viewer with the terminal left in key mode.
void restore_and_stop(int signal_number) {
    int saved_errno = errno;
    stopping = 1;
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    sigset_t this_one;
    sigemptyset(&this_one);
    sigaddset(&this_one, signal_number);
    sigprocmask(SIG_UNBLOCK, &this_one, nullptr);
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

// Every signal whose default action ends the viewer restores the terminal first
// and then ends it the same way; a stop restores it, stops, and takes key mode
// again when continued. A signal ignored from the start (nohup) stays ignored.
void catch_signals() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        struct sigaction before {};
        if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;  // neither can be caught
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        switch (default_action(signal_number)) {
            case DefaultAction::nothing:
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
}

}  // namespace

int key_terminal() { return terminal; }

bool keys_open() {
    // The terminal device itself: standard input may be a pipe, and what it still
    // holds is never a key.
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || tcgetattr(terminal, &saved_mode) != 0) return false;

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
    // TCSAFLUSH: keys typed before the first glyph was asked for, and the rest of
    // an over-long answer line, are not taken as keys. Started in the background,
    // the viewer stops here until it is brought to the foreground.
    int changed = 0;
    do changed = tcsetattr(terminal, TCSAFLUSH, &key_mode);
    while (changed != 0 && errno == EINTR);
    if (changed != 0) {
        wants_key_mode = 0;
        in_key_mode = 0;
        return false;
    }
    return true;
}
