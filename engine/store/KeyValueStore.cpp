#include "engine/store/KeyValueStore.hpp"

#include "engine/content/ContentFile.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/DataDirectory.hpp"
#include "engine/store/PendingWrites.hpp"
#include "engine/store/Prefs.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace slipway {
namespace {

// Written to the file as user_version; Connect() refuses a file with a higher number and leaves it
// in place.
constexpr int kSchemaVersion = 1;
constexpr int kApplicationId = 0x534C5750;  // "SLWP" in the file header, so the file says whose it is.
constexpr const char* kTable = "settings";

// The CHECK keeps every row readable by Load(); integrity_check verifies it too.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'float')),"
    " value CHECK ((kind = 'int' AND typeof(value) = 'integer')"
    "           OR (kind = 'float' AND typeof(value) IN ('real', 'null')))"  // null: NaN, which REAL cannot
                                                                             // be
    ") WITHOUT ROWID";
// Load() reads these columns by position, so their order must stay key, kind, value.
constexpr const char* kSelectSql = "SELECT key, kind, value FROM settings";
// The parameter numbers match the bind calls in Persist().
constexpr const char* kUpsertSql =
    "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";

// The low byte of an extended result code is its primary code, so variants count too:
// SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
bool IsContentError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// An empty file is a new database; anything else must start with SQLite's magic string.
bool HasSqliteHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the terminating zero
    // Without blocking: the caller has made sure this is a regular file, but it may be swapped meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;  // missing or unreadable: SQLite creates it or reports why not
    char header[sizeof kMagic] = {};
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    if (got <= 0) return true;  // empty: a new database; read error: SQLite reports it
    return got == ssize_t(sizeof header) && std::memcmp(header, kMagic, sizeof header) == 0;
}

// Uses lstat so that a link whose target is missing still counts as a taken name.
bool FileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Keys can hold quotes, newlines or bytes that are not text; a log line stays one readable line.
std::string Quoted(std::string_view key) {
    std::string out = "\"";
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            out += fmt::format("\\x{:02x}", u);
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

const char* SqliteTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        case SQLITE_NULL:
            return "null";
        default:
            return "unknown";
    }
}

// Converting a float outside the int range is undefined in C++, so such values are clamped first.
// The bounds are written as 2^31 because a float cannot hold INT_MAX exactly. Values in range lose
// their fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
int FloatToInt(float value, int defaultValue) {
    if (std::isnan(value)) return defaultValue;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Runs a statement that yields rows of one text column (pragmas, schema queries).
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    // A failed prepare leaves the statement null, so there is nothing to finalize.
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The text is fetched before the byte count, because fetching may convert the value and
        // the count must be that of the converted text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// An answer with no rows reads as 0; on an error out keeps the value it had.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
    std::vector<std::string> rows;
    const int rc = QueryColumn(db, sql, rows);
    if (rc == SQLITE_OK) out = rows.empty() ? 0 : std::atoll(rows[0].c_str());
    return rc;
}

// Renames the database and its companions to <path>.corrupt-<stamp>[-n]<suffix>. Nothing is deleted.
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::string base = path + ".corrupt-" + UtcStamp();
    aside = base;
    // The stamp counts whole seconds, so two moves in one second would get the same name, and
    // rename() silently replaces an existing file. The names tried are base, then base-2, base-3
    // and so on, and the companions' names are tested because they get the same stem.
    for (int n = 2; FileExists(aside) || FileExists(aside + "-wal") || FileExists(aside + "-shm"); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The database goes first: if this rename fails, nothing has moved yet and the files are as
    // they were.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = std::string("cannot rename it: ") + std::strerror(errno);
        return false;
    }
    // A stale -wal left beside a fresh database would be replayed into it, so they must move too.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path + suffix;
        if (!FileExists(from)) continue;
        if (std::rename(from.c_str(), (aside + suffix).c_str()) != 0) {
            error = "moved the database but cannot rename " + from + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& directory) {
    return Open(directory, Options{});
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& directory, const Options& options) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    std::string error;
    if (!DataDirectory::CreateDirectories(directory, error)) {
        Log::Error("store: cannot create the data directory {}: {}; settings are kept in memory for this run",
                   directory.empty() ? std::string("(empty path)") : directory, error);
        return store;
    }
    std::string path = directory;
    if (path.back() != '/') path += '/';
    path += kFileName;
    // A new file's directory entry must reach the disk too, or a power cut could lose the whole file.
    bool syncDirectory = !FileExists(path);
    // A FIFO, a device or a socket in the file's place would hang or feed the reads forever; a directory
    // cannot be opened. Either is someone else's and is left alone.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error("store: cannot use {}: it is not a regular file; settings are kept in memory for this run",
                   path);
        return store;
    }
    store->m_options = options;

    OpenResult result = store->ConnectWaiting(path, options);
    if (result.status == OpenStatus::Unusable) {
        store->Disconnect();
        std::string aside;
        if (!MoveAside(path, aside, error)) {
            Log::Error("store: {} {}, and it {}; settings are kept in memory for this run", path,
                       result.reason, error);
            return store;
        }
        Log::Error("store: {} {}; moved it aside to {} and started a fresh store", path, result.reason,
                   aside);
        syncDirectory = true;
        result = store->ConnectWaiting(path, options);
    }
    if (result.status != OpenStatus::Ok) {
        store->Disconnect();
        Log::Error("store: cannot use {}: {}; settings are kept in memory for this run", path, result.reason);
        return store;
    }
    if (syncDirectory) {
        const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            (void)::fsync(fd);
            ::close(fd);
        }
    }
    if (sqlite3_db_readonly(store->m_db, "main") == 1) {
        store->m_readOnly = true;
        Log::Error("store: {} is read-only; changes are kept in memory for this run", path);
    }
    // From here on a write waits only briefly; what it cannot commit stays pending.
    sqlite3_busy_timeout(store->m_db, options.writeWaitMs);
    store->ApplyPendingFile();
    return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

KeyValueStore::~KeyValueStore() {
    Prefs::Forget(this);
    KeepPendingAtExit();
    Disconnect();
}

void KeyValueStore::ApplyPendingFile() {
    const std::string pendingPath = m_path + ".pending";
    if (!FileExists(pendingPath)) return;
    std::string text, error;
    std::optional<std::vector<PendingWrite>> writes;
    if (ContentFile::Read(pendingPath, ContentFile::kMaxSmallBytes, text, error))
        writes = PendingWrites::Parse(text, error);
    if (!writes) {
        std::string aside = pendingPath + ".corrupt-" + UtcStamp();
        for (int n = 2; FileExists(aside); ++n)
            aside = pendingPath + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
        const bool moved = std::rename(pendingPath.c_str(), aside.c_str()) == 0;
        Log::Error("store: the pending settings {} cannot be applied ({}); {}", pendingPath, error,
                   moved ? "moved it aside to " + aside : std::string("left it in place"));
        return;
    }
    std::lock_guard lock(m_mutex);
    for (PendingWrite& w : *writes) {
        Entry entry;
        entry.isFloat = w.isFloat;
        entry.intValue = w.intValue;
        entry.floatValue = w.floatValue;
        m_values.insert_or_assign(w.key, entry);
        std::erase(m_pendingOrder, w.key);
        m_pendingOrder.push_back(std::move(w.key));
    }
    m_pendingFileApplied = true;
    m_pendingSince = std::chrono::steady_clock::now();
    Log::Info("store: applying {} pending setting{} kept from the last run", writes->size(),
              writes->size() == 1 ? "" : "s");
    FlushLocked();
}

void KeyValueStore::KeepPendingAtExit() {
    std::lock_guard lock(m_mutex);
    if (!m_db || m_pendingOrder.empty()) return;
    sqlite3_busy_timeout(m_db, m_options.exitWaitMs);
    if (FlushLocked() || m_readOnly) return;
    std::vector<PendingWrite> writes;
    std::string keys;
    for (const std::string& key : m_pendingOrder) {
        const auto it = m_values.find(key);
        if (it == m_values.end()) continue;
        PendingWrite w;
        w.key = key;
        w.isFloat = it->second.isFloat;
        w.intValue = it->second.intValue;
        w.floatValue = it->second.floatValue;
        writes.push_back(std::move(w));
        keys += (keys.empty() ? "" : ", ") + Quoted(key);
    }
    const std::string pendingPath = m_path + ".pending";
    std::string error;
    if (PendingWrites::WriteDurably(pendingPath, PendingWrites::Serialize(writes), error)) {
        Log::Error("store: {} still refuses writes at exit; {} kept in {} for the next start", m_path, keys,
                   pendingPath);
    } else {
        Log::Error("store: {} still refuses writes at exit and the pending file failed too ({}); lost: {}",
                   m_path, error, keys);
    }
}

// Sorts an SQLite error into Unusable, for which Open() moves the file aside, or Failed, for which
// it stays. Call it right after the failing step, because sqlite3_errmsg() describes the latest
// call on the connection. Without a connection the general text for the code is used.
KeyValueStore::OpenResult KeyValueStore::Failure(int rc, std::string_view doing) const {
    OpenResult result;
    result.code = rc;
    const char* message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
    if (IsContentError(rc)) {
        result.status = OpenStatus::Unusable;
        result.reason = (rc & 0xff) == SQLITE_NOTADB ? std::string("is not a database")
                                                     : std::string("is corrupt (") + message + ")";
    } else {
        result.status = OpenStatus::Failed;
        result.reason = fmt::format("{}: {}", doing, message);
    }
    return result;
}

KeyValueStore::OpenResult KeyValueStore::ConnectWaiting(const std::string& path, const Options& options) {
    // Some steps of opening (switching a new file to WAL while another process is doing the same) report
    // "busy" at once instead of calling the busy handler; those are retried whole until the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.busyTimeoutMs);
    for (;;) {
        OpenResult result = Connect(path, options);
        // The deadline is tested after an attempt, so even a timeout of 0 gives one try. The mask
        // lets extended codes count as busy too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5,
        // SQLITE_BUSY.
        if (result.status != OpenStatus::Failed || (result.code & 0xff) != SQLITE_BUSY ||
            std::chrono::steady_clock::now() >= deadline) {
            return result;
        }
        // Connect() opens a new handle into m_db, so the old one and its statements must be
        // released before the next round or they would leak.
        Disconnect();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The order matters: the steps that only read come first, then the switch to WAL, the schema if it
// is new, and the load. On failure the connection and any prepared statements may be left open,
// and the caller has to call Disconnect().
KeyValueStore::OpenResult KeyValueStore::Connect(const std::string& path, const Options& options) {
    m_path = path;
    // Garbage is recognised without SQLite, which would otherwise open, checkpoint and delete a -wal lying
    // next to it when the connection closes.
    if (!HasSqliteHeader(path)) return {OpenStatus::Unusable, "is not a database"};

    // NOMUTEX turns off SQLite's own locking of the connection, so calls on it after opening rely
    // on m_mutex.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Failure() reads the message from
    // it, and Disconnect() must still close it.
    if (rc != SQLITE_OK) return Failure(rc, "cannot open the file");
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, options.busyTimeoutMs);
    // Until the file is known to be good, closing must not checkpoint the -wal into it or delete the -wal:
    // a bad file is moved aside exactly as it was found. Nothing below writes before the checks pass.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::vector<std::string> rows;
    rc = QueryColumn(m_db, "PRAGMA integrity_check", rows);
    if (rc != SQLITE_OK) return Failure(rc, "integrity check");
    // A sound database answers with the single row "ok"; otherwise the rows describe problems, and
    // the first one goes into the reason.
    if (rows.empty() || rows.front() != "ok") {
        return {OpenStatus::Unusable, "failed the integrity check (" +
                                          (rows.empty() ? std::string("no answer") : rows.front()) + ")"};
    }

    long long applicationId = 0;
    long long version = 0;
    if ((rc = QueryInt(m_db, "PRAGMA application_id", applicationId)) != SQLITE_OK) {
        return Failure(rc, "reading the header");
    }
    if ((rc = QueryInt(m_db, "PRAGMA user_version", version)) != SQLITE_OK) {
        return Failure(rc, "reading the header");
    }
    // An id of 0 means that none was set, as in a new file. Such a file is let through here and
    // judged by its tables below.
    if (applicationId != 0 && applicationId != kApplicationId) {
        return {OpenStatus::Unusable,
                fmt::format("has the wrong schema (application id {:#x} is not Slipway's)", applicationId)};
    }
    if (version > kSchemaVersion) {
        // A later build's file: keep it as it is for that build instead of starting over.
        return {OpenStatus::Failed,
                fmt::format("it was written by a newer build (schema {}, this build reads {})", version,
                            kSchemaVersion)};
    }
    rows.clear();
    // Tables whose names start with sqlite_ belong to SQLite itself and are left out. The
    // underscore is escaped because LIKE would otherwise match any character there.
    rc = QueryColumn(
        m_db,
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
        " ORDER BY name",
        rows);
    if (rc != SQLITE_OK) return Failure(rc, "reading the schema");
    bool hasTable = false;
    std::string others;
    for (const std::string& name : rows) {
        if (name == kTable) {
            hasTable = true;
        } else {
            others += (others.empty() ? "" : ", ") + name;
        }
    }
    // A file with no tables passes as new, and other tables are tolerated as long as settings is
    // there too.
    if (!hasTable && !others.empty()) {
        return {OpenStatus::Unusable, "has the wrong schema (no settings table; tables: " + others + ")"};
    }
    // An existing table is tried out by compiling the statements against it before the first
    // write. For a new file this has to wait until CreateSchema() has made the table, as they
    // would not compile without it.
    if (hasTable) {
        OpenResult prepared = PrepareStatements();
        if (prepared.status != OpenStatus::Ok) return prepared;
    }

    // The file is ours (or new): from here on it may be written.
    std::vector<std::string> mode;
    rc = QueryColumn(m_db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return Failure(rc, "switching to WAL");
    if (mode.empty() || mode.front() != "wal") {
        Log::Info("store: {} runs with journal mode {} (WAL unavailable)", path,
                  mode.empty() ? std::string("?") : mode.front());
    }
    // In WAL mode FULL syncs the log at each commit, so a setting that was saved survives a power
    // cut; NORMAL could lose the latest ones.
    rc = sqlite3_exec(m_db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, "setting synchronous=FULL");
    if (!hasTable) {
        OpenResult created = CreateSchema();
        if (created.status != OpenStatus::Ok) return created;
        OpenResult prepared = PrepareStatements();
        if (prepared.status != OpenStatus::Ok) return prepared;
    }
    OpenResult loaded = Load();
    // Checkpointing on close comes back only after the rows were read, so a file that fails in
    // Load() can still be moved aside with its -wal.
    if (loaded.status == OpenStatus::Ok) {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0,
                          nullptr);  // a clean close checkpoints again
    }
    return loaded;
}

// Compiles the write statements once, for reuse by Persist(), DeleteKey() and DeleteAll(). If one
// fails, those already compiled stay set until Disconnect() finalizes them.
KeyValueStore::OpenResult KeyValueStore::PrepareStatements() {
    // Preparing checks the columns and that key is unique (ON CONFLICT needs it): a plain SQL error here
    // means someone else's table of that name.
    for (auto [sql, out] : {std::pair{kUpsertSql, &m_upsert}, std::pair{kDeleteSql, &m_delete},
                            std::pair{kDeleteAllSql, &m_deleteAll}}) {
        const int rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        if (rc == SQLITE_ERROR) {
            return {OpenStatus::Unusable, std::string("has the wrong schema (") + sqlite3_errmsg(m_db) + ")"};
        }
        if (rc != SQLITE_OK) return Failure(rc, "preparing statements");
    }
    return {};
}

KeyValueStore::OpenResult KeyValueStore::CreateSchema() {
    // IMMEDIATE takes the write lock first, so two processes creating the same new file take turns.
    const std::string sql =
        fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                    kCreateSql, kApplicationId, kSchemaVersion);
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message is taken before ROLLBACK, which would replace it. sqlite3_exec() stops at
        // the first failing statement and can leave the transaction open; autocommit is off only
        // inside one, so nothing is rolled back if BEGIN itself failed.
        OpenResult result = Failure(rc, "creating the table");
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return {};
}

// Fills the map from the table. A row that does not fit is logged and skipped, so one bad row does
// not cost the other settings. It takes no lock, because Open() has not handed the store to anyone
// yet.
KeyValueStore::OpenResult KeyValueStore::Load() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(m_db, kSelectSql, -1, &select, nullptr);
    if (rc == SQLITE_ERROR) {
        return {OpenStatus::Unusable, std::string("has the wrong schema (") + sqlite3_errmsg(m_db) + ")"};
    }
    if (rc != SQLITE_OK) return Failure(rc, "reading the settings");
    m_values.clear();
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // The length comes from SQLite rather than from a terminating zero, so a key with a zero
        // byte inside stays whole.
        std::string key(keyText ? keyText : "", size_t(sqlite3_column_bytes(select, 0)));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const std::string_view kind = kindText ? kindText : "";
        // The type is asked for before the value is fetched, since it is no longer defined once
        // SQLite has converted the column.
        const int type = sqlite3_column_type(select, 2);
        Entry entry;
        // onDisk means that the file holds exactly this value; Set() may skip a write only while
        // it is true.
        entry.onDisk = true;
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // A stored 3000000000 becomes 2147483647 here. As the two differ, onDisk is cleared
            // below, and even SetInt() with 2147483647 then writes to the file.
            entry.intValue = int(std::clamp<sqlite3_int64>(v, INT_MIN, INT_MAX));
            if (entry.intValue != v) {
                entry.onDisk = false;  // the file does not hold what reads back; any write fixes it
                Log::Error(
                    "store: {} in {} holds {}, outside the int range; it reads as {} until the game "
                    "writes it again",
                    Quoted(key), m_path, v, entry.intValue);
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            // An integer is accepted as well, for a table that lacks the CHECK. Floats saved by
            // Persist() come back unchanged, because a double holds every float value exactly.
            entry.isFloat = true;
            entry.floatValue = float(sqlite3_column_double(select, 2));
        } else if (kind == "float" && type == SQLITE_NULL) {
            entry.isFloat = true;
            entry.floatValue = std::numeric_limits<float>::quiet_NaN();
        } else {
            Log::Error(
                "store: ignoring {} in {}: kind {} with a value of type {} (expected kind 'int' with "
                "an integer or 'float' with a real); the key reads as its default until the game "
                "writes it again",
                Quoted(key), m_path, Quoted(kind), SqliteTypeName(type));
            continue;
        }
        m_values.insert_or_assign(std::move(key), entry);
    }
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) {
        // A read that breaks off midway drops the rows it had gathered, so the store does not go
        // on with half of the settings.
        m_values.clear();
        return Failure(rc, "reading the settings");
    }
    return {};
}

// Can be called at any stage of opening and more than once, as finalizing a null statement does
// nothing. The statements go first, because sqlite3_close() refuses to close a connection that
// still has some. The map is left alone.
void KeyValueStore::Disconnect() {
    for (sqlite3_stmt** statement : {&m_upsert, &m_delete, &m_deleteAll}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
    m_path.clear();
}

// A key saved as a float is converted by FloatToInt(), so a stored NaN gives the default just as a
// missing key does.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const Entry& e = it->second;
    return e.isFloat ? FloatToInt(e.floatValue, defaultValue) : e.intValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    const Entry& e = it->second;
    // A float has 24 bits of precision, so large ints are rounded: 16777217 reads back as
    // 16777216.
    return e.isFloat ? e.floatValue : static_cast<float>(e.intValue);
}

// A key that holds NaN counts as present, although GetInt() returns the default for it.
bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    return m_values.find(key) != m_values.end();
}

// Rows that Load() ignored are not in the map and so are not counted, even though they are still
// in the file.
size_t KeyValueStore::KeyCount() const {
    std::lock_guard lock(m_mutex);
    return m_values.size();
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    Entry entry;
    entry.intValue = value;
    Set(key, entry);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Entry entry;
    entry.isFloat = true;
    entry.floatValue = value;
    Set(key, entry);
}

void KeyValueStore::Set(std::string_view key, const Entry& value) {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        it = m_values.emplace(std::string(key), value).first;
    } else {
        Entry& old = it->second;
        // Bitwise, so 0.0 and -0.0 differ and NaN equals NaN.
        const bool same =
            old.isFloat == value.isFloat && (value.isFloat ? std::bit_cast<uint32_t>(old.floatValue) ==
                                                                 std::bit_cast<uint32_t>(value.floatValue)
                                                           : old.intValue == value.intValue);
        if (same && old.onDisk) return;
        old = value;
    }
    it->second.onDisk = false;
    if (!m_db) return;
    // Latest write last: the transaction replays them in the order they were made.
    if (m_pendingOrder.empty()) m_pendingSince = std::chrono::steady_clock::now();
    if (m_pendingOrder.empty() || m_pendingOrder.back() != key) {
        std::erase(m_pendingOrder, key);
        m_pendingOrder.emplace_back(key);
    }
    FlushLocked();
}

void KeyValueStore::Retry() {
    std::lock_guard lock(m_mutex);
    if (m_pendingOrder.empty()) return;  // the frame's common case: no clock, no SQL
    const auto now = std::chrono::steady_clock::now();
    if (now < m_nextRetry) return;
    m_nextRetry = now + std::chrono::milliseconds(250);
    FlushLocked();
}

size_t KeyValueStore::PendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pendingOrder.size();
}

bool KeyValueStore::Bind(std::string_view key, const Entry& entry) {
    // SQLITE_STATIC: the key outlives the step. An empty view may have no data pointer, which binds NULL.
    sqlite3_bind_text64(m_upsert, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_text(m_upsert, 2, entry.isFloat ? "float" : "int", -1, SQLITE_STATIC);
    if (!entry.isFloat) {
        sqlite3_bind_int(m_upsert, 3, entry.intValue);
    } else if (std::isnan(entry.floatValue)) {
        sqlite3_bind_null(m_upsert, 3);
    } else {
        sqlite3_bind_double(m_upsert, 3, double(entry.floatValue));
    }
    return true;
}

bool KeyValueStore::FlushLocked() {
    if (!m_db || m_pendingOrder.empty()) return true;
    std::string error;
    // IMMEDIATE takes the write lock at once (waiting the busy timeout), so a lock held elsewhere fails
    // here rather than half-way through.
    int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    bool ok = rc == SQLITE_OK;
    if (!ok) error = sqlite3_errmsg(m_db);
    for (size_t i = 0; ok && i < m_pendingOrder.size(); ++i) {
        const std::string& key = m_pendingOrder[i];
        const auto it = m_values.find(key);
        if (it == m_values.end()) continue;  // deleted since
        Bind(key, it->second);
        ok = Step(m_upsert, error);
    }
    if (ok) {
        rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        ok = rc == SQLITE_OK;
        if (!ok) error = sqlite3_errmsg(m_db);
    }
    if (!ok) {
        const int primary = sqlite3_errcode(m_db) & 0xff;
        if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        const auto now = std::chrono::steady_clock::now();
        m_nextRetry = now + std::chrono::milliseconds(250);
        // Another process writing at the same moment is normal and clears within a frame or two; only a
        // lock held for a second is worth a line. Anything else (a full disk) is said at once.
        const bool briefLock = (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) &&
                               now - m_pendingSince < std::chrono::seconds(1);
        if (briefLock) return false;
        std::string keys;
        for (const std::string& key : m_pendingOrder) {
            if (std::find(m_reported.begin(), m_reported.end(), key) != m_reported.end()) continue;
            keys += (keys.empty() ? "" : ", ") + Quoted(key);
            m_reported.push_back(key);
        }
        if (!keys.empty()) {
            Log::Error("store: could not save {} to {}: {}; {}", keys, m_path, error,
                       m_readOnly ? "kept in memory for this run"
                                  : "kept, and saved again on a later frame or at exit");
        }
        return false;
    }
    for (const std::string& key : m_pendingOrder)
        if (const auto it = m_values.find(key); it != m_values.end()) it->second.onDisk = true;
    m_pendingOrder.clear();
    m_reported.clear();
    if (m_pendingFileApplied) {
        // Its writes are in the file now; a stale copy would be applied again over newer values.
        const std::string pendingPath = m_path + ".pending";
        if (std::remove(pendingPath.c_str()) != 0 && errno != ENOENT)
            Log::Error("store: cannot delete {} after applying it: {}", pendingPath, std::strerror(errno));
        m_pendingFileApplied = false;
    }
    return true;
}

// Runs a write that returns no rows. The reset happens after a failure too, so the statement can
// be used again, and clearing the bindings drops the pointer to the key, which is valid only
// during the caller's call.
bool KeyValueStore::Step(sqlite3_stmt* statement, std::string& error) {
    const int rc = sqlite3_step(statement);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(m_db);  // read before reset, which may replace it
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(m_mutex);
    const auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
    std::erase(m_pendingOrder, key);
    std::erase(m_reported, key);
    if (!m_db) return;
    sqlite3_bind_text64(m_delete, 1, key.empty() ? "" : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::string error;
    if (!Step(m_delete, error)) {
        Log::Error("store: could not delete {} from {}: {}; it is gone for this run only", Quoted(key),
                   m_path, error);
    }
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    m_values.clear();
    m_pendingOrder.clear();
    m_reported.clear();
    std::string error;
    if (m_db && !Step(m_deleteAll, error)) {
        Log::Error("store: could not delete the keys in {}: {}; they are gone for this run only", m_path,
                   error);
    }
}

}  // namespace slipway
