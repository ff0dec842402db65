#pragma once
// ParticleEmitter: a particle system at its object's pose (sparks, smoke, spray), advanced on scaled game
// time and drawn as camera-facing squares or streaks. Switching its object on starts it afresh (with its
// burst) when playOnAwake is set; switching it off ends every particle it had.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Texture.hpp"

namespace slipway::render {

class ParticleEmitter : public Component {
public:
    float rate = 10.0f;  // particles per second while emitting
    float lifetime = 2.0f;
    float lifetimeRandomness = 0.0f;  // fraction: 0.25 gives lifetimes within +-25 %
    float speed = 1.0f;
    float speedRandomness = 0.0f;
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color midColor{1.0f, 1.0f, 1.0f, 1.0f};
    float midColorTime = 0.0f;  // fraction of the life at which midColor is reached; 0 for none
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float coneAngle = 25.0f;   // degrees from the forward axis; 180 emits every way
    float shapeRadius = 0.0f;  // born anywhere within this sphere
    Vec3 gravity{0.0f};
    float drag = 0.0f;       // speed decays as exp(-drag * seconds)
    int burst = 0;           // particles at once each time it starts playing
    float streak = 0.0f;     // seconds of motion drawn as a streak along the velocity; 0: round
    int maxParticles = 256;  // scaled by the global particle budget (ParticleSystem::SetBudget)
    bool looping = true;
    float duration = 5.0f;  // seconds of emission when not looping
    bool playOnAwake = true;
    Asset<Texture> texture;  // empty: a soft round glow
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool additive = true;

    static void Reflect(ComponentBuilder<ParticleEmitter>& b);

    void Play();
    void Stop();  // no new particles; those alive finish
    void Clear();
    void Emit(int count);
    bool IsEmitting() const { return m_system.IsEmitting(); }
    const ParticleSystem& System() const { return m_system; }
    // The render system's step: follows the object and ages the particles.
    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ParticleSettings Settings() const;
    ParticleSystem m_system;
};

}  // namespace slipway::render
