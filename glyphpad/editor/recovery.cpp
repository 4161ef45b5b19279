#include "editor/recovery.h"

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "held_file.h"

namespace {

// Two slots, written in turn, each with its sequence number and a checksum: a
// write cut short (a kill in the middle of it) spoils only the newer one, and
// the older is read back instead.
constexpr char kMagic[8] = {'g', 'p', 'r', 'e', 'c', 'o', 'v', '1'};
constexpr long long kSlotSpacing = 8192;
constexpr std::size_t kSlotSize = 8 + 4 + 4 + 8 + kFullFontSize + kGlyphCount + 8;

// Initialised, so that a static one is constant-initialised: no guard and no
// C++ runtime support.
struct Slot {
    unsigned char bytes[kSlotSize] = {};
    std::size_t at = 0;

    void put(const void* from, std::size_t count) {
        std::memcpy(bytes + at, from, count);
        at += count;
    }
    void put_number(unsigned long long value, int count) {
        for (int i = 0; i < count; ++i) bytes[at++] = static_cast<unsigned char>(value >> (8 * i));
    }
    void get(void* to, std::size_t count) {
        std::memcpy(to, bytes + at, count);
        at += count;
    }
    unsigned long long get_number(int count) {
        unsigned long long value = 0;
        for (int i = 0; i < count; ++i) value |= static_cast<unsigned long long>(bytes[at++]) << (8 * i);
        return value;
    }
};

void fill_slot(Slot& slot, unsigned sequence, const EditedFont& font, unsigned long long hash_of_font) {
    slot.put(kMagic, sizeof kMagic);
    slot.put_number(sequence, 4);
    slot.put_number(static_cast<unsigned long long>(font.length), 4);
    slot.put_number(hash_of_font, 8);
    slot.put(font.bytes, kFullFontSize);
    slot.put(font.pins, kGlyphCount);
    slot.put_number(font_hash(slot.bytes, slot.at), 8);
}

// The slot's state, if it holds a whole one.
bool read_slot(Slot& slot, unsigned& sequence, KeptEdit& edit) {
    char magic[sizeof kMagic];
    slot.get(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    sequence = static_cast<unsigned>(slot.get_number(4));
    auto length = static_cast<long>(slot.get_number(4));
    edit.font_hash = slot.get_number(8);
    slot.get(edit.font.bytes, kFullFontSize);
    slot.get(edit.font.pins, kGlyphCount);
    unsigned long long sum = font_hash(slot.bytes, slot.at);
    edit.font.length = length;
    return slot.get_number(8) == sum && length >= 0 && length <= kFullFontSize;
}

}  // namespace

unsigned long long font_hash(const unsigned char* bytes, std::size_t count, unsigned long long hash) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

bool name_recovery_file(const char* font_name, RecoveryFile& file) {
    file = RecoveryFile{};
    file.descriptor = -1;
    const char* base = font_name;
    for (const char* at = font_name; *at != '\0'; ++at)
        if (*at == '/' || *at == '\\') base = at + 1;
    std::size_t folder = static_cast<std::size_t>(base - font_name);
    std::size_t length = std::strlen(base);
    if (folder + 1 + length + sizeof ".recovery" > sizeof file.path) return false;
    std::memcpy(file.path, font_name, folder);
    file.path[folder] = '.';
    std::memcpy(file.path + folder + 1, base, length);
    std::memcpy(file.path + folder + 1 + length, ".recovery", sizeof ".recovery");
    return true;
}

Found find_kept_edit(RecoveryFile& file, KeptEdit& edit) {
    switch (hold_file(file.path, false, file.descriptor)) {
        case Hold::taken:
            break;
        case Hold::missing:
            return Found::nothing;
        case Hold::held_elsewhere:
            file.held_elsewhere = true;
            return Found::held_elsewhere;
        case Hold::failed:
            return Found::unreadable;
    }
    bool found = false;
    static Slot slot;
    static KeptEdit candidate;
    for (long long offset : {0LL, kSlotSpacing}) {
        slot.at = 0;
        unsigned sequence = 0;
        if (read_held(file.descriptor, offset, slot.bytes, kSlotSize) != static_cast<long>(kSlotSize) ||
            !read_slot(slot, sequence, candidate))
            continue;
        if (found && sequence < file.sequence) continue;
        found = true;
        file.sequence = sequence;
        edit = candidate;
    }
    return found ? Found::edit : Found::damaged;
}

bool keep_edit(RecoveryFile& file, const EditedFont& font, unsigned long long hash_of_font) {
    if (file.held_elsewhere) return false;
    if (file.descriptor < 0) {
        Hold hold = hold_file(file.path, true, file.descriptor);
        if (hold != Hold::taken) {
            file.held_elsewhere = hold == Hold::held_elsewhere || errno == EEXIST;
            file.error = errno;
            return false;
        }
    }
    static Slot slot;
    slot.at = 0;
    ++file.sequence;
    fill_slot(slot, file.sequence, font, hash_of_font);
    if (!write_held(file.descriptor, (file.sequence % 2) * kSlotSpacing, slot.bytes, kSlotSize)) {
        file.error = errno;
        return false;
    }
    file.error = 0;
    return true;
}

void drop_kept_edit(RecoveryFile& file) {
    if (file.descriptor < 0) return;
    let_go_and_remove(file.descriptor, file.path);
    file.descriptor = -1;
    file.sequence = 0;
}

void leave_kept_edit(RecoveryFile& file) {
    let_go(file.descriptor);
    file.descriptor = -1;
}
