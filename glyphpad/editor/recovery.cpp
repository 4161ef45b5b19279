#include "editor/recovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "files/file_kind.h"
#include "terminal.h"

namespace {

// Two slots, written in turn, each with its sequence number and a checksum: a
// write cut short (a kill in the middle of it) spoils only the newer one, and
// the older is read back instead. The first state goes to the first slot, so
// that from then on the file begins with its mark, and no command takes it for
// a font (nor writes over it). A slot holds the edit and its base, the font as
// the editor last read or wrote it, so that a recovery over a font saved since
// puts back only what the edit changed. A file an older editor left has slots
// of the edit alone, half as far apart: read too, the edit taken whole.
constexpr const char (&kMagic)[8] = kRecoveryMark;
constexpr std::size_t kStateSize = 4 + kFullFontSize + kGlyphCount;  // the length, the bytes, the pins
constexpr std::size_t kOldSlotSize = 8 + 4 + 4 + 8 + kFullFontSize + kGlyphCount + 8;
constexpr std::size_t kSlotSize = kOldSlotSize + kStateSize;
constexpr long long kOldSlotSpacing = 8192;
constexpr long long kSlotSpacing = 16384;
static_assert(kSlotSize <= kSlotSpacing && kOldSlotSize <= kOldSlotSpacing);
// After the two slots.
constexpr long long kScreenMarkAt = 2 * kSlotSpacing;
constexpr char kScreenMark[] = "onscreen";
constexpr int kScreenMarkLength = sizeof kScreenMark - 1;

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

void put_bytes(Slot& slot, const EditedFont& font) {
    slot.put(font.bytes, kFullFontSize);
    slot.put(font.pins, kGlyphCount);
}

void get_bytes(Slot& slot, EditedFont& font) {
    slot.get(font.bytes, kFullFontSize);
    slot.get(font.pins, kGlyphCount);
}

bool sound_length(long length) { return length >= 0 && length <= kFullFontSize; }

// As an older editor wrote them, the magic, the sequence number, the edit's
// length, the font's hash and the edit; then the base, and the checksum.
void fill_slot(Slot& slot, unsigned sequence, const EditedFont& font, const EditedFont& base,
               unsigned long long hash_of_font) {
    slot.put(kMagic, sizeof kMagic);
    slot.put_number(sequence, 4);
    slot.put_number(static_cast<unsigned long long>(font.length), 4);
    slot.put_number(hash_of_font, 8);
    put_bytes(slot, font);
    slot.put_number(static_cast<unsigned long long>(base.length), 4);
    put_bytes(slot, base);
    slot.put_number(font_hash(slot.bytes, slot.at), 8);
}

// The slot's state, if it holds a whole one (`with_base`: of this layout).
bool read_slot(Slot& slot, bool with_base, unsigned& sequence, KeptEdit& edit) {
    char magic[sizeof kMagic];
    slot.get(magic, sizeof magic);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    sequence = static_cast<unsigned>(slot.get_number(4));
    edit.font.length = static_cast<long>(slot.get_number(4));
    edit.font_hash = slot.get_number(8);
    get_bytes(slot, edit.font);
    edit.has_base = with_base;
    bool sound = sound_length(edit.font.length);
    if (with_base) {
        edit.base.length = static_cast<long>(slot.get_number(4));
        get_bytes(slot, edit.base);
        sound = sound && sound_length(edit.base.length);
    }
    unsigned long long sum = font_hash(slot.bytes, slot.at);
    return slot.get_number(8) == sum && sound;
}

}  // namespace

unsigned long long font_hash(const unsigned char* bytes, std::size_t count, unsigned long long hash) {
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

namespace {

// A name too long for the folder (a font's name a few bytes short of the
// longest a folder takes) gets one that fits every folder: its first bytes,
// cut where a character ends, and a hash of the whole, the same at every start.
bool shorten_the_name(RecoveryFile& file) {
    file.shortened = true;
    std::size_t folder = folder_length(file.path);
    const char* base = file.path + folder + 1;  // after the '.'
    std::size_t length = std::strlen(base) - (sizeof ".recovery" - 1);
    unsigned long long hash = font_hash(reinterpret_cast<const unsigned char*>(base), length);
    std::size_t kept = length < 64 ? length : 64;
    while (kept > 0 && (static_cast<unsigned char>(base[kept]) & 0xC0) == 0x80) --kept;
    if (kept == length) return false;
    std::snprintf(file.path + folder + 1 + kept, sizeof file.path - folder - 1 - kept, "~%016llx.recovery", hash);
    return true;
}

Hold hold(RecoveryFile& file, bool create) {
    Hold hold = hold_file(file.path, create, file.descriptor, file.found);
    if (hold == Hold::failed && errno == ENAMETOOLONG && !file.shortened && shorten_the_name(file))
        hold = hold_file(file.path, create, file.descriptor, file.found);
    return hold;
}

}  // namespace

void name_recovery_file(const char* font_name, RecoveryFile& file) {
    file = RecoveryFile{};
    file.descriptor = -1;
    char target[kPathCapacity];
    const char* name = file_behind_links(font_name, target) ? target : font_name;
    std::size_t folder = folder_length(name);
    std::size_t length = std::strlen(name + folder);
    if (folder + 1 + length + sizeof ".recovery" > sizeof file.path) {
        file.unkept = Unkept::no_room;
        return;
    }
    std::memcpy(file.path, name, folder);
    file.path[folder] = '.';
    std::memcpy(file.path + folder + 1, name + folder, length);
    std::memcpy(file.path + folder + 1 + length, ".recovery", sizeof ".recovery");
}

Found find_kept_edit(RecoveryFile& file, KeptEdit& edit) {
    if (file.unkept == Unkept::no_room) return Found::nothing;
    switch (hold(file, false)) {
        case Hold::taken:
            break;
        case Hold::missing:
            return Found::nothing;
        case Hold::held_elsewhere:
            return Found::held_elsewhere;
        case Hold::not_own:
            file.unkept = Unkept::not_own;
            return Found::not_own;
        case Hold::failed:
            if (errno != ENAMETOOLONG) return Found::unreadable;
            file.unkept = Unkept::failed;  // no name fits: said at the first change
            file.error = errno;
            return Found::nothing;
    }
    bool found = false;
    static Slot slot;
    static KeptEdit candidate;
    for (bool with_base : {true, false}) {
        std::size_t size = with_base ? kSlotSize : kOldSlotSize;
        for (long long offset : {0LL, with_base ? kSlotSpacing : kOldSlotSpacing}) {
            slot.at = 0;
            unsigned sequence = 0;
            if (read_held(file.descriptor, offset, slot.bytes, size) != static_cast<long>(size) ||
                !read_slot(slot, with_base, sequence, candidate))
                continue;
            if (found && sequence < file.sequence) continue;
            found = true;
            file.sequence = sequence;
            edit = candidate;
        }
        if (found) break;
    }
    unsigned char mark[kScreenMarkLength];
    edit.screen_left = read_held(file.descriptor, kScreenMarkAt, mark, sizeof mark) == kScreenMarkLength &&
                       std::memcmp(mark, kScreenMark, sizeof mark) == 0;
    static const unsigned char kCleared[kScreenMarkLength] = {};
    if (edit.screen_left) write_held(file.descriptor, kScreenMarkAt, kCleared, sizeof kCleared);
    return found ? Found::edit : Found::damaged;
}

bool keep_edit(RecoveryFile& file, const EditedFont& font, const EditedFont& base, unsigned long long hash_of_font) {
    if (file.unkept == Unkept::no_room) return false;
    // Removed or replaced behind the editor's back (a cleaner of dot files, say):
    // let go, and made again, or told why it cannot be.
    if (file.descriptor >= 0 && held_file_gone(file.descriptor, file.path)) {
        let_go(file.descriptor);
        file.descriptor = -1;
        file.screen_marked = false;
        terminal_clears_nothing_at_end();
    }
    if (file.descriptor < 0) {
        switch (hold(file, true)) {
            case Hold::taken:
                file.sequence = 0;
                break;
            case Hold::held_elsewhere:
                file.unkept = Unkept::held_elsewhere;
                return false;
            case Hold::not_own:
                file.unkept = Unkept::not_own;
                return false;
            case Hold::missing:
            case Hold::failed:
                file.error = errno;
                file.unkept = errno == EEXIST ? Unkept::left_behind : Unkept::failed;
                return false;
        }
    }
    static Slot slot;
    slot.at = 0;
    ++file.sequence;
    fill_slot(slot, file.sequence, font, base, hash_of_font);
    if (!write_held(file.descriptor, file.sequence % 2 == 1 ? 0 : kSlotSpacing, slot.bytes, kSlotSize)) {
        file.error = errno;
        file.unkept = Unkept::failed;
        // A first state cut short (a full disk) holds nothing, and would only
        // take the room the save needs: gone, and tried again at the next change.
        if (file.sequence == 1) {
            let_go_and_remove(file.descriptor, file.path);
            file.descriptor = -1;
        }
        return false;
    }
    file.unkept = Unkept::no;
    file.error = 0;
    // Put once, where the terminal clears it at the end (nothing clears it on
    // a system without a watcher): until then nothing writes it again.
    if (!file.screen_marked && terminal_clears_at_end(file.path, kScreenMark, kScreenMarkAt, kScreenMarkLength))
        file.screen_marked = write_held(file.descriptor, kScreenMarkAt,
                                        reinterpret_cast<const unsigned char*>(kScreenMark), kScreenMarkLength);
    return true;
}

void drop_kept_edit(RecoveryFile& file) {
    if (file.unkept != Unkept::no_room) file.unkept = Unkept::no;
    if (file.descriptor < 0) return;
    let_go_and_remove(file.descriptor, file.path);
    file.descriptor = -1;
    file.sequence = 0;
    // Another editor may make a file of that name, its mark its own.
    if (file.screen_marked) terminal_clears_nothing_at_end();
    file.screen_marked = false;
}

void leave_kept_edit(RecoveryFile& file) {
    let_go(file.descriptor);
    file.descriptor = -1;
}

void describe_not_own(const RecoveryFile& file, const char* then, char* text, std::size_t size) {
    const FoundFile& found = file.found;
    if (found.kind == FoundKind::link)
        std::snprintf(text, size, "%s is a symbolic link%s", file.path, then);
    else if (found.kind != FoundKind::regular)
        std::snprintf(text, size, "%s is not a regular file%s", file.path, then);
    else if (!found.users && found.owner_name[0] != '\0')
        std::snprintf(text, size, "%s is %s's (user %u), not yours%s", file.path, found.owner_name, found.owner, then);
    else if (!found.users)
        std::snprintf(text, size, "%s is user %u's, not yours%s", file.path, found.owner, then);
    else
        std::snprintf(text, size, "%s has mode %04o, not 0600%s", file.path, found.mode, then);
}

bool tell_unkept(const RecoveryFile& file, const char* font_name, char* text, std::size_t size) {
    switch (file.unkept) {
        case Unkept::no:
            return false;
        case Unkept::held_elsewhere:
            std::snprintf(text, size, "another glyphpad holds %s: the edit is not kept", file.path);
            return true;
        case Unkept::left_behind:
            std::snprintf(text, size, "%s holds an edit another glyphpad left: this one is not kept", file.path);
            return true;
        case Unkept::not_own:
            describe_not_own(file, ": the edit is not kept", text, size);
            return true;
        case Unkept::no_room:
            std::snprintf(text, size, "%s has a name too long for a recovery file beside it: the edit is not kept",
                          font_name);
            return true;
        case Unkept::failed:
            std::snprintf(text, size, "%s: %s: the edit is not kept", file.path,
                          std::strerror(file.error));
            return true;
    }
    return false;
}
