/*
 * Looks zlib's functions up by name in the shared library that kZlib.file names, and hands them
 * out as one table.
 */
#include "zlib/zlib_calls.h"

#include "libraries.h"
#include "shared_library.h"

namespace {

// The first lookup to return false ends the chain with later members unset, so the table is whole
// only on true. The names inflateInit2_ and deflateInit2_ keep their underscore: without it they
// are macros in zlib.h, not functions.
bool take_all(const SharedLibrary& library, ZlibCalls& z) {
    return library_function(library, "gzdopen", z.dopen) && library_function(library, "gzread", z.read) &&
           library_function(library, "gzerror", z.error) && library_function(library, "gzdirect", z.direct) &&
           library_function(library, "gzclose_r", z.close_r) &&
           library_function(library, "inflateInit2_", z.inflate_init2) &&
           library_function(library, "inflate", z.inflate_some) &&
           library_function(library, "inflateEnd", z.inflate_end) &&
           library_function(library, "deflateInit2_", z.deflate_init2) &&
           library_function(library, "deflateSetHeader", z.deflate_set_header) &&
           library_function(library, "deflate", z.deflate_all) &&
           library_function(library, "deflateEnd", z.deflate_end);
}

}  // namespace

const ZlibCalls* zlib_calls() { return library_calls(kZlib.file, take_all); }
