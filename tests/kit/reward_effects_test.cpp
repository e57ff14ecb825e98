// The reward screen's pay-out and its choice of the next scene, and the start rules of the effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/game_manager.h"
#include "kit/effects.h"
#include "kit/reward_screen.h"
#include "kit/wallet.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace {

namespace fs = std::filesystem;

/// A game root whose build list has `count` empty scenes named Scene0..., with the reward screen's
/// destinations at their fixed indices.
class BuildListRoot {
  public:
    // Writes the whole root before anyone reads it: five of the 28 names are replaced at their
    // fixed indices, the highest being 27, and the list file is closed when its stream goes out of
    // scope at the end. The process id in the directory name keeps test programs running side by
    // side apart.
    BuildListRoot() {
        dir_ = fs::temp_directory_path() / ("kit_root_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "scenes");
        std::vector<std::string> names;
        for (int i = 0; i < 28; ++i) names.push_back("Scene" + std::to_string(i));
        names[2] = "SelectionScene";
        names[23] = "MomHairSpa";
        names[24] = "DeliveryScene";
        names[26] = "BagPacking";
        names[27] = "FoldingScene";
        std::ofstream list(dir_ / "scenes" / "build.json");
        list << "{\"scenes\": [";
        for (std::size_t i = 0; i < names.size(); ++i) {
            list << (i ? ", " : "") << '"' << names[i] << '"';
            std::ofstream(dir_ / "scenes" / (names[i] + ".json")) << "{\"objects\": []}";
        }
        list << "]}";
    }
    ~BuildListRoot() { fs::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

  private:
    fs::path dir_;
};

class RewardTest : public ::testing::Test {
  protected:
    // Must come before rt: the files have to exist when the runtime is given their path, and as
    // members are destroyed in reverse order, they also outlive it.
    BuildListRoot root;
    cc::Runtime rt{cc::RuntimeConfig{.root = root.path()}};
    void SetUp() override {
        // GameManager is one shared instance, so coins counted in an earlier test would otherwise
        // carry over.
        game::GameManager::ResetForNewRun();
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
    }
    void RunUntilLoaded() {
        for (int i = 0; i < 3; ++i) rt.Step();
    }
    /// The reward screen on a fresh object, started.
    game::ScenetoolsExtra& Screen() {
        cc::Object& pizza = rt.world().Create("PizzaCoins");
        auto* s = pizza.Add<game::ScenetoolsExtra>();
        // The coins are made before the frame that starts the component, so they exist by the time
        // it starts.
        for (int n = 1; n <= 5; ++n) rt.world().Create("Coin" + std::to_string(n));
        rt.Step();
        return *s;
    }
};

TEST_F(RewardTest, TheNextSceneFollowsTheBuildIndexOfTheCurrentOne) {
    struct Case {
        int index;
        const char* next;
    } cases[] = {{22, "MomHairSpa"},    {25, "BagPacking"},    {8, "DeliveryScene"},  {5, "FoldingScene"},
                 {6, "SelectionScene"}, {0, "SelectionScene"}, {-1, "SelectionScene"}};
    for (const auto& c : cases) {
        if (c.index >= 0) {
            ASSERT_TRUE(rt.scenes().LoadScene(c.index));
        } else {
            // A scene loaded by its path has index -1, even though Scene3 is also entry 3 of the
            // list; the screen then falls back to SelectionScene.
            ASSERT_TRUE(rt.scenes().LoadSceneFile(root.path() + "/scenes/Scene3.json"));
        }
        RunUntilLoaded();
        ASSERT_EQ(rt.scenes().currentIndex(), c.index);
        game::ScenetoolsExtra& screen = Screen();
        screen.NextLevel();
        RunUntilLoaded();
        EXPECT_EQ(rt.scenes().currentName(), c.next) << "from build index " << c.index;
    }
}

TEST_F(RewardTest, EachStarCoinPaysOnceAndOnlyFiveDifferentCoinsMoveOn) {
    game::kit::WriteKey("TotalCoins", 3);
    game::ScenetoolsExtra& screen = Screen();
    // The second 1 is a repeat and 0 and 6 name no coin, so only 1 and 2 count. Each pays 2: the
    // total goes from 3 to 7 and the run's counter to 4. All five coins give 3 + 10 = 13.
    for (int n : {1, 1, 0, 6, 2}) screen.ClickCoin(n);
    EXPECT_EQ(screen.count, 2);
    EXPECT_EQ(game::kit::Coins(), 7);
    EXPECT_EQ(game::GameManager::Instance().CoinCounter, 4);
    for (int n : {3, 4, 5}) screen.ClickCoin(n);
    EXPECT_EQ(screen.count, 5);
    EXPECT_EQ(game::kit::Coins(), 13);
    EXPECT_TRUE(screen.IsInvoking("NextLevel"));
    // The counter is now 10, so in this frame the component switches itself off, with the timed
    // NextLevel still waiting.
    rt.Step();
    EXPECT_FALSE(screen.check) << "past 9 coins the per-frame step ends";
    EXPECT_FALSE(screen.enabled());
    EXPECT_TRUE(screen.IsInvoking("NextLevel")) << "the move on survives the component disabling itself";
}

class EffectsTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
};

TEST_F(EffectsTest, AShownBlinkerRunsOneCycleHoweverOftenItIsReEnabled) {
    cc::Object& eye = world.Create("Blink");
    eye.image = cc::Image{};
    auto* blink = eye.Add<game::Blink2>();
    Frames(1);
    blink->SetEnabled(false);
    blink->SetEnabled(true);
    blink->SetEnabled(false);
    blink->SetEnabled(true);
    // One cycle: hidden 2 s (120 frames), shown 0.3 s (18 frames).
    int shown = 0;
    // Three whole periods of 120 + 18 frames, so the count is 54 wherever in the cycle the loop
    // begins. Extra cycles started by the re-enabling would change it.
    for (int i = 0; i < 138 * 3; ++i) {
        rt.Step();
        shown += eye.image->color.a == 1.0f;
    }
    EXPECT_EQ(shown, 18 * 3);
}

TEST_F(EffectsTest, APointingHandSlidesAgainFromWhereItFirstStoodEachTimeItIsShown) {
    cc::Object& target = world.Create("Target");
    target.SetLocalPosition({4, 0, 0});
    cc::Object& hand = world.Create("Hand");
    // Hidden while it is set up, so that PositionObj is already in place when the first showing
    // reads the target's position.
    hand.SetActive(false);
    auto* indi = hand.Add<game::ObjMoveIndi>();
    indi->PositionObj = &target;
    hand.SetActive(true);
    EXPECT_EQ(indi->Pos, (cc::Vec3{4, 0, 0}));
    Frames(30);
    EXPECT_NEAR(hand.localPosition().x, 2.0f, 0.01f);
    hand.SetActive(false);
    Frames(5);
    hand.SetActive(true);
    EXPECT_EQ(rt.motion().CountOf(hand), 1) << "one slide, not one per showing";
    // Half a second brings the slide half way, from 0 to 2. Had it started again from 2, where it
    // was hidden, it would now be near 3.
    Frames(30);
    EXPECT_NEAR(hand.localPosition().x, 2.0f, 0.01f) << "restarted from its first position";
}

TEST_F(EffectsTest, SlideInsReplayFromTheirStartEveryShowing) {
    cc::Object& panel = world.Create("Achievements");
    cc::Object& content = world.Create("Content", panel.id());
    panel.SetActive(false);
    panel.Add<game::MoveAchiv>();
    // Hidden half-way through the first slide, then shown again: one slide, from the top.
    for (int frames : {10, 31}) {
        panel.SetActive(true);
        // Checked with no frame run in between: showing the panel puts the content back at once
        // and replaces the earlier slide.
        EXPECT_EQ(content.localPosition(), game::kit::kAchivFrom);
        EXPECT_EQ(rt.motion().CountOf(content), 1);
        Frames(frames);
        panel.SetActive(false);
    }
    EXPECT_EQ(content.localPosition(), game::kit::kAchivTo);
}

}  // namespace
