// The key read on POSIX systems: the terminal in key mode (terminal.h), a key
// read whole, and its echo written by hand as the Windows console read does it.
#include "keys.h"

bool keys_open() { return terminal_open(TerminalUse::keys); }

int read_key() {
    KeyBytes key{};
    if (terminal_next(key, -1) != TerminalEvent::key) return -1;
    unsigned char byte = key.bytes[0];
    int code = byte == '\n' ? kEnterKey : byte;
    // A control byte echoed as itself could start an escape sequence on the terminal.
    char echo = '?';
    if (code == kEnterKey) {
        echo = '\r';
    } else if (byte >= 0x20 && byte < 0x7F) {
        echo = static_cast<char>(byte);
    }
    if (!terminal_write(&echo, 1)) return -1;
    return code;
}
