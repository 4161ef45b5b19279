// A glyphpad built without FreeType's headers (libfreetype-dev, or the Windows
// build, which has none): a font only FreeType reads is refused, saying so.
#include <cstdio>

#include "formats/freetype_font.h"
#include "base/missing_libraries.h"

bool read_freetype_font(const unsigned char*, std::size_t, const char* kind, const Selection&, SourceFont&,
                        Failure& failure) {
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "is %s, which glyphpad reads through FreeType: %s", kind, kWithoutFreetype);
    return fail(failure, 0, what);
}
