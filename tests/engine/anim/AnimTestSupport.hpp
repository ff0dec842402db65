#pragma once
// Shared fixture of the animation tests: a small rig (Rig/Arm/Hook) with components that have a
// colour, plain fields and event methods, built directly with World as a scene file would be.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimComponents.hpp"
#include "engine/anim/AnimSystem.hpp"
#include "engine/anim/Animation.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Content.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::animtest {

// Stands in for an image or material holder: anything with a reflected "color".
struct Tint : Component {
    Color color{1, 1, 1, 1};
    static void Reflect(ComponentBuilder<Tint>& b) { SLIPWAY_FIELD(b, color); }
};

struct Gauge : Component {
    float level = 0;
    int count = 0;
    bool lit = false;
    static void Reflect(ComponentBuilder<Gauge>& b) {
        SLIPWAY_FIELD(b, level);
        SLIPWAY_FIELD(b, count);
        SLIPWAY_FIELD(b, lit);
    }
};

// Receives clip events and writes down what arrived.
struct Listener : Component {
    static inline std::vector<std::string> calls;
    static inline int quietCalls = 0;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void C() { calls.push_back("C"); }
    void D() { calls.push_back("D"); }
    void Note(int v) { calls.push_back("Note" + std::to_string(v)); }
    void Quiet() { ++quietCalls; }
    void Tally(int n) { quietCalls += n; }
    // Stops the Animation on the same object from inside an event.
    void Halt() {
        calls.push_back("Halt");
        GetObject().GetComponent<Animation>()->Stop();
    }
    void OnDisable() override { calls.push_back("OnDisable"); }
    static void Reflect(ComponentBuilder<Listener>& b) {
        SLIPWAY_METHOD(b, A);
        SLIPWAY_METHOD(b, B);
        SLIPWAY_METHOD(b, C);
        SLIPWAY_METHOD(b, D);
        SLIPWAY_METHOD(b, Note);
        SLIPWAY_METHOD(b, Quiet);
        SLIPWAY_METHOD(b, Tally);
        SLIPWAY_METHOD(b, Halt);
    }
};

class AnimTest : public ::testing::Test {
protected:
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it
    void SetUp() override {
        RegisterAnimComponents();
        ComponentRegistry::Register<Tint>("Tint");
        ComponentRegistry::Register<Gauge>("Gauge");
        ComponentRegistry::Register<Listener>("Listener");
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
        Listener::calls.clear();
        Listener::quietCalls = 0;
    }

    static std::shared_ptr<AnimationClip> Clip(std::string_view json) {
        auto clip = AnimationClip::Parse(json, "test.json");
        EXPECT_TRUE(clip) << json;
        return clip;
    }
    static Asset<AnimationClip> AssetOf(std::shared_ptr<AnimationClip> clip) { return {"", std::move(clip)}; }

    // Rig (Tint, Listener, the player) / Arm / Hook (Tint, Gauge). The first clip is the default one.
    template <typename Player = Animation>
    Player& Build(std::vector<std::shared_ptr<AnimationClip>> clips, bool playAutomatically = true,
                  bool enabled = true) {
        auto root = world.NewDetached("Rig");
        root->AddComponent<Tint>();
        root->AddComponent<Listener>();
        Player* player = root->AddComponent<Player>();
        if constexpr (std::is_same_v<Player, Animation>) {
            player->clip = AssetOf(clips.front());
            for (auto& c : clips) player->clips.push_back(AssetOf(c));
            player->playAutomatically = playAutomatically;
        } else {
            player->clip = AssetOf(clips.front());
        }
        player->SetEnabled(enabled);
        rig = &world.Adopt(std::move(root));
        arm = &world.CreateObject("Arm", rig);
        hook = &world.CreateObject("Hook", arm);
        hook->AddComponent<Tint>();
        hook->AddComponent<Gauge>();
        return *player;
    }

    // Whole frames of `dt` seconds for `seconds` in total.
    void Step(float seconds, float dt = 0.125f) {
        for (int i = 0, n = int(seconds / dt + 0.5f); i < n; ++i) world.RunFrame(dt);
    }
    static std::string Calls() {
        std::string out;
        for (auto& c : Listener::calls) out += (out.empty() ? "" : " ") + c;
        return out;
    }

    World world;
    Object* rig = nullptr;
    Object* arm = nullptr;
    Object* hook = nullptr;
};

}  // namespace slipway::animtest
