/*
 * Keeps the list of playing components and steps them each frame. A component stores its index
 * plus one, so leaving needs no search. Leaving only empties the slot; Compact closes the gaps
 * after the walk, or at the next Add outside one.
 */
#include "engine/anim/AnimSystem.hpp"

#include <cassert>

#include "engine/anim/AnimatedComponent.hpp"

namespace slipway {

// Components may outlive the system, so their back pointers are cleared to keep them from calling
// Remove on it later.
AnimSystem::~AnimSystem() {
    for (AnimatedComponent* c : m_items)
        if (c) {
            c->m_animSlot = 0;
            c->m_animSystem = nullptr;
        }
}

AnimSystem& AnimSystem::For(World& world) {
    if (auto* s = world.GetSystem<AnimSystem>()) return *s;
    return world.AddSystem<AnimSystem>();
}

void AnimSystem::Add(AnimatedComponent& c) {
    assert(c.m_animSlot == 0);
    // Compacting during a walk would shift entries under the loop index and skip some.
    if (m_holes && !m_stepping) Compact();
    m_items.push_back(&c);
    c.m_animSlot = uint32_t(m_items.size());
    c.m_animSystem = this;
    ++m_count;
}

void AnimSystem::Remove(AnimatedComponent& c) {
    assert(c.m_animSystem == this && c.m_animSlot != 0 && m_items[c.m_animSlot - 1] == &c);
    m_items[c.m_animSlot - 1] = nullptr;
    c.m_animSlot = 0;
    c.m_animSystem = nullptr;
    --m_count;
    m_holes = true;
}

void AnimSystem::Animate(float deltaTime) {
    m_stepping = true;
    // Components that join during the walk wait for the next frame.
    const size_t n = m_items.size();
    for (size_t i = 0; i < n; ++i)
        if (AnimatedComponent* c = m_items[i]) c->AdvanceAnimation(deltaTime);
    m_stepping = false;
    if (m_holes) Compact();
}

// Keeps the order and renumbers: in [A, empty, C], C moves to index 1 and its slot goes from 3 to
// 2.
void AnimSystem::Compact() {
    size_t w = 0;
    for (AnimatedComponent* c : m_items)
        if (c) {
            m_items[w++] = c;
            c->m_animSlot = uint32_t(w);
        }
    m_items.resize(w);
    m_holes = false;
}

}  // namespace slipway
