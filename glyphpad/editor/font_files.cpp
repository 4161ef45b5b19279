#include "editor/font_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/destination.h"
#include "base/messages.h"
#include "commands/files.h"
#include "editor/editor.h"
#include "options.h"

namespace {

// The file as it was read: its first kFullFontSize bytes go to the edit, the
// rest is its tail, written back after them as it came.
unsigned char file_bytes[kFullFontSize + kLongestTail + 1];
std::size_t tail_length = 0;

const unsigned char* tail() { return file_bytes + kFullFontSize; }

// The hash of what the file holds now; false if it cannot be read (or, with
// errno ENOENT, is not there).
bool hash_on_disk(const char* name, unsigned long long& hash) {
    InputFile file;
    errno = 0;
    if (!file.open_if_regular(name)) return false;
    hash = kHashStart;
    unsigned char chunk[4096];
    for (std::size_t count; (count = file.read(chunk, sizeof chunk)) > 0;) hash = font_hash(chunk, count, hash);
    file.close();
    return file.error == 0;
}

// Why what the name holds now may not be written over with a font, as for
// any output (commands/files.h): nullptr when it may (nothing there, an empty
// file, a font, or no regular file at all).
const char* reason_to_keep(const char* name, char (&why)[160]) {
    InputFile existing;
    if (!existing.open_if_regular(name)) {
        if (!names_a_regular_file(name)) return nullptr;
        return "cannot be read, so its kind cannot be told";
    }
    FileKind kind = kind_of_input(existing);
    existing.close();
    if (kind == FileKind{Kind::empty} || kind == FileKind{Kind::calculator_font}) return nullptr;
    std::snprintf(why, sizeof why, "is %s now: no font is written over it", kind_name(kind));
    return why;
}

// "FONT cannot be written: No space left on device; it is as it was".
void show_failure(Editor& editor, const char* name, const char* what, int error, const char* after) {
    std::snprintf(editor.message, sizeof editor.message, "%s %s%s%s%s", name, what, error != 0 ? ": " : "",
                  error != 0 ? std::strerror(error) : "", after);
    editor.message_is_error = true;
}

}  // namespace

int open_font_for_edit(Editor& editor, const char* name, const Options& options) {
    editor.font_name = name;
    if (std::strcmp(name, "-") == 0)
        return usage_error("edit writes the font back where it read it: it needs the font's file name, not", name);
    InputFile input;
    errno = 0;
    if (!input.open_if_regular(name)) {
        if (errno == 0) return end_message(say(name, 0, "is not a regular file: edit takes a font file"));
        if (errno != ENOENT) return cannot(name, "cannot be opened");
        // A new font, named after its file unless --name names it.
        char folder[kNameLength + 1] = "main";
        char font_name[kNameLength + 1];
        name_from_file(name, font_name);
        if (options.name != nullptr) {
            const char* slash = std::strchr(options.name, '/');
            std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - options.name), options.name);
            std::snprintf(font_name, sizeof font_name, "%s", slash + 1);
        }
        new_font(editor.font, folder, font_name);
        editor.font_is_new = true;
        editor.disk_hash = kNoFontHash;
        tail_length = 0;
    } else {
        if (options.name != nullptr) {
            input.close();
            return end_message(say(name, 0, "exists: --name names a new font (:name renames it in the editor)"));
        }
        if (int refused = refuse_the_input(input, name, Reads::font); refused != 0) {
            input.close();
            return refused;
        }
        std::size_t size = input.read(file_bytes, sizeof file_bytes);
        input.close();
        errno = input.error;
        if (errno != 0) return cannot(name, "cannot be read");
        if (size == sizeof file_bytes)
            return end_message(say(name, 0, "is larger than a font and 1 MiB after it, all that edit holds"));
        load_font(editor.font, file_bytes, size);
        tail_length = size > kFullFontSize ? size - kFullFontSize : 0;
        editor.font_is_new = false;
        editor.disk_hash = font_hash(file_bytes, size);
    }
    editor.read_only = !may_write_output(name);
    name_recovery_file(name, editor.recovery);
    return 0;
}

Saved save_font(Editor& editor, bool even_if_changed) {
    const char* name = editor.font_name;
    unsigned long long now = kNoFontHash;
    bool readable = hash_on_disk(name, now);
    bool missing = !readable && errno == ENOENT;
    bool as_read = editor.font_is_new ? missing : readable && now == editor.disk_hash;
    if (!as_read && !even_if_changed) {
        std::snprintf(editor.message, sizeof editor.message, "%s %s since it was read: write over it? (y)es, (n)o",
                      name, editor.font_is_new ? "has been made" : missing ? "has gone" : "has changed on disk");
        editor.message_is_error = true;
        return Saved::changed_on_disk;
    }
    char why[160];
    if (const char* reason = reason_to_keep(name, why); reason != nullptr) {
        show_failure(editor, name, reason, 0, "");
        return Saved::failed;
    }
    Destination out;
    Failure failure;
    if (!out.open(name, OutputKind::binary, Content::known, failure)) {
        show_failure(editor, name, failure.what, failure.error, "; it is as it was");
        return Saved::failed;
    }
    auto length = static_cast<std::size_t>(editor.font.length);
    bool whole = editor.font.length == kFullFontSize;
    out.put(reinterpret_cast<const char*>(editor.font.bytes), length);
    if (whole) out.put(reinterpret_cast<const char*>(tail()), tail_length);
    if (!out.finish()) {
        show_failure(editor, name, "cannot be written", errno, "; it is as it was");
        return Saved::failed;
    }
    unsigned long long written = font_hash(editor.font.bytes, length);
    editor.disk_hash = whole ? font_hash(tail(), tail_length, written) : written;
    editor.font_is_new = false;
    mark_saved(editor.history);
    drop_kept_edit(editor.recovery);
    std::snprintf(editor.message, sizeof editor.message, "wrote %s: %zu bytes", name,
                  length + (whole ? tail_length : 0));
    editor.message_is_error = false;
    return Saved::written;
}
