/*
 * Turns the --charset option into a filled map, trying the known sets before opening the argument
 * as a file, so a set's name hides a file called the same.
 */
#include "commands/charset.h"

#include <cerrno>
#include <cstdio>

#include "base/messages.h"
#include "files/files.h"

int take_charset(const Options& options, CharacterMap& map) {
    if (options.charset == nullptr) {
        latin1_map(map);
        return 0;
    }
    if (charset_named(options.charset, map)) return 0;
    InputFile input;
    if (!open_input(input, options.charset)) {
        char what[sizeof Failure::what + 96];
        std::snprintf(what, sizeof what, "is no character set (--charset takes %s) nor a map file that opens",
                      kCharsetNames);
        // cannot returns 1, so this gives 2, the status of a usage error.
        return cannot(options.charset, what) + 1;
    }
    // A map of 255 lines, with room for comments.
    static unsigned char bytes[64 * 1024];
    std::size_t size = input.read(bytes, sizeof bytes);
    const unsigned char* more = nullptr;
    // A file of exactly 64 KiB passes; one byte more is found here and refused below.
    bool larger = input.peek(&more) > 0;
    input.close();
    if (input.error != 0) {
        // cannot takes its reason from errno, which the close may have changed since the read
        // failed.
        errno = input.error;
        return cannot(shown_input(options.charset), "cannot be read");
    }
    if (larger) return say(shown_input(options.charset), 0, "is larger than 64 KiB: no map file");
    Failure failure;
    if (read_map_file(bytes, size, options.charset, map, failure)) return 0;
    return say(shown_input(options.charset), failure.line, failure.what);
}
