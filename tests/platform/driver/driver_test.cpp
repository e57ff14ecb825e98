// The script protocol, driven in-process against the runtime fixture scene.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/driver/driver.h"
#include "platform/runtime.h"

namespace {

struct Played {
    int status;
    std::string out, err;
};

Played Play(const std::string& script) {
    cc::RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    cc::Runtime rt(config);
    std::ostringstream out, err;
    cc::ScriptDriver driver(rt, {}, out, err);
    std::istringstream in(script);
    int status = driver.Run(in, "t.txt");
    return {status, out.str(), err.str()};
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
    EXPECT_NE(out.str().find("ok"), std::string::npos);
}

struct BadScript {
    const char* script;
    int status;
    const char* says;  // in stderr for errors, in stdout for failed expectations
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, StopWithTheLineNamedOrReportTheFailure) {
    const BadScript& c = GetParam();
    Played r = Play(c.script);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    std::string where = c.status == 2 ? r.err : r.out;
    EXPECT_NE(where.find(c.says), std::string::npos) << where;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(BadScript{"wait 0.1\njump\n", 2, "t.txt:2: unknown command 'jump'"},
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
                      BadScript{"expect key Coins == 5\nexpect timescale == 1\n", 1,
                                "FAIL line 1: key Coins is null"}));

TEST(ScriptDriver, AHashStartsACommentOnlyFirstOnTheLineOrStandingAlone) {
    std::vector<std::string> words;
    ASSERT_TRUE(cc::SplitScriptLine("tap #Soap # the first soap, active or not", words));
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "#Soap"}));
    ASSERT_TRUE(cc::SplitScriptLine("  # a whole-line comment", words));
    EXPECT_TRUE(words.empty());
    ASSERT_TRUE(cc::SplitScriptLine("tap \"Canvas/Big Button\"", words));
    EXPECT_EQ(words, (std::vector<std::string>{"tap", "Canvas/Big Button"}));
    EXPECT_FALSE(cc::SplitScriptLine("tap \"open", words));
}

TEST(ScriptDriver, PrintsOneJsonValueALine) {
    Played r =
        Play("store set TotalCoins 12\nprint key TotalCoins\nprint timescale\nprint scene\n# a comment\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "12\n1\n{\"index\":-1,\"name\":\"\"}\n");
}

TEST(ScriptDriver, ComparesNumbersAsTheGamesFloats) {
    Played r =
        Play("store set Age 0.1\nexpect key Age == 0.1\nexpect key Age ~= 0.1004\nexpect key Age < 0.2\n");
    EXPECT_EQ(r.status, 0) << r.out;
}
}  // namespace
