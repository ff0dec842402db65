#include "engine/render/ParticleSystem.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace slipway {
namespace {
std::atomic<float> g_budget{1.0f};
std::atomic<std::uint32_t> g_budgetGeneration{0};
}  // namespace

void ParticleSystem::SetBudget(float factor) {
    if (!std::isfinite(factor)) factor = 1.0f;
    g_budget = std::clamp(factor, 0.0f, 4.0f);
    ++g_budgetGeneration;
}

float ParticleSystem::Budget() {
    return g_budget;
}

void ParticleSystem::ApplyCapacity() {
    m_budgetGeneration = g_budgetGeneration;
    m_capacity = std::uint32_t(std::lround(double(m_settings.maxParticles) * double(g_budget.load())));
    m_particles.reserve(m_capacity);
    if (m_particles.size() > m_capacity) m_particles.resize(m_capacity);
}

glm::vec4 ColorOverLife::Evaluate(float t) const {
    const int n = std::clamp(count, 1, int(keys.size()));
    if (t <= keys[0].time) return keys[0].color;
    // Times must ascend, since the first key at or after t ends the segment. With keys at 0.2 and
    // 0.6, t = 0.3 blends a quarter of the way.
    for (int i = 1; i < n; ++i) {
        if (t <= keys[size_t(i)].time) {
            const ColorKey& a = keys[size_t(i - 1)];
            const ColorKey& b = keys[size_t(i)];
            const float span = b.time - a.time;
            return glm::mix(a.color, b.color, span > 0.0f ? (t - a.time) / span : 1.0f);
        }
    }
    return keys[size_t(n - 1)].color;
}

ParticleSystem::ParticleSystem(const ParticleSettings& settings, std::uint32_t seed)
    : m_random(seed ? seed : 1u) {
    SetSettings(settings);
}

void ParticleSystem::SetSettings(const ParticleSettings& settings) {
    m_settings = settings;
    m_settings.rate = std::max(m_settings.rate, 0.0f);
    m_settings.lifetime = std::max(m_settings.lifetime, 1e-3f);
    m_settings.color.count = std::clamp(m_settings.color.count, 1, int(m_settings.color.keys.size()));
    m_settings.drag = std::max(m_settings.drag, 0.0f);
    m_settings.shapeRadius = std::max(m_settings.shapeRadius, 0.0f);
    m_settings.streak = std::max(m_settings.streak, 0.0f);
    m_settings.burst = std::max(m_settings.burst, 0);
    ApplyCapacity();
}

void ParticleSystem::SetPose(glm::vec3 position, glm::quat rotation) {
    m_position = position;
    m_rotation = rotation;
}

void ParticleSystem::Play() {
    m_emitting = true;
    m_elapsed = 0.0f;
    Emit(m_settings.burst);
}

void ParticleSystem::Stop() {
    m_emitting = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
    m_emitDebt = 0.0f;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap and reproducible for a given seed, which keeps headless runs repeatable.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // The top 24 bits fit a float exactly, which keeps the result below 1.
    return float(m_random >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Spawn() {
    if (m_particles.size() >= m_capacity) return;
    // Uniform over the spherical cap of the cone.
    const float cosMax = std::cos(glm::radians(std::clamp(m_settings.coneAngle, 0.0f, 180.0f)));
    const float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * glm::two_pi<float>();
    const glm::vec3 local(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
    const float speed = m_settings.speed * (1.0f + m_settings.speedRandomness * (Random01() * 2.0f - 1.0f));
    const float life =
        m_settings.lifetime * (1.0f + m_settings.lifetimeRandomness * (Random01() * 2.0f - 1.0f));
    glm::vec3 start = m_position;
    if (m_settings.shapeRadius > 0.0f) {
        // Uniform in the ball: a random direction at a cube-root distributed distance.
        const float z = Random01() * 2.0f - 1.0f, a = Random01() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        start +=
            glm::vec3(r * std::cos(a), r * std::sin(a), z) * (m_settings.shapeRadius * std::cbrt(Random01()));
    }
    m_particles.push_back({start, m_rotation * local * speed, 0.0f, std::max(life, 1e-3f)});
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update(float deltaTime) {
    if (m_budgetGeneration != g_budgetGeneration) ApplyCapacity();
    if (deltaTime <= 0.0f) return;
    const float keep = m_settings.drag > 0.0f ? std::exp(-m_settings.drag * deltaTime) : 1.0f;
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + m_settings.gravity * deltaTime) * keep;
        p.position += p.velocity * deltaTime;
        ++i;
    }
    if (!m_emitting) return;
    float emitTime = deltaTime;
    if (!m_settings.looping) {
        emitTime = std::min(deltaTime, std::max(m_settings.duration - m_elapsed, 0.0f));
        m_elapsed += deltaTime;
        if (m_elapsed >= m_settings.duration) m_emitting = false;
    }
    m_emitDebt += m_settings.rate * emitTime;
    while (m_emitDebt >= 1.0f) {
        m_emitDebt -= 1.0f;
        Spawn();
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    return m_settings.color.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return glm::mix(m_settings.startSize, m_settings.endSize, p.age / p.lifetime);
}

}  // namespace slipway
