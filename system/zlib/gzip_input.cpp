#include "gzip_input.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "file_calls.h"

bool GzipInput::open(int descriptor) {
    restart();
    int own = duplicate_for_reading(descriptor);  // gzclose closes the descriptor it was given
    file = own < 0 ? nullptr : gzdopen(own, "rb");
    if (file == nullptr) {
        if (own >= 0) close_file(own);
        error_number = errno != 0 ? errno : ENOMEM;
        return false;
    }
    return true;
}

bool GzipInput::fill() {
    if (ended || file == nullptr) return false;
    auto* gz = static_cast<gzFile>(file);
    int count = gzread(gz, buffer, sizeof buffer);
    int status = Z_OK;
    const char* message = gzerror(gz, &status);
    if (count > 0) {
        filled = static_cast<std::size_t>(count);
        next = 0;
        return true;
    }
    ended = true;
    if (status == Z_ERRNO) {
        error_number = errno;
    } else if (status != Z_OK) {
        // Z_BUF_ERROR at the end: the compressed data stops short of its end.
        error = status == Z_BUF_ERROR ? "the gzip data is cut short" : message;
        // zlib names the file it was given as "<fd:N>: ", which says nothing to a user.
        const char* named = std::strstr(error, ">: ");
        if (std::strncmp(error, "<fd:", 4) == 0 && named != nullptr) error = named + 3;
    }
    return false;
}

void GzipInput::close() {
    if (file != nullptr) gzclose_r(static_cast<gzFile>(file));
    file = nullptr;
}
