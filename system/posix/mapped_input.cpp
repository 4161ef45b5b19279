#include "mapped_input.h"

#include <sys/mman.h>
#include <sys/stat.h>

bool map_input(int descriptor, std::size_t largest, MappedInput& mapped) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        static_cast<unsigned long long>(status.st_size) > largest)
        return false;
    auto size = static_cast<std::size_t>(status.st_size);
    void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (bytes == MAP_FAILED) return false;
    mapped = {static_cast<const unsigned char*>(bytes), size};
    return true;
}

void unmap_input(MappedInput& mapped) {
    if (mapped.bytes != nullptr) munmap(const_cast<unsigned char*>(mapped.bytes), mapped.size);
    mapped = {};
}
