// The calls the write policy (output_file.cpp) takes from Windows: the names as
// wide characters (wide_names.h), the file replaced with MoveFileExW.
#define _CRT_RAND_S  // rand_s, the system's random numbers

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "file_calls.h"
#include "output_file.h"
#include "wide_names.h"

namespace {

int translation(OutputKind kind) { return kind == OutputKind::text ? _O_TEXT : _O_BINARY; }

// A name as wide characters, or an empty one (which opens nothing).
struct WideName {
    wchar_t text[kWidePathCapacity];
    explicit WideName(const char* name) {
        if (!wide_file_name(name, text, kWidePathCapacity)) text[0] = L'\0';
    }
};

// The volume's serial number and both halves of the file index must agree, so two paths or hard
// links to one file compare equal. If either query fails the answer is false.
bool are_one_file(HANDLE one, HANDLE other) {
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    return GetFileInformationByHandle(one, &a) != 0 && GetFileInformationByHandle(other, &b) != 0 &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

HANDLE handle_of(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

}  // namespace

const char kFolderSeparators[] = "/\\";

bool look_at(const char* name, ExistingFile& file) {
    struct _stat64 status {};
    file = ExistingFile{};
    file.exists = _wstat64(WideName(name).text, &status) == 0;
    // A name that is not there is an answer, not a failure: true with `exists` false. Other errors
    // return false, so they are not taken for a free name.
    if (!file.exists) return errno == ENOENT;
    file.is_regular = (status.st_mode & _S_IFREG) != 0;
    return true;
}

// Mode 2 asks about writing. The runtime looks at the read-only attribute, not the access lists,
// so a later open can still be refused.
bool may_write(const char* name) { return _waccess(WideName(name).text, 2) == 0; }

bool follow_links(const char* name, char* target, std::size_t capacity, int& descriptor) {
    descriptor = -1;
    // The terminating zero needs room as well: a name of 9 characters takes a capacity of 10. No
    // link is resolved; the target is the name itself.
    if (std::strlen(name) >= capacity) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::strcpy(target, name);
    return true;
}

bool rename_refused(const char* /*folder*/, const ExistingFile& /*file*/) { return false; }

std::size_t longest_file_name(const char* /*folder*/) { return 255; }

int named_descriptor(const char* /*name*/) { return -1; }

int duplicate_for_writing(int descriptor, OutputKind kind) {
    int duplicate = _dup(descriptor);
    if (duplicate >= 0) _setmode(duplicate, translation(kind));
    return duplicate;
}

int create_exclusive(const char* path, unsigned /*mode*/, OutputKind kind) {
    // _O_EXCL makes the open fail when the path already exists, so a file found there is neither
    // opened nor emptied.
    return _wopen(WideName(path).text, _O_WRONLY | _O_CREAT | _O_EXCL | translation(kind), _S_IREAD | _S_IWRITE);
}

int open_for_writing(const char* name, bool /*exists*/, OutputKind kind) {
    // Without _O_TRUNC the old contents survive the open, until empty_the_file cuts them.
    return _wopen(WideName(name).text, _O_WRONLY | _O_CREAT | translation(kind), _S_IREAD | _S_IWRITE);
}

bool empty_the_file(int descriptor, long long& held) {
    // The length is taken before the cut, which would lose it; 0 stands in when it cannot be told.
    held = _filelengthi64(descriptor);
    if (held < 0) held = 0;
    return _chsize_s(descriptor, 0) == 0;
}

bool random_bytes(unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        unsigned random = 0;
        if (rand_s(&random) != 0) return false;
        // Only the low 8 bits of each random number are kept. After a failure the bytes already
        // filled in stay, so the result must be checked.
        bytes[i] = static_cast<unsigned char>(random);
    }
    return true;
}

bool take_the_place_of(int /*descriptor*/, const ExistingFile& /*old*/) { return true; }

long write_some(int descriptor, const char* bytes, std::size_t count) {
    // _write takes an unsigned count and returns an int, so one call is capped at 0x10000000 bytes
    // (256 MiB). A count of 0x30000000 needs at least three calls, each going on from what the
    // last one returned.
    return _write(descriptor, bytes, count > 0x10000000 ? 0x10000000U : static_cast<unsigned>(count));
}

bool flush_to_disk(int descriptor) { return _commit(descriptor) == 0; }

bool close_written(int descriptor) { return _close(descriptor) == 0; }

bool replace_file(const char* from, const char* to) {
    // No copying is allowed for, so a move to another volume fails: the new file has to be on the
    // volume of the one it replaces.
    if (MoveFileExW(WideName(from).text, WideName(to).text, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
        return true;
    // MoveFileExW reports through GetLastError and leaves errno alone, so errno is set here, to
    // the same value for every cause.
    errno = EACCES;
    return false;
}

void remove_file(const char* path) { _wunlink(WideName(path).text); }

bool is_same_file(const char* name, int descriptor) {
    // Access 0 asks for the file's attributes only, not its data, and FILE_FLAG_BACKUP_SEMANTICS
    // lets a directory be opened too.
    HANDLE named = CreateFileW(WideName(name).text, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) return false;
    bool same = are_one_file(named, handle_of(descriptor));
    CloseHandle(named);
    return same;
}

bool is_same_file(int descriptor, int other) { return are_one_file(handle_of(descriptor), handle_of(other)); }

// A console, rather than _isatty's any character device (NUL among them).
bool output_is_terminal(const OutputFile& out) {
    DWORD mode = 0;
    return GetConsoleMode(handle_of(out.descriptor), &mode) != 0;
}
