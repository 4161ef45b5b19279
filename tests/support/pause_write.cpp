// Preloaded into a program under test, to act inside its writes to files it
// opened itself (descriptor 3 or above):
// - PAUSE_WRITE_MARKER names a file: the first such write (to a file or a pipe,
//   not to a terminal) creates it and waits while it exists, so a test knows the
//   program is inside its write and can act (send a signal, close a pipe), then
//   removes the file to let the write go on.
// - FAIL_AFTER_WRITE=fsync or =close: that call fails with EIO on a descriptor
//   that has been written (close closes it all the same).
// - FIXED_RANDOM_BYTE=N: every byte getentropy gives is N, so the names a
//   program draws for its new files are known beforehand.
// - HIDE_LIBRARY names a shared library that dlopen does not find, as on a
//   system without it.
// - CUT_SHORT_AFTER_MAP names a file: once the program has mapped it into
//   memory, it is cut to nothing, as by another program.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

bool written[1024];

bool fails(const char* call, int descriptor) {
    const char* failing = std::getenv("FAIL_AFTER_WRITE");
    return failing != nullptr && std::strcmp(failing, call) == 0 && descriptor > 2 && descriptor < 1024 &&
           written[descriptor];
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count) {
    static auto real_write = real<ssize_t (*)(int, const void*, size_t)>("write");
    static bool paused = false;
    const char* marker = std::getenv("PAUSE_WRITE_MARKER");
    if (marker != nullptr && descriptor > 2 && !paused && isatty(descriptor) == 0) {
        paused = true;
        close(open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        const timespec tick{0, 5'000'000};
        while (access(marker, F_OK) == 0) nanosleep(&tick, nullptr);
    }
    if (descriptor > 2 && descriptor < 1024) written[descriptor] = true;
    return real_write(descriptor, bytes, count);
}

extern "C" void* dlopen(const char* name, int flags) {
    static auto real_dlopen = real<void* (*)(const char*, int)>("dlopen");
    const char* hidden = std::getenv("HIDE_LIBRARY");
    if (hidden != nullptr && name != nullptr && std::strcmp(name, hidden) == 0) return nullptr;
    return real_dlopen(name, flags);
}

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int descriptor, off_t offset) {
    static auto real_mmap = real<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    void* mapped = real_mmap(address, length, protection, flags, descriptor, offset);
    const char* cut = std::getenv("CUT_SHORT_AFTER_MAP");
    if (cut != nullptr && descriptor > 2 && mapped != MAP_FAILED && truncate(cut, 0) != 0) std::abort();
    return mapped;
}

extern "C" int fsync(int descriptor) {
    static auto real_fsync = real<int (*)(int)>("fsync");
    if (fails("fsync", descriptor)) {
        errno = EIO;
        return -1;
    }
    return real_fsync(descriptor);
}

extern "C" int close(int descriptor) {
    static auto real_close = real<int (*)(int)>("close");
    bool failing = fails("close", descriptor);
    if (descriptor >= 0 && descriptor < 1024) written[descriptor] = false;
    int closed = real_close(descriptor);
    if (!failing) return closed;
    errno = EIO;
    return -1;
}

extern "C" int getentropy(void* bytes, size_t count) {
    static auto real_getentropy = real<int (*)(void*, size_t)>("getentropy");
    const char* fixed = std::getenv("FIXED_RANDOM_BYTE");
    if (fixed == nullptr) return real_getentropy(bytes, count);
    std::memset(bytes, std::atoi(fixed), count);
    return 0;
}
