// The signals that would end the program while a new file exists beside its
// output: held, or made to remove the file first (file_calls.h).
#include <csignal>
#include <cstring>
#include <unistd.h>


#include "file_calls.h"
#include "output_file.h"
#include "signal_kinds.h"

DefaultAction default_action(int signal_number) {
    switch (signal_number) {
        case SIGCHLD:
        case SIGURG:
        case SIGWINCH:
            return DefaultAction::nothing;
        case SIGCONT:
            return DefaultAction::continues;
        case SIGSTOP:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
            return DefaultAction::stops;
        default:
            return DefaultAction::ends;
    }
}

bool is_fault(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            return true;
        default:
            return false;
    }
}

namespace {

// These programs write one output at a time. The name is its OutputFile's,
// which outlives the removal's arming (output_close forgets it).
const char* file_to_remove = nullptr;
volatile std::sig_atomic_t removing = 0;
int holds = 0;
sigset_t mask_before;  // the signal mask from before the first hold
sigset_t taken_over;   // the signals whose handler now removes the file
// The new file's name, in memory shared with the watcher (signal_kinds.h).
char* shared_name = nullptr;
std::size_t shared_capacity = 0;

// The signals sent from outside that would end the program (SIGKILL aside,
// which nothing can hold or catch).
sigset_t ending_signals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (default_action(signal_number) == DefaultAction::ends && !is_fault(signal_number) && signal_number != SIGKILL)
            sigaddset(&ending, signal_number);
    return ending;
}

void remove_and_end(int signal_number) {
    if (removing != 0) unlink(file_to_remove);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // ends the program as the handler returns
}

}  // namespace

void make_write_failures_errors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void end_for_a_reader_gone() {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
}

void hold_ending_signals() {
    if (holds++ > 0) return;
    sigset_t ending = ending_signals();
    sigprocmask(SIG_BLOCK, &ending, &mask_before);
}

void release_ending_signals() {
    if (holds == 0 || --holds > 0) return;
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

// Only a signal still at its default action is taken over: one ignored from
// the start (nohup) stays ignored, and one the process already catches keeps
// its handler (a host such as libFuzzer keeps its timer, SIGALRM).
void remove_on_ending_signals(const char* path) {
    file_to_remove = path;
    removing = 1;
    struct sigaction action {};
    action.sa_handler = remove_and_end;
    action.sa_mask = ending_signals();
    action.sa_flags = SA_RESTART;
    sigemptyset(&taken_over);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        struct sigaction before {};
        if (sigismember(&action.sa_mask, signal_number) != 1 || sigaction(signal_number, nullptr, &before) != 0 ||
            (before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL)
            continue;
        if (sigaction(signal_number, &action, nullptr) == 0) sigaddset(&taken_over, signal_number);
    }
}

void share_the_new_files_name(char* shared, std::size_t capacity) {
    shared_name = shared;
    shared_capacity = capacity;
}

// Its first byte last: a name cut short by a kill is no name.
void note_the_new_file(const char* path) {
    std::size_t length = std::strlen(path);
    if (shared_name == nullptr || length == 0 || length >= shared_capacity) return;
    std::memcpy(shared_name + 1, path + 1, length - 1);
    shared_name[length] = '\0';
    shared_name[0] = path[0];
}

void forget_the_file_to_remove() {
    if (shared_name != nullptr) shared_name[0] = '\0';
    if (removing == 0) return;
    removing = 0;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (sigismember(&taken_over, signal_number) == 1) std::signal(signal_number, SIG_DFL);
}
