// KeyValueStore at Open: unusable files are moved aside with one error line and a fresh store starts;
// files that are fine but cannot be used now are left alone.
#include "engine/store/KeyValueStore.hpp"

#include "StoreTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include <climits>
#include <fstream>

namespace slipway {
namespace {

using storetest::Garbage;
using storetest::IntegrityCheck;
using storetest::Matching;
using storetest::RawQuery;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;

// Keys here are 92 to 94 bytes long for up to 1000 of them, so the key count decides how many
// pages the file spans: 300 keys hold about 28 KB of key text. The store is local and closes on
// return, which lets callers read or overwrite the file's bytes with no connection open. A failed
// ASSERT leaves just this helper, and the calling test runs on.
void MakeStore(const TempDir& dir, int keys) {
    auto store = KeyValueStore::Open(dir.Path());
    ASSERT_TRUE(store->IsPersistent());
    for (int i = 0; i < keys; ++i) store->SetInt("key number " + std::to_string(i) + std::string(80, '.'), i);
}

// After a move-aside: exactly one error line naming the file and the reason, and a working fresh store.
void ExpectMovedAsideAndFresh(const TempDir& dir, const LogCapture& log, KeyValueStore& store,
                              const std::string& reason) {
    EXPECT_TRUE(store.IsPersistent());
    // Must be read before "fresh" is written below, since a count of zero shows that no old row
    // came over.
    EXPECT_EQ(store.KeyCount(), 0u);
    // Guards the index on the next line. On failure it ends this helper but not the test that
    // called it.
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogCapture::Line& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find(dir.Db()), std::string::npos) << line.text;
    // An empty reason is found at position 0, so callers pass "" when they do not pin the wording.
    EXPECT_NE(line.text.find(reason), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("moved it aside to " + dir.Db() + ".corrupt-"), std::string::npos) << line.text;
    // Leaves one key in the new file, which the first test below reads back after a reopen.
    store.SetInt("fresh", 1);
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
}

// Callers index into the result and count on name order: the moved database comes first because
// its name is a prefix of the names of its -shm and -wal.
std::vector<std::string> AsideFiles(const TempDir& dir) {
    return Matching(dir.Path(), ".corrupt-");
}

TEST(KeyValueStoreRecoveryTest, GarbageFileIsMovedAsideWithItsWalAndShm) {
    TempDir dir;
    const std::string garbage = Garbage(8192, 1);
    WriteBytes(dir.Db(), garbage);
    // SQLite could take a -wal left beside a new database for that database's own log, so the side
    // files have to move together with the main one.
    WriteBytes(dir.Db() + "-wal", Garbage(5000, 2));
    WriteBytes(dir.Db() + "-shm", Garbage(32768, 3));
    {
        // The inner scope closes the store and ends this capture, so the error line is not counted
        // by the second capture further down.
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        ExpectMovedAsideAndFresh(dir, log, *store, "is not a database");
    }
    const std::vector<std::string> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == garbage);  // nothing lost, nothing rewritten
    EXPECT_EQ(aside[1], aside[0] + "-shm");
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    EXPECT_TRUE(ReadBytes(dir.File(aside[2])) == Garbage(5000, 2));
    // Name: settings.db.corrupt-yyyymmddThhmmssZ
    EXPECT_EQ(aside[0].size(), std::string("settings.db.corrupt-20250101T000000Z").size()) << aside[0];
    EXPECT_EQ(aside[0].back(), 'Z');

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(store->GetInt("fresh"), 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST(KeyValueStoreRecoveryTest, ShortGarbageAndTextFilesAreMovedAside) {
    // As a std::string, "SQLite format 3" has 15 bytes, one short of the real 16-byte file
    // signature, which ends in a zero byte. The 100 bytes of garbage are exactly as long as a full
    // SQLite header.
    for (const std::string& content : {std::string("not sqlite"), std::string("{\"LevelsUnlocked\": 3}\n"),
                                       std::string("SQLite format 3"), Garbage(100, 9)}) {
        TempDir dir;
        WriteBytes(dir.Db(), content);
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        ExpectMovedAsideAndFresh(dir, log, *store, "");
        ASSERT_EQ(AsideFiles(dir).size(), 1u);
        EXPECT_TRUE(ReadBytes(dir.File(AsideFiles(dir)[0])) == content);
    }
}

TEST(KeyValueStoreRecoveryTest, EmptyFileIsAFreshDatabaseNotACorruptOne) {
    TempDir dir;
    // SQLite takes a zero-length file as a valid empty database, so moving it aside would raise an
    // error over nothing.
    WriteBytes(dir.Db(), "");
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_TRUE(AsideFiles(dir).empty());
    store->SetInt("a", 1);
}

TEST(KeyValueStoreRecoveryTest, DamagedPagesFailTheChecksAndAreMovedAside) {
    TempDir dir;
    MakeStore(dir, 300);
    const std::string original = ReadBytes(dir.Db());
    // The loop below writes up to byte 12087, so the file must reach past page 3. More than four
    // pages also leaves undamaged pages behind the scribble.
    ASSERT_GT(original.size(), 4u * 4096u);
    std::string damaged = original;
    // Leave page 1 (header and schema) alone; scribble over the middle of pages 2 and 3.
    for (size_t i = 4096 + 200; i < 3 * 4096 - 200; ++i) damaged[i] = char(0x5a ^ (i * 7));
    WriteBytes(dir.Db(), damaged);

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& text = log.Lines()[0].text;
    // Either wording will do, because SQLite may report such damage as a finding of the check or
    // as an error while reading.
    EXPECT_TRUE(text.find("failed the integrity check") != std::string::npos ||
                text.find("is corrupt") != std::string::npos)
        << text;
    ExpectMovedAsideAndFresh(dir, log, *store, "");
    // The file is in WAL mode, so the check itself made an (empty) -wal and a -shm; they move with it.
    const std::vector<std::string> aside = AsideFiles(dir);
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == damaged);
    // Searching backwards from position 0 can match only there, so this tests that the name starts
    // with aside[0].
    for (size_t i = 1; i < aside.size(); ++i) EXPECT_EQ(aside[i].rfind(aside[0], 0), 0u) << aside[i];
}

TEST(KeyValueStoreRecoveryTest, DamagedHeaderIsMovedAside) {
    TempDir dir;
    MakeStore(dir, 10);
    std::string bytes = ReadBytes(dir.Db());
    // The 16-byte signature stays, so the file still claims to be SQLite, while the remaining 84
    // bytes of the header, page size included, are overwritten.
    for (size_t i = 16; i < 100; ++i) bytes[i] = char(0xff);
    WriteBytes(dir.Db(), bytes);
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    ExpectMovedAsideAndFresh(dir, log, *store, "");
}

// Builds a database through SQLite directly, without KeyValueStore. sqlite3_exec runs several
// statements from one string, and closing the handle lets the caller read the finished file.
void MakeForeignDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(KeyValueStoreRecoveryTest, WrongSchemaIsMovedAside) {
    const char* cases[] = {
        // Someone else's database.
        "CREATE TABLE players (name TEXT, score INTEGER); INSERT INTO players VALUES ('a', 1);",
        // A settings table with other columns.
        "CREATE TABLE settings (name TEXT, v INTEGER); INSERT INTO settings VALUES ('LevelsUnlocked', 3);",
        // The right columns, but key is not unique, so one key could hold two values.
        "CREATE TABLE settings (key TEXT, kind TEXT, value);",
        // Our table in another application's file.
        "CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value); PRAGMA application_id = 42;",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        TempDir dir;
        MakeForeignDatabase(dir.Db(), sql);
        // Taken before Open, so the comparison at the end also shows that checking the schema
        // changed nothing in the file.
        const std::string before = ReadBytes(dir.Db());
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        ExpectMovedAsideAndFresh(dir, log, *store, "has the wrong schema");
        // These files use SQLite's default rollback journal rather than WAL, so no -wal or -shm
        // goes along.
        ASSERT_EQ(AsideFiles(dir).size(), 1u);
        EXPECT_TRUE(ReadBytes(dir.File(AsideFiles(dir)[0])) == before);
    }
}

TEST(KeyValueStoreRecoveryTest, HandMadeTableWithTheRightShapeIsAccepted) {
    TempDir dir;
    // The application_id and user_version are left at SQLite's default of 0, and that is accepted,
    // whereas the foreign id 42 in the test above is not.
    MakeForeignDatabase(
        dir.Db(),
        "CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value);"
        "INSERT INTO settings VALUES ('LevelsUnlocked', 'int', 4), ('SoundVolume', 'float', 0.5),"
        " ('odd', 'bool', 1), ('text', 'int', 'three'), ('huge', 'int', 10000000000),"
        " ('tiny', 'int', -10000000000);");
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 4);
    EXPECT_EQ(store->GetFloat("SoundVolume"), 0.5f);
    // Rows that do not fit are skipped with a line each, not a reason to throw the file away.
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_FALSE(store->HasKey("text"));
    EXPECT_EQ(log.Count("ignoring"), 2u);
    EXPECT_EQ(log.Count("the key reads as its default"), 2u);
    // Integers beyond the int range saturate, with a line each naming the key.
    EXPECT_EQ(store->GetInt("huge"), INT_MAX);
    EXPECT_EQ(store->GetInt("tiny"), INT_MIN);
    EXPECT_EQ(log.Count("outside the int range"), 2u);
    EXPECT_EQ(log.Count("\"huge\""), 1u);
    // Two skipped rows and two saturated ones make four, so no row is reported twice and the good
    // rows add nothing.
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_TRUE(AsideFiles(dir).empty());
}

TEST(KeyValueStoreRecoveryTest, FileFromANewerBuildIsLeftAloneAndTheRunUsesMemory) {
    TempDir dir;
    MakeStore(dir, 3);
    // A new store is written with version 1, so 2 is the nearest value that counts as newer.
    RawQuery(dir.Db(), "PRAGMA user_version = 2");
    const std::string before = ReadBytes(dir.Db());
    LogCapture log;
    {
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_FALSE(store->IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("newer build")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(dir.Db()));
        // Writes still work for this run, and the byte comparison below shows that they do not
        // reach the file.
        store->SetInt("x", 1);
        EXPECT_EQ(store->GetInt("x"), 1);
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    // Compared after the store has closed, so a change made on closing would show up too.
    EXPECT_TRUE(ReadBytes(dir.Db()) == before);
}

TEST(KeyValueStoreRecoveryTest, RepeatedCorruptionKeepsEveryCopy) {
    TempDir dir;
    for (unsigned round = 0; round < 3; ++round) {
        // From the second round on, this overwrites the fresh store of the round before, which
        // closed at the end of the loop body.
        WriteBytes(dir.Db(), Garbage(4096, round + 10));
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        ExpectMovedAsideAndFresh(dir, log, *store, "is not a database");
    }
    // Within one second the names get -2, -3; each holds its own garbage.
    const std::vector<std::string> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    contents.reserve(aside.size());
    for (const std::string& name : aside) contents.push_back(ReadBytes(dir.File(name)));
    for (unsigned round = 0; round < 3; ++round) {
        // Searches by content rather than by index, since the names depend on whether the clock
        // ticked over between rounds.
        EXPECT_NE(std::find(contents.begin(), contents.end(), Garbage(4096, round + 10)), contents.end());
    }
}

TEST(KeyValueStoreRecoveryTest, WhatIsNotAFileInItsPlaceIsLeftAloneWithoutBlocking) {
    // A FIFO would hang a plain open until some writer came; a directory cannot be a database.
    for (const char* kind : {"directory", "fifo"}) {
        TempDir dir;
        if (std::string(kind) == "directory")
            std::filesystem::create_directory(dir.Db());
        else
            ASSERT_EQ(::mkfifo(dir.Db().c_str(), 0600), 0);
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << kind;
        EXPECT_FALSE(store->IsPersistent()) << kind;
        ASSERT_EQ(log.Lines().size(), 1u) << kind;
        EXPECT_TRUE(log.Contains("cannot use " + dir.Db())) << log.Lines()[0].text;
        store->SetInt("x", 1);  // still works, in memory
        EXPECT_EQ(store->GetInt("x"), 1);
        std::error_code ec;
        EXPECT_EQ(std::filesystem::is_fifo(dir.Db(), ec), std::string(kind) == "fifo");
    }
}

}  // namespace
}  // namespace slipway
