// export: a calculator font as BDF, or as PSF (gzip-compressed or not), told by
// the output's name.
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "commands/files.h"
#include "formats/bdf.h"
#include "formats/psf.h"
#include "gzip_output.h"

namespace {

enum class Exported { bdf, psf, gzipped_psf };

Exported exported_as(const char* name) {
    if (name_ends_in(name, ".psf")) return Exported::psf;
    if (name_ends_in(name, ".psf.gz")) return Exported::gzipped_psf;
    return Exported::bdf;
}

// The PSF font, gzip-compressed when asked.
bool put_psf(const WalkedFont& glyphs, Codes codes, const CharacterMap& map, bool gzipped, Destination& out) {
    static PsfBytes psf;
    psf = PsfBytes{};
    write_psf(glyphs, codes, map, psf);
    if (!gzipped) {
        out.put(psf.bytes, psf.length);
        return true;
    }
    static unsigned char packed[sizeof psf.bytes + 1024];
    std::size_t size = gzip_bytes(reinterpret_cast<const unsigned char*>(psf.bytes), psf.length, packed, sizeof packed);
    out.put(reinterpret_cast<const char*>(packed), size);
    return size > 0;
}

}  // namespace

int run_export(const Operands& operands, const Options& options) {
    const char* output_name = operands.names[1];
    Exported format = exported_as(output_name);
    bool psf = format != Exported::bdf;
    if (psf && (options.baseline > 0 || options.spacing_given)) {
        say(shown_output(output_name), 0,
            "a PSF font has neither a baseline nor spacing: --baseline and --spacing are "
            "for a BDF output");
        return end_message(2);
    }
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    static WalkedFont glyphs;
    FileKind writes = {psf ? Kind::psf_font : Kind::bdf_font, format == Exported::gzipped_psf};
    if (int status = walk_input(operands.names[0], output_name, writes, glyphs); status != 0) return status;
    Destination out;
    Failure failure;
    if (!out.open(output_name, psf ? OutputKind::binary : OutputKind::text, Content::known, failure))
        return report(failure, operands.names[0], output_name, out);
    if (psf && !put_psf(glyphs, options.codes, map, format == Exported::gzipped_psf, out)) {
        out.abandon();
        return end_message(say(shown_output(output_name), 0, kGzipFailure));
    }
    if (!psf) {
        BdfExport how{options.codes, &map, options.baseline, options.spacing};
        if (how.baseline == 0) how.baseline = baseline_of_letters(glyphs, how);
        write_bdf(glyphs, how, out);
    }
    return finish(out, output_name);
}
