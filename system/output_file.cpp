// Which outputs are replaced, written in place or refused, and how a new file
// takes an old one's place. The platform supplies the calls (file_calls.h).
#include "output_file.h"

#include <cerrno>
#include <cstring>

#include "file_calls.h"

std::size_t folder_length(const char* path) {
    std::size_t length = 0;
    for (std::size_t i = 0; path[i] != '\0'; ++i)
        if (std::strchr(kFolderSeparators, path[i]) != nullptr) length = i + 1;
    return length;
}

namespace {

// A path put together piece by piece, always terminated; `fits` turns false
// once a piece does not fit.
struct PathText {
    char text[kPathCapacity] = "";
    std::size_t length = 0;
    bool fits = true;

    void add(const char* piece, std::size_t count) {
        if (length + count >= kPathCapacity) {
            fits = false;
            return;
        }
        std::memcpy(text + length, piece, count);
        length += count;
        text[length] = '\0';
    }
    void add(const char* piece) { add(piece, std::strlen(piece)); }

    bool copy_to(char (&to)[kPathCapacity]) const {
        if (!fits) errno = ENAMETOOLONG;
        if (fits) std::memcpy(to, text, length + 1);
        return fits;
    }
};

// "<folder>.<name>.XXXXXXXX", the name cut to `room` bytes.
bool name_beside(const char* path, std::size_t room, char (&temporary)[kPathCapacity]) {
    std::size_t folder = folder_length(path);
    std::size_t base_length = std::strlen(path + folder);
    PathText name;
    name.add(path, folder);
    name.add(".");
    name.add(path + folder, base_length < room ? base_length : room);
    name.add(".XXXXXXXX");
    return name.copy_to(temporary);
}

// The folder `path` is in, its final separator kept ("." for none).
PathText folder_of(const char* path) {
    PathText folder;
    std::size_t length = folder_length(path);
    folder.add(length == 0 ? "." : path, length == 0 ? 1 : length);
    return folder;
}

// The room for the name in a temporary's name, when the whole would be too
// long for the folder's file names.
std::size_t room_for_name(const char* path) {
    std::size_t longest = longest_file_name(folder_of(path).text);
    return longest > 10 ? longest - 10 : 1;
}

// Creates the file `pattern` names, its last 8 characters replaced by random
// ones, exclusively. (mkstemp would do, but costs the exporter a tenth of its
// start-up in library code.)
int create_beside(char (&pattern)[kPathCapacity], unsigned mode, OutputKind kind) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    char* random_part = pattern + std::strlen(pattern) - 8;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8];
        if (!random_bytes(random, sizeof random)) return -1;
        for (int i = 0; i < 8; ++i) random_part[i] = kLetters[random[i] % 64];
        int descriptor = create_exclusive(pattern, mode, kind);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// The new file beside the output, created while the signals that would end the
// program wait, so none comes between its creation and the knowledge of its
// name. A name too long with the temporary's additions is cut short.
bool create_pending_temporary(OutputFile& out, unsigned mode, OutputKind kind, Content content) {
    hold_ending_signals();
    bool named = name_beside(out.path, static_cast<std::size_t>(-1), out.temporary);
    out.descriptor = named ? create_beside(out.temporary, mode, kind) : -1;
    if (out.descriptor < 0 && errno == ENAMETOOLONG && name_beside(out.path, room_for_name(out.path), out.temporary))
        out.descriptor = create_beside(out.temporary, mode, kind);
    if (out.descriptor < 0) {
        int reason = errno;
        release_ending_signals();
        errno = reason;
        return false;
    }
    out.beside = true;
    note_the_new_file(out.temporary);
    if (content == Content::streamed) {
        remove_on_ending_signals(out.temporary);
        release_ending_signals();
    } else {
        out.holding = true;
    }
    return true;
}

// A regular file written in place keeps what it holds until the first byte
// is written over it.
bool open_in_place(OutputFile& out, const char* name, bool exists, OutputKind kind, bool regular) {
    out.descriptor = open_for_writing(name, exists, kind);
    out.empty_at_first_write = regular;
    return out.descriptor >= 0;
}

bool empty_before_writing(OutputFile& out) {
    if (!out.empty_at_first_write) return true;
    out.empty_at_first_write = false;
    return empty_the_file(out.descriptor, out.cut);
}

}  // namespace

bool output_open(OutputFile& out, const char* name, OutputKind kind, Content content) {
    out = OutputFile{};
    int named = named_descriptor(name);
    if (named >= 0) return (out.descriptor = duplicate_for_writing(named, kind)) >= 0;
    ExistingFile existing;
    if (!look_at(name, existing)) return false;
    int linked = -1;
    if (existing.is_link && !follow_links(name, out.path, sizeof out.path, linked)) return false;
    if (linked >= 0) return (out.descriptor = duplicate_for_writing(linked, kind)) >= 0;
    if (existing.exists && !existing.is_regular) return open_in_place(out, name, true, kind, false);
    // Replacing a file needs only the folder's permission: a file the user may
    // not write stays refused, as writing it in place would be.
    if (existing.exists && !may_write(name)) return false;

    PathText path;
    path.add(name);
    if (!existing.is_link && !path.copy_to(out.path)) return false;
    if (existing.exists && rename_refused(folder_of(out.path).text, existing))
        return open_in_place(out, name, true, kind, true);
    // A new output gets the mode any new file gets (0666 less the umask), as
    // writing it in place would give it; a replaced one keeps its mode, set below.
    if (!create_pending_temporary(out, existing.exists ? 0600 : 0666, kind, content)) {
        // A folder the user may not add to, holding a file they may write.
        if (errno == EACCES || errno == EPERM) return open_in_place(out, name, existing.exists, kind, true);
        return false;
    }
    if (existing.exists && !take_the_place_of(out.descriptor, existing)) {
        out.error = errno;
        output_close(out);
        return false;
    }
    return true;
}

bool output_open_standard(OutputFile& out, OutputKind kind) {
    out = OutputFile{};
    out.descriptor = duplicate_for_writing(1, kind);
    return out.descriptor >= 0;
}

void output_content_known(OutputFile& out) {
    if (!out.beside || out.holding) return;
    hold_ending_signals();
    out.holding = true;
}

bool output_write(OutputFile& out, const char* bytes, std::size_t count) {
    if (out.error == 0 && count > 0 && !empty_before_writing(out)) out.error = errno;
    while (out.error == 0 && count > 0) {
        long written = write_some(out.descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            out.error = written < 0 ? errno : EIO;
            break;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        out.written += written;
    }
    errno = out.error;
    return out.error == 0;
}

bool output_close(OutputFile& out) {
    int& error = out.error;
    // The file is put in place or removed whole: a signal that came meanwhile
    // takes effect after.
    output_content_known(out);
    // An output written whole that is empty: the file it is written into is too.
    if (error == 0 && !empty_before_writing(out)) error = errno;
    if (error == 0 && out.beside && !flush_to_disk(out.descriptor)) error = errno;
    if (!close_written(out.descriptor) && error == 0) error = errno;
    out.descriptor = -1;
    if (out.beside) {
        if (error == 0 && !replace_file(out.temporary, out.path)) error = errno;
        if (error != 0) remove_file(out.temporary);
        forget_the_file_to_remove();
        release_ending_signals();
        out.beside = out.holding = false;
    }
    errno = error;
    return error == 0;
}

bool names_a_descriptor(const char* name) {
    if (named_descriptor(name) >= 0) return true;
    ExistingFile existing;
    char target[kPathCapacity];
    int linked = -1;
    return look_at(name, existing) && existing.is_link && follow_links(name, target, sizeof target, linked) &&
           linked >= 0;
}

namespace {

// The folder the file a name stands for lies in, as "folder/." (a name that
// ends with a separator is not every platform's folder).
PathText folder_itself(const char* name) {
    char target[kPathCapacity];
    PathText folder = folder_of(file_behind_links(name, target) ? target : name);
    if (folder_length(folder.text) == std::strlen(folder.text)) folder.add(".");
    return folder;
}

}  // namespace

bool may_write_output(const char* name) {
    ExistingFile existing;
    if (look_at(name, existing) && existing.exists) return may_write(name);
    return may_write(folder_itself(name).text);
}

bool folder_exists_for(const char* name) {
    ExistingFile folder;
    return look_at(folder_itself(name).text, folder) && folder.exists && !folder.is_regular;
}

bool file_behind_links(const char* name, char (&path)[kPathCapacity]) {
    int descriptor = -1;
    return follow_links(name, path, sizeof path, descriptor);
}

bool names_a_regular_file(const char* name) {
    ExistingFile existing;
    return look_at(name, existing) && existing.exists && existing.is_regular;
}

void output_abandon(OutputFile& out) {
    if (out.error == 0) out.error = ECANCELED;
    output_close(out);
}
