#include "engine/store/Preferences.hpp"

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/store/DataDirectory.hpp"

namespace slipway {

Preferences& Preferences::For(World& world) {
    if (auto* p = world.GetSystem<Preferences>()) return *p;
    return world.AddSystem<Preferences>();
}

void Preferences::DeclareAll(UserPreferences& p) {
    p.DeclareString(pref::kQuality, "auto", {"auto", "low", "medium", "high"});
    p.DeclareFloat(pref::kRenderScale, 1.0, 0.5, 1.0);
    p.DeclareString(pref::kShadows, "auto", {"auto", "on", "off"});
    p.DeclareString(pref::kAmbientOcclusion, "auto", {"auto", "on", "off"});
    p.DeclareBool(pref::kFullscreen, false);
    p.DeclareBool(pref::kVsync, true);
    p.DeclareInt(pref::kFrameCap, pref::kFrameCapHigh, pref::kFrameCapLow, pref::kFrameCapHigh);
    p.DeclareInt(pref::kWindowWidth, 1280, 320, 16384);
    p.DeclareInt(pref::kWindowHeight, 720, 240, 16384);
    p.DeclareFloat(pref::kCameraSensitivity, 1.0, 0.25, 3.0);
    p.DeclareBool(pref::kInvertCameraX, false);
    p.DeclareBool(pref::kInvertCameraY, false);
    p.DeclareBool(pref::kHookView, true);
    p.DeclareFloat(pref::kControlSize, 1.0, 0.75, 1.25);
    p.DeclareFloat(pref::kControlOpacity, 1.0, 0.3, 1.0);
    p.DeclareBindings(pref::kKeyboardBindings);
    p.DeclareBindings(pref::kGamepadBindings);
}

void Preferences::Load(UserPreferences& p, const std::string& path) {
    p.Load(path);
    const int cap = p.GetInt(pref::kFrameCap);
    if (cap != pref::kFrameCapLow && cap != pref::kFrameCapHigh) {
        Log::Error("preferences {}:/{}: expected {} or {}, got {}; using the default {}", path,
                   pref::kFrameCap, pref::kFrameCapLow, pref::kFrameCapHigh, cap, pref::kFrameCapHigh);
        p.Reset(pref::kFrameCap);
    }
}

std::string Preferences::DefaultPath() {
    return (std::filesystem::path(DataDirectory::UserConfigDir()) / "preferences.json").string();
}

Preferences::Preferences() : m_own(std::make_unique<UserPreferences>()) {
    DeclareAll(*m_own);
    m_current = m_own.get();
}

Preferences::~Preferences() = default;

void Preferences::Use(UserPreferences* prefs) {
    m_current = prefs ? prefs : m_own.get();
}

namespace {
UserPreferences::Value Read(const UserPreferences& p, const std::string& key, size_t kind) {
    switch (kind) {
        case 0:
            return p.GetBool(key);
        case 1:
            return p.GetInt(key);
        case 2:
            return p.GetFloat(key);
        default:
            return p.GetString(key);
    }
}
}  // namespace

bool Preferences::Set(const std::string& key, UserPreferences::Value value) {
    // What the run sees may differ from what is stored (a command-line value): a change of either counts.
    const size_t kind = value.index();
    const UserPreferences::Value before = Read(*m_current, key, kind);
    const bool stored = m_current->Set(key, std::move(value));
    if (stored) m_current->Save();
    const bool seen = Read(*m_current, key, kind) != before;
    if (stored || seen) Changed(key);
    return stored || seen;
}

void Preferences::Changed(const std::string& key) {
    // A listener may add or remove listeners; walk a copy.
    const auto listeners = m_listeners;
    for (const auto& [id, fn] : listeners) fn(key);
}

int Preferences::Listen(Listener listener) {
    m_listeners.emplace_back(m_nextId, std::move(listener));
    return m_nextId++;
}

void Preferences::Unlisten(int id) {
    std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
}

}  // namespace slipway
