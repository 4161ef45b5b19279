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

// The new file while it exists, for the signal handler to remove. These
// programs write one output at a time.
char pending_temporary[kPathCapacity];
volatile std::sig_atomic_t temporary_pending = 0;
sigset_t mask_before;  // the signal mask from before the output was opened
sigset_t handled;      // the signals whose handler removes the new file
struct sigaction handlers_before[NSIG];

// Every signal whose default action ends the program, but for the program's own
// faults (which the sanitizers report) and those that cannot be caught.
sigset_t ending_signals() {
    sigset_t ending;
    sigfillset(&ending);
    for (int signal_number : {SIGKILL, SIGSTOP, SIGCHLD, SIGURG, SIGWINCH, SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU, SIGSEGV,
                              SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT})
        sigdelset(&ending, signal_number);
    return ending;
}

void remove_temporary_and_end(int signal_number) {
    if (temporary_pending != 0) unlink(pending_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // ends the program as the handler returns
}

// A signal ignored from the start (nohup) stays ignored.
void remove_temporary_on_signals(const sigset_t& ending) {
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    action.sa_mask = ending;
    action.sa_flags = SA_RESTART;
    sigemptyset(&handled);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (sigismember(&ending, signal_number) != 1) continue;
        struct sigaction& before = handlers_before[signal_number];
        if (sigaction(signal_number, &action, &before) != 0) continue;
        if (before.sa_handler == SIG_IGN) {
            sigaction(signal_number, &before, nullptr);
        } else {
            sigaddset(&handled, signal_number);
        }
    }
}

void restore_signal_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (sigismember(&handled, signal_number) == 1) sigaction(signal_number, &handlers_before[signal_number], nullptr);
}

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

// The folder of `path`, as a path of its own.
PathText folder_of(const char* path) {
    PathText folder;
    std::size_t length = folder_length(path);
    folder.add(length == 0 ? "." : path, length == 0 ? 1 : length);
    return folder;
}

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

// The descriptor a name like /dev/stdout or /dev/fd/3 stands for, or -1 when
// it names no descriptor.
int named_descriptor(const char* name) {
    const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int descriptor = 0; descriptor < 3; ++descriptor)
        if (std::strcmp(name, standard[descriptor]) == 0) return descriptor;
    const char* number = nullptr;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/"})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) number = name + std::strlen(prefix);
    if (number == nullptr || *number == '\0' || std::strspn(number, "0123456789") != std::strlen(number) ||
        std::strlen(number) > 6)
        return -1;
    return static_cast<int>(std::strtol(number, nullptr, 10));
}

// Writes to the descriptor itself, at its own offset (appending where it was
// opened to append): opening its name again would truncate the file behind it.
bool write_to_descriptor(OutputFile& out, int descriptor) {
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return false;
    }
    out.descriptor = fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
    return out.descriptor >= 0;
}

bool open_in_place(OutputFile& out, const char* name, bool exists) {
    // No O_CREAT for a file that is there: in a sticky folder the kernel may
    // refuse it for a file of another user's.
    out.descriptor = open(name, O_WRONLY | O_TRUNC | O_CLOEXEC | (exists ? 0 : O_CREAT), 0666);
    return out.descriptor >= 0;
}

// In a sticky folder (such as /tmp) only the file's or the folder's owner may
// rename over the file; anyone else may only write it.
bool rename_refused(const char* path, const struct stat& existing) {
    uid_t user = geteuid();
    struct stat folder {};
    return existing.st_uid != user && user != 0 && stat(folder_of(path).text, &folder) == 0 &&
           (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user;
}

// "<folder>.<name>.XXXXXXXX", the name cut to `room` bytes.
bool name_beside(const char* path, std::size_t room, char (&temporary)[kPathCapacity]) {
    std::size_t folder = folder_length(path);
    const char* base = path + folder;
    std::size_t base_length = std::strlen(base);
    PathText name;
    name.add(path, folder);
    name.add(".");
    name.add(base, base_length < room ? base_length : room);
    name.add(".XXXXXXXX");
    return name.copy_to(temporary);
}

// The room for the name in a temporary's name, when the whole name was too long
// for the folder's file names.
std::size_t room_for_name(const char* path) {
    long longest = pathconf(folder_of(path).text, _PC_NAME_MAX);
    if (longest < 0) longest = 255;
    return longest > 10 ? static_cast<std::size_t>(longest) - 10 : 1;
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

// The new file beside `path`, created while the signals that end the program
// wait, so none comes between its creation and the handler that knows its name.
// A name too long with the temporary's additions is cut short.
bool create_pending_temporary(OutputFile& out, mode_t mode, Content content) {
    sigset_t ending = ending_signals();
    sigprocmask(SIG_BLOCK, &ending, &mask_before);
    bool named = name_beside(out.path, static_cast<std::size_t>(-1), out.temporary);
    out.descriptor = named ? create_beside(out.temporary, mode) : -1;
    if (out.descriptor < 0 && errno == ENAMETOOLONG && name_beside(out.path, room_for_name(out.path), out.temporary))
        out.descriptor = create_beside(out.temporary, mode);
    int reason = errno;
    if (out.descriptor < 0) {
        sigprocmask(SIG_SETMASK, &mask_before, nullptr);
        errno = reason;
        return false;
    }
    std::memcpy(pending_temporary, out.temporary, sizeof out.temporary);
    temporary_pending = 1;
    out.beside = true;
    if (content == Content::streamed) {
        remove_temporary_on_signals(ending);
        out.removing = true;
        sigprocmask(SIG_SETMASK, &mask_before, nullptr);
    } else {
        out.holding = true;
    }
    return true;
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

bool output_open(OutputFile& out, const char* name, OutputKind /*kind*/, Content content) {
    out = OutputFile{};
    int descriptor = named_descriptor(name);
    if (descriptor >= 0) return write_to_descriptor(out, descriptor);
    struct stat existing {};
    bool exists = lstat(name, &existing) == 0;
    bool is_link = exists && S_ISLNK(existing.st_mode);
    if (is_link) exists = stat(name, &existing) == 0;  // its target, which may not exist yet
    if (!exists && errno != ENOENT) return false;
    if (exists && !S_ISREG(existing.st_mode)) return open_in_place(out, name, exists);
    // Replacing a file needs only the folder's permission: a file the user may
    // not write stays refused, as writing it in place would be.
    if (exists && access(name, W_OK) != 0) return false;

    if (is_link ? !follow_links(name, out.path) : !PathText::copy(name, out.path)) return false;
    if (exists && rename_refused(out.path, existing)) return open_in_place(out, name, exists);
    // A new output gets the mode any new file gets (0666 less the umask), as
    // writing it in place would give it; a replaced one keeps its mode, set below.
    if (!create_pending_temporary(out, exists ? S_IRUSR | S_IWUSR : 0666, content)) {
        // A folder the user may not add to, holding a file they may write.
        if (errno == EACCES || errno == EPERM) return open_in_place(out, name, exists);
        return false;
    }
    if (exists && !take_the_place_of(existing, out.descriptor)) {
        out.error = errno;
        output_close(out);
        return false;
    }
    return true;
}

bool output_open_standard(OutputFile& out, OutputKind /*kind*/) {
    out = OutputFile{};
    return write_to_descriptor(out, 1);
}

void output_content_known(OutputFile& out) {
    if (!out.beside || out.holding) return;
    sigset_t ending = ending_signals();
    sigprocmask(SIG_BLOCK, &ending, nullptr);
    out.holding = true;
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
    // The file is put in place or removed whole: a signal that came meanwhile
    // takes effect after.
    output_content_known(out);
    if (error == 0 && out.beside && fsync(out.descriptor) != 0) error = errno;
    if (close(out.descriptor) != 0 && error == 0) error = errno;
    out.descriptor = -1;
    if (out.beside) {
        if (error == 0 && std::rename(out.temporary, out.path) != 0) error = errno;
        if (error != 0) unlink(out.temporary);
        temporary_pending = 0;
        if (out.removing) restore_signal_handlers();
        sigprocmask(SIG_SETMASK, &mask_before, nullptr);
        out.beside = out.holding = out.removing = false;
    }
    errno = error;
    return error == 0;
}

void output_abandon(OutputFile& out) {
    if (out.error == 0) out.error = ECANCELED;
    output_close(out);
}

bool is_same_file(const char* name, int descriptor) {
    struct stat named {};
    struct stat open {};
    return stat(name, &named) == 0 && fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool is_same_file(int descriptor, int other) {
    struct stat one {};
    struct stat two {};
    return fstat(descriptor, &one) == 0 && fstat(other, &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino && S_ISREG(one.st_mode);
}
