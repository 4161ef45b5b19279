/*
 * Maps a whole file read-only and, while it is mapped, catches SIGBUS to tell a lost page from
 * other faults. map_input records the range and message in file-wide state before installing the
 * handler, which reads them when a fault comes. unmap_input restores the previous action and then
 * drops the mapping.
 */
#include "mapped_input.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace {

// The one mapping at a time, for the fault handler.
const unsigned char* mapped_bytes = nullptr;
std::size_t mapped_size = 0;
const char* cut_short_message = "";
struct sigaction bus_before {};

void end_on_a_lost_page(int signal_number, siginfo_t* info, void* /*context*/) {
    auto* at = static_cast<const unsigned char*>(info->si_addr);
    if (mapped_bytes != nullptr && at >= mapped_bytes && at < mapped_bytes + mapped_size) {
        // Only calls allowed in a signal handler are used here; _exit also skips flushing stdio
        // buffers.
        ssize_t written = write(STDERR_FILENO, cut_short_message, std::strlen(cut_short_message));
        static_cast<void>(written);
        _exit(1);
    }
    // Returning repeats the faulting access, now under the restored action.
    sigaction(signal_number, &bus_before, nullptr);  // a fault of the program's own: as it would have been
}

}  // namespace

bool map_input(int descriptor, std::size_t largest, const char* cut_short, MappedInput& mapped) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        static_cast<unsigned long long>(status.st_size) > largest)
        return false;
    auto size = static_cast<std::size_t>(status.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes == MAP_FAILED) return false;
    mapped = {static_cast<const unsigned char*>(bytes), size};
    mapped_bytes = mapped.bytes;
    mapped_size = size;
    // Only the pointer is kept, so the text must outlive the mapping.
    cut_short_message = cut_short;
    struct sigaction action {};
    action.sa_sigaction = end_on_a_lost_page;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    // Mapping again before unmap_input would overwrite bus_before with this very handler.
    sigaction(SIGBUS, &action, &bus_before);
    return true;
}

void unmap_input(MappedInput& mapped) {
    if (mapped.bytes == nullptr) return;
    sigaction(SIGBUS, &bus_before, nullptr);
    mapped_bytes = nullptr;
    munmap(const_cast<unsigned char*>(mapped.bytes), mapped.size);
    mapped = {};
}
