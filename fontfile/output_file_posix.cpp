#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "output_file.h"

namespace {

// The signals that end a process from outside. They are held off while a new
// file is written and renamed, so none leaves a temporary file or a half state
// behind; they take effect right after. These programs write one output at a time.
sigset_t signals_before;

void hold_terminating_signals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &signals_before);
}

void release_terminating_signals() { sigprocmask(SIG_SETMASK, &signals_before, nullptr); }

// The length of the folder part of `path`, its final slash included.
std::size_t folder_length(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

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

    static bool copy(const char* text, char (&to)[kPathCapacity]) {
        PathText path;
        path.add(text);
        return path.copy_to(to);
    }

    bool copy_to(char (&to)[kPathCapacity]) const {
        if (!fits) errno = ENAMETOOLONG;
        if (fits) std::memcpy(to, text, length + 1);
        return fits;
    }
};

// The file a name finally stands for: a symbolic link's target (which may not
// exist yet), followed link after link.
bool follow_links(const char* name, char (&target)[kPathCapacity]) {
    if (!PathText::copy(name, target)) return false;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(target, &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        char link[kPathCapacity];
        ssize_t length = readlink(target, link, sizeof link - 1);
        if (length < 0) return false;
        link[length] = '\0';
        PathText followed;
        if (link[0] != '/') followed.add(target, folder_length(target));  // relative to the link's folder
        followed.add(link);
        if (!followed.copy_to(target)) return false;
    }
    errno = ELOOP;
    return false;
}

bool open_in_place(OutputFile& out, const char* name) {
    out.beside = false;
    out.descriptor = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return out.descriptor >= 0;
}

// Creates the file `pattern` names, its last 8 characters replaced by random
// ones, exclusively. (mkstemp would do, but costs the exporter a tenth of its
// start-up in library code.)
int create_beside(char (&pattern)[kPathCapacity], mode_t mode) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_";
    char* random_part = pattern + std::strlen(pattern) - 8;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8];
        if (getentropy(random, sizeof random) != 0) return -1;
        for (int i = 0; i < 8; ++i) random_part[i] = kLetters[random[i] % 64];
        int descriptor = open(pattern, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// The new file takes the old one's place: its mode, and its owner and group as
// far as this process may give them (else it is the user's own, as any file
// they create).
bool take_the_place_of(const struct stat& old, int descriptor) {
    bool owner_kept = fchown(descriptor, old.st_uid, old.st_gid) == 0 ||
                      fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) == 0;
    static_cast<void>(owner_kept);
    return fchmod(descriptor, old.st_mode & 07777) == 0;
}

}  // namespace

void make_write_failures_errors() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool output_open(OutputFile& out, const char* name, OutputKind /*kind*/) {
    out = OutputFile{};
    struct stat existing {};
    bool exists = lstat(name, &existing) == 0;
    bool is_link = exists && S_ISLNK(existing.st_mode);
    if (is_link) exists = stat(name, &existing) == 0;  // its target, which may not exist yet
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(existing.st_mode)) return open_in_place(out, name);
    // Replacing a file needs only the folder's permission: a file the user may
    // not write stays refused, as writing it in place would be.
    if (exists && access(name, W_OK) != 0) return false;

    if (is_link ? !follow_links(name, out.path) : !PathText::copy(name, out.path)) return false;
    std::size_t folder = folder_length(out.path);
    PathText temporary;  // "<folder>.<name>.XXXXXXXX"
    temporary.add(out.path, folder);
    temporary.add(".");
    temporary.add(out.path + folder);
    temporary.add(".XXXXXXXX");
    if (!temporary.copy_to(out.temporary)) return false;

    hold_terminating_signals();
    // A new output gets the mode any new file gets (0666 less the umask), as
    // writing it in place would give it; a replaced one keeps its mode, set below.
    out.descriptor = create_beside(out.temporary, exists ? S_IRUSR | S_IWUSR : 0666);
    if (out.descriptor < 0) {
        int reason = errno;
        release_terminating_signals();
        // A folder the user may not add to, holding a file they may write.
        if (reason == EACCES || reason == EPERM) return open_in_place(out, name);
        errno = reason;
        return false;
    }
    out.beside = true;
    if (exists && !take_the_place_of(existing, out.descriptor)) {
        out.error = errno;
        output_close(out);
        return false;
    }
    return true;
}

bool output_write(OutputFile& out, const char* bytes, std::size_t count) {
    while (out.error == 0 && count > 0) {
        ssize_t written = write(out.descriptor, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            out.error = written < 0 ? errno : EIO;
            break;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    errno = out.error;
    return out.error == 0;
}

bool output_close(OutputFile& out) {
    int& error = out.error;
    if (error == 0 && out.beside && fsync(out.descriptor) != 0) error = errno;
    if (close(out.descriptor) != 0 && error == 0) error = errno;
    out.descriptor = -1;
    if (out.beside) {
        if (error == 0 && std::rename(out.temporary, out.path) != 0) error = errno;
        if (error != 0) unlink(out.temporary);
        release_terminating_signals();
    }
    errno = error;
    return error == 0;
}

void output_abandon(OutputFile& out) {
    if (out.error == 0) out.error = ECANCELED;
    output_close(out);
}
