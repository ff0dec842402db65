// Prefs: the static facade the game calls, over the store set with Use or a process-local memory store.
#include "engine/store/Prefs.hpp"

#include "StoreTestSupport.hpp"

#include <gtest/gtest.h>

namespace slipway {
namespace {

using storetest::TempDir;

// Leaves Prefs as it found it, whatever the test does.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { m_previous = Prefs::Use(nullptr); }
    void TearDown() override {
        Prefs::Use(nullptr);
        Prefs::DeleteAll();
        Prefs::Use(m_previous);
    }

private:
    KeyValueStore* m_previous = nullptr;
};

TEST_F(PrefsTest, WithoutAStoreCallsGoToAProcessLocalMemoryStore) {
    EXPECT_TRUE(Prefs::UsingInMemory());
    EXPECT_FALSE(Prefs::Current().IsPersistent());
    EXPECT_FALSE(Prefs::HasKey("LevelsUnlocked"));
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 0);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked", 1), 1);
    Prefs::SetInt("LevelsUnlocked", 1);
    Prefs::SetFloat("SoundVolume", 1.0f);
    EXPECT_TRUE(Prefs::HasKey("LevelsUnlocked"));
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 1);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 1.0f);
    // The same store on every call: values stay for the process.
    EXPECT_EQ(&Prefs::Current(), &Prefs::Current());
    Prefs::DeleteKey("LevelsUnlocked");
    EXPECT_FALSE(Prefs::HasKey("LevelsUnlocked"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("SoundVolume"));
}

TEST_F(PrefsTest, UseSendsCallsToTheGivenStoreAndBack) {
    TempDir dir;
    Prefs::SetInt("memory-only", 7);
    {
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_EQ(Prefs::Use(store.get()), nullptr);
        EXPECT_FALSE(Prefs::UsingInMemory());
        EXPECT_EQ(&Prefs::Current(), store.get());
        EXPECT_FALSE(Prefs::HasKey("memory-only"));
        Prefs::SetInt("StarLevel1", 3);
        Prefs::SetFloat("MusicVolume", 0.25f);
        EXPECT_EQ(store->GetInt("StarLevel1"), 3);
        EXPECT_EQ(Prefs::Use(nullptr), store.get());
    }
    // Back on the memory store, which kept its own value.
    EXPECT_EQ(Prefs::GetInt("memory-only"), 7);
    EXPECT_FALSE(Prefs::HasKey("StarLevel1"));
    // What went through Prefs reached the file.
    auto reopened = KeyValueStore::Open(dir.Path());
    Prefs::Use(reopened.get());
    EXPECT_EQ(Prefs::GetInt("StarLevel1"), 3);
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.25f);
    Prefs::Use(nullptr);
}

TEST_F(PrefsTest, DestroyingTheCurrentStoreFallsBackToMemory) {
    Prefs::SetInt("memory", 1);
    {
        auto store = KeyValueStore::OpenInMemory();
        Prefs::Use(store.get());
        Prefs::SetInt("gone", 2);
    }
    EXPECT_TRUE(Prefs::UsingInMemory());
    EXPECT_EQ(Prefs::GetInt("memory"), 1);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    // Destroying a store that is not current changes nothing.
    auto current = KeyValueStore::OpenInMemory();
    Prefs::Use(current.get());
    KeyValueStore::OpenInMemory().reset();
    EXPECT_EQ(&Prefs::Current(), current.get());
    Prefs::Use(nullptr);
}

TEST_F(PrefsTest, AbsentKeysReadZeroAndCountersAccumulate) {
    // Absent integers read 0, absent floats 0.0; the game tests existence with HasKey.
    ASSERT_FALSE(Prefs::HasKey("LevelsUnlocked"));
    EXPECT_EQ(Prefs::GetFloat("MusicVolume"), 0.0f);
    if (!Prefs::HasKey("LevelsUnlocked")) Prefs::SetInt("LevelsUnlocked", 1);
    EXPECT_TRUE(Prefs::HasKey("LevelsUnlocked"));
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 1);
    EXPECT_EQ(Prefs::GetInt("StarLevel" + std::to_string(9)), 0);
    EXPECT_EQ(Prefs::GetInt("levelTimeValue" + std::to_string(2)), 0);
    Prefs::SetInt("levelTimeValue2", 95);
    Prefs::SetInt("PlayerCash", Prefs::GetInt("PlayerCash") + 5000);
    Prefs::SetInt("PlayerCash", Prefs::GetInt("PlayerCash") + 5000);
    EXPECT_EQ(Prefs::GetInt("PlayerCash"), 10000);
    EXPECT_EQ(Prefs::GetInt("levelTimeValue2"), 95);
    EXPECT_FALSE(Prefs::HasKey("levelTimeValue"));
}

}  // namespace
}  // namespace slipway
