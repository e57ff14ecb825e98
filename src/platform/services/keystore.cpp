#include "platform/services/keystore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/log.h"

namespace cc {
namespace {

// Marks the file as ours, so a database of some other program is never read as saved progress.
constexpr int kApplicationId = 0x43435331;  // "CCS1"
constexpr int kSchemaVersion = 1;

constexpr const char* kCreateSchema = R"sql(
CREATE TABLE entries(
  key   TEXT PRIMARY KEY NOT NULL,
  kind  TEXT NOT NULL CHECK (kind IN ('int', 'float')),
  value NOT NULL CHECK ((kind = 'int' AND typeof(value) = 'integer'
                         AND value BETWEEN -2147483648 AND 2147483647)
                        OR (kind = 'float' AND typeof(value) = 'real'))
) WITHOUT ROWID;
)sql";

constexpr const char* kPut = "INSERT OR REPLACE INTO entries(key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kErase = "DELETE FROM entries WHERE key = ?1";
constexpr const char* kLoad = "SELECT key, typeof(key), kind, value FROM entries";

// How long the sync thread lets a burst of writes settle before one sync covers them all: a write
// that returned is on disk within about this time plus one sync, even through a power cut.
constexpr auto kSyncSettle = std::chrono::milliseconds(200);

#ifdef __EMSCRIPTEN__
// The browser's file system has no shared memory for the log's index: a rollback journal there, and the
// web services copy the file to IndexedDB after each write (SetOnSaved).
constexpr const char* kJournalMode = "delete";
constexpr const char* kJournalName = "a rollback journal";
#else
constexpr const char* kJournalMode = "wal";
constexpr const char* kJournalName = "write-ahead logging";
#endif

// Row messages past this many are counted, not listed: a file full of bad rows must not flood the log.
constexpr int kListedBadRows = 10;

const char* KindName(KeyKind k) {
    return k == KeyKind::Int ? "int" : "float";
}

std::string ErrorOf(sqlite3* db, int rc) {
    std::string msg = sqlite3_errstr(rc);
    if (!db || (sqlite3_extended_errcode(db) & 0xff) != (rc & 0xff)) return msg;
    msg = sqlite3_errmsg(db);
    // For a failed file operation the system's reason says more than SQLite's generic message.
    int primary = rc & 0xff;
    bool fileError = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
                     primary == SQLITE_PERM || primary == SQLITE_FULL;
    if (int sys = sqlite3_system_errno(db); fileError && sys != 0)
        msg += std::string(" (") + std::strerror(sys) + ")";
    return msg;
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

/// The bytes are not a store: not a database, damaged pages. Anything else (cannot open, read-only,
/// an I/O error, a full disk) is about reaching the file, and the file itself may be fine.
bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// Why a file could not serve as the store. Only Damage lets the store move the file aside: a file
// that is merely out of reach (permissions, a read-only folder, another program) holds the player's
// progress and is read as far as it can be.
struct Failure {
    enum class Kind { Access, Busy, Damage } kind = Kind::Access;
    std::string why;

    void Set(sqlite3* db, int rc, std::string what) {
        kind = IsBusy(rc) ? Kind::Busy : IsDamage(rc) ? Kind::Damage : Kind::Access;
        why = std::move(what) + ErrorOf(db, rc);
    }
    void Damaged(std::string what) {
        kind = Kind::Damage;
        why = std::move(what);
    }
};

/// Runs `sql` (no parameters) and returns the first column of every row as text.
std::optional<std::vector<std::string>> QueryLines(sqlite3* db, const char* sql, Failure& fail) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::vector<std::string> out;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st, 0);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        fail.Set(db, rc, std::string(sql) + ": ");
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> QueryText(sqlite3* db, const char* sql, Failure& fail) {
    auto lines = QueryLines(db, sql, fail);
    if (!lines) return std::nullopt;
    return lines->empty() ? std::string() : lines->front();
}

bool Exec(sqlite3* db, const std::string& sql, Failure& fail, const char* what) {
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail.Set(db, rc, std::string(what) + ": ");
    return rc == SQLITE_OK;
}

using EntryMap = std::map<std::string, KeyEntry, std::less<>>;

/// The page-level check. A row that breaks the table's rules (CHECK or NOT NULL) is no damage to the
/// file: the loader skips that row alone, so such lines are not counted here.
bool CheckPages(sqlite3* db, Failure& fail) {
    if (!Exec(db, "PRAGMA ignore_check_constraints=ON", fail, "cannot check")) return false;
    auto lines = QueryLines(db, "PRAGMA quick_check", fail);
    Exec(db, "PRAGMA ignore_check_constraints=OFF", fail, "cannot check");
    if (!lines) return false;
    for (const auto& line : *lines) {
        if (line == "ok" || line.rfind("NULL value in entries.", 0) == 0) continue;
        fail.Damaged("failed its quick check: " + line);
        return false;
    }
    return true;
}

enum class Identity { Unusable, Ours, Blank };

/// Whether the file is this game's store; a blank file gets the table when `create`, else is Blank.
Identity CheckIdentity(sqlite3* db, bool create, Failure& fail) {
    auto appId = QueryText(db, "PRAGMA application_id", fail);
    auto version = appId ? QueryText(db, "PRAGMA user_version", fail) : std::nullopt;
    auto tables = version ? QueryText(db, "SELECT count(*) FROM sqlite_master", fail) : std::nullopt;
    if (!tables) return Identity::Unusable;
    if (*appId == "0" && *version == "0" && *tables == "0") {
        if (!create) return Identity::Blank;
        std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                          "PRAGMA application_id=" + std::to_string(kApplicationId) +
                          ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if (Exec(db, sql, fail, "cannot create the table")) return Identity::Ours;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return Identity::Unusable;
    }
    if (*appId != std::to_string(kApplicationId) || *version != std::to_string(kSchemaVersion)) {
        fail.Damaged("is not this game's key store (application id " + *appId + ", version " + *version +
                     ")");
        return Identity::Unusable;
    }
    return Identity::Ours;
}

/// Why one row breaks the table's rules, or empty when it is a value this store could have written.
std::string RowFault(sqlite3_stmt* st, KeyEntry& e) {
    const auto* keyType = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!keyType || std::strcmp(keyType, "text") != 0)
        return std::string("its key is ") + (keyType ? keyType : "missing") + ", not text";
    const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    int type = sqlite3_column_type(st, 3);
    if (type == SQLITE_NULL) return "it holds no value";
    if (kind && std::strcmp(kind, "int") == 0) {
        if (type != SQLITE_INTEGER) return "an int entry holds no whole number";
        sqlite3_int64 v = sqlite3_column_int64(st, 3);
        if (v < INT_MIN || v > INT_MAX) return "its int " + std::to_string(v) + " is out of range";
        e.kind = KeyKind::Int;
        e.value = static_cast<double>(v);
        return {};
    }
    if (kind && std::strcmp(kind, "float") == 0) {
        if (type != SQLITE_FLOAT) return "a float entry holds no float";
        e.kind = KeyKind::Float;
        e.value = static_cast<double>(static_cast<float>(sqlite3_column_double(st, 3)));
        return {};
    }
    return std::string("its kind is '") + (kind ? kind : "") + "', neither int nor float";
}

/// Reads every row into `entries`. One row that breaks the table's rules is skipped with a message, so
/// one bad entry does not cost every other key.
bool LoadRows(sqlite3* db, const std::string& path, EntryMap& entries, const ServiceLog& say, Failure& fail) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, kLoad, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        fail.Set(db, rc, "has the wrong layout: ");
        if ((rc & 0xff) == SQLITE_ERROR) fail.kind = Failure::Kind::Damage;  // no such table or column
        return false;
    }
    EntryMap loaded;
    int skipped = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        KeyEntry e{key};
        if (std::string fault = RowFault(st, e); !fault.empty()) {
            if (++skipped <= kListedBadRows)
                say("key store " + path + ": skipped entry '" + key + "' (" + fault +
                    "); the other keys are kept");
            continue;
        }
        loaded.insert_or_assign(std::move(key), std::move(e));
    }
    sqlite3_finalize(st);
    if (skipped > kListedBadRows)
        say("key store " + path + ": skipped " + std::to_string(skipped - kListedBadRows) +
            " more bad entries");
    if (rc != SQLITE_DONE) {
        fail.Set(db, rc, "could not be read: ");
        return false;
    }
    entries = std::move(loaded);
    return true;
}

/// Waits out another connection's lock in short steps first: the store's own sync thread holds it for a
/// moment only, and SQLite's first step, a 1 ms sleep, would cost the frame more than the wait. About
/// 2 s in all, then the write is kept for the next try.
int BusyWait(void*, int tries) {
    constexpr int kShortTries = 100;  // 50 us apart: 5 ms
    constexpr int kLongTries = 200;   // 10 ms apart: 2 s
    if (tries >= kShortTries + kLongTries) return 0;
    ::usleep(tries < kShortTries ? 50 : 10000);
    return 1;
}

/// Opens `path` as the store and loads its entries. nullptr and `fail` filled when it cannot serve as
/// the store; `entries` may still have been read (a file that can be read but not written).
sqlite3* TryOpen(const std::string& path, EntryMap& entries, const ServiceLog& say, Failure& fail) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto giveUp = [&]() -> sqlite3* {
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) {
        fail.Set(db, rc, "");
        return giveUp();
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, BusyWait, nullptr);

    if (!CheckPages(db, fail)) return giveUp();
    auto mode = QueryText(db, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), fail);
    if (!mode) return giveUp();
    if (*mode != kJournalMode) {
        fail.why = std::string("cannot use ") + kJournalName + " (journal mode " + *mode + ")";
        return giveUp();
    }
    // NORMAL: a commit reaches the log with no disk sync, which survives a killed process; the sync
    // thread (or the checkpoint of the last connection to close) makes it survive a power cut.
    if (!Exec(db, "PRAGMA synchronous=NORMAL", fail, "cannot set the sync mode")) return giveUp();
    if (CheckIdentity(db, true, fail) != Identity::Ours || !LoadRows(db, path, entries, say, fail))
        return giveUp();

    // A write that starts the log afresh (a new log, or one fully copied into the file) syncs the log's
    // header. Start it here, at open, so no write on the frame pays that sync. It also proves the file
    // takes writes: a store that can be read but not written keeps its values in memory instead.
    if (sqlite3_db_readonly(db, "main") == 1) {
        fail.why = "opens read-only";
        return giveUp();
    }
    rc = sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK && !IsBusy(rc)) {  // busy: another program writes; later writes try again
        fail.Set(db, rc, "cannot be written: ");
        return giveUp();
    }
    return db;
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

bool Writable(const std::string& p) {
    return ::faccessat(AT_FDCWD, p.c_str(), R_OK | W_OK, AT_EACCESS) == 0;
}

/// `path` as an SQLite file name URI with `query`; every byte that could be read as URI syntax escaped.
std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + query;
}

enum class ReadFrom { Nothing, FileAndLog, FileAlone };

/// Reads the entries of a store that cannot be opened for writing, disturbing nothing on disk. Tries,
/// in order: read-only through the shared index; a private index in memory (for an `-shm` out of reach;
/// needs the file and its log writable, and nothing else using them); the main file alone (complete
/// when there is no log; else what the log holds past the last checkpoint stays unread). The first
/// that reads wins.
ReadFrom ReadWhatCanBeRead(const std::string& path, EntryMap& entries, const ServiceLog& say,
                           std::string& why) {
    // SQLite makes a missing -wal or -shm even for a reader; a way that would is left out, so reading
    // leaves the folder as it was. With no log at all the file alone holds everything.
    const bool log = Exists(path + "-wal"), index = Exists(path + "-shm");
    struct Way {
        bool usable;
        const char* query;
        int flags;
        bool privateIndex;
        ReadFrom reads;
    };
    const Way ways[] = {
        {log && index, "?mode=ro", SQLITE_OPEN_READONLY, false, ReadFrom::FileAndLog},
        {log, "", SQLITE_OPEN_READWRITE, true, ReadFrom::FileAndLog},
        {true, "?immutable=1", SQLITE_OPEN_READONLY, false, log ? ReadFrom::FileAlone : ReadFrom::FileAndLog},
    };
    for (const Way& way : ways) {
        if (!way.usable) continue;
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, way.query).c_str(), &db, way.flags | SQLITE_OPEN_URI, nullptr);
        Failure fail;
        bool ok = rc == SQLITE_OK;
        if (ok) {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_busy_timeout(db, 200);
            if (way.privateIndex) {
                // Exclusive locking keeps the log's index in memory, so the -shm is never touched; no
                // checkpoint on close, so reading changes nothing.
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                ok = Exec(db, "PRAGMA locking_mode=EXCLUSIVE", fail, "cannot lock") &&
                     Exec(db, "PRAGMA query_only=ON", fail, "cannot stop writes");
            }
            Identity id = ok ? CheckIdentity(db, false, fail) : Identity::Unusable;
            // A blank main file read alone says nothing: its values may all be in the log.
            ok = id == Identity::Ours ? LoadRows(db, path, entries, say, fail)
                                      : id == Identity::Blank && way.reads == ReadFrom::FileAndLog;
        } else {
            fail.Set(db, rc, "");
        }
        sqlite3_close_v2(db);
        if (ok) return way.reads;
        if (why.empty()) why = fail.why;
    }
    return ReadFrom::Nothing;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Names what keeps the store from being opened for writing, from the files themselves: SQLite's own
/// message ("unable to open database file") rarely says which file or why. Empty when nothing is found.
std::string DiagnoseAccess(const std::string& path) {
    const std::string folder = FolderOf(path);
    const bool folderWritable = ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
    const std::string folderWhy = folderWritable ? "" : std::strerror(errno);
    for (const char* side : {"", "-wal", "-shm"}) {
        std::string file = path + side;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            if (errno != ENOENT || folderWritable) continue;
            std::string why = "the folder " + folder + " is read-only (" + folderWhy + ")";
            return *side ? file + " cannot be made: " + why : why;
        }
        if (S_ISDIR(st.st_mode)) return file + " is a folder, not a file";
        if (!S_ISREG(st.st_mode)) return file + " is not a regular file";
        if (!Writable(file)) {
            std::string why = file + " cannot be read and written (" + std::strerror(errno) + ")";
            if (st.st_uid != ::geteuid())
                why += ": it belongs to another user (uid " + std::to_string(st.st_uid) + ")";
            return why;
        }
    }
    if (!folderWritable) return "the folder " + folder + " is read-only (" + folderWhy + ")";
    return {};
}

/// Creates the file with owner-only access before SQLite does (SQLite would follow the umask, and
/// gives its -wal and -shm files the database file's mode).
void PrepareFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // SQLite's own open, then DiagnoseAccess, report the reason
    (void)::fchmod(fd, 0600);
    ::close(fd);
}

/// Renames the store and its -wal/-shm companions to `path.corrupt-<time>`; the new name, or nullopt.
/// The companions must go too: an old log replayed into a fresh file would damage it.
std::optional<std::string> MoveAside(const std::string& path, std::string& why) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string aside = path + ".corrupt-" + stamp;
    for (int n = 2; Exists(aside) && n < 1000; ++n)
        aside = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (Exists(aside)) {
        why = "no free name beside it";
        return std::nullopt;
    }
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        std::string from = path + side;
        if (Exists(from) && ::rename(from.c_str(), (aside + side).c_str()) != 0) {
            why = from + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    return aside;
}

/// Syncs the store to disk off the main thread. Writes commit with synchronous=NORMAL, which syncs
/// nothing; shortly after a burst of writes this thread checkpoints on its own connection, which syncs
/// the log and then the file, and starts the log afresh itself, so that sync of the log's header is not
/// paid by the next write on the frame either.
class DiskSyncer {
  public:
    /// nullptr when no second connection or thread can be had; the caller then keeps SQLite's own
    /// checkpoints on the main connection.
    static std::unique_ptr<DiskSyncer> Start(const std::string& path) {
        if (sqlite3_threadsafe() == 0) return nullptr;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_busy_timeout(db, 1000);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        auto syncer = std::unique_ptr<DiskSyncer>(new DiskSyncer(db));
        try {
            syncer->thread_ = std::thread([s = syncer.get()] { s->Run(); });
        } catch (const std::system_error&) {
            return nullptr;
        }
        return syncer;
    }
    ~DiskSyncer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);  // the main connection, closed last, checkpoints what is left
    }
    /// After each committed write: cheap when a sync is already due.
    void Poke() {
        {
            std::lock_guard lock(mutex_);
            if (dirty_) return;
            dirty_ = true;
        }
        wake_.notify_one();
    }

  private:
    explicit DiskSyncer(sqlite3* db) : db_(db) {}
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return dirty_ || stop_; });
            if (wake_.wait_for(lock, kSyncSettle, [this] { return stop_; })) return;
            dirty_ = false;  // a write from here on asks for the next round
            lock.unlock();
            bool done = SyncOnce();
            lock.lock();
            if (!done) dirty_ = true;
        }
    }
    /// One checkpoint; false when it could not copy every frame (another reader or writer), to retry.
    bool SyncOnce() {
        int logFrames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
        if (rc != SQLITE_OK || copied < logFrames) return false;
        if (logFrames > 0)
            sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), nullptr,
                         nullptr, nullptr);
        return true;
    }

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dirty_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

struct KeyStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::unique_ptr<DiskSyncer> syncer;  // stopped before the main connection closes
    std::string path;
    ServiceLog log;
    EntryMap entries;                            // every value, so reads never touch the disk
    std::set<std::string, std::less<>> unsaved;  // keys whose last write did not reach the file
    bool failing = false;
    std::function<void()> onSaved;

    ~Impl() {
        syncer.reset();
        sqlite3_finalize(put);
        sqlite3_finalize(erase);
        sqlite3_close_v2(db);
    }
    void Say(const std::string& msg) const {
        if (log) {
            log(msg);
        } else {
            LogWarning(msg);
        }
    }
    /// Writes one key's cached value with the prepared statement, or deletes its row when the key was
    /// erased; SQLite's result code.
    int Put(const std::string& key) {
        auto found = entries.find(key);
        if (found == entries.end()) {
            sqlite3_reset(erase);
            sqlite3_bind_text64(erase, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            int rc = sqlite3_step(erase);
            sqlite3_reset(erase);
            sqlite3_clear_bindings(erase);
            return rc == SQLITE_DONE ? SQLITE_OK : rc;
        }
        const KeyEntry& e = found->second;
        sqlite3_reset(put);
        sqlite3_bind_text64(put, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        sqlite3_bind_text(put, 2, KindName(e.kind), -1, SQLITE_STATIC);
        if (e.kind == KeyKind::Int) {
            sqlite3_bind_int64(put, 3, static_cast<sqlite3_int64>(e.value));
        } else {
            sqlite3_bind_double(put, 3, e.value);
        }
        int rc = sqlite3_step(put);
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    /// Commits every unsaved key; on failure they stay in memory and are tried again on the next write.
    void Flush() {
        int rc = SQLITE_OK;
        if (unsaved.size() == 1) {
            rc = Put(*unsaved.begin());  // autocommit: in the log, safe from a killed process, on return
        } else {
            rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            for (auto it = unsaved.begin(); rc == SQLITE_OK && it != unsaved.end(); ++it) rc = Put(*it);
            if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            if (failing) Say("key store " + path + ": saving again");
            unsaved.clear();
            failing = false;
            if (syncer) syncer->Poke();
            if (onSaved) onSaved();
        } else if (!failing) {
            failing = true;
            Say("key store " + path + ": could not save (" + ErrorOf(db, rc) +
                "); values are kept for this run and saved again on the next write");
        }
    }
    /// Opens the file for the run; false (and nothing kept open) when it cannot serve as the store.
    bool OpenFile(const std::string& file, Failure& fail) {
        if (Exists(file) && !Writable(file)) {
            // SQLite would open it read-only and make a -wal and -shm beside it with its mode, which
            // would then stand in the way once the file is writable again.
            fail.why = "cannot be written";
            return false;
        }
        PrepareFile(file);
        auto say = [this](std::string msg) { Say(msg); };
        db = TryOpen(file, entries, say, fail);
        if (db &&
            (sqlite3_prepare_v3(db, kPut, -1, SQLITE_PREPARE_PERSISTENT, &put, nullptr) != SQLITE_OK ||
             sqlite3_prepare_v3(db, kErase, -1, SQLITE_PREPARE_PERSISTENT, &erase, nullptr) != SQLITE_OK)) {
            fail.why = "cannot prepare writes: " + std::string(sqlite3_errmsg(db));
            sqlite3_close_v2(std::exchange(db, nullptr));
        }
        if (!db) return false;
        path = file;
        syncer = DiskSyncer::Start(file);
        if (syncer) sqlite3_wal_autocheckpoint(db, 0);  // the sync thread checkpoints, off the frame
        return true;
    }
};

KeyStore::KeyStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
KeyStore::KeyStore(KeyStore&&) noexcept = default;
KeyStore& KeyStore::operator=(KeyStore&&) noexcept = default;
KeyStore::~KeyStore() = default;

KeyStore KeyStore::InMemory(ServiceLog log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    return KeyStore(std::move(impl));
}

KeyStore KeyStore::Open(const std::string& path, ServiceLog log) {
    auto impl = std::make_unique<Impl>();
    impl->log = std::move(log);
    Impl& me = *impl;
    auto say = [&me](std::string msg) { me.Say(msg); };
    const std::string inMemory = "; progress is kept in memory for this run only";
    if (path.empty()) {
        say("key store: no file given" + inMemory);
        return KeyStore(std::move(impl));
    }
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateDirs(path.substr(0, slash))) {
        say("key store: cannot create the folder of " + path + " (" + std::strerror(errno) + ")" + inMemory);
        return KeyStore(std::move(impl));
    }

    Failure fail;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        fail.Damaged("is a folder, not a store file");  // nothing of the player's: move it out of the way
    } else if (me.OpenFile(path, fail)) {
        return KeyStore(std::move(impl));
    }

    if (fail.kind != Failure::Kind::Damage) {
        // Out of reach, not damaged: the file keeps the player's progress, so it is never moved or
        // replaced. Read what can be read and keep it, with any changes, in memory for the run.
        const bool busy = fail.kind == Failure::Kind::Busy;
        std::string cause = busy ? "" : DiagnoseAccess(path);
        if (cause.empty()) cause = fail.why;
        std::string head = busy ? "key store " + path + " is in use by another program (" + cause + ")"
                                : "key store " + path + " cannot be opened for writing: " + cause;
        if (!Exists(path)) {
            say(busy ? head + inMemory : "key store: cannot create " + path + ": " + cause + inMemory);
            return KeyStore(std::move(impl));
        }
        std::string readWhy;
        ReadFrom read =
            me.entries.empty() ? ReadWhatCanBeRead(path, me.entries, say, readWhy) : ReadFrom::FileAndLog;
        if (read == ReadFrom::Nothing) {
            say(head + "; its values cannot be read either (" + readWhy + ")" + inMemory);
        } else {
            say(head + "; read its " + std::to_string(me.entries.size()) + " saved values" +
                (read == ReadFrom::FileAlone && ::stat((path + "-wal").c_str(), &st) == 0 && st.st_size != 0
                     ? " from the file alone (its log cannot be read)"
                     : "") +
                ", and changes are kept in memory for this run only");
        }
        return KeyStore(std::move(impl));
    }

    me.entries.clear();
    std::string why;
    auto aside = MoveAside(path, why);
    if (!aside) {
        say("key store " + path + " " + fail.why + ", and cannot be moved aside (" + why + ")" + inMemory);
        return KeyStore(std::move(impl));
    }
    say("key store " + path + " " + fail.why + "; moved it to " + *aside + " and started a fresh one");
    Failure again;
    if (me.OpenFile(path, again)) return KeyStore(std::move(impl));
    me.entries.clear();
    say("key store: cannot create a fresh " + path + " (" + again.why + ")" + inMemory);
    return KeyStore(std::move(impl));
}

int KeyStore::GetInt(std::string_view key, int def) const {
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end() || it->second.kind != KeyKind::Int) return def;
    return static_cast<int>(it->second.value);
}

float KeyStore::GetFloat(std::string_view key, float def) const {
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end() || it->second.kind != KeyKind::Float) return def;
    return static_cast<float>(it->second.value);
}

void KeyStore::SetInt(std::string_view key, int value) {
    Write(key, KeyKind::Int, value);
}

void KeyStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        impl_->Say("key store: refused NaN for key '" + std::string(key) + "'; it keeps its old value");
        return;
    }
    Write(key, KeyKind::Float, value);
}

void KeyStore::Write(std::string_view key, KeyKind kind, double value) {
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end())
        it = impl_->entries.emplace(std::string(key), KeyEntry{std::string(key)}).first;
    it->second.kind = kind;
    it->second.value = value;
    if (!impl_->db) return;
    impl_->unsaved.insert(it->first);
    impl_->Flush();
}

void KeyStore::Erase(std::string_view key) {
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end()) return;
    std::string name = it->first;
    impl_->entries.erase(it);
    if (!impl_->db) return;
    impl_->unsaved.insert(std::move(name));
    impl_->Flush();
}

bool KeyStore::Has(std::string_view key) const {
    return impl_->entries.find(key) != impl_->entries.end();
}

std::optional<KeyEntry> KeyStore::Find(std::string_view key) const {
    auto it = impl_->entries.find(key);
    if (it == impl_->entries.end()) return std::nullopt;
    return it->second;
}

std::vector<KeyEntry> KeyStore::Entries() const {
    std::vector<KeyEntry> out;
    out.reserve(impl_->entries.size());
    for (const auto& [key, entry] : impl_->entries) out.push_back(entry);
    return out;
}

void KeyStore::SetOnSaved(std::function<void()> saved) {
    impl_->onSaved = std::move(saved);
}

bool KeyStore::persistent() const {
    return impl_->db != nullptr;
}
const std::string& KeyStore::path() const {
    return impl_->path;
}

std::string DefaultDataDir() {
    // XDG directories must be absolute; a relative value is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/cradlecare";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/cradlecare";
    return {};
}

bool MakePrivateDirs(const std::string& dir) {
    if (dir.empty()) return false;
    for (std::size_t pos = 1;; ++pos) {
        pos = dir.find('/', pos);
        std::string part = dir.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (pos == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

}  // namespace cc
