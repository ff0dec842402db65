#pragma once
// The persistent key-value store behind the stored settings: integers and floats under text keys, in one
// SQLite file `<directory>/settings.db`. A write is on disk when it returns unless the file refused it
// (then it is pending, below); reads come from memory.
//
// Choices, and why:
// - Durability: journal_mode=WAL with synchronous=FULL. A commit appends the changed page to
//   settings.db-wal and fsyncs that one file once; a rollback journal with FULL syncs the journal, its
//   header and the database, three or more syncs per write. Both survive a process killed at any instant
//   and, with FULL, a power cut; WAL does it with a third of the syncs, and a reader in another process
//   never blocks a writer. Every SetX commits the pending writes in one transaction, so when it returns
//   without an error the new value is synced. Running WAL needs the -wal and -shm files beside the database,
//   on a local disk.
// - One row per key (table `settings`: key TEXT PRIMARY KEY, kind 'int' or 'float', value). The last
//   write under a key wins and fixes its kind. Reading with the other type converts: GetFloat of an int
//   gives float(value) (exact up to 2^24); GetInt of a float truncates toward zero (as the game turns
//   times into whole seconds), saturates at the int range, and gives defaultValue for NaN.
// - Reads are served from a map loaded whole at Open (the game keeps a few dozen keys); they take no SQL
//   and allocate nothing. Writes update the map, then commit. A write of the value a key already holds on
//   disk is skipped (a slider dragged across frames costs no syncs while it rests).
// - Keys are always bound as statement parameters, never put into SQL text; the three write statements
//   are prepared once at Open.
// - A second process on the same store: opening waits for its lock (busyTimeoutMs, 5 s by default), but a
//   write during the game waits at most writeWaitMs (2 ms), so a frame never stalls on the store. SQLite's
//   locks serialize the writes and nothing is corrupted. Each process reads its own map, so it does not
//   see the other's writes until it opens the store again.
// - No committed value is dropped. A write that the file refuses (lock held by another process, disk
//   full, I/O error) stays pending: one error line names each key the first time it fails, with the file
//   and SQLite's reason (for a lock, once the writes have waited a second: another process writing at
//   the same moment is normal); every later write, and Retry() (called once a frame, at most every 250 ms an
//   attempt), commits all pending writes in the order they were made, in one transaction. At close the
//   store tries once more, waiting up to exitWaitMs, and what is still pending then is written to
//   `settings.db.pending` beside the store (synced, replaced atomically; format in PendingWrites.hpp),
//   which the next Open applies after loading, in one transaction, and deletes once committed. A pending
//   file that cannot be read is moved aside like a corrupt store. A read-only file is the exception: its
//   changes stay in memory for the run (someone made it read-only on purpose). Nothing throws.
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
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace slipway {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    struct Options {
        // How long opening waits for another process's lock before it fails.
        int busyTimeoutMs = kDefaultBusyTimeoutMs;
        // How long a write during the run waits for the lock; the write stays pending after that.
        int writeWaitMs = 2;
        // How long closing waits for the lock before the pending writes go to the pending file.
        int exitWaitMs = 500;
    };
    static constexpr const char* kPendingFileName = "settings.db.pending";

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

    // Commits the pending writes if any (at most one attempt every 250 ms). Called once a frame; costs a
    // comparison when nothing is pending.
    void Retry();
    // Writes not yet in the file, in the order they will be committed.
    size_t PendingCount() const;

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
    bool Bind(std::string_view key, const Entry& entry);
    // Commits every pending write in one transaction; false (the writes stay pending) when the file refuses.
    bool FlushLocked();
    void ApplyPendingFile();
    void KeepPendingAtExit();
    bool Step(sqlite3_stmt* statement, std::string& error);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> m_values;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_path;
    Options m_options;
    std::vector<std::string> m_pendingOrder;  // keys whose last write is not in the file, oldest first
    std::vector<std::string> m_reported;      // of those, the ones already named in an error line
    std::chrono::steady_clock::time_point m_nextRetry{};
    std::chrono::steady_clock::time_point m_pendingSince{};  // when the oldest pending write was made
    bool m_readOnly = false;
    bool m_pendingFileApplied = false;  // a pending file was read at Open and is deleted once committed
};

}  // namespace slipway
