#include "gzip_output.h"

#include <zlib.h>

std::size_t gzip_bytes(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity) {
    z_stream stream{};
    constexpr int kGzipWindow = 15 + 16;  // zlib's largest window, in a gzip wrapper
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY) != Z_OK) return 0;
    gz_header header{};
    header.os = 255;  // unknown: the same bytes from every build
    deflateSetHeader(&stream, &header);
    stream.next_in = const_cast<Bytef*>(bytes);  // zlib's input is not const, but it is only read
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    std::size_t size = deflate(&stream, Z_FINISH) == Z_STREAM_END ? static_cast<std::size_t>(stream.total_out) : 0;
    deflateEnd(&stream);
    return size;
}
