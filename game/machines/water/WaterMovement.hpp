#pragma once
// WaterMovement: on the water surface, which has a renderer and a trigger volume under the surface. It
// scrolls the water texture with the game time and fails the level when the player's vehicle falls in.
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Ref.hpp"
#include "engine/routines/Behaviour.hpp"

namespace slipway::render {
class MeshRenderer;
}

namespace slipway::game {

class WaterMovement : public Behaviour {
public:
    // Rate of the texture's vertical offset, per second.
    float scrollSpeedX = 0.01f;
    // Rate of the texture's horizontal offset, per second.
    float scrollSpeedY = 0.01f;
    // The renderer on the same object, taken at start.
    Ref<render::MeshRenderer> rend;

    void Start() override;
    void Update() override;
    // A collider tagged "Player" entering the volume asks for the level-fail screen a second later.
    void OnTriggerEnter(Component& other) override;

    static void Reflect(ComponentBuilder<WaterMovement>& b);
};

}  // namespace slipway::game
