// The screen drawn with escape sequences: every change of a frame gathered in
// one buffer and written at once, the cursor moved only where a run of
// characters does not already follow on from the last.
#include <unistd.h>

#include <cerrno>

#include "terminal.h"
#include "terminal_device.h"
#include "text_buffer.h"
#include "utf8_codec.h"

namespace {

TextBuffer<1 << 16> frame;
bool unicode = false;
bool unicode_known = false;
int cursor_row = -1;  // where the next character lands; -1 unknown
int cursor_column = -1;
int current_style = -1;

bool write_out(const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = write(terminal_descriptor(), bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

bool written_ok = true;

// What does not fit waits no longer: a frame larger than the buffer goes in parts.
void make_room(std::size_t bytes) {
    if (frame.length + bytes <= sizeof frame.bytes) return;
    written_ok = write_out(frame.bytes, frame.length) && written_ok;
    frame.length = 0;
}

void put_character(char32_t code) {
    if (!unicode_known) {
        unicode = terminal_shows_unicode();
        unicode_known = true;
    }
    // A control character could start an escape sequence; beyond ASCII, a
    // terminal that is not UTF-8 shows '?'.
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || code > 0xFFFF || (code >= 0x80 && !unicode))
        code = '?';
    char bytes[4];
    std::size_t length = encode_utf8(code, bytes);
    for (std::size_t i = 0; i < length; ++i) frame.append(bytes[i]);
}

}  // namespace

bool terminal_write(const char* bytes, std::size_t count) { return write_out(bytes, count); }

void terminal_draw(int row, int column, const char32_t* text, int count, CellStyle style) {
    make_room(32 + 3 * static_cast<std::size_t>(count));
    if (row != cursor_row || column != cursor_column) {
        frame.append("\x1b[");
        frame.append_int(row + 1);
        frame.append(';');
        frame.append_int(column + 1);
        frame.append('H');
    }
    if (static_cast<int>(style) != current_style) {
        static const char* const kStyles[] = {"\x1b[m", "\x1b[0;2m", "\x1b[0;7m", "\x1b[0;1m"};
        frame.append(kStyles[static_cast<int>(style)]);
        current_style = static_cast<int>(style);
    }
    for (int i = 0; i < count; ++i) put_character(text[i]);
    cursor_row = row;
    cursor_column = column + count;
}

void terminal_clear() {
    make_room(16);
    frame.append("\x1b[m\x1b[H\x1b[2J");
    current_style = static_cast<int>(CellStyle::plain);
    cursor_row = 0;
    cursor_column = 0;
}

bool terminal_show() {
    bool shown = write_out(frame.bytes, frame.length) && written_ok;
    frame.length = 0;
    written_ok = true;
    return shown;
}
