// KeyValueStore across processes: kill -9 at any moment loses no write that returned; two processes on
// one store corrupt nothing; run-time write failures (lock held too long, disk full, read-only file) log
// the key and keep the value in memory. Children are fork()ed before this process opens any connection.
#include "engine/store/KeyValueStore.hpp"

#include "StoreTestSupport.hpp"
#include "engine/core/Log.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

namespace slipway {
namespace {

using storetest::IntegrityCheck;
using storetest::Matching;
using storetest::RawQuery;
using storetest::ReadBytes;
using storetest::Reap;
using storetest::RunChild;
using storetest::Spawn;
using storetest::TempDir;

using Clock = std::chrono::steady_clock;

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fd), 0); }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    int Read() const { return fd[0]; }
    int Write() const { return fd[1]; }
    void CloseRead() {
        if (fd[0] >= 0) ::close(fd[0]);
        fd[0] = -1;
    }
    void CloseWrite() {
        if (fd[1] >= 0) ::close(fd[1]);
        fd[1] = -1;
    }
};

// Waits up to `timeoutMs` for one byte; returns it, or -1 on timeout or end of file.
int ReadByte(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return -1;
    unsigned char c = 0;
    return ::read(fd, &c, 1) == 1 ? c : -1;
}

void WriteByte(int fd, char c) {
    EXPECT_EQ(::write(fd, &c, 1), 1);
}

// ---- kill -9 -------------------------------------------------------------------------------------

constexpr int kKeys = 5;  // keys 0-3 hold ints, key 4 a float
std::string KeyName(int k) {
    return k == kKeys - 1 ? "float'key" : "int;key" + std::to_string(k);
}

struct Report {
    int32_t key;
    int32_t value;
};

// The child: counts every key up from what is on disk, one write at a time, and reports each write
// after SetInt/SetFloat has returned.
int WriterChild(const std::string& dir, int reportFd) {
    auto store = KeyValueStore::Open(dir);
    if (!store->IsPersistent()) return 2;
    for (int i = 0; i < 200000; ++i) {
        const int k = i % kKeys;
        Report report{k, 0};
        if (k == kKeys - 1) {
            report.value = int(store->GetFloat(KeyName(k))) + 1;
            store->SetFloat(KeyName(k), float(report.value));
        } else {
            report.value = store->GetInt(KeyName(k)) + 1;
            store->SetInt(KeyName(k), report.value);
        }
        if (::write(reportFd, &report, sizeof report) != ssize_t(sizeof report)) return 3;
    }
    return 0;
}

TEST(KeyValueStoreProcessTest, KillNineAtAnyMomentLosesNoReportedWrite) {
    TempDir dir;
    std::array<int, kKeys> reported{};  // last value per key that a child reported as written
    int totalReports = 0;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Pipe reports;
        const pid_t pid = Spawn([&] { return WriterChild(dir.Path(), reports.Write()); });
        reports.CloseWrite();

        // Kill after a varying number of reports: the first rounds during Open (creating the file,
        // recovering the WAL), later ones mid-stream, some between two reports after a pause, and the last
        // after SQLite's automatic checkpoint (at 1000 WAL pages) has started copying pages into the file.
        const int target = round < 4 ? 0 : (round == kRounds - 1 ? 1100 : (round * 37) % 160);
        std::string buffer;
        int received = 0;
        auto consume = [&](const char* data, size_t size) {
            buffer.append(data, size);
            size_t used = 0;
            for (; used + sizeof(Report) <= buffer.size(); used += sizeof(Report)) {
                Report r{};
                std::memcpy(&r, buffer.data() + used, sizeof r);
                ASSERT_TRUE(r.key >= 0 && r.key < kKeys);
                EXPECT_EQ(r.value, reported[size_t(r.key)] + 1) << "key " << r.key;
                reported[size_t(r.key)] = r.value;
                ++received;
                ++totalReports;
            }
            buffer.erase(0, used);
        };
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (received < target && Clock::now() < deadline) {
            pollfd p{reports.Read(), POLLIN, 0};
            if (::poll(&p, 1, 1000) <= 0) continue;
            char chunk[sizeof(Report)];  // one report at a time, so the kill lands right after the target
            const ssize_t n = ::read(reports.Read(), chunk, sizeof chunk);
            if (n <= 0) break;  // the child died on its own: reported below
            consume(chunk, size_t(n));
        }
        if (round < 4) {
            std::this_thread::sleep_for(std::chrono::microseconds(round * 700));
        } else if (round % 3 == 1) {
            std::this_thread::sleep_for(std::chrono::microseconds((round * 911) % 3000));
        }
        ::kill(pid, SIGKILL);
        const int status = Reap(pid);
        EXPECT_EQ(status, 128 + SIGKILL) << "the writer ended by itself";
        EXPECT_GE(received, target);
        // Whatever reached the pipe before the kill was written and reported.
        char chunk[4096];
        ssize_t n = 0;
        while ((n = ::read(reports.Read(), chunk, sizeof chunk)) > 0) consume(chunk, size_t(n));
        EXPECT_TRUE(buffer.empty());

        // Reopen as the next run of the game would: every reported write is there; at most the one write
        // that was in flight is there too without a report.
        {
            LogCapture log;
            auto store = KeyValueStore::Open(dir.Path());
            ASSERT_TRUE(store->IsPersistent());
            for (int k = 0; k < kKeys; ++k) {
                const int onDisk =
                    k == kKeys - 1 ? int(store->GetFloat(KeyName(k))) : store->GetInt(KeyName(k));
                EXPECT_GE(onDisk, reported[size_t(k)]) << "lost a reported write of key " << k;
                EXPECT_LE(onDisk, reported[size_t(k)] + 1) << "key " << k;
                reported[size_t(k)] = onDisk;  // the next child counts on from the disk
            }
            EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        }
        EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
        EXPECT_TRUE(Matching(dir.Path(), ".corrupt-").empty());
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(totalReports, 400);
    RecordProperty("reports", totalReports);
}

// ---- two processes -------------------------------------------------------------------------------

TEST(KeyValueStoreProcessTest, TwoProcessesWritingAtOnceCorruptNothing) {
    // Several fresh directories, so the race also covers two processes creating the file together.
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        Pipe go;
        auto writer = [&](char name) {
            return [&, name] {
                go.CloseWrite();
                if (ReadByte(go.Read(), 10000) != -1) return 4;  // wait for the start (end of file)
                LogCapture log;
                auto store = KeyValueStore::Open(dir.Path());
                if (!store->IsPersistent()) return 2;
                for (int i = 1; i <= 60; ++i) {
                    store->SetInt(std::string(1, name) + std::to_string(i % 6), i);
                    store->SetInt("shared", i);
                    store->SetFloat(std::string("f") + name, float(i) / 4.0f);
                }
                for (const auto& line : log.Lines())
                    std::fprintf(stderr, "child %c: %s\n", name, line.text.c_str());
                return log.Lines().empty() ? 0 : 5;
            };
        };
        const pid_t a = Spawn(writer('a'));
        const pid_t b = Spawn(writer('b'));
        go.CloseWrite();  // both start now
        EXPECT_EQ(Reap(a), 0);
        EXPECT_EQ(Reap(b), 0);

        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->KeyCount(), 15u);
        for (char name : {'a', 'b'}) {
            for (int k = 0; k < 6; ++k) {
                EXPECT_EQ(store->GetInt(std::string(1, name) + std::to_string(k)), k == 0 ? 60 : 54 + k);
            }
            EXPECT_EQ(store->GetFloat(std::string("f") + name), 15.0f);
        }
        EXPECT_EQ(store->GetInt("shared"), 60);
        EXPECT_EQ(log.Lines().size(), 0u);
        EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
        EXPECT_TRUE(Matching(dir.Path(), ".corrupt-").empty());
    }
}

// A child takes SQLite's write lock on the file and holds it until told to let go (or 10 s pass).
pid_t SpawnLockHolder(const TempDir& dir, Pipe& locked, Pipe& release) {
    return Spawn([&] {
        locked.CloseRead();
        release.CloseWrite();
        sqlite3* db = nullptr;
        if (sqlite3_open(dir.Db().c_str(), &db) != SQLITE_OK) return 2;
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
        WriteByte(locked.Write(), 'L');
        ReadByte(release.Read(), 10000);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return 0;
    });
}

// Calls Retry() as the game's frames would, until nothing is pending or `limit` passes.
bool RetryUntilSaved(KeyValueStore& store, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (store.PendingCount() > 0 && Clock::now() < deadline) {
        store.Retry();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return store.PendingCount() == 0;
}

TEST(KeyValueStoreProcessTest, AWriteDuringAnotherProcesssLockNeitherStallsNorIsLost) {
    TempDir dir;
    KeyValueStore::Open(dir.Path())->SetInt("x", 1);
    Pipe locked;
    Pipe release;
    const pid_t holder = SpawnLockHolder(dir, locked, release);
    locked.CloseWrite();
    release.CloseRead();
    ASSERT_EQ(ReadByte(locked.Read(), 10000), 'L');

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());  // WAL: opening and reading need no write lock
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("x"), 1);
    const auto start = Clock::now();
    store->SetInt("x", 2);
    store->SetInt("LevelsUnlocked", 3);
    store->Retry();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100)) << "a write waited for the lock";
    EXPECT_EQ(store->GetInt("x"), 2);
    EXPECT_EQ(store->PendingCount(), 2u);
    WriteByte(release.Write(), 'R');
    EXPECT_EQ(Reap(holder), 0);
    EXPECT_TRUE(RetryUntilSaved(*store, std::chrono::seconds(3)));
    EXPECT_EQ(log.Lines().size(), 0u) << "a lock of well under a second is not worth a line";
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT key, value FROM settings ORDER BY key"),
              (std::vector<std::string>{"LevelsUnlocked", "x"}));
    store.reset();
    auto reopened = KeyValueStore::Open(dir.Path());
    EXPECT_EQ(reopened->GetInt("x"), 2);
    EXPECT_EQ(reopened->GetInt("LevelsUnlocked"), 3);
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
}

TEST(KeyValueStoreProcessTest, WritesALockStillHoldsAtExitAreKeptBesideTheStoreAndAppliedAtTheNextStart) {
    TempDir dir;
    KeyValueStore::Open(dir.Path())->SetInt("x", 1);
    Pipe locked;
    Pipe release;
    const pid_t holder = SpawnLockHolder(dir, locked, release);
    locked.CloseWrite();
    release.CloseRead();
    ASSERT_EQ(ReadByte(locked.Read(), 10000), 'L');
    const std::string pending = dir.File(KeyValueStore::kPendingFileName);
    {
        KeyValueStore::Options options;
        options.exitWaitMs = 50;
        auto store = KeyValueStore::Open(dir.Path(), options);
        ASSERT_TRUE(store->IsPersistent());
        LogCapture log;
        store->SetInt("LevelsUnlocked", 2);
        store->SetFloat("Volume", -0.0f);
        store->SetInt("x", 7);
        store->SetInt("LevelsUnlocked", 3);  // the last write of a key is the one kept
        // A lock held for over a second is named once, with every key it holds back.
        RetryUntilSaved(*store, std::chrono::milliseconds(1400));
        ASSERT_EQ(log.Lines().size(), 1u);
        // In the order of their last writes.
        EXPECT_TRUE(log.Contains("\"Volume\", \"x\", \"LevelsUnlocked\"")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains("locked")) << log.Lines()[0].text;
        store.reset();  // the game ends while the other process still holds the lock
        EXPECT_TRUE(log.Contains("kept in " + pending));
    }
    // The holder may even have its own pending ideas; it lets go without writing.
    WriteByte(release.Write(), 'R');
    EXPECT_EQ(Reap(holder), 0);
    EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings WHERE key = 'x'"),
              std::vector<std::string>{"1"});
    ASSERT_TRUE(std::filesystem::exists(pending));
    {
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_EQ(store->GetInt("LevelsUnlocked"), 3);
        EXPECT_EQ(store->GetInt("x"), 7);
        EXPECT_TRUE(std::signbit(store->GetFloat("Volume", 1.0f)));
        EXPECT_EQ(store->PendingCount(), 0u);
        EXPECT_FALSE(std::filesystem::exists(pending)) << "applied, so gone";
        EXPECT_EQ(RawQuery(dir.Db(), "SELECT value FROM settings WHERE key = 'x'"),
                  std::vector<std::string>{"7"});
    }
    // Applied once only: a later value is not overwritten by a stale copy.
    KeyValueStore::Open(dir.Path())->SetInt("x", 8);
    EXPECT_EQ(KeyValueStore::Open(dir.Path())->GetInt("x"), 8);
}

TEST(KeyValueStoreProcessTest, APendingFileThatCannotBeReadIsMovedAsideAndTheStoreStillOpens) {
    const char* const bad[] = {"", "slipway pending settings 1\ni 78 notanumber\n", "garbage\n",
                               "slipway pending settings 1\ni 78 5"};
    for (const char* text : bad) {
        TempDir dir;
        KeyValueStore::Open(dir.Path())->SetInt("x", 1);
        storetest::WriteBytes(dir.File(KeyValueStore::kPendingFileName), text);
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("x"), 1) << text;
        EXPECT_TRUE(log.Contains("cannot be applied")) << text;
        EXPECT_EQ(Matching(dir.Path(), ".pending.corrupt-").size(), 1u) << text;
    }
}

// ---- failing disks ---------------------------------------------------------------------------------

TEST(KeyValueStoreProcessTest, DiskFullWriteLogsTheKeyKeepsTheValueAndDoesNotCrash) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetInt("LevelsUnlocked", 2);
        store->SetFloat("SoundVolume", 1.0f);
    }
    // In a child, a file size limit makes every write that grows a file fail as a full disk would.
    const int code = RunChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        auto store = KeyValueStore::Open(dir.Path());
        if (!store->IsPersistent()) return 2;
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 0;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        LogCapture log;
        store->SetInt("LevelsUnlocked", 3);
        store->SetFloat("SoundVolume", 0.5f);
        for (const auto& line : log.Lines()) std::fprintf(stderr, "child: %s\n", line.text.c_str());
        if (log.Lines().size() != 2) return 4;
        if (log.Count("\"LevelsUnlocked\"") != 1 || log.Count("\"SoundVolume\"") != 1) return 5;
        if (log.Lines()[0].level != LogLevel::Error) return 6;
        if (store->GetInt("LevelsUnlocked") != 3 || store->GetFloat("SoundVolume") != 0.5f) return 7;
        return 0;  // and the store closes on a full disk without crashing
    });
    EXPECT_EQ(code, 0);
    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("LevelsUnlocked"), 2);
    EXPECT_EQ(store->GetFloat("SoundVolume"), 1.0f);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
}

TEST(KeyValueStoreProcessTest, ReadOnlyFileKeepsItsValuesAndChangesStayInMemory) {
    TempDir dir;
    {
        auto store = KeyValueStore::Open(dir.Path());
        store->SetInt("LevelsUnlocked", 4);
    }
    ASSERT_EQ(::chmod(dir.Db().c_str(), 0444), 0);
    const bool root = ::geteuid() == 0;
    // root ignores file modes, so the child becomes nobody; the directory is theirs, the file is not.
    if (root) {
        ASSERT_EQ(::chown(dir.Path().c_str(), 65534, 65534), 0);
    }
    const int code = RunChild([&] {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        LogCapture log;
        auto store = KeyValueStore::Open(dir.Path());
        if (store->GetInt("LevelsUnlocked") != 4) return 3;
        const size_t atOpen = log.Lines().size();
        store->SetInt("LevelsUnlocked", 5);
        for (const auto& line : log.Lines()) std::fprintf(stderr, "child: %s\n", line.text.c_str());
        if (store->IsPersistent()) {
            if (log.Lines().size() != atOpen + 1 || log.Count("\"LevelsUnlocked\"") != 1) return 4;
        }
        if (store->GetInt("LevelsUnlocked") != 5) return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(::chmod(dir.Db().c_str(), 0644), 0);
    EXPECT_EQ(KeyValueStore::Open(dir.Path())->GetInt("LevelsUnlocked"), 4);
    EXPECT_EQ(IntegrityCheck(dir.Db()), "ok");
}

// ---- a crashed run's WAL is kept whole when its file is moved aside ----------------------------------

TEST(KeyValueStoreProcessTest, UnusableFileIsMovedAsideWithItsUncheckpointedWal) {
    TempDir dir;
    Pipe ready;
    // Someone else's WAL database, killed before any checkpoint: its rows live only in the -wal.
    const pid_t pid = Spawn([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open(dir.Db().c_str(), &db) != SQLITE_OK) return 2;
        const char* sql =
            "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
            "CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('ann'), ('bob');";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
        WriteByte(ready.Write(), 'R');
        ::pause();
        return 0;
    });
    ready.CloseWrite();
    ASSERT_EQ(ReadByte(ready.Read(), 10000), 'R');
    ::kill(pid, SIGKILL);
    Reap(pid);
    const std::string db = ReadBytes(dir.Db());
    const std::string wal = ReadBytes(dir.Db() + "-wal");
    ASSERT_FALSE(wal.empty());

    LogCapture log;
    auto store = KeyValueStore::Open(dir.Path());
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_TRUE(log.Contains("has the wrong schema"));
    const std::vector<std::string> aside = Matching(dir.Path(), ".corrupt-");
    ASSERT_EQ(aside.size(), 3u);
    EXPECT_TRUE(ReadBytes(dir.File(aside[0])) == db);
    EXPECT_EQ(aside[2], aside[0] + "-wal");
    EXPECT_TRUE(ReadBytes(dir.File(aside[2])) == wal);  // not checkpointed, not deleted
    store.reset();
    // The copy still holds the other program's rows.
    EXPECT_EQ(RawQuery(dir.File(aside[0]), "SELECT count(*) FROM players"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace slipway
