// Held by opening the file with no sharing at all: another process's open fails
// until the handle closes, as it does when the process ends.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "held_file.h"
#include "wide_names.h"

// Windows keeps who may open a file in its access lists, not in an owner and a
// mode: what is found there is taken as the user's own.
Hold hold_file(const char* path, bool create, int& descriptor, FoundFile& /*found*/) {
    descriptor = -1;
    wchar_t wide[kWidePathCapacity];
    if (!wide_file_name(path, wide, kWidePathCapacity)) {
        errno = ENAMETOOLONG;
        return Hold::failed;
    }
    HANDLE file = CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, 0, nullptr, create ? CREATE_NEW : OPEN_EXISTING,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (create && error == ERROR_FILE_EXISTS) {
            // Held by another process, or left by one that has ended: an open without sharing tells.
            HANDLE there = CreateFileW(wide, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (there != INVALID_HANDLE_VALUE) CloseHandle(there);
            else if (GetLastError() == ERROR_SHARING_VIOLATION) return Hold::held_elsewhere;
        }
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return Hold::held_elsewhere;
        if (!create && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) return Hold::missing;
        errno = error == ERROR_FILE_EXISTS ? EEXIST : error == ERROR_ACCESS_DENIED ? EACCES : EIO;
        return Hold::failed;
    }
    descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return Hold::failed;
    }
    return Hold::taken;
}

// Held, it can be neither removed nor replaced: it is opened without shared deletion.
bool held_file_gone(int /*descriptor*/, const char* /*path*/) { return false; }

bool write_held(int descriptor, long long offset, const unsigned char* bytes, std::size_t count) {
    if (_lseeki64(descriptor, offset, SEEK_SET) != offset) return false;
    while (count > 0) {
        int written = _write(descriptor, bytes, static_cast<unsigned>(count));
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

long read_held(int descriptor, long long offset, unsigned char* bytes, std::size_t count) {
    if (_lseeki64(descriptor, offset, SEEK_SET) != offset) return -1;
    std::size_t done = 0;
    while (done < count) {
        int got = _read(descriptor, bytes + done, static_cast<unsigned>(count - done));
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

void let_go(int descriptor) {
    if (descriptor >= 0) _close(descriptor);
}

// Closed first: Windows removes no file that is open without shared deletion.
void let_go_and_remove(int descriptor, const char* path) {
    let_go(descriptor);
    wchar_t wide[kWidePathCapacity];
    if (wide_file_name(path, wide, kWidePathCapacity)) _wunlink(wide);
}
