// The script protocol, driven in-process against the runtime fixture scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/driver/driver.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

// What a script run left behind. In the cases below status 0 means it played through, 1 that an
// expectation failed and 2 that an error stopped it.
struct Played {
    int status;
    std::string out, err;
};

Played Play(const std::string& script, cc::DriverHooks hooks = {}) {
    cc::RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    cc::Runtime rt(config);
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function returning Played.
    EXPECT_TRUE(rt.scenes().LoadBuildList(error)) << error;
    std::ostringstream out, err;
    cc::ScriptDriver driver(rt, std::move(hooks), out, err);
    std::istringstream in(script);
    int status = driver.Run(in, "t.txt");
    return {status, out.str(), err.str()};
}

// Gives empty arrays inside one another: Nested(2) is "[[]]", valid JSON that is exactly two
// levels deep.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ScriptDriver, PlaysTheRuntimeFixtureWithEveryExpectationHolding) {
    cc::RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    cc::Runtime rt(config);
    std::ostringstream out, err;
    cc::ScriptDriver driver(rt, {}, out, err);
    int status = driver.RunFile(std::string(CC_SOURCE_DIR) + "/tests/fixtures/runtime_fixture.script.txt");
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_EQ(out.str().find("FAIL"), std::string::npos) << out.str();
    // A script with no expectations would also end with status 0 and no FAIL; finding an "ok"
    // shows that something was really checked.
    EXPECT_NE(out.str().find("ok"), std::string::npos);
}

struct BadScript {
    std::string script;
    int status;
    std::string says;  // in stderr for errors, in stdout for failed expectations
};

// gtest finds this by its name and uses it to print the parameter. The cut at 60 characters
// matters because some scripts below are thousands of characters long.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.script.substr(0, 60);
}

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, StopWithTheLineNamedOrReportTheFailure) {
    const BadScript& c = GetParam();
    Played r = Play(c.script);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    // Errors that stop the script go to stderr, failed expectations to stdout, so the status
    // decides which text to search.
    std::string where = c.status == 2 ? r.err : r.out;
    EXPECT_NE(where.find(c.says), std::string::npos) << where;
}

// Several cases come in pairs around a limit. Nested(33) is refused with status 2, while
// Nested(32) is read and merely fails to match, status 1. A '#' plus 8192 characters is one byte
// too long, a '#' plus 8191 just fits. 1e400 overflows even a double, while 1e39 fits a double but
// not a float. The case with /dev/full needs Linux, where each write to that device fails for lack
// of space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        BadScript{"wait 0.1\njump\n", 2, "t.txt:2: unknown command 'jump'"},
        BadScript{"tap Nowhere/Button\n", 2, "t.txt:1: no object 'Nowhere/Button'"},
        BadScript{"load tests/fixtures/bad_scene.json\n", 2, "field 'Probe.delay'"},
        BadScript{"load NoSuchScene\n", 2, "cannot load 'NoSuchScene'"},
        BadScript{"frames many\n", 2, "frames takes a count"},
        BadScript{"print key \"open\n", 2, "unclosed quote"},
        BadScript{"expect timescale\n", 2, "usage: expect"},
        BadScript{"call * Nothing.Do\n", 2, "unknown component 'Nothing'"},
        BadScript{"store set Coins lots\n", 2, "store set takes"},
        BadScript{"wait nan\n", 2, "wait takes seconds"},
        BadScript{"down inf 10\n", 2, "X and Y are reference pixels"},
        BadScript{"store set Coins 99999999999\n", 2, "does not fit a 32-bit integer"},
        BadScript{"print obj #Nobody\n", 2, "no object '#Nobody'"},
        BadScript{"expect key Coins == 5\nexpect timescale == 1\n", 1, "FAIL line 1: key Coins is null"},
        // An index is checked before it is narrowed: 2^32 + 3 is not scene 3.
        BadScript{"load 4294967299\n", 2, "t.txt:1: no scene at build index 4294967299"},
        BadScript{"load -1\n", 2, "no scene at build index -1"},
        // Expected values: too deep, beyond the game's numbers, or JSON with a typing error.
        BadScript{"wait 0\nexpect timescale == " + Nested(cc::kMaxExpectDepth + 1) + "\n", 2,
                  "t.txt:2: expect: the value nests deeper than 32 levels"},
        BadScript{"expect timescale == " + std::string(4000, '[') + "\n", 2, "nests deeper"},
        BadScript{"expect timescale == " + Nested(cc::kMaxExpectDepth) + "\n", 1, "FAIL line 1"},
        BadScript{
            "expect timescale == 1e400\n", 2,
            "t.txt:1: expect: '1e400' is not a JSON value: line 1, column 1: the number 1e400 is beyond"},
        BadScript{"expect timescale < [1e39]\n", 2, "holds a number beyond"},
        BadScript{"expect timescale == [1, 2\n", 2, "t.txt:1: expect: '[1, 2' is not a JSON value"},
        BadScript{"expect obj #Nobody.text == word\n", 2, "no object '#Nobody'"},
        BadScript{"store set Age 1e39\n", 2, "store set takes"},
        // Lines are read up to a stated length, never into unbounded memory.
        BadScript{"wait 0\n#" + std::string(cc::kMaxScriptLineBytes, 'x') + "\nwait 0\n", 2,
                  "t.txt:2: the line is longer than 8192 bytes"},
        BadScript{"#" + std::string(cc::kMaxScriptLineBytes - 1, 'x') + "\nexpect timescale == 2\n", 1,
                  "FAIL line 2"},
        // A write that fails is an error, not a silent success.
        BadScript{"dump /dev/full\n", 2, "t.txt:1: dump: cannot write '/dev/full': No space left"},
        BadScript{"dump /no/such/folder/state.json\n", 2, "dump: cannot write"},
        BadScript{"screenshot shot.png\n", 2, "this build has no renderer"}));

TEST(ScriptDriver, AScreenshotThatCannotBeWrittenStopsTheScriptWithItsReason) {
    std::vector<std::string> asked;
    cc::DriverHooks hooks;
    // The hook's contract: return true once the picture is written, or fill in error and return
    // false. The driver adds the script name, the line and the file to that reason.
    hooks.screenshot = [&](const std::string& file, std::string& error) {
        asked.push_back(file);
        if (file == "first.png") return true;
        error = "the disk is full";
        return false;
    };
    Played r = Play("screenshot first.png\nscreenshot second.png\nprint timescale\n", hooks);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(asked, (std::vector<std::string>{"first.png", "second.png"}));
    EXPECT_NE(r.err.find("t.txt:2: screenshot: cannot write 'second.png': the disk is full"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");  // the script stopped there
}

// Both runs write to the same err stream, so the second search looks through the messages of both.
// Either failure gives status 2, like an error inside a script.
TEST(ScriptDriver, AFolderOrAMissingFileIsNoScript) {
    cc::RuntimeConfig config;
    cc::Runtime rt(config);
    std::ostringstream out, err;
    cc::ScriptDriver driver(rt, {}, out, err);
    std::string folder = std::filesystem::temp_directory_path().string();
    EXPECT_EQ(driver.RunFile(folder), 2);
    EXPECT_NE(err.str().find(folder + ": is a folder, not a script"), std::string::npos) << err.str();
    EXPECT_EQ(driver.RunFile(folder + "/no-such-script.txt"), 2);
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
}

// Script numbers must fit a float, although they are parsed into a double: 3.4e38 lies just under
// the largest float, 1e39 above it. The whole text has to be the number, so "1s" and " 1" fail.
TEST(ScriptDriver, NumbersAndSeedsOfScriptsAndTheCommandLine) {
    struct Case {
        const char* text;
        bool ok;
    };
    for (const Case& c : {Case{"0", true}, Case{"2.5", true}, Case{"-3", true}, Case{"3.4e38", true},
                          Case{"nan", false}, Case{"inf", false}, Case{"-inf", false}, Case{"1e39", false},
                          Case{"1e400", false}, Case{"", false}, Case{"1s", false}, Case{" 1", false}}) {
        double d;
        EXPECT_EQ(cc::ParseScriptNumber(c.text, d), c.ok) << c.text;
    }
    // A seed uses the full unsigned 64-bit range: 18446744073709551615 is 2^64 - 1, and one more
    // is refused. Signs and blanks are refused too, though the C library's strtoull would accept
    // "-1" and "+1".
    for (const Case& c : {Case{"0", true}, Case{"18446744073709551615", true}, Case{"-1", false},
                          Case{"18446744073709551616", false}, Case{"1.5", false}, Case{"", false},
                          Case{"+1", false}, Case{"7 ", false}}) {
        std::uint64_t seed;
        EXPECT_EQ(cc::ParseSeed(c.text, seed), c.ok) << c.text;
    }
}

// "#Soap" has to stay a word because scripts name objects that way; a '#' with a blank after it
// ends the line.
TEST(ScriptDriver, AHashStartsACommentOnlyFirstOnTheLineOrStandingAlone) {
    std::vector<std::string> words;
    ASSERT_TRUE(cc::SplitScriptLine("tap #Soap # the first soap, active or not", words));
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "#Soap"}));
    ASSERT_TRUE(cc::SplitScriptLine("  # a whole-line comment", words));
    // The two words of the call before must be gone: the list is replaced and not appended to.
    EXPECT_TRUE(words.empty());
    ASSERT_TRUE(cc::SplitScriptLine("tap \"Canvas/Big Button\"", words));
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "Canvas/Big Button"}));
    EXPECT_FALSE(cc::SplitScriptLine("tap \"open", words));
}

TEST(ScriptDriver, PrintsOneJsonValueALine) {
    Played r =
        Play("store set TotalCoins 12\nprint key TotalCoins\nprint timescale\nprint scene\n# a comment\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Three lines for three prints: the store command and the comment write nothing. Index -1 with
    // an empty name is the answer while no scene is loaded.
    EXPECT_EQ(r.out, "12\n1\n{\"index\":-1,\"name\":\"\"}\n");
}

// 0.1 as a float is not the same number as 0.1 as a double, so == holds only if both sides are
// compared as floats. The ~= line allows for a difference of 0.0004.
TEST(ScriptDriver, ComparesNumbersAsTheGamesFloats) {
    Played r =
        Play("store set Age 0.1\nexpect key Age == 0.1\nexpect key Age ~= 0.1004\nexpect key Age < 0.2\n");
    EXPECT_EQ(r.status, 0) << r.out;
}
}  // namespace
