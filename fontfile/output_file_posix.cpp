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
struct sigaction handlers_before[NSIG];
sigset_t removing_signals;  // those whose handler removes the new file
sigset_t mask_before;       // the signal mask from before the output was opened

// Every signal whose default action ends the program, but for the program's own
// faults (which the sanitizers report) and those that cannot be caught.
bool is_removing_signal(int signal_number) {
    switch (signal_number) {
        case SIGKILL:
        case SIGSTOP:
        case SIGCHLD:
        case SIGURG:
        case SIGWINCH:
        case SIGCONT:
        case SIGTSTP:
        case SIGTTIN:
        case SIGTTOU:
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            return false;
        default:
            return true;
    }
}

void remove_temporary_and_end(int signal_number) {
    if (temporary_pending != 0) unlink(pending_temporary);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // ends the program as the handler returns
}

// A signal ignored from the start (nohup) stays ignored.
void remove_temporary_on_signals() {
    sigemptyset(&removing_signals);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (!is_removing_signal(signal_number)) continue;
        struct sigaction& before = handlers_before[signal_number];
        if (sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
        sigaddset(&removing_signals, signal_number);
    }
    struct sigaction action {};
    action.sa_handler = remove_temporary_and_end;
    action.sa_mask = removing_signals;
    action.sa_flags = SA_RESTART;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (sigismember(&removing_signals, signal_number) == 1) sigaction(signal_number, &action, nullptr);
}

void restore_signal_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (sigismember(&removing_signals, signal_number) == 1)
            sigaction(signal_number, &handlers_before[signal_number], nullptr);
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
    return std::atoi(number);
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
    struct stat folder {};
    uid_t user = geteuid();
    return user != 0 && existing.st_uid != user && stat(folder_of(path).text, &folder) == 0 &&
           (folder.st_mode & S_ISVTX) != 0 && folder.st_uid != user;
}

// "<folder>.<name>.XXXXXXXX", the name cut short when the whole would be longer
// than the folder's file names may be.
bool name_beside(const char* path, char (&temporary)[kPathCapacity]) {
    std::size_t folder = folder_length(path);
    const char* base = path + folder;
    std::size_t base_length = std::strlen(base);
    long longest = pathconf(folder_of(path).text, _PC_NAME_MAX);
    if (longest < 0) longest = 255;
    std::size_t room = longest > 10 ? static_cast<std::size_t>(longest) - 10 : 1;
    PathText name;
    name.add(path, folder);
    name.add(".");
    name.add(base, base_length < room ? base_length : room);
    name.add(".XXXXXXXX");
    return name.copy_to(temporary);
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

// The new file, created with the signals that would remove it held off until
// the handler knows its name.
int create_pending_temporary(char (&pattern)[kPathCapacity], mode_t mode) {
    remove_temporary_on_signals();
    sigprocmask(SIG_BLOCK, &removing_signals, &mask_before);
    int descriptor = create_beside(pattern, mode);
    int reason = errno;
    if (descriptor >= 0) {
        std::memcpy(pending_temporary, pattern, sizeof pattern);
        temporary_pending = 1;
    } else {
        restore_signal_handlers();
    }
    sigprocmask(SIG_SETMASK, &mask_before, nullptr);
    errno = reason;
    return descriptor;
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
    if (!name_beside(out.path, out.temporary)) return false;
    // A new output gets the mode any new file gets (0666 less the umask), as
    // writing it in place would give it; a replaced one keeps its mode, set below.
    out.descriptor = create_pending_temporary(out.temporary, exists ? S_IRUSR | S_IWUSR : 0666);
    if (out.descriptor < 0) {
        // A folder the user may not add to, holding a file they may write.
        if (errno == EACCES || errno == EPERM) return open_in_place(out, name, exists);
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

bool output_open_standard(OutputFile& out, OutputKind /*kind*/) {
    out = OutputFile{};
    return write_to_descriptor(out, 1);
}

void output_hold_signals(OutputFile& out) {
    if (!out.beside || out.holding) return;
    sigset_t terminating;
    sigemptyset(&terminating);
    for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&terminating, signal_number);
    sigprocmask(SIG_BLOCK, &terminating, nullptr);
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
    // From here on no handler runs: the file is put in place or removed whole,
    // and a signal that came meanwhile takes effect after.
    if (out.beside) sigprocmask(SIG_BLOCK, &removing_signals, nullptr);
    if (error == 0 && out.beside && fsync(out.descriptor) != 0) error = errno;
    if (close(out.descriptor) != 0 && error == 0) error = errno;
    out.descriptor = -1;
    if (out.beside) {
        if (error == 0 && std::rename(out.temporary, out.path) != 0) error = errno;
        if (error != 0) unlink(out.temporary);
        temporary_pending = 0;
        restore_signal_handlers();
        sigprocmask(SIG_SETMASK, &mask_before, nullptr);
        out.beside = false;
        out.holding = false;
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
