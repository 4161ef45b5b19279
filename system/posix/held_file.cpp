#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "held_file.h"

Hold hold_file(const char* path, bool create, int& descriptor) {
    int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0);
    descriptor = open(path, flags, 0600);
    if (descriptor < 0) return errno == ENOENT && !create ? Hold::missing : Hold::failed;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(descriptor, F_SETLK, &lock) == 0) return Hold::taken;
    int reason = errno;
    close(descriptor);
    descriptor = -1;
    errno = reason;
    return reason == EAGAIN || reason == EACCES ? Hold::held_elsewhere : Hold::failed;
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
