/*
 * Gathers output in a fixed buffer and drains it to a file or to a caller's block of memory. After
 * a failed write nothing more is sent, so callers can put text without checking each call and
 * learn the outcome from finish. A file's output starts with open and ends with finish or abandon.
 */
#include "base/destination.h"

#include <cerrno>
#include <cstring>

bool Destination::open(const char* name, OutputKind kind, Content content, Failure& failure) {
    bool standard = std::strcmp(name, "-") == 0;
    bool opened = standard ? output_open_standard(file, kind) : output_open(file, name, kind, content);
    if (!opened) fail_output(failure, "cannot be written", errno);
    // A font's bytes (its names may hold escape sequences) would act on the terminal.
    if (opened && kind == OutputKind::binary && output_is_terminal(file)) {
        output_abandon(file);
        fail_output(failure, "is a terminal: a font or a picture is not written to one; redirect it to a file",
                           0);
        return false;
    }
    // With no file beside the target, bytes reach it directly, so report has to tell how many did.
    in_place = opened && !file.beside;
    return opened;
}

void Destination::open_in_memory(unsigned char* bytes, std::size_t capacity) {
    memory = bytes;
    memory_capacity = capacity;
    kept = 0;
}

void Destination::write_pending() {
    if (pending.length == 0 || failed) return;
    if (memory != nullptr) {
        // kept never exceeds memory_capacity, so the subtraction cannot wrap. With a capacity of
        // 100 and 90 kept, 11 pending bytes fail, none are copied and kept stays 90.
        failed = pending.length > memory_capacity - kept;
        if (!failed) std::memcpy(memory + kept, pending.bytes, pending.length);
        kept += failed ? 0 : pending.length;
    } else {
        failed = !output_write(file, pending.bytes, pending.length);
    }
    pending.length = 0;
}

void Destination::put_long(const char* text, std::size_t length) {
    // 10000 bytes put into an empty buffer of 8192 go in as 8192, then, once those are written,
    // 1808.
    while (length > 0 && !failed) {
        if (pending.length + 64 > sizeof pending.bytes) write_pending();
        std::size_t room = sizeof pending.bytes - pending.length;
        std::size_t part = length < room ? length : room;
        pending.append(text, part);
        text += part;
        length -= part;
    }
}

void Destination::put_short(const char* text, std::size_t length) { pending.append(text, length); }

void Destination::put_number(int value) {
    if (pending.length + 64 > sizeof pending.bytes) write_pending();
    pending.append_int(value);
}

void Destination::put_hex(unsigned char byte) {
    const char digits[] = "0123456789abcdef";
    char hex[2] = {digits[byte >> 4], digits[byte & 15]};
    put(hex, 2);
}

bool Destination::finish() {
    if (memory != nullptr) {
        write_pending();
        return !failed;
    }
    output_content_known(file);
    write_pending();
    if (failed) {
        // Saved first, because output_abandon could change errno, which the caller reads for its
        // message.
        int reason = file.error;
        output_abandon(file);
        errno = reason;
        return false;
    }
    return output_close(file);
}

void Destination::abandon() {
    // convert also calls this when a conversion failed before opening its output, hence the check.
    if (file.descriptor >= 0) output_abandon(file);
}
