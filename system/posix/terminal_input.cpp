// A key read whole from the terminal: the rest of an escape sequence (an arrow,
// a function key, a mouse report) or of a multi-byte character taken with its
// first byte, so none of it is left behind for the shell after the program.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal.h"
#include "terminal_device.h"

namespace {

// A byte of the key being read, or -1 when none comes within the gap.
int next_key_byte() {
    pollfd ready{terminal_input_descriptor(), POLLIN, 0};
    unsigned char byte = 0;
    if (poll(&ready, 1, kKeyGapMs) != 1 || read(terminal_input_descriptor(), &byte, 1) != 1) return -1;
    return byte;
}

int take_byte(KeyBytes& key) {
    int byte = next_key_byte();
    if (byte >= 0 && key.count < static_cast<int>(sizeof key.bytes))
        key.bytes[key.count++] = static_cast<unsigned char>(byte);
    return byte;
}

// Takes the bytes that complete the key begun by its first, as long as each
// follows the one before within the key gap.
void read_rest_of_key(KeyBytes& key) {
    unsigned char first = key.bytes[0];
    if (first == 0x1B) {
        int introducer = take_byte(key);
        if (introducer != '[' && introducer != 'O') return;
        for (int i = 0; i < 32; ++i) {  // parameters, then the final byte
            int byte = take_byte(key);
            if (byte < 0) return;
            if (byte < 0x40 || byte > 0x7E) continue;
            // A mouse report in the old form: "ESC [ M" and three bytes.
            if (byte == 'M' && key.count == 3)
                for (int j = 0; j < 3; ++j) take_byte(key);
            return;
        }
    } else if (first >= 0xC0) {
        int continuation_bytes = 1;
        if (first >= 0xE0) continuation_bytes = first >= 0xF0 ? 3 : 2;
        for (int i = 0; i < continuation_bytes; ++i) take_byte(key);
    }
}

void drain(int descriptor) {
    char bytes[64];
    while (read(descriptor, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

TerminalEvent terminal_next(KeyBytes& key, int wait_ms) {
    key.count = 0;
    pollfd ready[3] = {{terminal_input_descriptor(), POLLIN, 0},
                       {terminal_wake_descriptor(), POLLIN, 0},
                       {terminal_watcher_descriptor(), POLLIN, 0}};
    for (;;) {
        int count = poll(ready, 3, wait_ms);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return TerminalEvent::ended;
        if (count == 0) return TerminalEvent::nothing;
        if (ready[2].revents != 0) {
            // The watcher is gone, killed: the program ends as a hang-up ends it
            // (unless it ignores hang-ups), its terminal restored.
            std::raise(SIGHUP);
            return TerminalEvent::ended;
        }
        if (ready[1].revents != 0) {
            terminal_take_back();
            drain(terminal_wake_descriptor());
            return TerminalEvent::redraw;
        }
        unsigned char byte = 0;
        ssize_t got = read(terminal_input_descriptor(), &byte, 1);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got != 1) return TerminalEvent::ended;
        key.bytes[key.count++] = byte;
        read_rest_of_key(key);
        return TerminalEvent::key;
    }
}
