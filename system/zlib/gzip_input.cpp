#include "gzip_input.h"

#include <cerrno>
#include <cstring>

#include "file_calls.h"
#include "zlib/zlib_calls.h"

bool GzipInput::open(int descriptor) {
    restart();
    const ZlibCalls* z = zlib_calls();
    if (z == nullptr) return open_plain(descriptor);  // as without zlib: gzip data is then refused
    int own = duplicate_for_reading(descriptor);  // gzclose closes the descriptor it was given
    file = own < 0 ? nullptr : z->dopen(own, "rb");
    if (file == nullptr) {
        if (own >= 0) close_file(own);
        error_number = errno != 0 ? errno : ENOMEM;
        return false;
    }
    return true;
}

bool GzipInput::fill() {
    if (plain >= 0) return fill_plain();
    if (ended || file == nullptr) return false;
    const ZlibCalls* z = zlib_calls();  // loaded, as the file was opened
    auto* gz = static_cast<gzFile>(file);
    int count = z->read(gz, buffer, sizeof buffer);
    int status = Z_OK;
    const char* message = z->error(gz, &status);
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

bool GzipInput::compressed() { return file != nullptr && zlib_calls()->direct(static_cast<gzFile>(file)) == 0; }

void GzipInput::close() {
    if (file != nullptr) zlib_calls()->close_r(static_cast<gzFile>(file));
    file = nullptr;
    close_plain();
}

std::size_t inflate_start(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity) {
    const ZlibCalls* z = zlib_calls();
    z_stream stream{};
    constexpr int kGzipWindow = 15 + 16;  // zlib's largest window, in a gzip wrapper
    if (z == nullptr || z->inflate_init2(&stream, kGzipWindow, ZLIB_VERSION, sizeof stream) != Z_OK) return 0;
    stream.next_in = const_cast<Bytef*>(bytes);  // zlib's input is not const, but it is only read
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    int status = Z_OK;
    while (status == Z_OK && stream.avail_out > 0 && stream.avail_in > 0) status = z->inflate_some(&stream, Z_SYNC_FLUSH);
    std::size_t inflated = capacity - stream.avail_out;
    z->inflate_end(&stream);
    return status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR ? inflated : 0;
}
