// PNG through libpng, which reports an error by calling an error function that
// must not return: ours jumps back (longjmp) to the frame that set the jump
// (setjmp). Those frames, and every frame a jump crosses (libpng's own, and
// the read and write functions below), hold only plain values: no object with
// a destructor lives across a jump, and nothing changed after setjmp is read
// after one. The structures libpng allocated are freed by the caller of that
// frame, whichever way it returns.
#include "raster/png_picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/failure.h"
#include "libraries.h"
#include "raster/png/png_library.h"

namespace {

const PngLibrary* library = nullptr;  // once load_png has found it

// Where libpng's errors jump to, and what the last one said.
struct PngJump {
    std::jmp_buf back;
    char message[96];
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    auto* jump = static_cast<PngJump*>(library->get_error_ptr(png));
    std::snprintf(jump->message, sizeof jump->message, "%s", message);
    std::longjmp(jump->back, 1);  // NOLINT(cert-err52-cpp): libpng's one way to report an error
}

void on_warning(png_structp, png_const_charp) {}  // nothing a user could act on

void write_bytes(png_structp png, png_bytep bytes, std::size_t count) {
    static_cast<Destination*>(library->get_io_ptr(png))->put(reinterpret_cast<const char*>(bytes), count);
}

void flush_nothing(png_structp) {}  // the destination is written whole at its end

// The one frame the writer's errors jump back to.
bool write_through(png_structp writer, png_infop info, const PngDrawing& drawing, Destination& out, PngJump& jump) {
    static png_color palette[256];
    static png_byte row[kWidestPng];
    if (setjmp(jump.back) != 0) return false;  // NOLINT(cert-err52-cpp): as above
    library->set_write_fn(writer, &out, write_bytes, flush_nothing);
    library->set_IHDR(writer, info, static_cast<png_uint_32>(drawing.width), static_cast<png_uint_32>(drawing.height),
                      8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                      PNG_FILTER_TYPE_DEFAULT);
    for (int i = 0; i < drawing.colours; ++i)
        palette[i] = {drawing.palette[i].red, drawing.palette[i].green, drawing.palette[i].blue};
    library->set_PLTE(writer, info, palette, drawing.colours);
    if (drawing.title != nullptr) {
        static char key[] = "Title";
        png_text title{};
        title.compression = PNG_TEXT_COMPRESSION_NONE;
        title.key = key;
        title.text = const_cast<char*>(drawing.title);  // libpng copies it, and never writes to it
        title.text_length = std::strlen(drawing.title);
        library->set_text(writer, info, &title, 1);
    }
    // Indexed pixels gain nothing from PNG's filters. A picture of up to 64 Ki
    // pixels (the sheet has 32 Ki) is stored as it is, zlib given the least
    // memory it takes: compressing it, or even the pages of zlib's usual
    // tables, would cost more than the rest of the run, to save 30 KiB. A
    // larger one gets zlib's fastest level, which packs these pictures of few
    // colours and long runs in a quarter of the time its default takes.
    library->set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    bool small = static_cast<long>(drawing.width) * drawing.height <= 64L * 1024;
    library->set_compression_level(writer, small ? 0 : 1);
    if (small) {
        library->set_compression_mem_level(writer, 1);
        library->set_compression_window_bits(writer, 9);
    }
    library->write_info(writer, info);
    for (int y = 0; y < drawing.height && !out.failed; ++y) {
        drawing.row(drawing.source, y, row);
        library->write_row(writer, row);
    }
    library->write_end(writer, info);
    return true;
}

// The PNG bytes in memory, read through by libpng.
struct PngBytes {
    const unsigned char* bytes;
    std::size_t count;
    std::size_t next;
};

void read_bytes(png_structp png, png_bytep into, std::size_t count) {
    auto* source = static_cast<PngBytes*>(library->get_io_ptr(png));
    if (count > source->count - source->next) library->error(png, "its data ends early");
    std::memcpy(into, source->bytes + source->next, count);
    source->next += count;
}

// Any colour type and depth as red, green, blue and alpha, 8 bits each.
void ask_for_rgba(png_structp reader, png_infop info) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colour_type = 0;
    library->get_IHDR(reader, info, &width, &height, &depth, &colour_type, nullptr, nullptr, nullptr);
    bool transparency = library->get_valid(reader, info, PNG_INFO_tRNS) != 0;
    library->set_expand(reader);  // a palette to colours, gray below 8 bits to 8, tRNS to alpha
    library->set_strip_16(reader);
    if ((colour_type & PNG_COLOR_MASK_COLOR) == 0) library->set_gray_to_rgb(reader);
    if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        library->set_add_alpha(reader, 0xFF, PNG_FILLER_AFTER);
    library->set_interlace_handling(reader);
    library->read_update_info(reader, info);
}

// The picture's title, if it has one that fits.
void take_title(png_structp reader, png_infop info, PngPixels& picture) {
    png_textp texts = nullptr;
    int count = 0;
    library->get_text(reader, info, &texts, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(texts[i].key, "Title") != 0 || texts[i].text_length >= sizeof picture.title) continue;
        std::memcpy(picture.title, texts[i].text, texts[i].text_length);
        picture.title[texts[i].text_length] = '\0';
    }
}

// The one frame the reader's errors jump back to.
bool read_through(png_structp reader, png_infop info, PngBytes& source, PngPixels& picture, PngJump& jump) {
    static png_bytep rows[kWidestPng];
    if (setjmp(jump.back) != 0) return false;  // NOLINT(cert-err52-cpp): as above
    library->set_read_fn(reader, &source, read_bytes);
    library->read_info(reader, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    library->get_IHDR(reader, info, &width, &height, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    if (height > kWidestPng || row_bytes > picture.capacity / height)
        library->error(reader, "the picture is larger than any that glyphpad reads");
    ask_for_rgba(reader, info);
    if (library->get_rowbytes(reader, info) != row_bytes) library->error(reader, "the picture's rows are not RGBA");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = picture.rgba + y * row_bytes;
    library->read_image(reader, rows);
    take_title(reader, info, picture);
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    return true;
}

}  // namespace

const char* load_png() {
    library = png_library();
    static char missing[128];
    std::snprintf(missing, sizeof missing, "PNG needs the library %s, which was not found (%s)", kPng.file,
                  kPng.file_from);
    return library != nullptr ? nullptr : missing;
}

bool write_png(const PngDrawing& drawing, Destination& out, Failure& failure) {
    static PngJump jump;
    jump.message[0] = '\0';
    png_structp writer = library->create_write_struct(PNG_LIBPNG_VER_STRING, &jump, on_error, on_warning);
    png_infop info = writer != nullptr ? library->create_info_struct(writer) : nullptr;
    bool written = info != nullptr && write_through(writer, info, drawing, out, jump);
    if (writer != nullptr) library->destroy_write_struct(&writer, &info);
    if (written) return true;
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "cannot be written: libpng says %s",
                  jump.message[0] != '\0' ? jump.message : "it has no memory");
    return fail_output(failure, what, 0);
}

bool read_png(const unsigned char* bytes, std::size_t count, PngPixels& picture, Failure& failure) {
    static PngJump jump;
    jump.message[0] = '\0';
    PngBytes source{bytes, count, 0};
    png_structp reader = library->create_read_struct(PNG_LIBPNG_VER_STRING, &jump, on_error, on_warning);
    png_infop info = reader != nullptr ? library->create_info_struct(reader) : nullptr;
    bool read = info != nullptr && read_through(reader, info, source, picture, jump);
    if (reader != nullptr) library->destroy_read_struct(&reader, &info, nullptr);
    if (read) return true;
    char what[sizeof Failure::what];
    std::snprintf(what, sizeof what, "is a broken PNG picture: %s",
                  jump.message[0] != '\0' ? jump.message : "libpng has no memory for it");
    return fail(failure, 0, what);
}
