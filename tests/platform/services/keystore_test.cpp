/*
 * Drives a key-value store of ints and floats through its public calls and judges the result on
 * disk with separate SQLite connections, file sizes and raw bytes. A fixture gives a test its own
 * folder and gathers the store's messages, which the fault tests search for the reason the store
 * gave. Parameter tables run one body over both storage kinds, damaged files, bad rows and files
 * that cannot be used. Where a kill or a change of user is needed, the store runs in a forked
 * child that reports through a pipe or its exit status. A wrapper around SQLite's file layer
 * counts disk syncs by thread, and must be in place before the store is opened.
 */
#include "platform/services/keystore.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "support/scoped_env.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cc {
namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, and the messages the store sent.
class KeyStoreFile : public ::testing::Test {
  protected:
    // mkdtemp replaces the X's in the buffer itself, so the template has to be a mutable string,
    // and dir may be taken from it only after the call. The new folder has mode 0700 and belongs
    // to the user running the test.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cc-keystore-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = dir + "/keys.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The callback holds a pointer to the fixture, so a store must not outlive its test body.
    // Messages from several opens in one test pile up in the same vector; a test that expects an
    // exact count or silence after a reopen clears it first if anything was reported before.
    KeyStore Open(const std::string& p) {
        return KeyStore::Open(p, [this](std::string m) { messages.push_back(std::move(m)); });
    }
    KeyStore Open() { return Open(path); }
    // One string lets a test search all messages without knowing which of them carries the words,
    // and doubles as the text shown when an assertion fails.
    std::string AllMessages() const {
        std::string all;
        for (const auto& m : messages) all += m + "\n";
        return all;
    }
    // A directory is listed in no fixed order, so a set is used to make two snapshots comparable
    // with ==. Only the top level is listed; what lies inside a subfolder does not show.
    std::set<std::string> Names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    // Comparing the result of find with 0 asks for a prefix, not just a match somewhere. The log
    // and shared-memory files, keys.db-wal and keys.db-shm, therefore do not count as files put
    // aside.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find("keys.db.corrupt-") == 0) out.push_back(e.path());
        return out;
    }

    std::string dir, path;
    std::vector<std::string> messages;
};

/// Runs one SQL statement on a file with SQLite directly: the store's own code is not the judge.
std::string RawQuery(const std::string& file, const char* sql) {
    // Three outcomes stay distinct: "<error>" if opening, preparing or stepping fails, "" if the
    // statement finishes without a row, and otherwise the first column of the first row. Rows
    // after the first are not read. The create flag matters to the damaged-file table, which uses
    // this function to make a database from nothing.
    sqlite3* db = nullptr;
    std::string out = "<error>";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (rc == SQLITE_DONE) out = "";
        }
        // finalize accepts the null statement a failed prepare leaves, and close is needed even
        // after a failed open, because SQLite may still have allocated the handle.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// ---- the same behaviour in memory and on file ----

class KeyStoreBoth : public KeyStoreFile, public ::testing::WithParamInterface<bool> {
  protected:
    // The parameter is true for the file store and false for the one in memory, which is made here
    // without a message callback.
    KeyStore Make() { return GetParam() ? Open() : KeyStore::InMemory(); }
};

TEST_P(KeyStoreBoth, AbsentKeysReadZeroOrTheDefault) {
    KeyStore s = Make();
    EXPECT_EQ(s.GetInt("TotalCoins"), 0);
    EXPECT_EQ(s.GetInt("ratePopupCount", 1), 1);
    EXPECT_EQ(s.GetFloat("Age"), 0.0f);
    EXPECT_EQ(s.GetFloat("Age", 4.5f), 4.5f);
    EXPECT_FALSE(s.Has("TotalCoins"));
    EXPECT_FALSE(s.Find("TotalCoins").has_value());
    EXPECT_TRUE(s.Entries().empty());
}

TEST_P(KeyStoreBoth, KeysMatchExactlyAndCaseSensitively) {
    KeyStore s = Make();
    s.SetInt("TotalCoins", 12);
    // The list covers changed case, a space at either end, a prefix and the empty key, so neither
    // folding, trimming nor partial matching can pass. The default of -7 differs from both the
    // stored 12 and the implicit 0, which shows that the caller's default came back.
    for (const char* other : {"totalcoins", "TOTALCOINS", "TotalCoins ", " TotalCoins", "TotalCoin", ""}) {
        EXPECT_FALSE(s.Has(other)) << "'" << other << "'";
        EXPECT_EQ(s.GetInt(other, -7), -7) << "'" << other << "'";
    }
    EXPECT_EQ(s.GetInt("TotalCoins"), 12);
    // The two spellings must live side by side: writing 3 under one leaves 12 under the other.
    s.SetInt("totalcoins", 3);
    EXPECT_EQ(s.GetInt("TotalCoins"), 12);
    EXPECT_EQ(s.GetInt("totalcoins"), 3);
}

TEST_P(KeyStoreBoth, ReadingTheOtherKindGivesTheDefaultAndTheLatestWriteSetsTheKind) {
    KeyStore s = Make();
    s.SetFloat("Age", 5.5f);
    // No conversion takes place: 5.5 is not read as 5. A mismatch of kind acts like an absent key
    // for GetInt, although Has still reports the key.
    EXPECT_EQ(s.GetInt("Age"), 0);
    EXPECT_EQ(s.GetInt("Age", 9), 9);
    EXPECT_EQ(s.GetFloat("Age"), 5.5f);
    EXPECT_TRUE(s.Has("Age"));

    // A key has one kind at a time. Once the int 6 replaces the float, a float read falls back to
    // its default instead of giving 6.0 or the earlier 5.5.
    s.SetInt("Age", 6);
    EXPECT_EQ(s.GetInt("Age"), 6);
    EXPECT_EQ(s.GetFloat("Age", -1.0f), -1.0f);
    ASSERT_TRUE(s.Find("Age"));
    EXPECT_EQ(s.Find("Age")->kind, KeyKind::Int);
}

TEST_P(KeyStoreBoth, NanIsRefusedAndTheOldValueKept) {
    // Make() is not used because its memory store has no callback, and this test needs the refusal
    // message in both modes.
    KeyStore s = GetParam() ? Open() : KeyStore::InMemory([this](std::string m) { messages.push_back(m); });
    s.SetFloat("progress", 0.25f);
    s.SetFloat("progress", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.GetFloat("progress"), 0.25f);
    EXPECT_NE(AllMessages().find("NaN"), std::string::npos);
    // Only NaN is refused. Infinity is stored and must come back unchanged, so a general check for
    // finite values would break this.
    s.SetFloat("far", std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetFloat("far"), std::numeric_limits<float>::infinity());
}

TEST_P(KeyStoreBoth, EntriesListEveryKeyWithItsKindInKeyOrder) {
    KeyStore s = Make();
    s.SetInt("b", 2);
    s.SetFloat("a", 0.5f);
    s.SetInt("c", -1);
    // Writing b again must replace the 2 and add no entry, which is why the list below has three
    // entries and not four.
    s.SetInt("b", 3);
    auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, KeyKind::Float);
    // 0.5 has an exact binary form, so plain equality holds. The same field carries ints and
    // floats; the kind beside it tells them apart.
    EXPECT_EQ(entries[0].value, 0.5);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].kind, KeyKind::Int);
    EXPECT_EQ(entries[1].value, 3);
    EXPECT_EQ(entries[2].key, "c");
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, KeyStoreBoth, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "File" : "Memory"; });

// ---- the file ----

TEST_F(KeyStoreFile, AnErasedKeyStaysGoneAfterReopeningAndOthersStay) {
    // If keys were pasted into the SQL text, this one could end the statement and empty the table.
    // Age still being there after the reopen shows the key was handled as plain data.
    const std::string awkward = "'; DELETE FROM entries; --";
    {
        KeyStore s = Open();
        s.SetInt("TotalCoins", 120);
        s.SetInt(awkward, 1);
        s.SetFloat("Age", 4.0f);
        s.Erase("TotalCoins");
        s.Erase(awkward);
        // Erasing a key that was never written must be harmless and silent; the empty message list
        // at the end covers this too.
        s.Erase("never written");
        EXPECT_FALSE(s.Has("TotalCoins"));
        EXPECT_EQ(s.GetInt("TotalCoins", 7), 7);
        s.SetInt("later", 2);  // a write after an erase keeps the erase
    }
    KeyStore s = Open();
    EXPECT_FALSE(s.Has("TotalCoins"));
    EXPECT_FALSE(s.Has(awkward));
    EXPECT_EQ(s.GetFloat("Age"), 4.0f);
    EXPECT_EQ(s.GetInt("later"), 2);
    EXPECT_EQ(s.Entries().size(), 2u);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

// The browser copies the store's file to IndexedDB when told a write is saved: by then the file must
// hold it, and a store in memory has nothing to copy.
TEST_F(KeyStoreFile, OnSavedComesAfterEachWriteHasReachedTheFile) {
    KeyStore store = Open();
    std::vector<std::string> seen;
    // The callback reads through a second connection, which sees committed data only. Had the
    // store called it before the commit, the first snapshot would lack Coins=10.
    store.SetOnSaved(
        [&] { seen.push_back(RawQuery(path, "SELECT group_concat(key || '=' || value) FROM entries")); });
    store.SetInt("Coins", 10);
    store.SetFloat("Volume", 0.5f);
    store.Erase("Coins");
    store.Erase("Absent");  // nothing written, nothing to copy
    EXPECT_EQ(seen, (std::vector<std::string>{"Coins=10", "Coins=10,Volume=0.5", "Volume=0.5"}));

    KeyStore memory = KeyStore::InMemory();
    int calls = 0;
    memory.SetOnSaved([&] { ++calls; });
    memory.SetInt("Coins", 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(KeyStoreFile, ValuesAndAwkwardKeysSurviveReopening) {
    // The length is passed because a string built from a literal alone stops at the first NUL: 3
    // characters, the NUL and 6 more make 10. The empty string is a legal key as well.
    const std::vector<std::string> keys = {"TotalCoins",      "'; DROP TABLE entries; --",
                                           "with \"quotes\"", std::string("nul\0inside", 10),
                                           "ünïcode",         ""};
    {
        KeyStore s = Open();
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.path(), path);
        // Values start at 1 so that none equals 0, the result for an absent key. Key number 0
        // holds 1, and a lost key could not pass unnoticed.
        for (std::size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 1);
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetFloat("tiny", FLT_MIN);
        // Neither 1/3 nor -0.1 has an exact binary form, so these catch a store that rounds
        // through short decimal text. The checks after reopening use exact equality, not a
        // tolerance.
        s.SetFloat("third", 1.0f / 3.0f);
        s.SetFloat("negative", -0.1f);
    }
    KeyStore s = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    // A key cut at its NUL byte would have been saved as "nul".
    EXPECT_FALSE(s.Has("nul"));
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("tiny"), FLT_MIN);
    EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(s.GetFloat("negative"), -0.1f);
    // The five added to the key list are min, max, tiny, third and negative; with six keys that
    // makes 11. A larger count would mean a key was stored twice under different forms.
    EXPECT_EQ(s.Entries().size(), keys.size() + 5);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

TEST_F(KeyStoreFile, UsesWriteAheadLoggingAndOwnerOnlyAccess) {
    // Three folder levels are missing at this point, so the open has to create each of them before
    // it can make the file.
    std::string nested = dir + "/a/b/cradlecare/keys.db";
    {
        KeyStore s = Open(nested);
        ASSERT_TRUE(s.persistent());
        s.SetInt("x", 1);
        // WAL mode is recorded in the database file, so a fresh connection that sets nothing still
        // reports it.
        EXPECT_EQ(RawQuery(nested, "PRAGMA journal_mode"), "wal");
    }
    // The mask keeps the nine permission bits and the comparison is exact: 0600 for the file and
    // 0700 for the folders. One extra bit for the group or others fails the test.
    auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(nested), fs::perms::owner_read | fs::perms::owner_write);
    for (const char* d : {"/a", "/a/b", "/a/b/cradlecare"})
        EXPECT_EQ(mode(dir + d), fs::perms::owner_all) << d;
}

TEST_F(KeyStoreFile, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
    // The child sends a number down the pipe only after SetInt for it has returned, so each number
    // the parent receives stands for a finished write. SIGKILL runs no destructor or handler, but
    // the operating system goes on: this tests the death of the process, not a loss of power.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The burst is far longer than the 300 reports the parent waits for, so that the kill lands
    // while writes are still going on.
    constexpr int kBurst = 1000000;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        // The store is opened after the fork because an SQLite connection must not be carried
        // across one. The child leaves through _exit in each branch; returning would run the rest
        // of the test program a second time.
        KeyStore s = KeyStore::Open(path, [](std::string) {});
        if (!s.persistent()) _exit(3);
        for (int i = 0; i < kBurst; ++i) {
            s.SetInt("k" + std::to_string(i), i);
            // A pipe write this small is atomic, so the parent never reads half a number.
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    // The parent must give up its own write end. While it stays open, the draining loop after the
    // kill would wait forever instead of seeing end of file.
    close(fds[1]);
    std::vector<int> reported;
    int i = 0;
    while (reported.size() < 300 && read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
    kill(child, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);  // written before the kill landed
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit codes 3 and 4 mark a store that was not on file and a failed report, and 0 a finished
    // burst. In those cases nothing was interrupted and the checks below would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
    ASSERT_GE(reported.size(), 300u);

    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    KeyStore s = Open();
    ASSERT_TRUE(s.persistent()) << AllMessages();
    for (int r : reported)
        ASSERT_EQ(s.GetInt("k" + std::to_string(r), -1), r) << "reported write " << r << " lost";
    // The child may have saved a few writes it had no time to report, so the count can exceed the
    // reported one. It must stay below the full burst, which confirms the interruption.
    EXPECT_LT(s.Entries().size(), static_cast<std::size_t>(kBurst));
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

// One way to spoil the file at the given path. The makers are lambdas without captures, since only
// those convert to a plain function pointer; the name becomes the suffix of the test.
struct DamagedFile {
    const char* name;
    void (*make)(const std::string& path);
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The cases go from no database at all to a subtle fault. The truncated header is the 16-byte
// signature, its closing NUL included through the explicit length, plus 4 bytes: 20 in all, short
// of SQLite's 100-byte header. The other program's database is valid SQLite but lacks the entries
// table, so checking the format alone would not reject it.
const DamagedFile kDamaged[] = {
    {"NotADatabase", [](const std::string& p) { WriteBytes(p, std::string(4096, 'x')); }},
    {"TruncatedHeader",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + "junk"); }},
    {"OtherProgramsDatabase",
     [](const std::string& p) { RawQuery(p, "CREATE TABLE settings(name TEXT, value TEXT)"); }},
    {"DamagedPages",
     [](const std::string& p) {
         {
             // With 2000 rows the table needs many pages, so page two is an inner root and not the
             // only page with data. The inner block closes the store before the file is edited.
             KeyStore s = KeyStore::Open(p, [](std::string) {});
             for (int i = 0; i < 2000; ++i) s.SetInt("key number " + std::to_string(i), i);
         }
         // The log is folded into the file and emptied first. A good copy of page two left in the
         // log would take precedence over the damaged one and hide it.
         RawQuery(p, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         // Offset 4096 is the start of page two with 4096-byte pages, and the damage covers bytes
         // 4096 to 7095. The header on page one stays valid, so the file still looks like a
         // database.
         f.seekp(4096);  // the second page, the table's root: past the file header
         f << std::string(3000, '\xff');
     }},
};

class KeyStoreDamaged : public KeyStoreFile, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(KeyStoreDamaged, IsMovedAsideWithAMessageAndAFreshStoreWorks) {
    GetParam().make(path);
    // The size is taken before the store touches anything, to compare with the file put aside.
    auto before = fs::file_size(path);
    {
        KeyStore s = Open();
        EXPECT_TRUE(s.persistent());
        EXPECT_TRUE(s.Entries().empty());
        s.SetInt("TotalCoins", 10);
    }
    ASSERT_EQ(messages.size(), 1u) << AllMessages();
    EXPECT_NE(messages[0].find("moved it to " + path + ".corrupt-"), std::string::npos) << messages[0];
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::file_size(aside[0]), before);  // the player's old file is kept, untouched

    // The second open must find the replacement in order: the value is kept, and nothing is moved
    // or reported again.
    messages.clear();
    KeyStore again = Open();
    EXPECT_EQ(again.GetInt("TotalCoins"), 10);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

INSTANTIATE_TEST_SUITE_P(Files, KeyStoreDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyStoreFile, AnUnusableLocationFallsBackToMemoryAndSaysSo) {
    WriteBytes(dir + "/plainfile", "not a folder");
    // The first two paths treat a regular file as a folder, which fails even for root, unlike a
    // permission bit. The last is the empty path.
    const std::string places[] = {dir + "/plainfile/keys.db", dir + "/plainfile/deeper/keys.db", ""};
    for (const auto& place : places) {
        // Clearing on each round lets the count of exactly one message hold for each place by
        // itself.
        messages.clear();
        KeyStore s = Open(place);
        EXPECT_FALSE(s.persistent()) << place;
        EXPECT_TRUE(s.path().empty());
        s.SetInt("TotalCoins", 4);
        EXPECT_EQ(s.GetInt("TotalCoins"), 4);
        ASSERT_EQ(messages.size(), 1u) << AllMessages();
        EXPECT_NE(messages[0].find("in memory"), std::string::npos) << messages[0];
    }
}

TEST_F(KeyStoreFile, AFolderInTheWayIsMovedAsideToo) {
    // The folder is given content on purpose: removing it with a simple rmdir would fail, while a
    // rename carries it along.
    fs::create_directories(path + "/inside");
    KeyStore s = Open();
    EXPECT_TRUE(s.persistent()) << AllMessages();
    EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(KeyStoreFile, AWriteBlockedByAnotherProgramIsKeptAndSavedOnTheNextWrite) {
    KeyStore s = Open();
    s.SetInt("before", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode this transaction blocks other writers, though not readers. The value 2 must
    // therefore be served from what the store holds itself while the file lacks it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.SetInt("blocked", 2);  // waits out the busy time-out, then gives up for now
    EXPECT_EQ(s.GetInt("blocked"), 2);
    EXPECT_NE(AllMessages().find("could not save"), std::string::npos) << AllMessages();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // This one write has to carry the held value along with its own.
    s.SetInt("after", 3);
    EXPECT_NE(AllMessages().find("saving again"), std::string::npos) << AllMessages();
    // The first store is still open, but the new one can learn the values only from the file, so
    // it shows that 2 was really saved.
    KeyStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("blocked"), 2);
    EXPECT_EQ(reopened.GetInt("after"), 3);
}

// ---- one row that breaks the table's rules ----

/// Runs SQL scripts on the file with SQLite directly, each on a connection of its own; the first error.
std::string RawExec(const std::string& file, const std::vector<const char*>& scripts) {
    for (const char* sql : scripts) {
        sqlite3* db = nullptr;
        char* err = nullptr;
        int rc = sqlite3_open(file.c_str(), &db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        // The detailed text is preferred, with the general text of the code as a fallback when
        // opening failed and no detail exists. It is copied into msg before err is freed.
        std::string msg = rc == SQLITE_OK ? "" : err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        sqlite3_close(db);
        if (!msg.empty()) return msg;
    }
    return {};
}

/// Progress as the game leaves it when closed: every value in the file itself.
void SaveAndClose(const std::string& path) {
    // The store is closed when the function returns, so tests may change the file directly
    // afterwards without a live connection in the way.
    KeyStore s = KeyStore::Open(path, [](std::string) {});
    s.SetInt("TotalCoins", 42);
    s.SetFloat("Age", 4.5f);
}

struct BadRow {
    const char* name;
    std::vector<const char*> sql;  // puts one bad row under the key 'Bad' (or a blob like it)
    const char* reason;            // what the message says of it
};

// Another program, an old build or a hand edit can leave rows the table's CHECK rules forbid.
#define CC_UNCHECKED "PRAGMA ignore_check_constraints=ON; INSERT OR REPLACE INTO entries VALUES "
const BadRow kBadRows[] = {
    {"IntHoldingAFloat", {CC_UNCHECKED "('Bad', 'int', 2.5)"}, "holds no whole number"},
    {"IntOutOfRange", {CC_UNCHECKED "('Bad', 'int', 1099511627776)"}, "out of range"},
    {"FloatHoldingText", {CC_UNCHECKED "('Bad', 'float', 'x')"}, "holds no float"},
    {"UnknownKind", {CC_UNCHECKED "('Bad', 'text', 1)"}, "neither int nor float"},
    {"KeyThatIsNotText", {CC_UNCHECKED "(x'426164', 'int', 3)"}, "key is blob"},
    {"MissingValue",
     {"PRAGMA writable_schema=ON;"
      "UPDATE sqlite_master SET sql = replace(sql, 'value NOT NULL', 'value') WHERE name = 'entries'",
      CC_UNCHECKED "('Bad', 'int', NULL)",
      "PRAGMA writable_schema=ON;"
      "UPDATE sqlite_master SET sql = replace(sql, 'value CHECK', 'value NOT NULL CHECK') WHERE name = "
      "'entries'"},
     "holds no value"},
};
#undef CC_UNCHECKED

// GoogleTest finds this overload by argument type. Without it, the parameter would be printed as
// raw bytes.
void PrintTo(const BadRow& c, std::ostream* os) {
    *os << c.name;
}

class KeyStoreBadRow : public KeyStoreFile, public ::testing::WithParamInterface<BadRow> {};

TEST_P(KeyStoreBadRow, LosesThatRowAloneAndTheStoreKeepsWorking) {
    SaveAndClose(path);
    // A script that failed would leave a healthy file, so the setup is asserted before anything is
    // concluded from the store.
    ASSERT_EQ(RawExec(path, GetParam().sql), "");
    {
        KeyStore s = Open();
        EXPECT_TRUE(s.persistent()) << AllMessages();
        EXPECT_EQ(s.GetInt("TotalCoins"), 42);
        EXPECT_EQ(s.GetFloat("Age"), 4.5f);
        EXPECT_FALSE(s.Has("Bad"));
        // Two entries remain, TotalCoins and Age. One bad row must cost neither of them, nor send
        // the whole file aside.
        EXPECT_EQ(s.Entries().size(), 2u);
        ASSERT_EQ(messages.size(), 1u) << AllMessages();
        EXPECT_NE(messages[0].find("skipped entry"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(GetParam().reason), std::string::npos) << messages[0];
        // The key of the skipped row must be writable again, and the reopen below shows that the 7
        // reached the file.
        s.SetInt("Bad", 7);
    }
    EXPECT_TRUE(AsideFiles().empty());
    KeyStore s = Open();
    EXPECT_EQ(s.GetInt("TotalCoins"), 42);
    EXPECT_EQ(s.GetInt("Bad"), 7);
}

INSTANTIATE_TEST_SUITE_P(Rows, KeyStoreBadRow, ::testing::ValuesIn(kBadRows),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- a store out of reach, not damaged ----
//
// Tests run as root, whom file modes do not stop. So the store is opened in a child process that runs
// as an ordinary player (uid 65534) when the test is root, and as the test's own user otherwise.

constexpr uid_t kPlayer = 65534;

bool IsRoot() {
    // The effective user is asked for, as that is the one the system checks when a file is opened.
    return ::geteuid() == 0;
}

/// Hands the folder (and all in it) to the player, as the game would have made it.
void GiveToPlayer(const std::string& dir) {
    // Without root the child runs as the same user that made the folder, so ownership is already
    // right. lchown changes a link itself and not its target.
    if (!IsRoot()) return;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        (void)::lchown(e.path().c_str(), kPlayer, kPlayer);
    (void)::lchown(dir.c_str(), kPlayer, kPlayer);
}

/// Progress as a killed game leaves it: the values only in the log beside the file.
void SaveAndKill(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        KeyStore s = KeyStore::Open(path, [](std::string) {});
        s.SetInt("TotalCoins", 42);
        s.SetFloat("Age", 4.5f);
        // _exit skips the store's destructor, which leaves the log in place. The exit code is
        // worked out first and tells the parent whether the values went to a file at all.
        _exit(s.persistent() ? 0 : 3);  // no clean close: no checkpoint
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A failed ASSERT in a helper leaves only the helper; the failure is recorded and the calling
    // test goes on.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(path + "-wal"));
}

/// What the player's game saw when it opened the store.
struct Seen {
    bool persistent = false;
    int coins = -1;
    float age = -1;
    int coinsAfterWrite = -1;  // the value read back after a write in the same run
    std::string messages;
    bool noPlayer = false;  // root here, yet could not become the player
};

// Opens the store in a child because giving up root cannot be undone in the test process. The
// child sends four numbers on a line, then its messages, for example "0 42 4.500000 43" for a
// store that was read but not on file.
Seen OpenAsPlayer(const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The order is fixed: once the user id is dropped, the process may no longer change its
        // groups. Keeping root's groups could let it through permissions meant to stop it.
        if (IsRoot() && (setgroups(0, nullptr) != 0 || setgid(kPlayer) != 0 || setuid(kPlayer) != 0))
            _exit(3);
        std::string out;
        {
            // Declared before the store and so destroyed after it, because the callback writes
            // here for as long as the store lives.
            std::string messages;
            KeyStore s = KeyStore::Open(path, [&](std::string m) { messages += m + "\n"; });
            int coins = s.GetInt("TotalCoins", -1);
            float age = s.GetFloat("Age", -1);
            // Adds one to whatever was read: 42 becomes 43, and a store with no value goes from -1
            // to 0.
            s.SetInt("TotalCoins", coins + 1);
            out = std::to_string(s.persistent()) + " " + std::to_string(coins) + " " + std::to_string(age) +
                  " " + std::to_string(s.GetInt("TotalCoins", -1)) + "\n" + messages;
        }  // closed, as the game quits
        _exit(write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    close(fds[1]);
    std::string got;
    char buf[4096];
    // The pipe is read to its end before waiting for the child. Waiting first could block both
    // sides if the messages filled the pipe.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Seen seen;
    seen.noPlayer = WIFEXITED(status) && WEXITSTATUS(status) == 3;
    // After any failure the number fields keep their defaults and the message names the status, so
    // the caller's checks fail with a readable cause, or it skips when noPlayer is set.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        seen.messages = "<the child failed with status " + std::to_string(status) + ">";
        return seen;
    }
    int persistent = 0;
    std::istringstream in(got);
    in >> persistent >> seen.coins >> seen.age >> seen.coinsAfterWrite;
    seen.persistent = persistent != 0;
    // A NUL as delimiter takes all the remaining lines at once, as the messages contain line
    // breaks. The text starts with the break that ended the line of numbers.
    std::getline(in, seen.messages, '\0');
    return seen;
}

/// The file's bytes; empty when it is not a regular file.
std::string Bytes(const std::string& file) {
    // Some faults put a folder where the log belongs, and a missing log is normal after a clean
    // close. Both give an empty string, so before and after can still be compared.
    if (!fs::is_regular_file(file)) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fault is applied after the progress is saved, and undone before the test's last open and the
// removal of its folder.
struct OutOfReach {
    const char* name;
    bool killed;  // the values only in the log, as a killed game leaves them
    void (*fault)(const std::string& path);
    void (*undo)(const std::string& path);
    const char* cause;  // what the message must name
    const char* read;   // how the message says the values were read
};

// The two -shm cases start from a killed game, so the 2 values must be found through the log
// although its index file is unusable. The others start from a clean close, with the values in the
// file; only then is the -wal name free to become a folder. For ShmOfAnotherUser, root makes
// itself the owner with mode 0600, which shuts the player out; an ordinary user can only take its
// own access away with mode 0.
const OutOfReach kOutOfReach[] = {
    {"ShmIsAFolder", true,
     [](const std::string& p) {
         fs::remove(p + "-shm");
         fs::create_directory(p + "-shm");
     },
     [](const std::string& p) { fs::remove(p + "-shm"); }, "keys.db-shm is a folder",
     "read its 2 saved values,"},
    {"ShmOfAnotherUser", true,
     [](const std::string& p) {
         std::string shm = p + "-shm";
         if (IsRoot()) (void)::chown(shm.c_str(), 0, 0);
         ::chmod(shm.c_str(), IsRoot() ? 0600 : 0);
     },
     [](const std::string& p) { ::chmod((p + "-shm").c_str(), 0600); },
     "keys.db-shm cannot be read and written", "read its 2 saved values,"},
    {"WalIsAFolder", false, [](const std::string& p) { fs::create_directory(p + "-wal"); },
     [](const std::string& p) { fs::remove(p + "-wal"); }, "keys.db-wal is a folder",
     "read its 2 saved values from the file alone"},
    {"ReadOnlyFolder", false, [](const std::string& p) { ::chmod(fs::path(p).parent_path().c_str(), 0555); },
     [](const std::string& p) { ::chmod(fs::path(p).parent_path().c_str(), 0700); }, "is read-only",
     "read its 2 saved values,"},
    {"ReadOnlyFile", false, [](const std::string& p) { ::chmod(p.c_str(), 0400); },
     [](const std::string& p) { ::chmod(p.c_str(), 0600); }, "keys.db cannot be read and written",
     "read its 2 saved values,"},
};

void PrintTo(const OutOfReach& c, std::ostream* os) {
    *os << c.name;
}

class KeyStoreOutOfReach : public KeyStoreFile, public ::testing::WithParamInterface<OutOfReach> {};

TEST_P(KeyStoreOutOfReach, IsReadAndKeptForTheRunAndNeverMovedOrChanged) {
    const OutOfReach& c = GetParam();
    if (c.killed) {
        SaveAndKill(path);
    } else {
        SaveAndClose(path);
    }
    // Ownership comes before the fault. In the other order the -shm file that the fault gives to
    // root would be handed back to the player and be usable again.
    GiveToPlayer(dir);
    c.fault(path);
    // The snapshots are taken with the fault already in place, so they hold the fault's own
    // changes and any later difference is the store's doing.
    const std::string file = Bytes(path), log = Bytes(path + "-wal");
    const std::set<std::string> names = Names();

    Seen seen = OpenAsPlayer(path);
    // Names are listed before the undo, which may itself remove a folder. The undo in turn comes
    // before the skip, so the test folder can be cleaned up on either path.
    const std::set<std::string> namesAfter = Names();
    c.undo(path);
    if (seen.noPlayer) GTEST_SKIP() << "this machine lets root run nothing as uid " << kPlayer;
    EXPECT_FALSE(seen.persistent);
    EXPECT_EQ(seen.coins, 42) << seen.messages;
    EXPECT_EQ(seen.age, 4.5f);
    EXPECT_EQ(seen.coinsAfterWrite, 43);  // changes are kept for the run
    EXPECT_NE(seen.messages.find(c.cause), std::string::npos) << seen.messages;
    EXPECT_NE(seen.messages.find(c.read), std::string::npos) << seen.messages;
    EXPECT_EQ(seen.messages.find("moved"), std::string::npos) << seen.messages;

    EXPECT_EQ(namesAfter, names) << "files were made or removed beside the store";
    EXPECT_EQ(Bytes(path), file) << "the store file was changed";
    EXPECT_EQ(Bytes(path + "-wal"), log) << "the store's log was changed";
    KeyStore s = Open();  // with the fault mended, the saved progress is all there
    EXPECT_TRUE(s.persistent()) << AllMessages();
    // Still 42 and not 43: the player's write lived only in that run.
    EXPECT_EQ(s.GetInt("TotalCoins"), 42);
}

INSTANTIATE_TEST_SUITE_P(Faults, KeyStoreOutOfReach, ::testing::ValuesIn(kOutOfReach),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyStoreFile, AnEmptyReadOnlyFolderSaysTheFileCannotBeMadeAndMovesNothing) {
    GiveToPlayer(dir);
    ::chmod(dir.c_str(), 0555);
    Seen seen = OpenAsPlayer(path);
    ::chmod(dir.c_str(), 0700);
    if (seen.noPlayer) GTEST_SKIP() << "this machine lets root run nothing as uid " << kPlayer;
    EXPECT_FALSE(seen.persistent);
    EXPECT_EQ(seen.coins, -1);
    // The child read -1 and wrote one more, so 0 shows that writes work in memory even when
    // nothing could be loaded.
    EXPECT_EQ(seen.coinsAfterWrite, 0);
    EXPECT_NE(seen.messages.find("cannot create " + path + ": "), std::string::npos) << seen.messages;
    EXPECT_NE(seen.messages.find("is read-only"), std::string::npos) << seen.messages;
    EXPECT_EQ(seen.messages.find("moved"), std::string::npos) << seen.messages;
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(KeyStoreFile, AStoreHeldByAnotherProgramIsReadAndLeftAlone) {
    SaveAndClose(path);
    sqlite3* other = nullptr;
    // BEGIN EXCLUSIVE alone would leave readers free in WAL mode. With the locking mode set first,
    // this connection holds the file against readers too, so an ordinary open finds it busy.
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        KeyStore s = Open();
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.GetInt("TotalCoins"), 42);
        ASSERT_EQ(messages.size(), 1u) << AllMessages();
        EXPECT_NE(messages[0].find("in use by another program"), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find("read its 2 saved values"), std::string::npos) << messages[0];
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A busy file is healthy, so it must not be taken for a damaged one and moved.
    EXPECT_TRUE(AsideFiles().empty());
}

// ---- no disk sync on the frame ----

/// The system's file layer with every sync counted by the thread that asked for it.
class SyncCounter {
  public:
    // Starts as a copy of the default file layer and replaces only what is needed to see files
    // being opened. Registering it as the default routes connections that name no layer through
    // it, so the store needs no change. SQLite keeps the address of vfs_, so the object must stay
    // where it is while registered.
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "cc-sync-counter";
        // SQLite allocates this many bytes for each open file: the wrapper's own part, with the
        // real layer's file directly behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCounter() {
        // Files opened through this layer must be closed by now, as their methods still lead back
        // to this object. The real layer is then made the default again for later tests.
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    // The lock is needed because the store's sync thread may be adding to the list during the
    // count.
    int onThisThread() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(syncs_.begin(), syncs_.end(), std::this_thread::get_id()));
    }
    int elsewhere() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(syncs_.size()) -
               static_cast<int>(std::count(syncs_.begin(), syncs_.end(), std::this_thread::get_id()));
    }

  private:
    struct File {
        // This has to be the first member: SQLite passes a pointer to it, and Of() casts that same
        // address back to File.
        sqlite3_file base;
        SyncCounter* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<SyncCounter*>(vfs->pAppData);
        File* file = Of(f);
        file->owner = self;
        // The real layer gets its own vfs pointer and its own part of the memory, so it works as
        // if it were not wrapped.
        int rc = self->real_->xOpen(self->real_, name, file->real(), flags, outFlags);
        // SQLite calls Close on a file whose methods are set, even after a failed open. Leaving
        // them null when the real file has none keeps Close from following a null pointer.
        file->base.pMethods = rc == SQLITE_OK && file->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Sync(sqlite3_file* f, int flags) {
        {
            // The lock covers only the note in the list and is released before the real sync,
            // which may be slow; otherwise one thread's sync would hold up another's. A sync is
            // counted whether or not it succeeds.
            std::lock_guard lock(Of(f)->owner->mutex_);
            Of(f)->owner->syncs_.push_back(std::this_thread::get_id());
        }
        return Of(f)->real()->pMethods->xSync(Of(f)->real(), flags);
    }
    static int Close(sqlite3_file* f) { return Of(f)->real()->pMethods->xClose(Of(f)->real()); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return R(f)->xRead(Of(f)->real(), b, n, o);
    }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return R(f)->xWrite(Of(f)->real(), b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 n) { return R(f)->xTruncate(Of(f)->real(), n); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* n) { return R(f)->xFileSize(Of(f)->real(), n); }
    static int Lock(sqlite3_file* f, int l) { return R(f)->xLock(Of(f)->real(), l); }
    static int Unlock(sqlite3_file* f, int l) { return R(f)->xUnlock(Of(f)->real(), l); }
    static int CheckLock(sqlite3_file* f, int* out) { return R(f)->xCheckReservedLock(Of(f)->real(), out); }
    static int Control(sqlite3_file* f, int op, void* arg) {
        return R(f)->xFileControl(Of(f)->real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return R(f)->xSectorSize(Of(f)->real()); }
    static int Device(sqlite3_file* f) { return R(f)->xDeviceCharacteristics(Of(f)->real()); }
    // WAL mode needs the four shared-memory methods. Without them the store under test could not
    // use its normal journal mode through this wrapper.
    static int ShmMap(sqlite3_file* f, int i, int n, int w, void volatile** p) {
        return R(f)->xShmMap(Of(f)->real(), i, n, w, p);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) {
        return R(f)->xShmLock(Of(f)->real(), o, n, fl);
    }
    static void ShmBarrier(sqlite3_file* f) { R(f)->xShmBarrier(Of(f)->real()); }
    static int ShmUnmap(sqlite3_file* f, int del) { return R(f)->xShmUnmap(Of(f)->real(), del); }
    // Looks up the real file's own method table, to which the wrappers pass their call on with the
    // real file in place of the wrapper.
    static const sqlite3_io_methods* R(sqlite3_file* f) { return Of(f)->real()->pMethods; }
    // Version 2: no memory-mapped reads, so every page goes through Read and no fetch needs forwarding.
    static constexpr sqlite3_io_methods kMethods = {
        2,       Close,      Read,   Write,  Truncate, Sync,       FileSize, Lock,    Unlock, CheckLock,
        Control, SectorSize, Device, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, nullptr, nullptr};

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::mutex mutex_;
    // One entry per sync, holding the thread that asked for it; guarded by mutex_.
    std::vector<std::thread::id> syncs_;
};

TEST_F(KeyStoreFile, WritesSyncNothingOnTheCallersThreadAndTheStoreIsSyncedSoonAfter) {
    // Declared before the store so that it is the default when the file is opened, and destroyed
    // after the store has closed its files.
    SyncCounter counter;
    KeyStore s = Open();
    ASSERT_TRUE(s.persistent()) << AllMessages();
    // Opening may sync on this thread, so its count serves as the baseline and only later growth
    // is a failure.
    int atOpen = counter.onThisThread();
    for (int i = 0; i < 50; ++i) s.SetInt("key " + std::to_string(i % 5), i);
    EXPECT_EQ(counter.onThisThread(), atOpen) << "a write waited for a disk sync";
    // The sync thread follows within moments; wait until it has been quiet for a while (a generous
    // bound, as the machine may be busy), so the next writes do not race its round.
    for (int waited = 0, last = -1, quiet = 0; quiet < 50 && waited < 20000; waited += 10) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int now = counter.elsewhere();
        // Quiet counts polls in a row with the same count above zero. A count that stays at 4,
        // say, ends the wait after 50 further polls, about half a second; a new sync starts it
        // over. While nothing has been synced it stays at 0, so silence before the first sync does
        // not end the wait.
        quiet = now > 0 && now == last ? quiet + 1 : 0;
        last = now;
    }
    EXPECT_GT(counter.elsewhere(), 0) << "nothing synced the writes to disk";
    for (int i = 0; i < 50; ++i) s.SetInt("key " + std::to_string(i % 5), i);  // after a checkpoint too
    EXPECT_EQ(counter.onThisThread(), atOpen) << "a write after the sync waited for a disk sync";
}

// ---- where the file lives ----

using cctest::ScopedEnv;

TEST(DefaultDataDir, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null entry stands for a variable that is not set. XDG_DATA_HOME counts only when it is an
    // absolute path; empty or relative values give way to .local/share under HOME. With neither
    // variable there is no folder to name, and the result is empty.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/cradlecare"},
        {nullptr, "/home/p", "/home/p/.local/share/cradlecare"},
        {"", "/home/p", "/home/p/.local/share/cradlecare"},
        {"relative/dir", "/home/p", "/home/p/.local/share/cradlecare"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace cc
