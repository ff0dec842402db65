#include "game/machines/effects/Rotate.hpp"

#include "engine/core/MathUtil.hpp"
#include "engine/core/Object.hpp"

namespace slipway::game {

void Rotate::Reflect(ComponentBuilder<Rotate>& b) {
    SLIPWAY_FIELD(b, coordinateAxis);
    SLIPWAY_FIELD(b, speed);
}

void Rotate::Start() {
    switch (coordinateAxis) {
        case CoordinateAxis::x:
            movement = {1, 0, 0};
            break;
        case CoordinateAxis::y:
            movement = {0, 1, 0};
            break;
        case CoordinateAxis::z:
            movement = {0, 0, 1};
            break;
    }
}

void Rotate::Update() {
    if (speed != m_turnSpeed || movement != m_turnAxis) {
        m_turn = math::FromEuler(movement * speed);
        m_turnSpeed = speed;
        m_turnAxis = movement;
    }
    Transform& t = transform();
    t.SetLocalRotation(t.localRotation() * m_turn);
}

}  // namespace slipway::game
