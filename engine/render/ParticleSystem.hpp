#pragma once
// A CPU particle emitter: particles born at a rate (and in bursts) inside a cone around the emitter's
// forward axis, moving under gravity and drag, with size and color over their life, optionally drawn as
// streaks along their velocity. A global budget scales every system's capacity (quality settings).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace slipway {

struct ColorKey {
    float time = 0.0f;  // 0 at birth, 1 at death
    glm::vec4 color{1.0f};
};

// Up to four keys, linearly blended; fewer keys hold the end values.
struct ColorOverLife {
    std::array<ColorKey, 4> keys{{{0.0f, glm::vec4(1.0f)}, {1.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f)}}};
    int count = 2;
    glm::vec4 Evaluate(float t) const;
};

struct ParticleSettings {
    float rate = 10.0f;               // particles per second while emitting
    float lifetime = 2.0f;            // seconds
    float lifetimeRandomness = 0.0f;  // fraction: 0.25 gives lifetimes within +-25 %
    float speed = 1.0f;               // start speed, world units per second
    float speedRandomness = 0.0f;     // fraction, like lifetimeRandomness
    float startSize = 0.2f;           // world units across
    float endSize = 0.2f;
    ColorOverLife color;
    float coneAngle = 25.0f;           // degrees from the forward axis; 180 emits in every direction
    float shapeRadius = 0.0f;          // particles are born anywhere within this sphere around the emitter
    glm::vec3 gravity{0.0f};           // world units per second squared
    float drag = 0.0f;                 // air resistance: speed decays as exp(-drag * seconds)
    std::uint32_t maxParticles = 256;  // before the global budget
    bool looping = true;
    float duration = 5.0f;  // seconds of emission when not looping
    int burst = 0;          // particles emitted at once on every Play
    // Seconds of motion a particle is stretched over, drawn from where it was to where it is; 0 draws
    // round particles.
    float streak = 0.0f;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
};

// Storage is fixed at maxParticles when the settings are applied, so updating never allocates.
class ParticleSystem {
public:
    explicit ParticleSystem(const ParticleSettings& settings = {}, std::uint32_t seed = 1);

    // Scales every system's maxParticles (0 draws no particles, 1 as authored, at most 4). Systems take
    // a new budget at their next update; only then does their storage change.
    static void SetBudget(float factor);
    static float Budget();
    // maxParticles under the current budget.
    std::uint32_t Capacity() const { return m_capacity; }

    void SetSettings(const ParticleSettings& settings);
    const ParticleSettings& Settings() const { return m_settings; }
    // Where new particles are born (world space); particles already alive keep their own motion.
    void SetPose(glm::vec3 position, glm::quat rotation);
    glm::vec3 Position() const { return m_position; }

    void Play();  // starts emitting again from the start of its duration, with its burst
    void Stop();  // no new particles; those alive finish their lives
    void Clear();
    bool IsEmitting() const { return m_emitting; }
    bool IsAlive() const { return m_emitting || !m_particles.empty(); }

    void Update(float deltaTime);
    // Emits now regardless of rate; beyond maxParticles the extra ones are dropped.
    void Emit(int count);

    std::span<const Particle> Particles() const { return m_particles; }
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    float Random01();
    void Spawn();
    void ApplyCapacity();

    ParticleSettings m_settings;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_budgetGeneration = 0;
    std::vector<Particle> m_particles;
    glm::vec3 m_position{0.0f};
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_emitDebt = 0.0f;
    float m_elapsed = 0.0f;
    bool m_emitting = true;
    std::uint32_t m_random;
};

}  // namespace slipway
