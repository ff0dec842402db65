// KeyValueStore: values, types, persistence across reopen and child restarts, literal keys.
#include "engine/store/KeyValueStore.hpp"

#include "StoreTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace slipway {
namespace {

using storetest::IntegrityCheck;
using storetest::RawQuery;
using storetest::RunChild;
using storetest::TempDir;

// Comparing floats with == calls 0.0 and -0.0 equal and NaN unequal to itself. The bit patterns
// tell the zeros apart, 0x00000000 against 0x80000000, and let a NaN match its own copy.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST(KeyValueStoreTest, AbsentKeysReadZeroAndAreNotPresent) {
    TempDir dir;
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->FilePath(), dir.Db());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 0);
    EXPECT_EQ(store->GetFloat("SoundVolume"), 0.0f);
    EXPECT_FALSE(store->HasKey("LevelsUnlocked"));
    // The empty string is a legal key, as the literal-key test shows, so it must be reported
    // absent until it is written.
    EXPECT_FALSE(store->HasKey(""));
    EXPECT_EQ(store->GetInt("absent", 42), 42);
    EXPECT_EQ(store->GetFloat("absent", 0.5f), 0.5f);
    // Reads with and without a default have gone before, so a count of zero shows that a lookup
    // does not insert its key.
    EXPECT_EQ(store->KeyCount(), 0u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(KeyValueStoreTest, CreatesMissingDirectories) {
    TempDir dir;
    // Three levels are missing here, so creating just the last directory would not be enough.
    const std::string nested = dir.Path() + "/a/b/slipway";
    auto store = KeyValueStore::Open(nested);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested + "/settings.db"));
}

// The keys point at string literals, which live for the whole program, so a bare pointer is
// enough.
struct IntCase {
    const char* key;
    int value;
};
struct FloatCase {
    const char* key;
    float value;
};

TEST(KeyValueStoreTest, ValuesSurviveReopen) {
    const IntCase ints[] = {
        {"LevelsUnlocked", 3}, {"PlayerCash", 15000}, {"StarLevel2", 2}, {"min", INT_MIN}, {"max", INT_MAX},
    };
    // Compared bit for bit: -0.0 must stay negative and NaN must stay NaN.
    const FloatCase floats[] = {
        {"SoundVolume", 0.1f},
        {"MusicVolume", 1.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"inf", std::numeric_limits<float>::infinity()},
        {"negzero", -0.0f},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    TempDir dir;
    {
        // The inner scope closes this store, so the values read below come from the file and not
        // from memory.
        auto store = KeyValueStore::Open(dir.Path());
        for (const IntCase& c : ints) store->SetInt(c.key, c.value);
        for (const FloatCase& c : floats) store->SetFloat(c.key, c.value);
        EXPECT_TRUE(store->HasKey("PlayerCash"));
    }
    // Started after the writes, so it watches the reload alone: loading NaN, infinity or the
    // smallest denormal must not produce a warning.
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    // Five ints and six floats give 11, so no key was dropped or merged.
    EXPECT_EQ(store->KeyCount(), std::size(ints) + std::size(floats));
    for (const IntCase& c : ints) {
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_EQ(store->GetInt(c.key), c.value) << c.key;
    }
    for (const FloatCase& c : floats) {
        EXPECT_TRUE(store->HasKey(c.key)) << c.key;
        EXPECT_EQ(Bits(store->GetFloat(c.key)), Bits(c.value)) << c.key;
    }
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
}

TEST(KeyValueStoreTest, OverwriteKeepsTheLastValue) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        // Writes 51 values, from 200 down to 150, under one key.
        for (int i = 0; i <= 50; ++i) store->SetInt("levelTimeValue2", 200 - i);
        store->SetInt("same", 7);
        // Writing the value already held must neither fail nor add a row.
        store->SetInt("same", 7);
    }
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("levelTimeValue2"), 150);
    EXPECT_EQ(store->GetInt("same"), 7);
    // One row for each of the two keys, after 53 writes, shows that a write replaces the row
    // instead of adding another.
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT count(*) FROM settings"), std::vector<std::string>{"2"});
}

TEST(KeyValueStoreTest, IntAndFloatUnderOneKeyLastWriteWinsAndConverts) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetInt("k", 5);
        // Reading under the other type converts the value and does not change what is stored.
        EXPECT_EQ(store->GetFloat("k"), 5.0f);
        store->SetFloat("k", 2.75f);
        EXPECT_EQ(store->GetFloat("k"), 2.75f);
        // A float read as an int: truncated toward zero, saturated at the int range, NaN gives the default.
        const struct {
            // Rounding down would turn -2.75 into -3, so that row pins truncation. 2147483648 is
            // one above INT_MAX, and since C++ leaves such a conversion undefined, the range has
            // to be checked first. Its negative is exactly INT_MIN and fits. The two NaN rows
            // differ in their default, so a fixed 0 would fail the second.
            float stored;
            int defaultValue;
            int expected;
        } toInt[] = {
            {2.75f, 0, 2},
            {-2.75f, 0, -2},
            {1e20f, 0, INT_MAX},
            {-1e20f, 0, INT_MIN},
            {std::nanf(""), 0, 0},
            {std::nanf(""), 9, 9},
            {2147483648.0f, 0, INT_MAX},
            {-2147483648.0f, 0, INT_MIN},
        };
        for (const auto& c : toInt) {
            store->SetFloat("conv", c.stored);
            EXPECT_EQ(store->GetInt("conv", c.defaultValue), c.expected) << c.stored;
        }
        // This is 2^24 + 1, the first positive int that a float cannot hold. It lies halfway
        // between two floats and rounds to the even one, 16777216.
        store->SetInt("big", 16777217);
        EXPECT_EQ(store->GetFloat("big"), 16777216.0f);  // nearest float
        // Goes from int to float and back to int, so a leftover float entry would show after the
        // reopen.
        store->SetInt("flip", 1);
        store->SetFloat("flip", 0.5f);
        store->SetInt("flip", 8);
    }
    auto store = KeyValueStore::Open(dir.Path());
    // The stored value is still 2.75 as a float, and the cut to 2 happens on reading.
    EXPECT_EQ(store->GetInt("k"), 2);
    EXPECT_EQ(store->GetFloat("k"), 2.75f);
    EXPECT_EQ(store->GetInt("flip"), 8);
    EXPECT_EQ(store->GetFloat("flip"), 8.0f);
    // The kind column must follow the last write, because on reopen it tells how the value is to
    // be read.
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT kind FROM settings WHERE key = 'flip'"),
              std::vector<std::string>{"int"});
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT kind FROM settings WHERE key = 'k'"),
              std::vector<std::string>{"float"});
}

TEST(KeyValueStoreTest, DeleteKeyAndDeleteAllReachTheDisk) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetFloat("c", 3.0f);
        store->DeleteKey("a");
        // Deleting a key that was not there is allowed and leaves the others alone.
        store->DeleteKey("never-there");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("a"), 0);
    }
    {
        auto store = KeyValueStore::Open(dir.Path());
        // The check in the first block could be met from memory, while this one needs the delete
        // to have reached the file.
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
        store->DeleteAll();
        EXPECT_EQ(store->KeyCount(), 0u);
        // Written after the clear, so the two must reach the disk in that order. The other way
        // round, "after" would be gone on the next open.
        store->SetInt("after", 4);
    }
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->KeyCount(), 1u);
    EXPECT_EQ(store->GetInt("after"), 4);
    EXPECT_FALSE(store->HasKey("b"));
}

TEST(KeyValueStoreTest, KeysWithQuotesSemicolonsAndSqlAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "plain",
        "it's",
        "say \"hi\"",
        "a;b",
        "'; DROP TABLE settings; --",
        "\"); DELETE FROM settings; --",
        "Robert'); DROP TABLE Students;--",
        "x' OR '1'='1",
        "%",
        "_",
        "*",
        "?1",
        ":key",
        "@key",
        "$key",
        "back\\slash",
        "new\nline",
        "tab\there",
        " padded ",
        "",
        "\xc3\xa9t\xc3\xa9 \xe8\x88\xb9",  // UTF-8
        std::string(5000, 'k'),
        "SELECT * FROM settings",
        "PRAGMA writable_schema = 1",
    };
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        // The value is the index plus 100, different for each key, so two keys that got mixed up
        // would show as a wrong number.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], int(i) + 100);
        store->SetFloat("it's a float; really", 0.25f);
    }
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    // The extra one is the float key written after the loop.
    EXPECT_EQ(store->KeyCount(), keys.size() + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(store->HasKey(keys[i])) << keys[i];
        EXPECT_EQ(store->GetInt(keys[i]), int(i) + 100) << keys[i];
    }
    EXPECT_EQ(store->GetFloat("it's a float; really"), 0.25f);
    // Near misses are different keys: no pattern matching, no trimming, no case folding.
    EXPECT_FALSE(store->HasKey("its"));
    EXPECT_FALSE(store->HasKey("padded"));
    EXPECT_FALSE(store->HasKey("PLAIN"));
    EXPECT_FALSE(store->HasKey("%%"));
    // The table is intact and every key is a literal row.
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT count(*) FROM settings"),
              std::vector<std::string>{std::to_string(keys.size() + 1)});
    // SQL writes a quote inside a string as two, so the literal stands for the key at index 4,
    // whose value is 104.
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings WHERE key = '''; DROP TABLE settings; --'"),
              std::vector<std::string>{"104"});
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
    // Pasted into the SQL text, this key would make the condition true for every row and empty the
    // table. Exactly one key may go, which brings the count from keys.size() + 1 down to
    // keys.size().
    store->DeleteKey("x' OR '1'='1");
    EXPECT_EQ(store->KeyCount(), keys.size());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(KeyValueStoreTest, ValuesSurviveARestartOfAChildProcess) {
    TempDir dir;
    // The child writes and exits like a game that is closed; a second child reads and adds.
    EXPECT_EQ(RunChild([&] {
                  auto store = KeyValueStore::Open(dir.Path());
                  // A store in memory would accept the writes below and lose them, so it counts as
                  // a failure here.
                  if (!store->IsPersistent()) return 1;
                  store->SetInt("LevelsUnlocked", 2);
                  store->SetFloat("MusicVolume", 0.4f);
                  return 0;
              }),
              0);
    EXPECT_EQ(RunChild([&] {
                  auto store = KeyValueStore::Open(dir.Path());
                  // Exact comparison is right for 0.4f, because a float must come back with the
                  // same bits.
                  if (store->GetInt("LevelsUnlocked") != 2 || store->GetFloat("MusicVolume") != 0.4f)
                      return 1;
                  store->SetInt("LevelsUnlocked", 3);
                  return 0;
              }),
              0);
    // The parent opens its own store after both children are done, so it sees what they left in
    // the file.
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.4f);
}

TEST(KeyValueStoreTest, FileIsInWalModeAndMarkedAsSlipways) {
    TempDir dir;
    auto store = KeyValueStore::Open(dir.Path());
    store->SetInt("x", 1);
    // WAL mode is recorded in the file itself, so a separate connection sees it as well.
    EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA application_id"),
              std::vector<std::string>{std::to_string(0x534C5750)});
    // The recovery tests raise this number to 2 to imitate a newer build, so the two have to
    // change together.
    EXPECT_EQ(RawQuery(dir.Db(), "PRAGMA user_version"), std::vector<std::string>{"1"});
}

TEST(KeyValueStoreTest, InMemoryStoreWorksWithoutAFile) {
    auto store = KeyValueStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    // With no file behind the store there is no path to report, and an empty one says so.
    EXPECT_TRUE(store->FilePath().empty());
    EXPECT_EQ(store->GetInt("a"), 0);
    store->SetInt("a", 3);
    store->SetFloat("b", 1.5f);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetFloat("b"), 1.5f);
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    store->DeleteAll();
    EXPECT_EQ(store->KeyCount(), 0u);
}

TEST(KeyValueStoreTest, UnusableDirectoryFallsBackToMemoryWithOneError) {
    TempDir dir;
    storetest::WriteBytes(dir.File("plainfile"), "x");
    LogCapture log;
    // The parent of "sub" is a regular file, so the directory cannot be created.
    auto store = KeyValueStore::Open(dir.File("plainfile") + "/sub");
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(dir.File("plainfile"))) << log.Lines()[0].text;
    // The fallback still has to hold values for this run, so callers need no special case when the
    // disk is unusable.
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

}  // namespace
}  // namespace slipway
