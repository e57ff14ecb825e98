#include "platform/services/keystore.h"

#include <gtest/gtest.h>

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
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace cc {
namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, and the messages the store sent.
class KeyStoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cc-keystore-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = dir + "/keys.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    KeyStore Open(const std::string& p) {
        return KeyStore::Open(p, [this](std::string m) { messages.push_back(std::move(m)); });
    }
    KeyStore Open() { return Open(path); }
    std::string AllMessages() const {
        std::string all;
        for (const auto& m : messages) all += m + "\n";
        return all;
    }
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
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// ---- the same behaviour in memory and on file ----

class KeyStoreBoth : public KeyStoreFile, public ::testing::WithParamInterface<bool> {
  protected:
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
    for (const char* other : {"totalcoins", "TOTALCOINS", "TotalCoins ", " TotalCoins", "TotalCoin", ""}) {
        EXPECT_FALSE(s.Has(other)) << "'" << other << "'";
        EXPECT_EQ(s.GetInt(other, -7), -7) << "'" << other << "'";
    }
    EXPECT_EQ(s.GetInt("TotalCoins"), 12);
    s.SetInt("totalcoins", 3);
    EXPECT_EQ(s.GetInt("TotalCoins"), 12);
    EXPECT_EQ(s.GetInt("totalcoins"), 3);
}

TEST_P(KeyStoreBoth, ReadingTheOtherKindGivesTheDefaultAndTheLatestWriteSetsTheKind) {
    KeyStore s = Make();
    s.SetFloat("Age", 5.5f);
    EXPECT_EQ(s.GetInt("Age"), 0);
    EXPECT_EQ(s.GetInt("Age", 9), 9);
    EXPECT_EQ(s.GetFloat("Age"), 5.5f);
    EXPECT_TRUE(s.Has("Age"));

    s.SetInt("Age", 6);
    EXPECT_EQ(s.GetInt("Age"), 6);
    EXPECT_EQ(s.GetFloat("Age", -1.0f), -1.0f);
    ASSERT_TRUE(s.Find("Age"));
    EXPECT_EQ(s.Find("Age")->kind, KeyKind::Int);
}

TEST_P(KeyStoreBoth, NanIsRefusedAndTheOldValueKept) {
    KeyStore s = GetParam() ? Open() : KeyStore::InMemory([this](std::string m) { messages.push_back(m); });
    s.SetFloat("progress", 0.25f);
    s.SetFloat("progress", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(s.GetFloat("progress"), 0.25f);
    EXPECT_NE(AllMessages().find("NaN"), std::string::npos);
    s.SetFloat("far", std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetFloat("far"), std::numeric_limits<float>::infinity());
}

TEST_P(KeyStoreBoth, EntriesListEveryKeyWithItsKindInKeyOrder) {
    KeyStore s = Make();
    s.SetInt("b", 2);
    s.SetFloat("a", 0.5f);
    s.SetInt("c", -1);
    s.SetInt("b", 3);
    auto entries = s.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].kind, KeyKind::Float);
    EXPECT_EQ(entries[0].value, 0.5);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].kind, KeyKind::Int);
    EXPECT_EQ(entries[1].value, 3);
    EXPECT_EQ(entries[2].key, "c");
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, KeyStoreBoth, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "File" : "Memory"; });

// ---- the file ----

TEST_F(KeyStoreFile, ValuesAndAwkwardKeysSurviveReopening) {
    const std::vector<std::string> keys = {"TotalCoins",      "'; DROP TABLE entries; --",
                                           "with \"quotes\"", std::string("nul\0inside", 10),
                                           "ünïcode",         ""};
    {
        KeyStore s = Open();
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.path(), path);
        for (std::size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) + 1);
        s.SetInt("min", INT_MIN);
        s.SetInt("max", INT_MAX);
        s.SetFloat("tiny", FLT_MIN);
        s.SetFloat("third", 1.0f / 3.0f);
        s.SetFloat("negative", -0.1f);
    }
    KeyStore s = Open();
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
    EXPECT_FALSE(s.Has("nul"));
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
    EXPECT_EQ(s.GetFloat("tiny"), FLT_MIN);
    EXPECT_EQ(s.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(s.GetFloat("negative"), -0.1f);
    EXPECT_EQ(s.Entries().size(), keys.size() + 5);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

TEST_F(KeyStoreFile, UsesWriteAheadLoggingAndOwnerOnlyAccess) {
    std::string nested = dir + "/a/b/cradlecare/keys.db";
    {
        KeyStore s = Open(nested);
        ASSERT_TRUE(s.persistent());
        s.SetInt("x", 1);
        EXPECT_EQ(RawQuery(nested, "PRAGMA journal_mode"), "wal");
    }
    auto mode = [](const std::string& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(nested), fs::perms::owner_read | fs::perms::owner_write);
    for (const char* d : {"/a", "/a/b", "/a/b/cradlecare"})
        EXPECT_EQ(mode(dir + d), fs::perms::owner_all) << d;
}

TEST_F(KeyStoreFile, AWriteThatReturnedSurvivesTheProcessBeingKilled) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    constexpr int kBurst = 1000000;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        KeyStore s = KeyStore::Open(path, [](std::string) {});
        if (!s.persistent()) _exit(3);
        for (int i = 0; i < kBurst; ++i) {
            s.SetInt("k" + std::to_string(i), i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);
    std::vector<int> reported;
    int i = 0;
    while (reported.size() < 300 && read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);
    kill(child, SIGKILL);
    while (read(fds[0], &i, sizeof i) == sizeof i) reported.push_back(i);  // written before the kill landed
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << status;
    ASSERT_GE(reported.size(), 300u);

    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    KeyStore s = Open();
    ASSERT_TRUE(s.persistent()) << AllMessages();
    for (int r : reported)
        ASSERT_EQ(s.GetInt("k" + std::to_string(r), -1), r) << "reported write " << r << " lost";
    EXPECT_LT(s.Entries().size(), static_cast<std::size_t>(kBurst));
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

struct DamagedFile {
    const char* name;
    void (*make)(const std::string& path);
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

const DamagedFile kDamaged[] = {
    {"NotADatabase", [](const std::string& p) { WriteBytes(p, std::string(4096, 'x')); }},
    {"TruncatedHeader",
     [](const std::string& p) { WriteBytes(p, std::string("SQLite format 3\0", 16) + "junk"); }},
    {"OtherProgramsDatabase",
     [](const std::string& p) { RawQuery(p, "CREATE TABLE settings(name TEXT, value TEXT)"); }},
    {"DamagedPages",
     [](const std::string& p) {
         {
             KeyStore s = KeyStore::Open(p, [](std::string) {});
             for (int i = 0; i < 2000; ++i) s.SetInt("key number " + std::to_string(i), i);
         }
         RawQuery(p, "PRAGMA wal_checkpoint(TRUNCATE)");
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);  // the second page, the table's root: past the file header
         f << std::string(3000, '\xff');
     }},
};

class KeyStoreDamaged : public KeyStoreFile, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(KeyStoreDamaged, IsMovedAsideWithAMessageAndAFreshStoreWorks) {
    GetParam().make(path);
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

    messages.clear();
    KeyStore again = Open();
    EXPECT_EQ(again.GetInt("TotalCoins"), 10);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

INSTANTIATE_TEST_SUITE_P(Files, KeyStoreDamaged, ::testing::ValuesIn(kDamaged),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(KeyStoreFile, AnUnusableLocationFallsBackToMemoryAndSaysSo) {
    WriteBytes(dir + "/plainfile", "not a folder");
    const std::string places[] = {dir + "/plainfile/keys.db", dir + "/plainfile/deeper/keys.db", ""};
    for (const auto& place : places) {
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
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.SetInt("blocked", 2);  // waits out the busy time-out, then gives up for now
    EXPECT_EQ(s.GetInt("blocked"), 2);
    EXPECT_NE(AllMessages().find("could not save"), std::string::npos) << AllMessages();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    s.SetInt("after", 3);
    EXPECT_NE(AllMessages().find("saving again"), std::string::npos) << AllMessages();
    KeyStore reopened = Open();
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetInt("blocked"), 2);
    EXPECT_EQ(reopened.GetInt("after"), 3);
}

// ---- where the file lives ----

using cctest::ScopedEnv;

TEST(DefaultDataDir, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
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
