// Arbitrary font file bytes through the reader, the header and the glyph frames.
#include <cstring>

#include "console_output.h"
#include "glyph_view.h"
#include "header_text.h"
#include "scratch_file.h"

namespace {

// Opens the scratch font and walks its header as both programs do.
void open_at_first_record(FontFile& font) {
    if (!font.open("font")) std::abort();
    if (std::strlen(font.read_folder_part()) > kNameLength) std::abort();
    if (std::strlen(font.read_name_part()) > kNameLength) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    write_scratch_file("font", data, size);

    FontFile font;
    open_at_first_record(font);
    static HeaderText header;
    header = HeaderText{};
    render_header(font, header);
    font.close();
    // Every font fits, and every header holds its 255 entries.
    if (header.overflowed || std::memcmp(header.bytes + header.length - 4, "}}};", 4) != 0) std::abort();

    // Each glyph's frame fits too, whatever its bytes.
    open_at_first_record(font);
    for (int i = 0; i < kGlyphCount; ++i) {
        GlyphFrame frame;
        render_glyph(font.read_glyph(), kInkedCell, frame);
        if (frame.overflowed) std::abort();
    }
    font.close();
    return 0;
}
