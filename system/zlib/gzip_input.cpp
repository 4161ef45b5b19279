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

bool GzipInput::compressed() { return file != nullptr && gzdirect(static_cast<gzFile>(file)) == 0; }

void GzipInput::close() {
    if (file != nullptr) gzclose_r(static_cast<gzFile>(file));
    file = nullptr;
}

std::size_t inflate_start(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity) {
    z_stream stream{};
    constexpr int kGzipWindow = 15 + 16;  // zlib's largest window, in a gzip wrapper
    if (inflateInit2(&stream, kGzipWindow) != Z_OK) return 0;
    stream.next_in = const_cast<Bytef*>(bytes);  // zlib's input is not const, but it is only read
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0 && stream.avail_in > 0) status = inflate(&stream, Z_SYNC_FLUSH);
    std::size_t inflated = capacity - stream.avail_out;
    inflateEnd(&stream);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ? inflated : 0;
}
