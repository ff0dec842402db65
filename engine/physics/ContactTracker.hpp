#pragma once
// ContactTracker: turns the set of collider pairs touching after each step into enter and exit events,
// and ends a pair's overlap at once (with its exit) when one of its colliders stops taking part.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/PhysicsEvents.hpp"
#include "engine/physics/PhysicsIds.hpp"

namespace slipway {

class ContactTracker {
public:
    struct Contact {
        ColliderId a;  // for trigger pairs: the trigger (the lower id when both are)
        ColliderId b;
        uint64_t userA = 0;
        uint64_t userB = 0;
        bool trigger = false;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // from b towards a
    };

    // Collects the pairs touching after one step: Begin, Observe each (repeats are fine), End.
    void BeginStep() { m_current.clear(); }
    void Observe(const Contact& c) { m_current.push_back(c); }
    void EndStep(PhysicsEvents& out);

    // Ends every current overlap of `collider`, reporting each exit.
    void Drop(ColliderId collider, PhysicsEvents& out);
    // Ends every current overlap for which pred(contact) holds.
    template <typename Pred>
    void DropWhere(Pred pred, PhysicsEvents& out) {
        size_t w = 0;
        for (size_t r = 0; r < m_active.size(); ++r) {
            if (pred(static_cast<const Contact&>(m_active[r])))
                Emit(m_active[r], ContactPhase::Exit, out);
            else
                m_active[w++] = m_active[r];
        }
        m_active.resize(w);
    }

    size_t ActiveCount() const { return m_active.size(); }
    bool IsTouching(ColliderId a, ColliderId b) const;

private:
    static void Emit(const Contact& c, ContactPhase phase, PhysicsEvents& out);

    std::vector<Contact> m_active;  // sorted by pair, one entry per pair
    std::vector<Contact> m_current;
    std::vector<Contact> m_merged;
};

}  // namespace slipway
