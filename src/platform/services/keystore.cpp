#include "platform/services/keystore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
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
constexpr const char* kLoad = "SELECT key, kind, value FROM entries";

const char* KindName(KeyKind k) {
    return k == KeyKind::Int ? "int" : "float";
}

std::string ErrorOf(sqlite3* db, int rc) {
    std::string msg = sqlite3_errstr(rc);
    if (db && sqlite3_errcode(db) == rc) msg = sqlite3_errmsg(db);
    return msg;
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Why a file could not serve as the store. Busy means another program holds it: leave it alone.
struct Failure {
    bool busy = false;
    std::string why;
};

/// Runs `sql` (no parameters) and returns the first column of its first row as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, Failure& fail) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    std::optional<std::string> out;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out = "";
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        fail.busy = IsBusy(rc);
        fail.why = std::string(sql) + ": " + ErrorOf(db, rc);
        out.reset();
    }
    sqlite3_finalize(st);
    return out;
}

bool Exec(sqlite3* db, const char* sql, Failure& fail) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        fail.busy = IsBusy(rc);
        fail.why = err ? err : sqlite3_errstr(rc);
    }
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

using EntryMap = std::map<std::string, KeyEntry, std::less<>>;

/// Opens `path` as the store and loads its entries; nullptr and `fail` filled when it cannot serve.
sqlite3* TryOpen(const std::string& path, EntryMap& entries, const ServiceLog& say, Failure& fail) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto giveUp = [&]() -> sqlite3* {
        sqlite3_close_v2(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) {
        fail.busy = IsBusy(rc);
        fail.why = ErrorOf(db, rc);
        return giveUp();
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    auto check = QueryText(db, "PRAGMA quick_check", fail);
    if (!check) return giveUp();
    if (*check != "ok") {
        fail.why = "failed its quick check: " + *check;
        return giveUp();
    }
    auto mode = QueryText(db, "PRAGMA journal_mode=WAL", fail);
    if (!mode) return giveUp();
    if (*mode != "wal") {
        fail.why = "cannot use write-ahead logging (journal mode " + *mode + ")";
        return giveUp();
    }
    // FULL syncs the log on every commit: a write survives a killed process and a power cut alike.
    if (!Exec(db, "PRAGMA synchronous=FULL", fail)) return giveUp();

    auto appId = QueryText(db, "PRAGMA application_id", fail);
    auto version = appId ? QueryText(db, "PRAGMA user_version", fail) : std::nullopt;
    auto tables = version ? QueryText(db, "SELECT count(*) FROM sqlite_master", fail) : std::nullopt;
    if (!tables) return giveUp();
    if (*appId == "0" && *version == "0" && *tables == "0") {
        std::string create = std::string("BEGIN IMMEDIATE;") + kCreateSchema +
                             "PRAGMA application_id=" + std::to_string(kApplicationId) +
                             ";PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        if (!Exec(db, create.c_str(), fail)) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return giveUp();
        }
    } else if (*appId != std::to_string(kApplicationId) || *version != std::to_string(kSchemaVersion)) {
        fail.why = "is not this game's key store (application id " + *appId + ", version " + *version + ")";
        return giveUp();
    }

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, kLoad, -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        fail.busy = IsBusy(rc);
        fail.why = "has the wrong layout: " + ErrorOf(db, rc);
        return giveUp();
    }
    EntryMap loaded;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        int type = sqlite3_column_type(st, 2);
        KeyEntry e{key, KeyKind::Int, 0};
        if (kind && std::strcmp(kind, "int") == 0 && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < INT_MIN || v > INT_MAX) type = SQLITE_NULL;  // cannot be a value we wrote
            e.value = static_cast<double>(v);
        } else if (kind && std::strcmp(kind, "float") == 0 && type == SQLITE_FLOAT) {
            e.kind = KeyKind::Float;
            e.value = static_cast<double>(static_cast<float>(sqlite3_column_double(st, 2)));
        } else {
            type = SQLITE_NULL;
        }
        if (type == SQLITE_NULL) {
            // One unreadable row should not cost the player every other key: skip it, keep the rest.
            say("key store " + path + ": skipped unreadable entry '" + key + "'");
            continue;
        }
        loaded.emplace(std::move(key), std::move(e));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        fail.busy = IsBusy(rc);
        fail.why = "could not be read: " + ErrorOf(db, rc);
        return giveUp();
    }
    entries = std::move(loaded);
    return db;
}

/// Creates the file with owner-only access before SQLite does (SQLite would follow the umask, and
/// gives its -wal and -shm files the database file's mode).
void PrepareFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // SQLite's own open reports the reason
    (void)::fchmod(fd, 0600);
    ::close(fd);
}

bool Exists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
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
    if (::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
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

}  // namespace

struct KeyStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* put = nullptr;
    std::string path;
    ServiceLog log;
    EntryMap entries;                            // every value, so reads never touch the disk
    std::set<std::string, std::less<>> unsaved;  // keys whose last write did not reach the file
    bool failing = false;

    ~Impl() {
        sqlite3_finalize(put);
        sqlite3_close_v2(db);
    }
    void Say(const std::string& msg) const {
        if (log) {
            log(msg);
        } else {
            LogWarning(msg);
        }
    }
    /// Writes one key's cached value with the prepared statement; SQLite's result code.
    int Put(const std::string& key) {
        const KeyEntry& e = entries.at(key);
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
            rc = Put(*unsaved.begin());  // autocommit: durable when the step returns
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
        } else if (!failing) {
            failing = true;
            Say("key store " + path + ": could not save (" + ErrorOf(db, rc) +
                "); values are kept for this run and saved again on the next write");
        }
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
    const Impl& me = *impl;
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

    auto open = [&](Failure& fail) {
        PrepareFile(path);
        impl->db = TryOpen(path, impl->entries, say, fail);
        if (impl->db && sqlite3_prepare_v3(impl->db, kPut, -1, SQLITE_PREPARE_PERSISTENT, &impl->put,
                                           nullptr) != SQLITE_OK) {
            fail.why = "cannot prepare writes: " + std::string(sqlite3_errmsg(impl->db));
            sqlite3_close_v2(std::exchange(impl->db, nullptr));
            impl->entries.clear();
        }
        return impl->db != nullptr;
    };

    Failure fail;
    if (open(fail)) {
        impl->path = path;
        return KeyStore(std::move(impl));
    }
    if (fail.busy) {
        say("key store " + path + " is in use by another program (" + fail.why + ")" + inMemory);
        return KeyStore(std::move(impl));
    }
    std::string why;
    auto aside = MoveAside(path, why);
    if (!aside) {
        say("key store " + path + " " + fail.why + ", and cannot be moved aside (" + why + ")" + inMemory);
        return KeyStore(std::move(impl));
    }
    say("key store " + path + " " + fail.why + "; moved it to " + *aside + " and started a fresh one");
    Failure again;
    if (open(again)) {
        impl->path = path;
        return KeyStore(std::move(impl));
    }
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
