#include "game/machines/water/TankMovement.hpp"

#include "engine/anim/Animation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/audio/GamePlaySoundManager.hpp"
#include "game/audio/SoundManager.hpp"

#include <algorithm>
#include <cmath>

namespace slipway::game {

namespace {
constexpr const char* kClips[] = {TankMovement::kLeftRails, TankMovement::kRightRails,
                                  TankMovement::kBothRails};
}

void TankMovement::Reflect(ComponentBuilder<TankMovement>& b) {
    SLIPWAY_FIELD(b, animationSpeed);
    SLIPWAY_FIELD(b, speed);
    SLIPWAY_METHOD(b, PlayRailAnimation);
}

void TankMovement::Start() {
    m_animation = gameObject().GetComponentInChildren<Animation>();
    Animation* anim = m_animation.Get();
    if (!anim) return;
    anim->Play();
    // A missing clip is passed over here; PlayClip reports it when it is first wanted.
    for (const char* clip : kClips)
        if (anim->GetState(clip)) anim->SetSpeed(clip, 0.0f);
}

void TankMovement::Update() {
    horizontal = Input::GetAxis("Horizontal");
    vertical = Input::GetAxis("Vertical");
    if (m_animation) PlayRailAnimation();
    Engine(std::abs(horizontal) > 0.05f || std::abs(vertical) > 0.05f);
}

void TankMovement::OnDisable() {
    Engine(false);
}

void TankMovement::Engine(bool on) {
    if (!on && !m_engineOn) return;  // quiet, and was already: nothing to tell the sound manager
    m_engineOn = on;
    SoundManager* sounds = SoundManager::instance.Get();
    GamePlaySoundManager* gameplay = sounds ? sounds->gamePlaySoundManager.Get() : nullptr;
    if (!gameplay) return;
    float pitch = kIdlePitch;
    if (const auto* body = gameObject().GetComponent<Rigidbody>())
        pitch +=
            (kTopPitch - kIdlePitch) * std::clamp(glm::length(body->velocity()) / kFullSpeed, 0.0f, 1.0f);
    gameplay->PlayTankEngineSound(on, pitch);
}

void TankMovement::PlayRailAnimation() {
    // The right-hand value is negated so that both turning clips run the same way. With the
    // default factors 0.1 and 10, an axis of -0.5 plays the left clip at -0.5, and an axis of 0.5
    // plays the right clip at -0.5 too.
    if (horizontal < 0.0f)
        PlayClip(kLeftRails, animationSpeed * speed * horizontal);
    else if (horizontal > 0.0f)
        PlayClip(kRightRails, -(animationSpeed * speed * horizontal));
    else
        PlayClip(kBothRails, animationSpeed * speed * vertical);
}

void TankMovement::PlayClip(const char* name, float playbackSpeed) {
    Animation* anim = m_animation.Get();
    if (!anim) return;
    // A clip the vehicle lacks is said once, not every frame.
    if (!anim->GetState(name)) {
        // This compares pointers, not text, so callers must pass the class's own constants;
        // another pointer would count as the clip for both tracks.
        const size_t i = name == kLeftRails ? 0 : name == kRightRails ? 1 : 2;
        if (!m_missingLogged[i])
            Log::Error("TankMovement on '{}': the animation has no clip \"{}\"; the tracks stand still",
                       gameObject().name(), name);
        m_missingLogged[i] = true;
        return;
    }
    anim->Play(name);
    anim->SetSpeed(name, playbackSpeed);
}

}  // namespace slipway::game
