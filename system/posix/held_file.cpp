#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "held_file.h"

namespace {

// A regular file of the user's, which only the user may read or write.
bool is_own(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & 07777) == 0600;
}

Hold not_own(const struct stat& status, FoundFile& found) {
    found.kind = S_ISREG(status.st_mode)   ? FoundKind::regular
                 : S_ISLNK(status.st_mode) ? FoundKind::link
                                           : FoundKind::other;
    found.users = status.st_uid == geteuid();
    found.owner = status.st_uid;
    found.mode = status.st_mode & 07777;
    found.owner_name[0] = '\0';
    if (const passwd* user = getpwuid(status.st_uid); user != nullptr && std::strlen(user->pw_name) < sizeof found.owner_name)
        std::strcpy(found.owner_name, user->pw_name);
    return Hold::not_own;
}

Hold taken_or_failed(int& descriptor, Hold failure, int reason) {
    close(descriptor);
    descriptor = -1;
    errno = reason;
    return failure;
}

Hold lock(int& descriptor) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(descriptor, F_SETLK, &lock) == 0) return Hold::taken;
    int reason = errno;
    return taken_or_failed(descriptor, reason == EAGAIN || reason == EACCES ? Hold::held_elsewhere : Hold::failed, reason);
}

// Looked at before it is opened, and again once it is (it may have been
// swapped meanwhile): no link is followed, and no pipe or device opened for
// long.
Hold take_existing(const char* path, int& descriptor, FoundFile& found) {
    struct stat named {};
    if (lstat(path, &named) != 0) return errno == ENOENT ? Hold::missing : Hold::failed;
    if (!is_own(named)) return not_own(named, found);
    descriptor = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return errno == ENOENT ? Hold::missing : Hold::failed;
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0) return taken_or_failed(descriptor, Hold::failed, errno);
    if (!is_own(opened)) {
        close(descriptor);
        descriptor = -1;
        return not_own(opened, found);
    }
    return lock(descriptor);
}

// What the file that is there already is: another user's, or held, or the
// user's own that no process holds (left by an editor that has ended).
Hold why_it_exists(const char* path, FoundFile& found) {
    struct stat named {};
    if (lstat(path, &named) != 0) return Hold::failed;
    if (!is_own(named)) return not_own(named, found);
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) return Hold::failed;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    bool held = fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(descriptor);
    errno = EEXIST;
    return held ? Hold::held_elsewhere : Hold::failed;
}

}  // namespace

Hold hold_file(const char* path, bool create, int& descriptor, FoundFile& found) {
    descriptor = -1;
    if (!create) return take_existing(path, descriptor, found);
    descriptor = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_CREAT | O_EXCL, 0600);
    if (descriptor < 0) return errno == EEXIST ? why_it_exists(path, found) : Hold::failed;
    // 0600 whatever the umask, so that the next start takes it as the user's own.
    if (fchmod(descriptor, 0600) != 0) return taken_or_failed(descriptor, Hold::failed, errno);
    return lock(descriptor);
}

bool held_file_gone(int descriptor, const char* path) {
    struct stat held {};
    struct stat named {};
    if (fstat(descriptor, &held) != 0 || held.st_nlink == 0) return true;
    return lstat(path, &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino;
}

bool write_held(int descriptor, long long offset, const unsigned char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t written = pwrite(descriptor, bytes, count, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

long read_held(int descriptor, long long offset, unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t got = pread(descriptor, bytes + done, count - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

void let_go(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

// Removed while still held, so no other process takes it in between.
void let_go_and_remove(int descriptor, const char* path) {
    unlink(path);
    let_go(descriptor);
}
