/*
 * Writes messages to standard error or to the stream set by send_messages_to. A message about a
 * file is started by begin and closed by end_line, so a caller can add to it in between, and
 * end_line hands back the exit status for the caller to return. Names from outside pass through
 * put_shown, while glyphpad's own words are written directly. report and finish turn the outcome
 * of a command into its message and status.
 */
#include "base/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/utf8.h"
#include "output_file.h"

namespace {

std::FILE* message_stream = nullptr;  // standard error unless sent elsewhere

// Chosen at each call, so that send_messages_to(nullptr) brings back standard error.
std::FILE* messages() { return message_stream != nullptr ? message_stream : stderr; }

// The start of a message, which the call that began it ends with end_line.
void begin(const char* file, long line, const char* what, int error = 0) {
    std::fputs("glyphpad: ", messages());
    put_shown(file);
    if (line > 0) std::fprintf(messages(), ":%ld", line);
    std::fputs(": ", messages());
    std::fputs(what, messages());
    if (error == 0) return;
    std::fputs(": ", messages());
    std::fputs(std::strerror(error), messages());
}

int end_line(int status) {
    std::fputc('\n', messages());
    return status;
}

}  // namespace

void send_messages_to(std::FILE* stream) { message_stream = stream; }

void write_messages_by_the_line() {
    // Static because the stream goes on using this buffer after the function has returned.
    static char line[1024];
    std::setvbuf(stderr, line, _IOLBF, sizeof line);
}

void put_shown(const char* text) {
    // Each run of characters shown as they are goes out in one piece.
    const char* run = text;
    // For "ab", an escape character and "c", this writes "ab", then '?', and restarts the run at
    // "c", which the write after the loop puts out.
    while (*text != '\0') {
        ShownCharacter character = shown_character(text);
        if (character.masked) {
            std::fwrite(run, 1, static_cast<std::size_t>(text - run), messages());
            std::fputc('?', messages());
            run = text + character.length;
        }
        text += character.length;
    }
    std::fwrite(run, 1, static_cast<std::size_t>(text - run), messages());
}

const char* shown_input(const char* name) { return std::strcmp(name, "-") == 0 ? kStandardInput : name; }
const char* shown_output(const char* name) { return std::strcmp(name, "-") == 0 ? kStandardOutput : name; }

int say(const char* file, long line, const char* what, int status) {
    begin(file, line, what);
    return end_line(status);
}

int say(const char* file, long line, std::initializer_list<const char*> parts, int status) {
    begin(file, line, "");
    bool own = true;
    for (const char* part : parts) {
        if (own) std::fputs(part, messages());
        if (!own) put_shown(part);
        own = !own;
    }
    return end_line(status);
}

int cannot(const char* file, const char* what) {
    // errno is read here as an argument, before any write of the message can change it.
    begin(file, 0, what, errno);
    return end_line(1);
}

void note(const char* file, long line, const char* what) { say(file, line, what); }

int complain(const char* what) {
    std::fprintf(messages(), "glyphpad: %s\n", what);
    return 1;
}

int usage_error(const char* what, const char* word) {
    std::fprintf(messages(), "glyphpad: %s", what);
    if (word != nullptr) {
        std::fputs(" '", messages());
        put_shown(word);
        std::fputc('\'', messages());
    }
    return end_line(2);
}

void put_after_message(const char* text) { std::fputs(text, messages()); }

int report(const Failure& failure, const char* input, const char* output, const Destination& out) {
    if (failure.said) return 1;
    // A reader that has gone (diff | head) is the end of the job, not a failure to tell.
    if (failure.of_output && failure.error == EPIPE) {
        end_for_a_reader_gone();
        return 1;
    }
    // A file named in the failure itself wins, even over of_output; without one, the name is the
    // command's output or input.
    const char* file = failure.file != nullptr ? shown_input(failure.file)
                       : failure.of_output     ? shown_output(output)
                                               : shown_input(input);
    begin(file, failure.line, failure.what, failure.error);
    // Only output written in place can be left partial. A file that was emptied counts even if
    // nothing was written after, since its old bytes are gone.
    if (out.in_place && (out.file.written > 0 || out.file.cut > 0)) {
        std::fprintf(messages(), "; %lld bytes had already been written to ", out.file.written);
        put_shown(shown_output(output));
        if (out.file.cut > 0) std::fprintf(messages(), ", which was emptied of its %lld bytes first", out.file.cut);
    }
    return end_line(1);
}

int finish(Destination& out, const char* output) {
    if (out.finish()) return 0;
    Failure failure;
    fail_output(failure, "cannot be written", errno);
    // No input name is needed, since fail_output marks the failure as the output's.
    return report(failure, "", output, out);
}

int finish_standard_output() {
    // The flush sends what is still buffered, and ferror catches an earlier write that failed
    // although this flush succeeds.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    // An earlier failure may have left errno at 0, for which begin would give no reason.
    if (errno == 0) errno = EIO;
    if (errno == EPIPE) {
        end_for_a_reader_gone();
        return 1;
    }
    return cannot(kStandardOutput, "cannot be written");
}
