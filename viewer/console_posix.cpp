// The key read on POSIX systems: the controlling terminal in non-canonical mode,
// without echo, the echo written by hand as the Windows console read does it.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cerrno>

#include "console.h"

// Two U+2588 full blocks: code 219 of the PC character set, as today's terminals show it.
const char kInkedCell[] = "\xE2\x96\x88\xE2\x96\x88";

namespace {

// The signals that may end the program while the terminal is in its key mode (a
// closed output pipe among them); each restores the terminal first.
constexpr int kDeadlySignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE};

int terminal = -1;
termios saved_mode;
volatile std::sig_atomic_t mode_changed = 0;

// Safe in a signal handler: tcsetattr is async-signal-safe. TCSAFLUSH drops what
// a key left unread (the rest of an arrow key's sequence) so it cannot reach the
// shell after the program.
void restore_terminal() {
    if (mode_changed != 0) {
        tcsetattr(terminal, TCSAFLUSH, &saved_mode);
        mode_changed = 0;
    }
}

void restore_and_die(int signal_number) {
    restore_terminal();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// How long the bytes of one key may lag behind each other. A lone Escape waits
// this long once before it counts.
constexpr int kKeyGapMs = 100;

// A byte of the key being read, or -1 when none comes within the gap.
int next_key_byte() {
    pollfd ready{terminal, POLLIN, 0};
    unsigned char byte = 0;
    if (poll(&ready, 1, kKeyGapMs) != 1 || read(terminal, &byte, 1) != 1) return -1;
    return byte;
}

// Takes the bytes that complete the key begun by `first`: the rest of an escape
// sequence (an arrow, a function key) or of a multi-byte character, so none of it
// reaches the shell after the program, however slowly it arrives.
void read_rest_of_key(unsigned char first) {
    if (first == 0x1B) {
        int introducer = next_key_byte();
        if (introducer != '[' && introducer != 'O') return;
        for (int i = 0; i < 32; ++i) {  // parameters, then the final byte
            int byte = next_key_byte();
            if (byte < 0 || (byte >= 0x40 && byte <= 0x7E)) return;
        }
    } else if (first >= 0xC0) {
        int continuation_bytes = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : 1;
        for (int i = 0; i < continuation_bytes; ++i) next_key_byte();
    }
}

}  // namespace

bool console_open() {
    // The terminal device itself: standard input may be a pipe, and what it still
    // holds is never a key.
    terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0 || tcgetattr(terminal, &saved_mode) != 0) return false;

    termios raw = saved_mode;
    // Every key arrives as itself: Enter as a carriage return, Ctrl-C and
    // Ctrl-Z as keys that are not Enter. Output processing stays as it was.
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;

    std::atexit(restore_terminal);
    for (int signal_number : kDeadlySignals) std::signal(signal_number, restore_and_die);
    mode_changed = 1;
    // TCSAFLUSH: keys typed before the first glyph was asked for, and the rest of
    // an over-long answer line, are not taken as keys.
    if (tcsetattr(terminal, TCSAFLUSH, &raw) != 0) {
        mode_changed = 0;
        return false;
    }
    return true;
}

int console_read_key() {
    unsigned char byte = 0;
    ssize_t count = 0;
    do count = read(terminal, &byte, 1);
    while (count < 0 && errno == EINTR);
    if (count != 1) return -1;
    read_rest_of_key(byte);

    int key = byte == '\n' ? kEnterKey : byte;
    // A control byte echoed as itself could start an escape sequence on the terminal.
    char echo = key == kEnterKey ? '\r' : (byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?');
    if (write(terminal, &echo, 1) < 0) return -1;
    return key;
}
