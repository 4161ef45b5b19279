// Where a calculator font's parts lie in its bytes, for the code that reads or
// writes the file whole (dump, build, import) rather than walking it.
#pragma once

#include <cstddef>

#include "fontfile.h"

inline unsigned char* record_of(unsigned char* bytes, int index) {
    return bytes + kRecordsOffset + static_cast<std::size_t>(index) * kRecordLength;
}
inline const unsigned char* record_of(const unsigned char* bytes, int index) {
    return bytes + kRecordsOffset + static_cast<std::size_t>(index) * kRecordLength;
}

// The bytes after a font's last record that glyphpad holds, at most (a text's
// tail is streamed, and holds any number): what --onto and the editor read.
constexpr std::size_t kLongestTail = std::size_t{1} << 20;

// The header bytes the programs skip.
struct ByteRange {
    int first;
    int end;  // one past the last
};
constexpr ByteRange kSkippedBytes[] = {
    {0, kFolderOffset},
    {kFolderOffset + kNameLength, kNameOffset},
    {kNameOffset + kNameLength, kRecordsOffset},
};
