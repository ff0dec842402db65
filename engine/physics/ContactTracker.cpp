#include "engine/physics/ContactTracker.hpp"

#include <algorithm>
#include <utility>

namespace slipway {
namespace {

// Pairs are identified regardless of which side was observed first.
std::pair<uint64_t, uint64_t> PairKey(ColliderId a, ColliderId b) {
    const uint64_t ka = a.Key(), kb = b.Key();
    return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}

bool Before(const ContactTracker::Contact& x, const ContactTracker::Contact& y) {
    return PairKey(x.a, x.b) < PairKey(y.a, y.b);
}

bool SamePair(const ContactTracker::Contact& x, const ContactTracker::Contact& y) {
    return PairKey(x.a, x.b) == PairKey(y.a, y.b);
}

}  // namespace

void ContactTracker::Emit(const Contact& c, ContactPhase phase, PhysicsEvents& out) {
    if (c.trigger) {
        out.triggers.push_back({c.a, c.b, c.userA, c.userB, phase});
    } else {
        out.collisions.push_back({c.a, c.b, c.userA, c.userB, phase, c.point, c.normal});
    }
}

void ContactTracker::EndStep(PhysicsEvents& out) {
    // Stable (the first report of a pair wins below) and in place: std::stable_sort takes a buffer from
    // the heap every step. A step sees tens of contacts, mostly already in order from the last one.
    for (size_t i = 1; i < m_current.size(); ++i) {
        Contact c = m_current[i];
        size_t j = i;
        for (; j > 0 && Before(c, m_current[j - 1]); --j) m_current[j] = m_current[j - 1];
        m_current[j] = c;
    }
    m_current.erase(std::unique(m_current.begin(), m_current.end(), SamePair), m_current.end());

    // Merge the sorted lists: only in the old set -> exit, only in the new -> enter. A pair whose kind
    // changed (solid <-> trigger) never reaches here: changing the flag drops the pair first.
    m_merged.clear();
    size_t i = 0, j = 0;
    while (i < m_active.size() || j < m_current.size()) {
        if (j == m_current.size() || (i < m_active.size() && Before(m_active[i], m_current[j]))) {
            Emit(m_active[i++], ContactPhase::Exit, out);
        } else if (i == m_active.size() || Before(m_current[j], m_active[i])) {
            Emit(m_current[j], ContactPhase::Enter, out);
            m_merged.push_back(m_current[j++]);
        } else {
            // Still touching: keep the orientation and user data reported at enter, refresh the point.
            Contact kept = m_active[i++];
            kept.point = m_current[j].point;
            kept.normal = kept.a == m_current[j].a ? m_current[j].normal : -m_current[j].normal;
            m_merged.push_back(kept);
            ++j;
        }
    }
    m_active.swap(m_merged);
}

void ContactTracker::Drop(ColliderId collider, PhysicsEvents& out) {
    DropWhere([collider](const Contact& c) { return c.a == collider || c.b == collider; }, out);
}

bool ContactTracker::IsTouching(ColliderId a, ColliderId b) const {
    Contact probe;
    probe.a = a;
    probe.b = b;
    auto it = std::lower_bound(m_active.begin(), m_active.end(), probe, Before);
    return it != m_active.end() && SamePair(*it, probe);
}

}  // namespace slipway
