#pragma once
// AnimSystem: the world system that advances every playing Animation and Animator once per frame in
// the Animate phase (after LateUpdate), with the frame's scaled delta time.
#include <cstddef>
#include <vector>

#include "engine/core/World.hpp"

namespace slipway {

class AnimatedComponent;

class AnimSystem : public WorldSystem {
public:
    AnimSystem() { order = 200; }
    ~AnimSystem() override;

    // The world's animation system, created on first use.
    static AnimSystem& For(World& world);

    void Add(AnimatedComponent& c);
    // Safe while the system is stepping: the slot is emptied and the list closed up afterwards.
    void Remove(AnimatedComponent& c);
    // Components currently stepped each frame.
    size_t PlayingCount() const { return m_count; }

    void Animate(float deltaTime) override;

private:
    void Compact();

    // Contiguous and walked by index: components may join (appended, stepped from the next frame)
    // or leave (slot emptied) while it is being walked.
    std::vector<AnimatedComponent*> m_items;
    size_t m_count = 0;
    bool m_holes = false;
    bool m_stepping = false;
};

}  // namespace slipway
