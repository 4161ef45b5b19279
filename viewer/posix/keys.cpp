// The key read on POSIX systems: the terminal in non-canonical mode, without
// echo, a key read whole with the rest of its bytes, and its echo written by
// hand as the Windows console read does it.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "keys.h"
#include "terminal.h"

namespace {

// A byte of the key being read, or -1 when none comes within the gap.
int next_key_byte() {
    pollfd ready{key_terminal(), POLLIN, 0};
    unsigned char byte = 0;
    if (poll(&ready, 1, kKeyGapMs) != 1 || read(key_terminal(), &byte, 1) != 1) return -1;
    return byte;
}

// Takes the bytes that complete the key begun by `first`: the rest of an escape
// sequence (an arrow, a function key) or of a multi-byte character, so none of it
// reaches the shell after the viewer, as long as each byte follows the one
// before within the key gap.
void read_rest_of_key(unsigned char first) {
    if (first == 0x1B) {
        int introducer = next_key_byte();
        if (introducer != '[' && introducer != 'O') return;
        for (int i = 0; i < 32; ++i) {  // parameters, then the final byte
            int byte = next_key_byte();
            if (byte < 0 || (byte >= 0x40 && byte <= 0x7E)) return;
        }
    } else if (first >= 0xC0) {
        int continuation_bytes = 1;
        if (first >= 0xE0) continuation_bytes = first >= 0xF0 ? 3 : 2;
        for (int i = 0; i < continuation_bytes; ++i) next_key_byte();
    }
}

}  // namespace

int read_key() {
    unsigned char byte = 0;
    ssize_t count = 0;
    do count = read(key_terminal(), &byte, 1);
    while (count < 0 && errno == EINTR);
    if (count != 1) return -1;
    read_rest_of_key(byte);

    int key = byte == '\n' ? kEnterKey : byte;
    // A control byte echoed as itself could start an escape sequence on the terminal.
    char echo = '?';
    if (key == kEnterKey) {
        echo = '\r';
    } else if (byte >= 0x20 && byte < 0x7F) {
        echo = static_cast<char>(byte);
    }
    if (write(key_terminal(), &echo, 1) < 0) return -1;
    return key;
}
