#include "engine/input/Key.hpp"

#include <array>
#include <string>
#include <unordered_map>

namespace slipway {
namespace {

// The name views string literals, so a view that KeyName returns from here stays valid for the
// whole run.
struct KeyNameEntry {
    std::string_view name;
    Key key;
};

// The first entry for a key is its canonical name; later ones are aliases.
constexpr KeyNameEntry kNames[] = {
    {"A", Key::A},
    {"B", Key::B},
    {"C", Key::C},
    {"D", Key::D},
    {"E", Key::E},
    {"F", Key::F},
    {"G", Key::G},
    {"H", Key::H},
    {"I", Key::I},
    {"J", Key::J},
    {"K", Key::K},
    {"L", Key::L},
    {"M", Key::M},
    {"N", Key::N},
    {"O", Key::O},
    {"P", Key::P},
    {"Q", Key::Q},
    {"R", Key::R},
    {"S", Key::S},
    {"T", Key::T},
    {"U", Key::U},
    {"V", Key::V},
    {"W", Key::W},
    {"X", Key::X},
    {"Y", Key::Y},
    {"Z", Key::Z},
    {"1", Key::Digit1},
    {"2", Key::Digit2},
    {"3", Key::Digit3},
    {"4", Key::Digit4},
    {"5", Key::Digit5},
    {"6", Key::Digit6},
    {"7", Key::Digit7},
    {"8", Key::Digit8},
    {"9", Key::Digit9},
    {"0", Key::Digit0},
    {"Digit1", Key::Digit1},
    {"Digit2", Key::Digit2},
    {"Digit3", Key::Digit3},
    {"Digit4", Key::Digit4},
    {"Digit5", Key::Digit5},
    {"Digit6", Key::Digit6},
    {"Digit7", Key::Digit7},
    {"Digit8", Key::Digit8},
    {"Digit9", Key::Digit9},
    {"Digit0", Key::Digit0},
    {"Return", Key::Return},
    {"Enter", Key::Return},
    {"Escape", Key::Escape},
    {"Esc", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Space", Key::Space},
    {"Minus", Key::Minus},
    {"-", Key::Minus},
    {"Equals", Key::Equals},
    {"=", Key::Equals},
    {"LeftBracket", Key::LeftBracket},
    {"[", Key::LeftBracket},
    {"RightBracket", Key::RightBracket},
    {"]", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"\\", Key::Backslash},
    {"Semicolon", Key::Semicolon},
    {";", Key::Semicolon},
    {"Quote", Key::Quote},
    {"'", Key::Quote},
    {"Backquote", Key::Backquote},
    {"`", Key::Backquote},
    {"Comma", Key::Comma},
    {",", Key::Comma},
    {"Period", Key::Period},
    {".", Key::Period},
    {"Slash", Key::Slash},
    {"/", Key::Slash},
    {"CapsLock", Key::CapsLock},
    {"F1", Key::F1},
    {"F2", Key::F2},
    {"F3", Key::F3},
    {"F4", Key::F4},
    {"F5", Key::F5},
    {"F6", Key::F6},
    {"F7", Key::F7},
    {"F8", Key::F8},
    {"F9", Key::F9},
    {"F10", Key::F10},
    {"F11", Key::F11},
    {"F12", Key::F12},
    {"PrintScreen", Key::PrintScreen},
    {"ScrollLock", Key::ScrollLock},
    {"Pause", Key::Pause},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"PageUp", Key::PageUp},
    {"Delete", Key::Delete},
    {"End", Key::End},
    {"PageDown", Key::PageDown},
    {"Right", Key::Right},
    {"Left", Key::Left},
    {"Down", Key::Down},
    {"Up", Key::Up},
    {"RightArrow", Key::Right},
    {"LeftArrow", Key::Left},
    {"DownArrow", Key::Down},
    {"UpArrow", Key::Up},
    {"NumLock", Key::NumLock},
    {"NumLockClear", Key::NumLock},
    {"KeypadDivide", Key::KeypadDivide},
    {"Keypad/", Key::KeypadDivide},
    {"KeypadMultiply", Key::KeypadMultiply},
    {"Keypad*", Key::KeypadMultiply},
    {"KeypadMinus", Key::KeypadMinus},
    {"Keypad-", Key::KeypadMinus},
    {"KeypadPlus", Key::KeypadPlus},
    {"Keypad+", Key::KeypadPlus},
    {"KeypadEnter", Key::KeypadEnter},
    {"Keypad1", Key::Keypad1},
    {"Keypad2", Key::Keypad2},
    {"Keypad3", Key::Keypad3},
    {"Keypad4", Key::Keypad4},
    {"Keypad5", Key::Keypad5},
    {"Keypad6", Key::Keypad6},
    {"Keypad7", Key::Keypad7},
    {"Keypad8", Key::Keypad8},
    {"Keypad9", Key::Keypad9},
    {"Keypad0", Key::Keypad0},
    {"KeypadPeriod", Key::KeypadPeriod},
    {"Keypad.", Key::KeypadPeriod},
    {"Menu", Key::Menu},
    {"Back", Key::Back},
    {"ACBack", Key::Back},
    {"LeftControl", Key::LeftControl},
    {"LeftCtrl", Key::LeftControl},
    {"LeftShift", Key::LeftShift},
    {"LeftAlt", Key::LeftAlt},
    {"LeftGui", Key::LeftGui},
    {"RightControl", Key::RightControl},
    {"RightCtrl", Key::RightControl},
    {"RightShift", Key::RightShift},
    {"RightAlt", Key::RightAlt},
    {"RightGui", Key::RightGui},
    {"Mouse0", Key::Mouse0},
    {"Mouse1", Key::Mouse1},
    {"Mouse2", Key::Mouse2},
    {"Mouse3", Key::Mouse3},
    {"Mouse4", Key::Mouse4},
};

// Lower-cases ASCII and drops spaces into buf; returns false if the result does not fit.
template <size_t N>
bool Normalize(std::string_view in, std::array<char, N>& buf, size_t& len) {
    // Reset here, so the caller's old length doesn't matter; after a false return it counts the
    // characters stored before space ran out.
    len = 0;
    for (char c : in) {
        if (c == ' ') continue;
        // Checked after spaces are skipped, so only kept characters count: 32 of them fill a
        // 32-character buffer and the 33rd fails.
        if (len == N) return false;
        // Only A to Z change; digits, punctuation and bytes outside ASCII pass through, so "Keypad
        // +" becomes "keypad+".
        buf[len++] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return true;
}

// Being transparent, together with std::equal_to<>, lets find take a string_view without building
// a std::string. Stored strings are hashed as views too, so equal text gives equal hashes.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The static local is initialised once, on the first call, even if several threads arrive
// together.
const std::unordered_map<std::string, Key, StringHash, std::equal_to<>>& NameTable() {
    static const auto table = [] {
        std::unordered_map<std::string, Key, StringHash, std::equal_to<>> t;
        for (const auto& e : kNames) {
            std::array<char, 32> buf{};
            size_t len = 0;
            // The result is not checked, so names in the list must stay within 32 characters,
            // spaces aside.
            Normalize(e.name, buf, len);
            // emplace keeps the existing entry if two names fold to the same text, so the earlier
            // one in the list wins.
            t.emplace(std::string(buf.data(), len), e.key);
        }
        return t;
    }();
    return table;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::array<char, 32> buf{};
    size_t len = 0;
    // A name that is empty or all spaces, or too long for the buffer, ends here without touching
    // the table.
    if (!Normalize(name, buf, len) || len == 0) return std::nullopt;
    const auto& table = NameTable();
    auto it = table.find(std::string_view(buf.data(), len));
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string_view KeyName(Key key) {
    // Stops at the first match: Key::Digit1 gives "1", not "Digit1", so moving an alias ahead of
    // its canonical name changes the result.
    for (const auto& e : kNames)
        if (e.key == key) return e.name;
    return {};
}

}  // namespace slipway
