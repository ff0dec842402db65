#pragma once
// SpriteRenderer: a textured, tinted rectangle in the world on its object's XY plane (facing -Z),
// alpha blended or added onto what is behind.
#include "engine/core/Color.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/render/Texture.hpp"

namespace slipway::render {

class SpriteRenderer : public Component {
public:
    Asset<Texture> sprite;  // empty: a plain rectangle of the tint
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vec2 size{1.0f, 1.0f};   // world units before the object's scale
    Vec2 pivot{0.5f, 0.5f};  // 0..1 across the rectangle; lands on the object's origin
    bool additive = false;

    static void Reflect(ComponentBuilder<SpriteRenderer>& b);
    void SetColor(Color c) { color = c; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace slipway::render
