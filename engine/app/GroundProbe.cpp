#include "engine/app/GroundProbe.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/core/Object.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsSystem.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"

namespace slipway {
namespace {

std::shared_ptr<Texture> RadialTexture(const char* name, float (*alphaAt)(float radius)) {
    constexpr int size = 128;
    Image image(size, size, {255, 255, 255, 0});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / size * 2.0f - 1.0f,
                        dy = (float(y) + 0.5f) / size * 2.0f - 1.0f;
            const float a = std::clamp(alphaAt(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            image.Set(x, y, {255, 255, 255, std::uint8_t(std::lround(a * 255.0f))});
        }
    return Texture::FromImage(std::move(image), name, {TextureFilter::Bilinear, TextureWrap::Clamp});
}

bool Under(const Object& o, const Object* root) {
    return root && (&o == root || o.IsChildOf(*root));
}

}  // namespace

std::uint32_t GroundProbe::MaskOf(int layerMask) {
    return layerMask == -1 ? PhysicsSystem::DefaultRaycastLayers() : std::uint32_t(layerMask);
}

bool GroundProbe::Down(World& world, const Vec3& from, float maxDistance, std::uint32_t mask,
                       const Object* ignore, RaycastResult& hit) {
    PhysicsSystem* physics = world.GetSystem<PhysicsSystem>();
    if (!physics || !(maxDistance > 0.0f)) return false;
    // Nearest hits one after another, stepping just past each one on the skipped subtree (the hook, the
    // load it carries): a list of every hit would be allocated afresh on each cast, every frame.
    constexpr float kStep = 0.01f;
    constexpr int kMaxSkips = 16;
    Vec3 origin = from;
    float travelled = 0.0f;
    for (int i = 0; i <= kMaxSkips && travelled < maxDistance; ++i) {
        RaycastResult r;
        if (!physics->Raycast(origin, Vec3(0.0f, -1.0f, 0.0f), r, maxDistance - travelled, mask))
            return false;
        if (r.collider && !Under(r.collider->GetObject(), ignore)) {
            hit = r;
            hit.distance += travelled;
            return true;
        }
        travelled += r.distance + kStep;
        origin = from - Vec3(0.0f, travelled, 0.0f);
    }
    return false;
}

SpriteItem GroundProbe::Flat(const Vec3& centre, const Vec3& normal, const Vec3& along, Vec2 size,
                             const Texture* texture, const Vec4& tint) {
    const Vec3 n = glm::length(normal) > 1e-4f ? glm::normalize(normal) : Vec3(0, 1, 0);
    Vec3 x = along - n * glm::dot(along, n);
    if (glm::length(x) < 1e-4f)
        x = std::abs(n.x) < 0.9f ? glm::cross(n, Vec3(1, 0, 0)) : glm::cross(n, Vec3(0, 0, 1));
    x = glm::normalize(x);
    const Vec3 y = glm::cross(n, x);
    SpriteItem s;
    s.texture = texture;
    s.tint = tint;
    s.size = size;
    s.model = glm::mat4(Vec4(x, 0.0f), Vec4(y, 0.0f), Vec4(n, 0.0f), Vec4(centre, 1.0f));
    return s;
}

SpriteItem GroundProbe::Upright(const Vec3& top, float length, float width, const Vec3& facing,
                                const Vec4& tint) {
    Vec3 f(facing.x, 0.0f, facing.z);
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : Vec3(0, 0, 1);
    const Vec3 x = glm::cross(Vec3(0, 1, 0), f);
    SpriteItem s;
    s.tint = tint;
    s.size = {width, length};
    s.pivot = {0.5f, 1.0f};
    s.model = glm::mat4(Vec4(x, 0.0f), Vec4(0, 1, 0, 0), Vec4(f, 0.0f), Vec4(top, 1.0f));
    return s;
}

const Texture* GroundProbe::SoftDisc() {
    static const auto disc = RadialTexture("contact shadow", [](float r) {
        // Full darkness over the middle, a soft fall to the rim.
        const float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
    return disc.get();
}

const Texture* GroundProbe::Ring() {
    static const auto ring = RadialTexture("drop ring", [](float r) {
        // A band near the rim with soft edges, and a small dot in the middle for the exact spot.
        const float band = 1.0f - std::abs(r - 0.82f) / 0.1f;
        const float dot = 1.0f - r / 0.12f;
        return std::max(band * 3.0f, dot * 3.0f);
    });
    return ring.get();
}

}  // namespace slipway
