#include "gzip_output.h"

#include "zlib/zlib_calls.h"

std::size_t gzip_bytes(const unsigned char* bytes, std::size_t count, unsigned char* out, std::size_t capacity) {
    const ZlibCalls* z = zlib_calls();
    z_stream stream{};
    constexpr int kGzipWindow = 15 + 16;  // zlib's largest window, in a gzip wrapper
    if (z == nullptr || z->deflate_init2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindow, 9, Z_DEFAULT_STRATEGY,
                                         ZLIB_VERSION, sizeof stream) != Z_OK)
        return 0;
    gz_header header{};
    header.os = 255;  // unknown: the same bytes from every build
    z->deflate_set_header(&stream, &header);
    stream.next_in = const_cast<Bytef*>(bytes);  // zlib's input is not const, but it is only read
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    std::size_t size = z->deflate_all(&stream, Z_FINISH) == Z_STREAM_END ? static_cast<std::size_t>(stream.total_out) : 0;
    z->deflate_end(&stream);
    return size;
}

bool zlib_available() { return zlib_calls() != nullptr; }
