// Scene changes: by name and index at the end of the frame, background loads held at 0.9 until
// activation is allowed, objects kept across scenes, and a build list that is refused when malformed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scenes folder on disk and a runtime rooted there, with a good two-entry
// build list already loaded. Tests that need another list rewrite build.json and call
// LoadBuildList again on the same runtime.
class SceneManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep folders apart when test processes run side by
        // side.
        root = fs::temp_directory_path() / ("cc_scenes_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "scenes");
        // Both forms of an entry are covered: a bare name, whose file is the name plus .json, and
        // an object naming its file. First gets index 0 and Second index 1.
        Write("build.json", R"({"scenes": ["First", {"name": "Second", "file": "second.json"}]})");
        Write("First.json", R"({"objects": [{"name": "InFirst"}]})");
        Write("second.json", R"({"objects": [{"name": "InSecond"}]})");
        cc::RuntimeConfig config;
        config.root = root.string();
        rt = std::make_unique<cc::Runtime>(config);
        std::string error;
        // A fatal failure here skips the test body, but TearDown still runs and removes the
        // folder.
        ASSERT_TRUE(rt->scenes().LoadBuildList(error)) << error;
    }
    void TearDown() override {
        rt.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the caller goes on to load it.
        std::ofstream(root / "scenes" / name) << text;
    }

    fs::path root;
    std::unique_ptr<cc::Runtime> rt;
};

TEST_F(SceneManagerTest, ALoadByNameOrIndexHappensAtTheEndOfTheFrame) {
    cc::SceneManager& sm = rt->scenes();
    EXPECT_EQ(sm.IndexOf("Second"), 1);
    ASSERT_TRUE(sm.LoadScene("First"));
    // A true result only means the request was accepted; the world is unchanged until Step reaches
    // the end of the frame.
    EXPECT_EQ(rt->world().Find("InFirst"), nullptr);
    rt->Step();
    EXPECT_NE(rt->world().Find("InFirst"), nullptr);
    EXPECT_EQ(sm.currentName(), "First");
    EXPECT_EQ(sm.currentIndex(), 0);
    ASSERT_TRUE(sm.LoadScene(1));
    rt->Step();
    EXPECT_EQ(rt->world().Find("InFirst"), nullptr);
    EXPECT_NE(rt->world().Find("InSecond"), nullptr);
    // An unknown name and an index one past the two entries are both refused at the call, without
    // waiting for a frame.
    EXPECT_FALSE(sm.LoadScene("Third"));
    EXPECT_FALSE(sm.LoadScene(2));
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossScenesSurviveAChange) {
    cc::Object& keeper = rt->world().Create("Keeper");
    rt->world().KeepAcrossScenes(keeper.id());
    cc::Object& gone = rt->world().Create("Gone");
    // The ids are copied now because the reference to the dropped object must not be used once
    // Step has changed the scene.
    cc::ObjectId keeperId = keeper.id(), goneId = gone.id();
    rt->scenes().LoadScene("First");
    rt->Step();
    EXPECT_NE(rt->world().Get(keeperId), nullptr);
    EXPECT_EQ(rt->world().Get(goneId), nullptr);
}

TEST_F(SceneManagerTest, ABackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
    auto load = rt->scenes().LoadSceneAsync("Second");
    // This must be set before the first Step, or the load could activate before the test has a
    // chance to hold it.
    load->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) rt->Step();
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt->world().Find("InSecond"), nullptr);
    load->allowSceneActivation = true;
    // The file was read during the hold, so a single frame is enough to activate the scene and
    // move progress from 0.9 to 1.
    rt->Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1.0f);
    EXPECT_EQ(rt->scenes().currentName(), "Second");
}

TEST_F(SceneManagerTest, APlainLoadDuringAHeldBackgroundLoadShowsItsOwnScene) {
    // The loading screen holds "Second" at 0.9, read ahead; a plain load of "First" replaces it.
    auto held = rt->scenes().LoadSceneAsync("Second");
    held->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) rt->Step();
    ASSERT_FLOAT_EQ(held->progress, 0.9f);
    ASSERT_TRUE(rt->scenes().LoadScene("First"));
    rt->Step();
    EXPECT_EQ(rt->scenes().currentName(), "First");
    EXPECT_NE(rt->world().Find("InFirst"), nullptr);
    EXPECT_EQ(rt->world().Find("InSecond"), nullptr);
    // The dropped background load never finishes on its own later.
    held->allowSceneActivation = true;
    for (int i = 0; i < 5; ++i) rt->Step();
    EXPECT_FALSE(held->isDone);
    EXPECT_EQ(rt->scenes().currentName(), "First");
    // A later build-list load reads its own file again.
    ASSERT_TRUE(rt->scenes().LoadScene(1));
    rt->Step();
    EXPECT_NE(rt->world().Find("InSecond"), nullptr);
}

// Escape is a file link leading out of the folder, Deep passes through a linked directory, and
// Alias is a link whose target stays inside. Only Alias may load, so links as such are not
// refused, just those that end elsewhere.
TEST_F(SceneManagerTest, BuildListFilesMustStayInTheScenesFolderOnceLinksAreResolved) {
    fs::path outside = root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "Secret.json") << R"({"objects": [{"name": "FromOutside"}]})";
    fs::create_symlink(outside / "Secret.json", root / "scenes" / "Escape.json");
    fs::create_symlink(outside, root / "scenes" / "linked");
    fs::create_symlink(root / "scenes" / "First.json", root / "scenes" / "Alias.json");
    Write("build.json", R"({"scenes": ["First", "Escape", {"name": "Deep", "file": "linked/Secret.json"},
                                      "Alias"]})");
    std::string error;
    // The list itself is accepted although two entries lead outside: the refusal comes when an
    // entry's file is read.
    ASSERT_TRUE(rt->scenes().LoadBuildList(error)) << error;
    struct Case {
        const char* scene;
        bool loads;
    };
    for (const Case& c : {Case{"Escape", false}, Case{"Deep", false}, Case{"Alias", true}}) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(c.scene) + (background ? " in the background" : ""));
            // Going back to First gives each round a known current scene. The count is taken after
            // that frame, so it does not include this load.
            ASSERT_TRUE(rt->scenes().LoadScene("First"));
            rt->Step();
            int before = rt->scenes().loadCount();
            if (background)
                rt->scenes().LoadSceneAsync(c.scene);
            else
                ASSERT_TRUE(rt->scenes().LoadScene(c.scene));
            // A plain load needs one frame; five leave room for the background load to read and
            // activate as well.
            for (int i = 0; i < 5; ++i) rt->Step();
            EXPECT_EQ(rt->world().Find("FromOutside"), nullptr);
            // A refused load must leave the count and the current scene as they were, while Alias
            // must raise the count and become current.
            EXPECT_EQ(rt->scenes().loadCount() > before, c.loads);
            EXPECT_EQ(rt->scenes().currentName(), c.loads ? c.scene : "First");
            if (!c.loads) {
                ASSERT_FALSE(rt->scenes().lastErrors().empty());
                EXPECT_NE(rt->scenes().lastErrors()[0].find("outside the scenes folder"), std::string::npos)
                    << rt->scenes().lastErrors()[0];
            }
        }
        // The validator reads the entries the same way.
        cc::Value doc;
        const cc::BuildEntry& entry = rt->scenes().buildList()[rt->scenes().IndexOf(c.scene)];
        EXPECT_EQ(rt->scenes().ReadBuildEntry(entry, doc, error), c.loads) << error;
    }
}

// Each case pairs a bad list with a fragment of the message it must give: wrong type for the list,
// a repeated name, a path climbing out with "..", and an entry that is neither a string nor an
// object. Unlike the links above, the ".." path is refused from the list alone.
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
