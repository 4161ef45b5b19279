// zlib's functions, as the code that inflates and deflates calls them. Where
// the system ships zlib as a shared library (posix/) it is loaded when a
// command first meets gzip data, so that every other run keeps its start-up;
// where nothing ships it (windows/) it is linked in.
#pragma once

#include <zlib.h>

struct ZlibCalls {
    decltype(&gzdopen) dopen;
    decltype(&gzread) read;
    decltype(&gzerror) error;
    decltype(&gzdirect) direct;
    decltype(&gzclose_r) close_r;
    decltype(&inflateInit2_) inflate_init2;
    decltype(&::inflate) inflate_some;
    decltype(&inflateEnd) inflate_end;
    decltype(&deflateInit2_) deflate_init2;
    decltype(&deflateSetHeader) deflate_set_header;
    decltype(&::deflate) deflate_all;
    decltype(&deflateEnd) deflate_end;
};

// The calls, or nullptr where the library cannot be loaded.
const ZlibCalls* zlib_calls();
