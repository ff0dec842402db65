#pragma once
// The persistent key-value store behind the stored settings: integers and floats under text keys, in one
// SQLite file `<directory>/settings.db`. Every write is on disk when it returns; reads come from memory.
//
// Choices, and why:
// - Durability: journal_mode=WAL with synchronous=FULL. A commit appends the changed page to
//   settings.db-wal and fsyncs that one file once; a rollback journal with FULL syncs the journal, its
//   header and the database, three or more syncs per write. Both survive a process killed at any instant
//   and, with FULL, a power cut; WAL does it with a third of the syncs, and a reader in another process
//   never blocks a writer. Every SetX/DeleteX is one autocommit statement, so when it returns the new
//   value is synced. Running WAL needs the -wal and -shm files beside the database, on a local disk.
// - One row per key (table `settings`: key TEXT PRIMARY KEY, kind 'int' or 'float', value). The last
//   write under a key wins and fixes its kind. Reading with the other type converts: GetFloat of an int
//   gives float(value) (exact up to 2^24); GetInt of a float truncates toward zero (as the game turns
//   times into whole seconds), saturates at the int range, and gives defaultValue for NaN.
// - Reads are served from a map loaded whole at Open (the game keeps a few dozen keys); they take no SQL
//   and allocate nothing. Writes update the map, then commit. A write of the value a key already holds on
//   disk is skipped (a slider dragged across frames costs no syncs while it rests).
// - Keys are always bound as statement parameters, never put into SQL text; the three write statements
//   are prepared once at Open.
// - A second process on the same store waits: every statement has a busy timeout (5 s by default), SQLite's
//   locks serialize the writes, and nothing is corrupted. Each process reads its own map, so it does not
//   see the other's writes until it opens the store again. A lock held longer than the timeout fails that
//   write like any run-time write failure below.
// - A write that fails at run time (disk full, read-only file, lock held too long, I/O error) logs one
//   error naming the key, the file and SQLite's reason, and the value stays in memory for the run. The
//   next write of that key tries the disk again. Nothing throws.
// - At Open, a file whose content is unusable (not a database, corrupt, failed PRAGMA integrity_check,
//   a schema that is not this one) is renamed to `settings.db.corrupt-<UTC yyyymmddThhmmssZ>` (then -2,
//   -3 within one second), together with its -wal, -shm and -journal files, one error line names the file
//   and the reason, and a fresh store starts. The checks write nothing and the probing connection closes
//   without a checkpoint, so the copy is the file exactly as it was found. A problem of the surroundings
//   instead (directory cannot be created, file cannot be opened, locked beyond the timeout, I/O error,
//   written by a newer build) leaves the files untouched and the store runs in memory for this run, with
//   one error line. Open never fails and nothing is ever deleted.
// - Safe to call from any thread (one mutex); the engine calls it from the main thread.
// - Do not carry an open store across fork(): SQLite's locks are per process. Open it in the child.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace slipway {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    struct Options {
        // How long a statement waits for another process's lock before it fails.
        int busyTimeoutMs = kDefaultBusyTimeoutMs;
    };

    // Opens `<directory>/settings.db`, creating the directory and the file if needed. Never returns null:
    // when the file cannot be used the store runs in memory for the run (IsPersistent() is false).
    static std::unique_ptr<KeyValueStore> Open(const std::string& directory);
    static std::unique_ptr<KeyValueStore> Open(const std::string& directory, const Options& options);
    // A store that lives only in this process's memory (for tests and as Prefs' default).
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Absent keys read as defaultValue.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool HasKey(std::string_view key) const;

    // Durable when they return (see above for what happens when the disk refuses).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // For tests and tools; the game itself never removes a key.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // True while the values are backed by a file.
    bool IsPersistent() const { return m_db != nullptr; }
    // The database file in use; empty for an in-memory store.
    const std::string& FilePath() const { return m_path; }
    size_t KeyCount() const;

private:
    enum class OpenStatus { Ok, Unusable, Failed };
    struct OpenResult {
        OpenStatus status = OpenStatus::Ok;
        std::string reason;
        int code = 0;  // SQLite's result code, when it came from SQLite
    };
    struct Entry {
        bool isFloat = false;
        int intValue = 0;
        float floatValue = 0.0f;
        bool onDisk = false;  // false while the last write of this key has not reached the file
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };

    KeyValueStore() = default;
    OpenResult ConnectWaiting(const std::string& path, const Options& options);
    OpenResult Connect(const std::string& path, const Options& options);
    OpenResult Failure(int rc, std::string_view doing) const;
    OpenResult CreateSchema();
    OpenResult PrepareStatements();
    OpenResult Load();
    void Disconnect();
    void Set(std::string_view key, const Entry& value);
    bool Persist(std::string_view key, const Entry& entry);
    bool Step(sqlite3_stmt* statement, std::string& error);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> m_values;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_path;
};

}  // namespace slipway
