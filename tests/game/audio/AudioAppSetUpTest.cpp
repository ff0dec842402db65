// The application's sound output: a fast headless run opens none (no OpenAL device, no mixer thread), its
// sources keep their play state on the run's device clock, and the device is given back at shutdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/app/Application.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "game/GameComponents.hpp"

using namespace slipway;

TEST(AudioAppSetUp, AHeadlessRunOpensNoOutputAndGivesTheDeviceBackAtShutdown) {
    char tmpl[] = "/tmp/slipway-audio-app-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    AudioDevice& silentFallback = AudioDevice::Current();
    {
        AppOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.frames = 3;
        Application app(o);
        GameHooks hooks;
        hooks.registerComponents = [] { game::RegisterGameComponents(); };
        ASSERT_TRUE(app.Init(hooks));
        AudioDevice& device = AudioDevice::Current();
        EXPECT_NE(&device, &silentFallback) << "the scene's sources must play through the run's device";
        EXPECT_FALSE(device.HasOutput());
        EXPECT_EQ(device.Backend(), AudioBackend::None);
        EXPECT_EQ(app.Run(hooks), 0);
    }
    EXPECT_EQ(&AudioDevice::Current(), &silentFallback);
    EXPECT_FALSE(AudioDevice::Current().HasOutput());
    std::filesystem::remove_all(dir);
}
