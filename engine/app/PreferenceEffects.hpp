#pragma once
// PreferenceEffects: puts the preferences that take effect at once into the running engine: the
// player's key and gamepad bindings over the content's input map (content/input.json), and the orbit
// camera's sensitivity and inversion. It listens to the world's Preferences, so a change made on the
// settings screen applies in the same frame. (Fullscreen and shadows are the Display's own.)
#include "engine/core/World.hpp"
#include "engine/input/InputMap.hpp"

namespace slipway {

class PreferenceEffects : public WorldSystem {
public:
    // The world's effects; the first call reads content/input.json as the defaults and applies
    // everything once.
    static PreferenceEffects& For(World& world);
    // Replaces the defaults (tests, or a run with its own map) and applies again.
    void SetContentMap(InputMap map);
    // The map as the content gives it, before the player's bindings.
    const InputMap& ContentMap() const { return m_content; }

    PreferenceEffects();
    ~PreferenceEffects() override;
    // Applies every effect from the current preferences (the listener calls the part a key touches).
    void ApplyAll();

private:
    void Attach(World& world);
    void ApplyBindings();
    void ApplyLook();

    InputMap m_content;
    int m_listener = 0;
    World* m_attached = nullptr;
};

}  // namespace slipway
