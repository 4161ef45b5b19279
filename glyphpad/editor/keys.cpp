#include "editor/keys.h"

#include "base/utf8.h"

namespace {

Key named(KeyName name, bool shift = false) { return Key{name, 0, shift, MouseAction::press, 0, 0, 0}; }

Key character(char32_t code) { return Key{KeyName::character, code, false, MouseAction::press, 0, 0, 0}; }

// The parameters of a control sequence: numbers split by ';', up to three.
struct Parameters {
    int values[3] = {0, 0, 0};
    int count = 0;
    bool private_marker = false;  // '<', as a mouse report begins
};

Parameters parameters_of(const unsigned char* at, const unsigned char* end) {
    Parameters found;
    if (at < end && *at == '<') {
        found.private_marker = true;
        ++at;
    }
    for (; at < end; ++at) {
        if (found.count == 0) found.count = 1;
        if (*at == ';') {
            if (found.count == 3) break;
            ++found.count;
        } else if (*at >= '0' && *at <= '9' && found.values[found.count - 1] < 100000) {
            found.values[found.count - 1] = found.values[found.count - 1] * 10 + (*at - '0');
        }
    }
    return found;
}

// "ESC [ < b ; x ; y M" (a press or a drag) or "... m" (a release).
Key mouse_key(const Parameters& p, unsigned char final) {
    int button = p.values[0];
    // The wheel's sideways ticks (66, 67) and the buttons past it (128 on: back, forward) are no use here.
    if ((button & 128) != 0 || ((button & 64) != 0 && (button & 3) > 1)) return named(KeyName::unknown);
    Key key = named(KeyName::mouse);
    key.button = button & 3;
    key.column = p.values[1] - 1;
    key.row = p.values[2] - 1;
    if ((button & 64) != 0) {
        key.action = key.button == 0 ? MouseAction::wheel_up : MouseAction::wheel_down;
    } else if (final == 'm') {
        key.action = MouseAction::release;
    } else {
        key.action = (button & 32) != 0 ? MouseAction::drag : MouseAction::press;
    }
    return key;
}

// The keys a control sequence's final byte names: "ESC [ A" or "ESC O A", with
// Shift told by its second parameter ("ESC [ 1;2A") where `shift_given` says so.
struct FinalByteKey {
    unsigned char final;
    KeyName name;
    bool shift_given;  // the parameter may add Shift
    bool shift;        // Shift always (Shift-Tab's "ESC [ Z")
};
constexpr FinalByteKey kFinalByteKeys[] = {
    {'A', KeyName::up, true, false},    {'B', KeyName::down, true, false}, {'C', KeyName::right, true, false},
    {'D', KeyName::left, true, false},  {'H', KeyName::home, false, false}, {'F', KeyName::end, false, false},
    {'P', KeyName::f1, false, false},   {'Z', KeyName::tab, false, true},
};

// The keys "ESC [ n ~" names by its number n.
struct NumberedKey {
    int number;
    KeyName name;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, KeyName::home},      {7, KeyName::home},      {4, KeyName::end},
    {8, KeyName::end},       {3, KeyName::delete_key}, {5, KeyName::page_up},
    {6, KeyName::page_down}, {11, KeyName::f1},        {200, KeyName::paste_begins},
    {201, KeyName::paste_ends},
};

// After "ESC [" or "ESC O": the parameters, then the final byte.
Key sequence_key(const unsigned char* at, const unsigned char* end) {
    if (at == end) return named(KeyName::unknown);
    unsigned char final = end[-1];
    Parameters p = parameters_of(at, end - 1);
    if (p.private_marker) return (final == 'M' || final == 'm') && p.count == 3 ? mouse_key(p, final) : named(KeyName::unknown);
    bool shift = p.count >= 2 && ((p.values[1] - 1) & 1) != 0;  // "1;2A": Shift with the arrow
    for (const FinalByteKey& key : kFinalByteKeys)
        if (key.final == final) return named(key.name, key.shift || (key.shift_given && shift));
    if (final != '~') return named(KeyName::unknown);
    for (const NumberedKey& key : kNumberedKeys)
        if (key.number == p.values[0]) return named(key.name);
    return named(KeyName::unknown);
}

// One byte's key: a character, Ctrl with a letter, or a key of its own.
Key byte_key(unsigned char byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return named(KeyName::enter);
        case '\t':
            return named(KeyName::tab);
        case 0x7F:
        case 0x08:
            return named(KeyName::backspace);
        case 0x1B:
            return named(KeyName::escape);
        default:
            break;
    }
    if (byte >= 1 && byte <= 26) return Key{KeyName::control, static_cast<char32_t>('a' + byte - 1), false,
                                            MouseAction::press, 0, 0, 0};
    if (byte < 0x20 || (byte >= 0x80 && byte < 0xA0)) return named(KeyName::unknown);
    return character(byte);
}

// A character of several bytes in UTF-8; unknown if it is none.
Key utf8_key(const unsigned char* at, const unsigned char* end) {
    auto size = static_cast<std::size_t>(end - at);
    Utf8Character decoded = decode_utf8(at, size);
    if (decoded.code < 0 || decoded.length != size) return named(KeyName::unknown);
    return character(static_cast<char32_t>(decoded.code));
}

}  // namespace

int decode_keys(const KeyBytes& bytes, bool unicode, Key (&keys)[2]) {
    const unsigned char* at = bytes.bytes;
    const unsigned char* end = bytes.bytes + bytes.count;
    if (at == end) return 0;
    if (*at == 0x1B && end - at >= 2) {
        if (at[1] == '[' || at[1] == 'O') {
            // The old mouse form, "ESC [ M" and three bytes, is not asked for.
            keys[0] = end - at >= 3 && at[1] == '[' && at[2] == 'M' ? named(KeyName::unknown) : sequence_key(at + 2, end);
            return 1;
        }
        // Escape, then the key that followed it within the key gap.
        keys[0] = named(KeyName::escape);
        KeyBytes after{};
        for (const unsigned char* byte = at + 1; byte < end; ++byte) after.bytes[after.count++] = *byte;
        Key following[2];
        if (decode_keys(after, unicode, following) == 0) return 1;
        keys[1] = following[0];
        return 2;
    }
    if (*at >= 0x80 && unicode) {
        keys[0] = utf8_key(at, end);
    } else {
        keys[0] = byte_key(*at);
    }
    return 1;
}
