// Scene changes: by name and index at the end of the frame, background loads held at 0.9 until
// activation is allowed, objects kept across scenes, and a build list that is refused when malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("cc_scenes_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "scenes");
        Write("build.json", R"({"scenes": ["First", {"name": "Second", "file": "second.json"}]})");
        Write("First.json", R"({"objects": [{"name": "InFirst"}]})");
        Write("second.json", R"({"objects": [{"name": "InSecond"}]})");
        cc::RuntimeConfig config;
        config.root = root.string();
        rt = std::make_unique<cc::Runtime>(config);
        std::string error;
        ASSERT_TRUE(rt->scenes().LoadBuildList(error)) << error;
    }
    void TearDown() override {
        rt.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "scenes" / name) << text;
    }

    fs::path root;
    std::unique_ptr<cc::Runtime> rt;
};

TEST_F(SceneManagerTest, ALoadByNameOrIndexHappensAtTheEndOfTheFrame) {
    cc::SceneManager& sm = rt->scenes();
    EXPECT_EQ(sm.IndexOf("Second"), 1);
    ASSERT_TRUE(sm.LoadScene("First"));
    EXPECT_EQ(rt->world().Find("InFirst"), nullptr);
    rt->Step();
    EXPECT_NE(rt->world().Find("InFirst"), nullptr);
    EXPECT_EQ(sm.currentName(), "First");
    EXPECT_EQ(sm.currentIndex(), 0);
    ASSERT_TRUE(sm.LoadScene(1));
    rt->Step();
    EXPECT_EQ(rt->world().Find("InFirst"), nullptr);
    EXPECT_NE(rt->world().Find("InSecond"), nullptr);
    EXPECT_FALSE(sm.LoadScene("Third"));
    EXPECT_FALSE(sm.LoadScene(2));
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossScenesSurviveAChange) {
    cc::Object& keeper = rt->world().Create("Keeper");
    rt->world().KeepAcrossScenes(keeper.id());
    cc::Object& gone = rt->world().Create("Gone");
    cc::ObjectId keeperId = keeper.id(), goneId = gone.id();
    rt->scenes().LoadScene("First");
    rt->Step();
    EXPECT_NE(rt->world().Get(keeperId), nullptr);
    EXPECT_EQ(rt->world().Get(goneId), nullptr);
}

TEST_F(SceneManagerTest, ABackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    auto load = rt->scenes().LoadSceneAsync("Second");
    load->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) rt->Step();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt->world().Find("InSecond"), nullptr);
    load->allowSceneActivation = true;
    rt->Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(rt->scenes().currentName(), "Second");
}

TEST_F(SceneManagerTest, AMalformedBuildListIsRefusedWithAMessage) {
    struct Case {
        const char* json;
        const char* says;
    };
    for (const Case& c :
         {Case{R"({"scenes": "First"})", "expected {\"scenes\""},
          Case{R"({"scenes": ["A", "A"]})", "listed twice"},
          Case{R"({"scenes": [{"name": "A", "file": "../../etc/passwd"}]})", "inside the scenes folder"},
          Case{R"({"scenes": [3]})", "expected a scene name"}}) {
        Write("build.json", c.json);
        std::string error;
        EXPECT_FALSE(rt->scenes().LoadBuildList(error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
}  // namespace
