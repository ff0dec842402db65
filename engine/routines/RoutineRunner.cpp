#include "engine/routines/RoutineRunner.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Time.hpp"

namespace slipway {

// Coroutine handles don't free their frames by themselves, so frames still suspended are destroyed
// here.
RoutineRunner::~RoutineRunner() {
    for (auto& e : m_entries)
        if (e.coro) e.coro.destroy();
}

RoutineRunner& RoutineRunner::For(World& world) {
    if (auto* r = world.GetSystem<RoutineRunner>()) return *r;
    return world.AddSystem<RoutineRunner>();
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    Object& obj = owner.GetObject();
    if (!obj.activeInHierarchy() || obj.IsDestroyQueued()) {
        Log::Error("Routine: refused to start on '{}' ({}): the object is not active", obj.name(),
                   owner.TypeName());
        return {};  // the Routine's destructor frees the frame
    }
    Entry e;
    e.id = m_nextId++;
    e.coro = routine.Release();
    e.owner = Ref<Component>(&owner);
    e.ownerObject = Ref<Object>(&obj);
    e.epoch = obj.ActivationEpoch();
    e.coro.promise().self = RoutineHandle{e.id};
    m_entries.push_back(std::move(e));
    const uint32_t id = m_entries.back().id;
    Resume(m_entries.size() - 1);  // synchronously up to the first wait
    return RoutineHandle{id};
}

RoutineHandle RoutineRunner::StartCall(Component& owner, std::string name, float delay, float repeatRate,
                                       std::function<void()> call) {
    Entry e;
    e.id = m_nextId++;
    e.isCall = true;
    e.owner = Ref<Component>(&owner);
    e.ownerObject = Ref<Object>(&owner.GetObject());
    e.name = std::move(name);
    e.call = std::move(call);
    e.due = Time::time() + std::max(0.0f, delay);
    e.repeat = repeatRate;
    // Ready wants a later frame than this one, so a delay of 0 given on frame 10 runs on frame 11
    // at the earliest.
    e.waitFrame = Time::frameCount();
    m_entries.push_back(std::move(e));
    return RoutineHandle{m_entries.back().id};
}

RoutineRunner::Entry* RoutineRunner::Find(uint32_t id) {
    for (auto& e : m_entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}
const RoutineRunner::Entry* RoutineRunner::Find(uint32_t id) const {
    for (auto& e : m_entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

void RoutineRunner::Kill(Entry& e) {
    e.dead = true;
    e.call = nullptr;
    // A routine that stops itself is still executing in its frame, so the frame is left for Resume
    // to destroy.
    if (e.coro && e.id != m_runningId) {
        e.coro.destroy();
        e.coro = {};
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void RoutineRunner::StopAll(const Component& owner) {
    for (auto& e : m_entries)
        if (!e.dead && !e.isCall && e.owner.Get() == &owner) Kill(e);
}

void RoutineRunner::CancelCalls(const Component& owner, std::string_view name) {
    for (auto& e : m_entries)
        if (!e.dead && e.isCall && e.owner.Get() == &owner && (name.empty() || e.name == name)) Kill(e);
}

bool RoutineRunner::IsCallPending(const Component& owner, std::string_view name) const {
    for (auto& e : m_entries)
        if (!e.dead && e.isCall && e.owner.Get() == &owner && (name.empty() || e.name == name)) return true;
    return false;
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return Find(handle.id) != nullptr;
}

size_t RoutineRunner::RunningCount() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.dead; }));
}

bool RoutineRunner::OwnerGone(const Entry& e) const {
    Component* c = e.owner.Get();
    Object* o = e.ownerObject.Get();
    if (!c || !o) return true;
    if (e.isCall) return false;  // delayed calls outlive deactivation, like the rest of the object's state
    // The epoch also ends a routine whose object was switched off and on again between two steps.
    return !o->activeInHierarchy() || o->ActivationEpoch() != e.epoch;
}

bool RoutineRunner::Ready(Entry& e) const {
    if (Time::frameCount() <= e.waitFrame) return false;
    if (e.isCall) return Time::time() >= e.due;
    auto& p = e.coro.promise();
    switch (p.wait) {
        case detail::WaitKind::None:
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::ScaledUntil:
            return Time::time() >= p.until;
        case detail::WaitKind::RealUntil:
            return Time::unscaledTime() >= p.until;
        case detail::WaitKind::Condition:
            return !p.condition || (p.condition() != p.conditionNegated);
        case detail::WaitKind::Routine:
            // A child that was refused has id 0, which no entry carries, so the parent goes on.
            return !IsRunning(p.child);
    }
    return true;
}

void RoutineRunner::Resume(size_t index) {
    Entry& e = m_entries[index];
    const uint32_t id = e.id;
    Routine::Handle coro = e.coro;
    coro.promise().wait = detail::WaitKind::None;
    const uint32_t outer = m_runningId;
    m_runningId = id;
    coro.resume();  // may start routines and grow m_entries: re-find afterwards
    // Restored before the Kill below, which would otherwise take this routine for the running one
    // and leave its frame.
    m_runningId = outer;
    Entry* self = Find(id);
    if (!self) {  // stopped while it ran
        for (auto& x : m_entries)
            if (x.id == id && x.coro) {
                x.coro.destroy();
                x.coro = {};
            }
        return;
    }
    self->waitFrame = Time::frameCount();
    auto& p = coro.promise();
    if (p.finished || coro.done()) {
        Kill(*self);
        return;
    }
    // The child runs to its first wait inside Start and may stop this routine meanwhile, hence the
    // second Find before its handle is stored.
    if (p.pendingChild) {
        Routine child(std::exchange(p.pendingChild, {}));
        Component* owner = self->owner.Get();
        RoutineHandle h = owner ? Start(*owner, std::move(child)) : RoutineHandle{};
        if (Entry* again = Find(id)) again->coro.promise().child = h;
    }
}

void RoutineRunner::AfterUpdate() {
    // Entries added during the loop lie past n and wait for the next step.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_entries[i].dead) continue;
        if (OwnerGone(m_entries[i])) {
            Kill(m_entries[i]);
            continue;
        }
        if (!Ready(m_entries[i])) continue;
        if (m_entries[i].isCall) {
            std::function<void()> call = m_entries[i].call;  // the call may cancel itself
            const uint32_t id = m_entries[i].id;
            if (m_entries[i].repeat >= 0) {
                // Adding to the old due time avoids drift: due at 1.0 with repeat 0.5 and run at
                // 1.02, the call is next due at 1.5. The minimum keeps a repeat of 0 moving
                // forward.
                m_entries[i].due += std::max(m_entries[i].repeat, 1e-4f);
                m_entries[i].waitFrame = Time::frameCount();
            } else {
                // A negative repeat means a single run. The entry is dead before the call, so
                // IsCallPending no longer counts it.
                Kill(m_entries[i]);
            }
            (void)id;
            if (call) call();
        } else {
            Resume(i);
        }
    }
    Compact();
}

void RoutineRunner::Compact() {
    auto it =
        std::remove_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.dead && !e.coro; });
    m_entries.erase(it, m_entries.end());
}

void RoutineRunner::OnSceneCleared() {
    // Owners of the old scene die with it; frames are freed on the next step, not mid-destroy.
}

}  // namespace slipway
