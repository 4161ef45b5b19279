/*
 * Hands out the zlib functions linked into the program, so the result is never null here.
 */
#include "zlib/zlib_calls.h"

const ZlibCalls* zlib_calls() {
    // In the order of ZlibCalls' members: inflate and deflate share a type, so swapping them would
    // still compile.
    static constexpr ZlibCalls kLinked = {gzdopen,       gzread,           gzerror, gzdirect,
                                          gzclose_r,     inflateInit2_,    inflate, inflateEnd,
                                          deflateInit2_, deflateSetHeader, deflate, deflateEnd};
    return &kLinked;
}
