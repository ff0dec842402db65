#pragma once
// RoutineRunner: the world system that owns every running routine and delayed call and resumes them
// once per frame, after Update. A routine stops when its owner component is destroyed or its object
// leaves the active hierarchy; a delayed call stops only when its owner is destroyed or it is
// cancelled. All waits resume on a later frame than the one they began in.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/World.hpp"
#include "engine/routines/Routine.hpp"

namespace slipway {

class RoutineRunner : public WorldSystem {
public:
    RoutineRunner() { order = 100; }
    ~RoutineRunner() override;

    // The world's runner, created on first use.
    static RoutineRunner& For(World& world);

    RoutineHandle Start(Component& owner, Routine routine);
    RoutineHandle StartCall(Component& owner, std::string name, float delay, float repeatRate,
                            std::function<void()> call);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    void CancelCalls(const Component& owner, std::string_view name);  // empty name: every call
    bool IsCallPending(const Component& owner, std::string_view name) const;
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    void AfterUpdate() override;
    void OnSceneCleared() override;

private:
    struct Entry {
        uint32_t id = 0;
        Routine::Handle coro;
        Ref<Component> owner;
        Ref<Object> ownerObject;
        uint32_t epoch = 0;
        uint64_t waitFrame = 0;
        bool dead = false;
        bool isCall = false;
        std::string name;
        std::function<void()> call;
        float due = 0;
        float repeat = -1;
    };
    bool OwnerGone(const Entry& e) const;
    bool Ready(Entry& e) const;
    void Resume(size_t index);
    void Kill(Entry& e);
    Entry* Find(uint32_t id);
    const Entry* Find(uint32_t id) const;
    void Compact();

    std::vector<Entry> m_entries;
    uint32_t m_nextId = 1;
    uint32_t m_runningId = 0;
};

}  // namespace slipway
