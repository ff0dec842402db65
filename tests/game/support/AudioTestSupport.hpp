#pragma once
// Shared set-up of the sound tests: a fresh world, clock, input and in-memory settings, every component
// registered, sources and clips made in code or loaded from the real prefabs, frames stepped on game time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/scene/Content.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/store/Prefs.hpp"
#include "engine/ui/UiComponents.hpp"
#include "game/GameComponents.hpp"
#include "game/audio/SoundManager.hpp"
#include "tests/support/ScopedEngineContext.hpp"

namespace slipway::game::test {

inline void RegisterAudioTestTypes() {
    RegisterEngineComponents();
    RegisterUiComponents();
    RegisterGameComponents();
}

// A steady tone long enough that nothing ends by itself within a test.
inline std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds = 30.0) {
    PcmBuffer pcm;
    pcm.channels = 1;
    pcm.frequency = 8000;
    pcm.samples.assign(size_t(seconds * pcm.frequency), 1000);
    return AudioClip::FromPcm(name, std::move(pcm));
}

inline Asset<AudioClip> ToneAsset(const std::string& name, double seconds = 30.0) {
    Asset<AudioClip> a;
    a.path = name;
    a.value = ToneClip(name, seconds);
    return a;
}

struct AudioTest : ::testing::Test {
    static constexpr float kDt = 1.0f / 60.0f;
    slipway::test::ScopedEngineContext context;  // first: made before the world, gone after it

    void SetUp() override {
        RegisterAudioTestTypes();
        Content::SetRoot(SLIPWAY_CONTENT_DIR);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kDt);
    }
    // A looping source with its own tone at `volume`, on a new root object.
    AudioSource& Source(const std::string& name, float volume = 1.0f, bool loop = true) {
        Object& o = world.CreateObject(name);
        auto* s = o.AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(ToneClip(name));
        s->SetLoop(loop);
        s->SetVolume(volume);
        return *s;
    }
    // A SoundManager on a new root object; it wakes now and starts with the next frame.
    SoundManager& Manager() {
        Object& o = world.CreateObject("SoundManager");
        return *o.AddComponent<SoundManager>();
    }
    std::vector<Object*> Load(const std::string& json) {
        LoadReport report;
        auto roots = SceneLoader::LoadFromString(world, json, "audio_test.json", report);
        EXPECT_TRUE(report.Ok()) << report.Errors().front().ToString();
        return roots;
    }

    World world;
};

}  // namespace slipway::game::test
