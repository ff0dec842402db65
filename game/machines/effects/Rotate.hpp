#pragma once
// Rotate: scene dressing that spins its object about one of its own axes by a fixed angle every frame
// (per frame, not per second, like the other per-frame motions of the yard).
#include "engine/core/ComponentRegistry.hpp"
#include "engine/routines/Behaviour.hpp"
#include "game/machines/crane/CoordinateAxis.hpp"

namespace slipway::game {

class Rotate : public Behaviour {
public:
    CoordinateAxis coordinateAxis = CoordinateAxis::x;
    // Degrees per frame; negative spins the other way.
    float speed = 0.0f;
    // Unit vector of the chosen axis, set when the component starts; zero for a value that is no axis.
    Vec3 movement{0.0f};

    void Start() override;
    void Update() override;

    static void Reflect(ComponentBuilder<Rotate>& b);

private:
    // The per-frame turn as a quaternion, remade only when `speed` or the axis changes.
    Quat m_turn{1, 0, 0, 0};
    float m_turnSpeed = 0.0f;
    Vec3 m_turnAxis{0.0f};
};

}  // namespace slipway::game
