// What the terminal still sends after the key that ends the viewer (the rest
// of a paste), taken and dropped so none of it reaches the shell.
#include <ctime>

#include "keys.h"

namespace {

long milliseconds_since(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

}  // namespace

void drop_keys_that_follow() {
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    KeyBytes key{};
    while (milliseconds_since(start) < kDropLimitMs && terminal_next(key, kKeyGapMs) == TerminalEvent::key) {
    }
}
