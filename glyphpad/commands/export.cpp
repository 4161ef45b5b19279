// export: a calculator font as BDF or PSF, gzip-compressed or not, told by the
// output's name.
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/charset.h"
#include "commands/commands.h"
#include "files/files.h"
#include "files/kind_table.h"
#include "formats/bdf.h"
#include "formats/psf.h"
#include "gzip_output.h"

namespace {

// Bytes gzip-compressed into the output.
bool put_gzipped(const unsigned char* bytes, std::size_t count, Destination& out) {
    static unsigned char packed[(1U << 17) + 1024];
    std::size_t size = gzip_bytes(bytes, count, packed, sizeof packed);
    out.put(reinterpret_cast<const char*>(packed), size);
    return size > 0;
}

// The PSF font, gzip-compressed when asked.
bool put_psf(const WalkedFont& glyphs, Codes codes, const CharacterMap& map, bool gzipped, Destination& out) {
    static PsfBytes psf;
    psf = PsfBytes{};
    write_psf(glyphs, codes, map, psf);
    if (gzipped) return put_gzipped(reinterpret_cast<const unsigned char*>(psf.bytes), psf.length, out);
    out.put(psf.bytes, psf.length);
    return true;
}

// The BDF font, gzip-compressed when asked: written in memory first, then
// compressed whole.
bool put_bdf(const WalkedFont& glyphs, const BdfExport& how, bool gzipped, Destination& out) {
    if (!gzipped) {
        write_bdf(glyphs, how, out);
        return true;
    }
    static unsigned char text[1U << 17];  // a BDF of 255 glyphs is some 40 KB
    Destination bdf;
    bdf.open_in_memory(text, sizeof text);
    write_bdf(glyphs, how, bdf);
    return bdf.finish() && put_gzipped(text, bdf.kept, out);
}

}  // namespace

int run_export(const Operands& operands, const Options& options) {
    const char* output_name = operands.names[1];
    bool gzipped = false;
    Writer writer = writer_named(output_name, {Writer::bdf, Writer::psf}, true, gzipped);
    if (writer == Writer::none) return 2;
    bool psf = writer == Writer::psf;
    if (psf && (options.baseline > 0 || options.spacing_given)) {
        return say(shown_output(output_name), 0,
                   "a PSF font has neither a baseline nor spacing: --baseline and --spacing are for a BDF output", 2);
    }
    static CharacterMap map;
    if (int status = take_charset(options, map); status != 0) return status;
    static WalkedFont glyphs;
    FileKind writes = {psf ? Kind::psf_font : Kind::bdf_font, gzipped};
    if (int status = walk_input(operands.names[0], output_name, writes, options.force, glyphs); status != 0) return status;
    Destination out;
    Failure failure;
    if (!out.open(output_name, psf || gzipped ? OutputKind::binary : OutputKind::text, Content::known, failure))
        return report(failure, operands.names[0], output_name, out);
    BdfExport how{options.codes, &map, options.baseline, options.spacing};
    if (!psf && how.baseline == 0) how.baseline = baseline_of_letters(glyphs, how);
    if (psf ? !put_psf(glyphs, options.codes, map, gzipped, out) : !put_bdf(glyphs, how, gzipped, out)) {
        out.abandon();
        return say(shown_output(output_name), 0, kGzipFailure);
    }
    return finish(out, output_name);
}
