#include "engine/app/PreferenceEffects.hpp"

#include <filesystem>

#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputBindings.hpp"
#include "engine/scene/Content.hpp"
#include "engine/store/Preferences.hpp"
#include "engine/ui/KeyHint.hpp"
#include "engine/vehicles/CameraLook.hpp"

namespace slipway {

PreferenceEffects& PreferenceEffects::For(World& world) {
    if (auto* e = world.GetSystem<PreferenceEffects>()) return *e;
    auto& e = world.AddSystem<PreferenceEffects>();
    if (auto path = Content::Resolve("input.json"); path && std::filesystem::exists(*path))
        e.m_content = InputMap::Load(*path);
    e.Attach(world);
    return e;
}

PreferenceEffects::PreferenceEffects() = default;

// The world drops its systems together after its objects, so nothing calls the listener any more.
PreferenceEffects::~PreferenceEffects() = default;

void PreferenceEffects::Attach(World& world) {
    m_attached = &world;
    m_listener = Preferences::For(world).Listen([this](const std::string& key) {
        if (key == pref::kKeyboardBindings || key == pref::kGamepadBindings)
            ApplyBindings();
        else if (key == pref::kCameraSensitivity || key == pref::kInvertCameraX ||
                 key == pref::kInvertCameraY)
            ApplyLook();
    });
    ApplyAll();
}

void PreferenceEffects::SetContentMap(InputMap map) {
    m_content = std::move(map);
    ApplyBindings();
}

void PreferenceEffects::ApplyAll() {
    ApplyBindings();
    ApplyLook();
}

void PreferenceEffects::ApplyBindings() {
    const UserPreferences& p = Preferences::For(*m_attached).Get();
    const std::string source = p.Path().empty() ? std::string("preferences") : p.Path();
    Input::Current().SetMap(InputBindings::Apply(m_content, p.GetBindings(pref::kKeyboardBindings),
                                                 p.GetBindings(pref::kGamepadBindings), source));
    // The key hints on the on-screen controls name the new keys at once (hidden ones too, for when they
    // show).
    std::vector<ui::KeyHint*> hints;
    for (size_t i = 0; i < m_attached->rootCount(); ++i)
        if (Object* root = m_attached->GetRoot(i)) root->GetComponentsInChildren<ui::KeyHint>(hints, true);
    for (ui::KeyHint* hint : hints) hint->Refresh();
}

void PreferenceEffects::ApplyLook() {
    const UserPreferences& p = Preferences::For(*m_attached).Get();
    CameraLook& look = CameraLook::For(*m_attached);
    look.sensitivity = float(p.GetFloat(pref::kCameraSensitivity));
    look.invertX = p.GetBool(pref::kInvertCameraX);
    look.invertY = p.GetBool(pref::kInvertCameraY);
}

}  // namespace slipway
