// Preloaded into a program under test: its first write to a file it opened
// itself (descriptor 3 or above) waits while the file named by
// PAUSE_WRITE_MARKER exists. The shim creates that file when the write begins,
// so a test knows the program is inside its write and can act (send a signal,
// close a pipe), then removes the file to let the write go on.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static auto real_write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    static bool paused = false;
    const char* marker = std::getenv("PAUSE_WRITE_MARKER");
    if (marker != nullptr && descriptor > 2 && !paused) {
        paused = true;
        close(open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
        const timespec tick{0, 5'000'000};
        while (access(marker, F_OK) == 0) nanosleep(&tick, nullptr);
    }
    return real_write(descriptor, bytes, count);
}
