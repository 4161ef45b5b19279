// Arbitrary answers and font bytes through the opening dialogue, then the
// exporter's header and its output write.
//
// An input is the answer text, then a zero byte, then the font file's bytes,
// stored as the file "font" in the scratch folder. The first answer byte's low
// bit chooses whether the output question is asked.
#include <cstring>

#include "header_text.h"
#include "opening.h"
#include "output_file.h"
#include "scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    enter_scratch_folder();
    const auto* split = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    std::size_t answers_size = split != nullptr ? static_cast<std::size_t>(split - data) : size;
    // Names stay inside the scratch folder: no path may lead to a terminal, a
    // pipe or a file of the machine's.
    if (std::memchr(data, '/', answers_size) != nullptr) return -1;
    std::size_t font_size = split != nullptr ? size - answers_size - 1 : 0;
    write_scratch_file("font", split != nullptr ? split + 1 : data, font_size);
    write_scratch_file("answers", data, answers_size);

    static std::FILE* console = std::fopen("/dev/null", "w");
    std::FILE* answers = std::fopen("answers", "rb");
    if (console == nullptr || answers == nullptr) std::abort();
    Answers asked = answers_size > 0 && (data[0] & 1) != 0 ? Answers::input_and_output : Answers::input_only;
    Opening opening;
    bool opened = run_opening(ProgramIdentity{"brimlet", asked}, opening, answers, console);
    std::fclose(answers);
    if (std::strlen(opening.input_name) > 12 || std::strlen(opening.output_name) > 12) std::abort();
    if (!opened) return 0;

    static HeaderText header;
    header = HeaderText{};
    render_header(opening.font, header);
    opening.font.close();
    OutputFile out;
    if (header.overflowed || !output_open(out, "output.h", OutputKind::text, Content::known) ||
        !output_write(out, header.bytes, header.length) || !output_close(out))
        std::abort();
    return 0;
}
