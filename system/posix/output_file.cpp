// The calls the write policy (output_file.cpp) takes from a POSIX system.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "file_calls.h"
#include "output_file.h"

const char kFolderSeparators[] = "/";

namespace {

// The descriptor a name's text stands for, its "//" and "/./" taken out:
// /dev/stdout, /dev/fd/3, /proc/self/fd/3 and the like; -1 for any other.
int descriptor_in_name(const char* name) {
    char path[64];
    std::size_t length = 0;
    for (const char* at = name; *at != '\0'; ++at) {
        if (at[0] == '/' && at[1] == '/') continue;
        if (at[0] == '/' && at[1] == '.' && (at[2] == '/' || at[2] == '\0')) {
            ++at;
            continue;
        }
        if (length == sizeof path - 1) return -1;
        path[length++] = *at;
    }
    path[length] = '\0';
    const char* const standard[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (int descriptor = 0; descriptor < 3; ++descriptor)
        if (std::strcmp(path, standard[descriptor]) == 0) return descriptor;
    const char* number = nullptr;
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"})
        if (std::strncmp(path, prefix, std::strlen(prefix)) == 0) number = path + std::strlen(prefix);
    // "/proc/<this process>/fd/"
    char* after = nullptr;
    if (number == nullptr && std::strncmp(path, "/proc/", 6) == 0 &&
        std::strtol(path + 6, &after, 10) == static_cast<long>(getpid()) && std::strncmp(after, "/fd/", 4) == 0)
        number = after + 4;
    if (number == nullptr || *number == '\0' || std::strspn(number, "0123456789") != std::strlen(number) ||
        std::strlen(number) > 6)
        return -1;
    return static_cast<int>(std::strtol(number, nullptr, 10));
}

// A link in a sticky folder anyone may write (such as /tmp) that neither the
// user nor the folder's owner made: another user may have planted it to lead
// the output elsewhere. Not followed, as the kernel refuses where it guards
// such links (fs.protected_symlinks).
bool planted_link(const char* link, const struct stat& status) {
    char folder[kPathCapacity];
    const char* slash = std::strrchr(link, '/');
    std::size_t length = slash == nullptr ? 0 : static_cast<std::size_t>(slash - link) + 1;
    std::memcpy(folder, slash == nullptr ? "." : link, slash == nullptr ? 2 : length);
    if (slash != nullptr) folder[length] = '\0';
    struct stat folder_status {};
    uid_t user = geteuid();
    return stat(folder, &folder_status) == 0 && (folder_status.st_mode & S_ISVTX) != 0 &&
           (folder_status.st_mode & S_IWOTH) != 0 && status.st_uid != user && status.st_uid != folder_status.st_uid;
}

}  // namespace

bool look_at(const char* name, ExistingFile& file) {
    struct stat status {};
    file = ExistingFile{};
    file.exists = lstat(name, &status) == 0;
    file.is_link = file.exists && S_ISLNK(status.st_mode);
    if (file.is_link) file.exists = stat(name, &status) == 0;
    if (!file.exists) return errno == ENOENT;
    file.is_regular = S_ISREG(status.st_mode);
    file.mode = status.st_mode & 07777;
    file.owner = status.st_uid;
    file.group = status.st_gid;
    return true;
}

bool may_write(const char* name) { return access(name, W_OK) == 0; }

bool follow_links(const char* name, char* target, std::size_t capacity, int& descriptor) {
    if (std::strlen(name) >= capacity) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::strcpy(target, name);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        // A link to a descriptor's name (as /dev/stdout is to /proc/self/fd/1) stands for it too.
        descriptor = descriptor_in_name(target);
        if (descriptor >= 0 || lstat(target, &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        if (planted_link(target, status)) {
            errno = EACCES;
            return false;
        }
        char link[kPathCapacity];
        ssize_t length = readlink(target, link, sizeof link - 1);
        if (length < 0) return false;
        link[length] = '\0';
        // A relative link is followed from the link's own folder.
        const char* slash = std::strrchr(target, '/');
        std::size_t folder = link[0] == '/' || slash == nullptr ? 0 : static_cast<std::size_t>(slash - target) + 1;
        if (folder + static_cast<std::size_t>(length) >= capacity) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::memcpy(target + folder, link, static_cast<std::size_t>(length) + 1);
    }
    errno = ELOOP;
    return false;
}

// In a sticky folder (such as /tmp) only the file's or the folder's owner may
// rename over the file; anyone else may only write it.
bool rename_refused(const char* folder, const ExistingFile& file) {
    uid_t user = geteuid();
    if (file.owner == user || user == 0) return false;
    struct stat status {};
    return stat(folder, &status) == 0 && (status.st_mode & S_ISVTX) != 0 && status.st_uid != user;
}

std::size_t longest_file_name(const char* folder) {
    long longest = pathconf(folder, _PC_NAME_MAX);
    return longest < 0 ? 255 : static_cast<std::size_t>(longest);
}

int named_descriptor(const char* name) { return descriptor_in_name(name); }

// Written at its own offset (appending where it was opened to append): opening
// its name again would truncate the file behind it.
int duplicate_for_writing(int descriptor, OutputKind /*kind*/) {
    int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
        errno = EBADF;
        return -1;
    }
    return fcntl(descriptor, F_DUPFD_CLOEXEC, 3);
}

// Never through a link planted at the name.
int create_exclusive(const char* path, unsigned mode, OutputKind /*kind*/) {
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
}

// No O_CREAT for a file that is there: in a sticky folder the kernel may refuse
// it for a file of another user's.
int open_for_writing(const char* name, bool exists, OutputKind /*kind*/) {
    return open(name, O_WRONLY | O_CLOEXEC | (exists ? 0 : O_CREAT), 0666);
}

bool empty_the_file(int descriptor, long long& held) {
    struct stat status {};
    held = fstat(descriptor, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
    return ftruncate(descriptor, 0) == 0;
}

bool random_bytes(unsigned char* bytes, std::size_t count) { return getentropy(bytes, count) == 0; }

bool take_the_place_of(int descriptor, const ExistingFile& old) {
    // Else it is the user's own, as any file they create.
    bool owner_kept = fchown(descriptor, old.owner, old.group) == 0 || fchown(descriptor, static_cast<uid_t>(-1), old.group) == 0;
    static_cast<void>(owner_kept);
    return fchmod(descriptor, static_cast<mode_t>(old.mode)) == 0;
}

long write_some(int descriptor, const char* bytes, std::size_t count) { return write(descriptor, bytes, count); }

bool flush_to_disk(int descriptor) { return fsync(descriptor) == 0; }

bool close_written(int descriptor) { return close(descriptor) == 0; }

bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }

void remove_file(const char* path) { unlink(path); }

bool is_same_file(const char* name, int descriptor) {
    struct stat named {};
    struct stat open {};
    return stat(name, &named) == 0 && fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool output_is_terminal(const OutputFile& out) { return isatty(out.descriptor) == 1; }

bool is_same_file(int descriptor, int other) {
    struct stat one {};
    struct stat two {};
    return fstat(descriptor, &one) == 0 && fstat(other, &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino && S_ISREG(one.st_mode);
}
