#define _CRT_RAND_S  // rand_s, the system's random numbers

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cwchar>

#include "output_file.h"
#include "wide_names.h"

namespace {

int translation = _O_TEXT;  // of the file being written

bool open_in_place(OutputFile& out, const wchar_t* name) {
    out.beside = false;
    out.descriptor = _wopen(name, _O_WRONLY | _O_CREAT | _O_TRUNC | translation, _S_IREAD | _S_IWRITE);
    return out.descriptor >= 0;
}

// A new file beside `path`, under a name no one can guess: ".<name>.<random>".
int create_beside(const wchar_t* path, wchar_t (&temporary)[kWidePathCapacity]) {
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* forward = std::wcsrchr(path, L'/');
    if (forward != nullptr && (slash == nullptr || forward > slash)) slash = forward;
    int folder = slash == nullptr ? 0 : static_cast<int>(slash - path) + 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned random = 0;
        if (rand_s(&random) != 0) return -1;
        int size = std::swprintf(temporary, kWidePathCapacity, L"%.*ls.%ls.%08x", folder, path, path + folder, random);
        if (size < 0) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int descriptor = _wopen(temporary, _O_WRONLY | _O_CREAT | _O_EXCL | translation, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

// The wide names of the file being written, kept for the rename at the end.
wchar_t wide_path[kWidePathCapacity];
wchar_t wide_temporary[kWidePathCapacity];

}  // namespace

void make_write_failures_errors() {}

bool output_open(OutputFile& out, const char* name, OutputKind kind, Content /*content*/) {
    out = OutputFile{};
    translation = kind == OutputKind::text ? _O_TEXT : _O_BINARY;
    if (!wide_file_name(name, wide_path, kWidePathCapacity)) return false;
    struct _stat64 existing {};
    bool exists = _wstat64(wide_path, &existing) == 0;
    if (exists && (existing.st_mode & _S_IFREG) == 0) return open_in_place(out, wide_path);
    if (exists && _waccess(wide_path, 2) != 0) return false;

    out.descriptor = create_beside(wide_path, wide_temporary);
    if (out.descriptor < 0) return errno == EACCES && open_in_place(out, wide_path);
    out.beside = true;
    return true;
}

bool output_open_standard(OutputFile& out, OutputKind kind) {
    out = OutputFile{};
    out.descriptor = _dup(1);
    if (out.descriptor >= 0) _setmode(out.descriptor, kind == OutputKind::text ? _O_TEXT : _O_BINARY);
    return out.descriptor >= 0;
}

// Windows has no signals to hold: Ctrl-C ends a console program at once.
void output_content_known(OutputFile& /*out*/) {}

bool output_write(OutputFile& out, const char* bytes, std::size_t count) {
    while (out.error == 0 && count > 0) {
        unsigned chunk = count > 0x10000000 ? 0x10000000U : static_cast<unsigned>(count);
        int written = _write(out.descriptor, bytes, chunk);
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
    if (error == 0 && out.beside && _commit(out.descriptor) != 0) error = errno;
    if (_close(out.descriptor) != 0 && error == 0) error = errno;
    out.descriptor = -1;
    if (out.beside) {
        if (error == 0 && MoveFileExW(wide_temporary, wide_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            error = EACCES;
        if (error != 0) _wunlink(wide_temporary);
    }
    errno = error;
    return error == 0;
}

void output_abandon(OutputFile& out) {
    if (out.error == 0) out.error = ECANCELED;
    output_close(out);
}

namespace {

bool are_one_file(HANDLE one, HANDLE other) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return GetFileInformationByHandle(one, &a) != 0 && GetFileInformationByHandle(other, &b) != 0 &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

HANDLE handle_of(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace

bool is_same_file(const char* name, int descriptor) {
    wchar_t wide[kWidePathCapacity];
    if (!wide_file_name(name, wide, kWidePathCapacity)) return false;
    HANDLE named = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    bool same = are_one_file(named, handle_of(descriptor));
    CloseHandle(named);
    return same;
}

bool is_same_file(int descriptor, int other) { return are_one_file(handle_of(descriptor), handle_of(other)); }
