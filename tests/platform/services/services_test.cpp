#include "platform/services/services.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include "support/scoped_env.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace cc {
namespace {

namespace fs = std::filesystem;

class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "cc-services-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& p, const std::string& text) { std::ofstream(p) << text; }
    std::string dir;
};

TEST(Vibration, RecordsLengthsAndRefusesEmptyOnes) {
    RecordingVibration v;
    v.Vibrate();
    v.Vibrate(50);
    v.Vibrate(0);
    v.Vibrate(-20);
    v.Vibrate(1);
    EXPECT_EQ(v.lengths(), (std::vector<int>{kDefaultVibrationMs, 50, 1}));
}

TEST(WebAddress, ReadsTheHostAsABrowserDoesAndRefusesMisleadingForms) {
    struct Case {
        const char* url;
        const char* host;  // nullptr: refused
        int port = -1;
    };
    const Case cases[] = {
        {"https://store.example/store/apps/details?id=a.b", "store.example"},
        {"http://example.org", "example.org"},
        {"HTTPS://Example.ORG/", "example.org"},  // scheme and host case
        {"https://example.org:8443/x#y", "example.org", 8443},
        {"https://example.org:443/", "example.org"},  // the scheme's own port reads as none
        {"http://example.org:443/", "example.org", 443},
        {"https://example.org:/", "example.org"},
        {"https://example.org:00080/", "example.org", 80},
        {"https://example.org:65536/", nullptr},
        {"https://example.org:99999999999999999999/", nullptr},
        {"https://example.org:8o/", nullptr},
        {"https://a:b:c/", nullptr},                // the port starts at the first colon
        {"https://example.org./", "example.org."},  // a trailing dot is kept, as browsers keep it
        {"https://ex%41mple.org/", "example.org"},  // percent-encoding in the host is decoded
        {"https://evil.example%2fgood.example/", nullptr},
        {"https://evil%2eexample/", "evil.example"},
        {"https://example.org%/", nullptr},
        {"https://%25/", nullptr},
        {"https://ex%00ample.org/", nullptr},
        {"https://exämple.org/", nullptr},
        {"http://[::1]:8080/", "[::1]", 8080},
        {"http://[0:0:0:0:0:0:0:1]", "[::1]"},
        {"http://[::FFFF:1.2.3.4]/", "[::ffff:102:304]"},
        {"http://[1::2::3]/", nullptr},
        {"https://[]/", nullptr},
        {"https://[::1/", nullptr},
        {"http://2130706433/", "127.0.0.1"},  // numbers are IPv4 addresses, in every base
        {"http://0x7f.1/", "127.0.0.1"},
        {"http://0177.0.0.1./", "127.0.0.1"},
        {"http://1.2.3.4.5/", nullptr},
        {"http://example.123/", nullptr},
        {"http://256.0.0.1/", nullptr},
        // Refused though browsers take them: they hide the real host from a reader.
        {"https://store.example\\@evil.example/", nullptr},
        {"https:\\\\evil.example/", nullptr},
        {"https://store.example@evil.example/", nullptr},
        {"https://user:pass@example.org/", nullptr},
        {"https://user@/", nullptr},
        {"https://example.org/?q=$(rm -rf x)", nullptr},    // a space: not one address
        {"https://example.org/a;b|c`d`$e", "example.org"},  // odd but harmless: no shell ever sees it
        {" https://example.org", nullptr},
        {"https://example.org\n--new-window", nullptr},
        {"https:example.org", nullptr},
        {"https:///example.org", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.org/", nullptr},
        {"httpx://example.org/", nullptr},
        {"-https://example.org", nullptr},
        {"--help", nullptr},
        {"https://:80/", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        std::optional<WebAddress> a = ParseWebAddress(c.url);
        EXPECT_EQ(IsWebAddress(c.url), a.has_value()) << c.url;
        if (!c.host) {
            EXPECT_FALSE(a) << c.url << " read as host " << a->host;
            continue;
        }
        ASSERT_TRUE(a) << c.url;
        EXPECT_EQ(a->host, c.host) << c.url;
        EXPECT_EQ(a->port, c.port) << c.url;
    }
    EXPECT_EQ(ParseWebAddress("HTTP://a.example")->scheme, "http");
}

TEST(WebService, RecordsOnlyAcceptedAddresses) {
    RecordingWebService web;
    EXPECT_TRUE(web.Open("https://maker.example/privacy"));
    EXPECT_FALSE(web.Open("file:///etc/passwd"));
    EXPECT_EQ(web.opened(), std::vector<std::string>{"https://maker.example/privacy"});
}

class DesktopWeb : public TempDir {
  protected:
    /// An opener that writes its argument count and arguments, one a line, to `out`.
    std::string MakeOpener() {
        std::string script = dir + "/opener";
        Write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + dir + "/args.tmp\"\nmv \"" + dir +
                          "/args.tmp\" \"" + dir + "/args\"\n");
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }
    std::optional<std::string> WaitForArgs() {
        for (int i = 0; i < 1000; ++i) {  // up to 10 s for the child to run
            if (fs::exists(dir + "/args")) {
                std::stringstream ss;
                ss << std::ifstream(dir + "/args").rdbuf();
                return ss.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }
};

TEST_F(DesktopWeb, PassesTheAddressAsOneArgumentWithoutAShell) {
    DesktopWebService web(MakeOpener());
    const std::string url =
        "https://x.example/a;touch${IFS}" + dir + "/pwned`touch${IFS}" + dir + "/pwned`|$(id)";
    ASSERT_TRUE(IsWebAddress(url));
    ASSERT_TRUE(web.Open(url));
    auto args = WaitForArgs();
    ASSERT_TRUE(args) << "the opener never ran";
    EXPECT_EQ(*args, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir + "/pwned"));
    EXPECT_EQ(web.opened(), std::vector<std::string>{url});
}

TEST_F(DesktopWeb, RefusedAddressesNeverStartTheOpenerAndAMissingOpenerFails) {
    DesktopWebService web(MakeOpener());
    EXPECT_FALSE(web.Open("file:///etc/passwd"));
    EXPECT_FALSE(web.Open("--new-window"));
    ASSERT_TRUE(web.Open("https://example.org/"));
    EXPECT_EQ(WaitForArgs(), "1\nhttps://example.org/\n");
    EXPECT_EQ(web.opened(), std::vector<std::string>{"https://example.org/"});

    DesktopWebService missing(dir + "/no-such-opener");
    EXPECT_FALSE(missing.Open("https://example.org/"));
    EXPECT_TRUE(missing.opened().empty());
}

TEST_F(TempDir, ShareRecordsPicturesAndTheDesktopNeedsTheFile) {
    RecordingShare headless;
    EXPECT_FALSE(headless.SharePicture("", "hi"));
    EXPECT_TRUE(headless.SharePicture("/pictures/baby.png", "My baby"));
    ASSERT_EQ(headless.shared().size(), 1u);
    EXPECT_EQ(headless.shared()[0].pngPath, "/pictures/baby.png");
    EXPECT_EQ(headless.shared()[0].text, "My baby");

    DesktopShare desktop;
    EXPECT_FALSE(desktop.SharePicture(dir + "/missing.png", "x"));
    EXPECT_FALSE(desktop.SharePicture(dir, "a folder"));
    Write(dir + "/shot.png", "png");
    EXPECT_TRUE(desktop.SharePicture(dir + "/shot.png", "x"));
    EXPECT_EQ(desktop.shared().size(), 1u);
}

TEST(ScreenSleep, RecordsSettingsAndTheFrontEndStartsFromTheCurrentOne) {
    DesktopScreenSleep sleep;
    sleep.SetSleepTimeout(SleepTimeout::Never);
    std::vector<SleepTimeout> applied;
    sleep.SetApplier([&](SleepTimeout t) { applied.push_back(t); });
    sleep.SetSleepTimeout(SleepTimeout::SystemDefault);
    EXPECT_EQ(applied, (std::vector<SleepTimeout>{SleepTimeout::Never, SleepTimeout::SystemDefault}));
    EXPECT_EQ(sleep.history(), (std::vector<SleepTimeout>{SleepTimeout::Never, SleepTimeout::SystemDefault}));
    EXPECT_EQ(sleep.current(), SleepTimeout::SystemDefault);
}

TEST(Quit, RaisesTheFlagTheMainLoopReads) {
    RecordingQuit quit;
    EXPECT_FALSE(quit.quitRequested());
    quit.RequestQuit();
    quit.RequestQuit();
    EXPECT_TRUE(quit.quitRequested());
    EXPECT_EQ(quit.requests(), 2);
}

using cctest::ScopedEnv;

TEST_F(TempDir, PicturesDirFollowsTheUserDirsSetting) {
    ScopedEnv home("HOME", dir);
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    {
        ScopedEnv pics("XDG_PICTURES_DIR", std::nullopt);
        EXPECT_EQ(PicturesDir(), dir + "/Pictures");
        fs::create_directories(dir + "/.config");
        Write(dir + "/.config/user-dirs.dirs",
              "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
              "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        EXPECT_EQ(PicturesDir(), dir + "/Bilder");
    }
    ScopedEnv pics("XDG_PICTURES_DIR", "/media/photos");
    EXPECT_EQ(PicturesDir(), "/media/photos");
}

TEST_F(TempDir, HeadlessBundleKeepsKeysInTheDataDirAndRoutesThePrivacyPage) {
    ServicesConfig config;
    config.dataDir = dir + "/data";
    config.ads.privacyPolicyUrl = "https://maker.example/privacy";
    config.log = [](std::string) {};
    {
        auto s = MakeHeadlessServices(config);
        ASSERT_TRUE(s->keys->persistent());
        EXPECT_EQ(s->keys->path(), dir + "/data/keys.db");
        s->keys->SetInt("TotalCoins", 7);
        ASSERT_NE(s->simulatedAds(), nullptr);
        s->ads->visitPrivacyPolicy();
        EXPECT_EQ(s->web->opened(), std::vector<std::string>{"https://maker.example/privacy"});

        s->web = std::make_unique<RecordingWebService>();  // a replaced web service is the one used
        s->ads->visitPrivacyPolicy();
        EXPECT_EQ(s->web->opened().size(), 1u);
    }
    EXPECT_EQ(MakeHeadlessServices(config)->keys->GetInt("TotalCoins"), 7);
    EXPECT_FALSE(MakeHeadlessServices()->keys->persistent());
}

}  // namespace
}  // namespace cc
