#include "engine/render/components/ParticleEmitter.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/RenderSystem.hpp"

namespace slipway::render {

void ParticleEmitter::Reflect(ComponentBuilder<ParticleEmitter>& b) {
    SLIPWAY_FIELD(b, rate);
    SLIPWAY_FIELD(b, lifetime);
    SLIPWAY_FIELD(b, lifetimeRandomness);
    SLIPWAY_FIELD(b, speed);
    SLIPWAY_FIELD(b, speedRandomness);
    SLIPWAY_FIELD(b, startSize);
    SLIPWAY_FIELD(b, endSize);
    SLIPWAY_FIELD(b, startColor);
    SLIPWAY_FIELD(b, midColor);
    SLIPWAY_FIELD(b, midColorTime);
    SLIPWAY_FIELD(b, endColor);
    SLIPWAY_FIELD(b, coneAngle);
    SLIPWAY_FIELD(b, shapeRadius);
    SLIPWAY_FIELD(b, gravity);
    SLIPWAY_FIELD(b, drag);
    SLIPWAY_FIELD(b, burst);
    SLIPWAY_FIELD(b, streak);
    SLIPWAY_FIELD(b, maxParticles);
    SLIPWAY_FIELD(b, looping);
    SLIPWAY_FIELD(b, duration);
    SLIPWAY_FIELD(b, playOnAwake);
    SLIPWAY_FIELD(b, texture);
    SLIPWAY_FIELD(b, tint);
    SLIPWAY_FIELD(b, additive);
    SLIPWAY_METHOD(b, Play);
    SLIPWAY_METHOD(b, Stop);
    SLIPWAY_METHOD(b, Clear);
    SLIPWAY_METHOD(b, Emit);
}

ParticleSettings ParticleEmitter::Settings() const {
    ParticleSettings s;
    s.rate = std::max(0.0f, rate);
    s.lifetime = std::max(0.01f, lifetime);
    s.lifetimeRandomness = std::clamp(lifetimeRandomness, 0.0f, 1.0f);
    s.speed = speed;
    s.speedRandomness = std::clamp(speedRandomness, 0.0f, 1.0f);
    s.startSize = std::max(0.0f, startSize);
    s.endSize = std::max(0.0f, endSize);
    s.color.keys[0] = {0.0f, {startColor.r, startColor.g, startColor.b, startColor.a}};
    s.color.count = 1;
    if (midColorTime > 0.0f && midColorTime < 1.0f)
        s.color.keys[size_t(s.color.count++)] = {midColorTime,
                                                 {midColor.r, midColor.g, midColor.b, midColor.a}};
    s.color.keys[size_t(s.color.count++)] = {1.0f, {endColor.r, endColor.g, endColor.b, endColor.a}};
    s.coneAngle = std::clamp(coneAngle, 0.0f, 180.0f);
    s.shapeRadius = std::max(0.0f, shapeRadius);
    s.gravity = gravity;
    s.drag = std::max(0.0f, drag);
    s.burst = std::clamp(burst, 0, 100000);
    s.streak = std::clamp(streak, 0.0f, 10.0f);
    s.maxParticles = std::uint32_t(std::clamp(maxParticles, 1, 100000));
    s.looping = looping;
    s.duration = std::max(0.0f, duration);
    return s;
}

void ParticleEmitter::Awake() {
    if (maxParticles < 1 || maxParticles > 100000)
        Log::Error("ParticleEmitter on '{}': maxParticles {} is outside 1 to 100000; clamped",
                   GetObject().name(), maxParticles);
    // Seeded by the object so that runs are reproducible.
    m_system = ParticleSystem(Settings(), GetObject().GetHandle().index + 1);
    m_system.SetPose(transform().position(), transform().rotation());
    m_system.Stop();  // OnEnable starts it
}

void ParticleEmitter::Play() {
    m_system.SetPose(transform().position(), transform().rotation());
    m_system.Play();
}

void ParticleEmitter::Stop() {
    m_system.Stop();
}
void ParticleEmitter::Clear() {
    m_system.Clear();
}
void ParticleEmitter::Emit(int count) {
    // The object may have moved since the last Advance, so the burst takes its present position
    // and rotation.
    m_system.SetPose(transform().position(), transform().rotation());
    m_system.Emit(count);
}

// Pose before update, so particles born in this step use where the object is now.
void ParticleEmitter::Advance(float deltaTime) {
    m_system.SetPose(transform().position(), transform().rotation());
    m_system.Update(deltaTime);
}

void ParticleEmitter::OnEnable() {
    RenderSystem::For(GetWorld()).Add(*this);
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    if (RenderSystem* system = GetWorld().GetSystem<RenderSystem>()) system->Remove(*this);
    // Particles are neither advanced nor drawn while off; they would come back frozen.
    m_system.Stop();
    m_system.Clear();
}

}  // namespace slipway::render
