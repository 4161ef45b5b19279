#include "zlib/zlib_calls.h"

#include "libraries.h"
#include "shared_library.h"

namespace {

template <typename Function>
bool take(const SharedLibrary& library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(library_symbol(library, name));
    return function != nullptr;
}

bool take_all(const SharedLibrary& library, ZlibCalls& z) {
    return take(library, "gzdopen", z.dopen) && take(library, "gzread", z.read) && take(library, "gzerror", z.error) &&
           take(library, "gzdirect", z.direct) && take(library, "gzclose_r", z.close_r) &&
           take(library, "inflateInit2_", z.inflate_init2) && take(library, "inflate", z.inflate_some) &&
           take(library, "inflateEnd", z.inflate_end) && take(library, "deflateInit2_", z.deflate_init2) &&
           take(library, "deflateSetHeader", z.deflate_set_header) && take(library, "deflate", z.deflate_all) &&
           take(library, "deflateEnd", z.deflate_end);
}

}  // namespace

const ZlibCalls* zlib_calls() {
    static ZlibCalls calls;
    static bool tried = false;
    static bool loaded = false;
    if (!tried) {
        tried = true;
        const char* const kNames[] = {kZlib.file, nullptr};
        SharedLibrary library;
        loaded = library_open(library, kNames) && take_all(library, calls);
    }
    return loaded ? &calls : nullptr;
}
