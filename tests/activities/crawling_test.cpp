// The crawling runner on its real scene file: where spawns enter and how long they cross, the tile wrap,
// the run's outcome by hurdle hits and gifts, the pause toggle and the jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "activities/baby/crawling.h"
#include "core/game_manager.h"
#include "kit/wallet.h"
#include "platform/physics/physics.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

using game::CarCollision;
using game::ScrollBackground;

// Loads the crawling scene and keeps raw pointers to its runner and to the contact area under the
// baby. Both belong to the loaded scene, so a test that calls SetUp again gets fresh ones and must
// not go on using anything it took from the scene before.
class Runner : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("BabyCrawlingMiniGame");
        run = ScrollBackground::instance.get();
        ASSERT_NE(run, nullptr);
        area = Obj("Stage/Track/Car/Baby/BabyCollider").Get<CarCollision>();
        ASSERT_NE(area, nullptr);
    }
    /// A stand-in for something that slid in: a root, or a gift under a root (the spawned copy).
    cc::Object& Thing(const char* tag, const char* name = "Thing", bool underCopy = false) {
        // With underCopy the thing hangs under a new root, so gift.parent() names a copy whose
        // removal a test can follow. Otherwise the empty id makes the thing a root itself.
        cc::Object* parent = underCopy ? &rt.world().Create("Copy") : nullptr;
        cc::Object& o = rt.world().Create(name, parent ? parent->id() : cc::ObjectId{});
        o.tag = tag;
        return o;
    }
    // Hearts and stars are read by the alpha of their sprites, not by whether their objects are
    // active.
    float Alpha(const char* path) { return Obj(path).sprite->color.a; }
    game::GameManager& gm() { return game::GameManager::Instance(); }

    ScrollBackground* run = nullptr;
    CarCollision* area = nullptr;
};

TEST_F(Runner, SpawnsEnterAtTheirTemplatesHeight) {
    struct Case {
        int a, b;
        cc::Vec3 at;
    };
    // In these rows the first number decides the height: 0, 2 and 3 give the ground, 4 the middle,
    // 5 and 6 the high place. The second number differs between 5/1 and 6/2 without moving the
    // result.
    const Case cases[] = {
        {0, 0, ScrollBackground::kGround}, {3, 2, ScrollBackground::kGround},
        {2, 1, ScrollBackground::kGround}, {4, 0, ScrollBackground::kMiddle},
        {5, 1, ScrollBackground::kHigh},   {6, 2, ScrollBackground::kHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
        EXPECT_EQ(ScrollBackground::SpawnPositionFor(c.a, c.b), c.at);
    }
    // A copy that carries one gift holds it 0.38 above its own place.
    run->SpawnOne(3, 0);
    cc::Object* copy = rt.world().Find("GroundGift");
    ASSERT_NE(copy, nullptr);
    // No frame has run since SpawnOne, so the copy has not begun to slide and its place can be
    // compared exactly.
    EXPECT_EQ(copy->worldPosition(), ScrollBackground::kGround);
    EXPECT_EQ(rt.world().Get(copy->Child(0))->localPosition(), ScrollBackground::kGiftOnTemplate);
}

// SpawnOne writes the clamped time back into ObjectFallSpeed, which holds seconds in spite of its
// name: 0.5 becomes 1.5, 9 becomes 4, and 2.5 lies within the range and stays.
TEST_F(Runner, CrossingTimeIsClampedAndCrossedCopiesGo) {
    struct Case {
        float set, crosses;
    };
    for (const Case& c : {Case{0.5f, 1.5f}, Case{9.0f, 4.0f}, Case{2.5f, 2.5f}}) {
        SCOPED_TRACE(c.set);
        SetUp();
        run->ObjectFallSpeed = c.set;
        run->SpawnOne(6, 1);  // high up, over the standing baby's head
        EXPECT_EQ(run->ObjectFallSpeed, c.crosses);
        cc::Object* copy = rt.world().Find("Bee");
        ASSERT_NE(copy, nullptr);
        // The id outlives the object: after the removal Get(id) answers null, while the pointer
        // could no longer be used.
        const cc::ObjectId id = copy->id();
        // At 60 frames a second the cases take 90, 240 and 150 frames. The checks fall one frame
        // before the end and one frame after it, so both an early and a late removal fail.
        const int frames = static_cast<int>(c.crosses * 60);
        Frames(frames - 1);
        ASSERT_NE(rt.world().Get(id), nullptr) << "still on its way";
        EXPECT_GT(rt.world().Get(id)->worldPosition().x, ScrollBackground::kSlideEndX);
        Frames(2);
        EXPECT_EQ(rt.world().Get(id), nullptr) << "off the screen for good, so it is removed";
    }
}

TEST_F(Runner, ALongRunKeepsOnlyTheCopiesOnTheirWay) {
    Obj("Stage/Track/Car/Baby/BabyCollider").SetActive(false);  // nothing is collected or hit
    // Taken before the first spawn, so whatever the world grows by later is spawned copies.
    const std::size_t atStart = rt.world().ObjectCount();
    std::size_t most = 0;
    for (int s = 0; s < 120; ++s) {
        Frames(60);
        most = std::max(most, rt.world().ObjectCount());
    }
    // 120 rounds of 60 frames are 120 s, and one spawn every 2 s makes 60. With the contact area
    // on, six hurdle hits could have ended the run before that.
    EXPECT_EQ(run->spawned, 60);
    // A copy slides for at most 4 s and one comes every 2 s: never more than three are alive, two objects
    // each.
    EXPECT_LE(most, atStart + 6);
}

TEST_F(Runner, TheSpawnerMakesOneEveryTwoSecondsUntilTheEnd) {
    // The wait comes before the first spawn: after 119 frames the 2 s are one frame short, and the
    // 120th brings the first copy.
    Frames(119);
    EXPECT_EQ(run->spawned, 0);
    Frames(1);
    EXPECT_EQ(run->spawned, 1);
    Frames(120);
    EXPECT_EQ(run->spawned, 2);
    run->EffectOn();
    // Ten seconds, enough for five more spawns if the spawner were still going.
    Frames(600);
    EXPECT_EQ(run->spawned, 2) << "the end stops the spawner";
}

TEST_F(Runner, ATileThatFallsBehindJumpsFourTileWidths) {
    EXPECT_FLOAT_EQ(run->offset.x, 4 * 19.2f);
    cc::Object& tile = Obj("Stage/Tiles/BG1");
    // The tile starts 0.01 inside the limit. One frame scrolls it by 4 / 60 = 0.0667, which leaves
    // it 0.0567 behind the limit and sets off the jump.
    tile.SetWorldPosition({run->leftLimit.x + 0.01f, 0, 0});
    Frames(1);
    // The jump of 76.8 is added to the place the tile has reached, not to the limit. Keeping that
    // small overshoot keeps the tiles evenly spaced.
    EXPECT_NEAR(tile.worldPosition().x, run->leftLimit.x + 0.01f - 4.0f / 60 + 4 * 19.2f, 1e-3f);
    // The others only moved by one frame's scroll.
    EXPECT_NEAR(Obj("Stage/Tiles/BG2").worldPosition().x, 19.2f - 2 * 4.0f / 60, 1e-3f);
}

TEST_F(Runner, HurdleHitsCostHeartsAndTheSixthEndsTheRun) {
    struct Case {
        int gifts;
        const char* panel;
        const char* other;
    };
    // The same six hits end in the failed panel without a gift and in the level pass with a single
    // one.
    for (const Case& c : {Case{0, "Panels/FailedPanel", "Panels/LevelPass"},
                          Case{1, "Panels/LevelPass", "Panels/FailedPanel"}}) {
        SCOPED_TRACE(c.gifts);
        SetUp();
        for (int i = 0; i < c.gifts; ++i) area->OnContactBegin(Thing("Gift", "Gift", true));
        // Read after the gifts are handed over, so the difference at the end counts the hurdle
        // hits alone.
        const std::size_t buzzes = rt.services().vibration->lengths().size();
        // One row per hit, one column per heart: a heart goes out on every second hit, at hits 2,
        // 4 and 6.
        const float hearts[6][3] = {{1, 1, 1}, {0, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}};
        for (int hit = 0; hit < 6; ++hit) {
            EXPECT_FALSE(run->ended);
            area->OnContactBegin(Thing("Hurdles"));
            EXPECT_EQ(gm().HurdlesNo, hit + 1);
            EXPECT_EQ(Alpha("Hud/Hearts/Heart1"), hearts[hit][0]) << "hit " << hit + 1;
            EXPECT_EQ(Alpha("Hud/Hearts/Heart2"), hearts[hit][1]) << "hit " << hit + 1;
            EXPECT_EQ(Alpha("Hud/Hearts/Heart3"), hearts[hit][2]) << "hit " << hit + 1;
        }
        EXPECT_TRUE(run->ended);
        EXPECT_TRUE(Obj(c.panel).activeSelf());
        EXPECT_FALSE(Obj(c.other).activeSelf());
        EXPECT_FALSE(Obj("Stage/Track/Car/Baby").activeSelf());
        EXPECT_EQ(Obj("Panels").canvas->sortingOrder, 22);
        if (c.gifts) {
            EXPECT_EQ(Obj("Panels/LevelPass/Card/GiftText").text->text, "5");
        }
        EXPECT_EQ(rt.services().vibration->lengths().size(), buzzes + 6) << "every hit buzzes";
    }
}

TEST_F(Runner, GiftsPayAtOnceAndLightStarsAtExactScores) {
    const int before = game::kit::Coins();
    cc::Object& gift = Thing("Gift", "Gift", true);
    // The copy's id is taken before the contact, since the contact removes the gift together with
    // its parent.
    const cc::ObjectId copy = gift.parent();
    area->OnContactBegin(gift);
    EXPECT_EQ(gm().Gift_Score, 5);
    EXPECT_EQ(game::kit::Coins(), before + 5) << "written to the wallet at once";
    Frames(1);
    EXPECT_EQ(rt.world().Get(copy), nullptr) << "the gift goes with the copy that carried it";
    const char* stars[] = {"Hud/Stars/Star1", "Hud/Stars/Star2", "Hud/Stars/Star3"};
    // With the gift above, these eight make nine gifts of 5 points, 45 in all.
    for (int score = 10; score <= 45; score += 5) {
        area->OnContactBegin(Thing("Gift", "Gift", true));
        ASSERT_EQ(gm().Gift_Score, score);
        // Comparing two truth values catches a star that lights too early as well as one that is
        // late or goes dark again: at 15 the first must be unlit, from 20 on lit.
        EXPECT_EQ(Alpha(stars[0]) == 1, score >= 20) << score;
        EXPECT_EQ(Alpha(stars[1]) == 1, score >= 30) << score;
        EXPECT_EQ(Alpha(stars[2]) == 1, score >= 40) << score;
    }
    EXPECT_EQ(game::kit::Coins(), before + 45);
}

TEST_F(Runner, OnlyTheContactAreaCountsAndThePuddleStays) {
    // The baby's own body box meets the same things; only "BabyCollider" decides.
    auto* body = Obj("Stage/Track/Car/Baby").Add<CarCollision>();
    body->OnContactBegin(Thing("Hurdles"));
    EXPECT_EQ(gm().HurdlesNo, 0);
    cc::Object& puddle = Thing("Hurdles", "hur");
    cc::Object& block = Thing("Hurdles", "Blocks");
    // Both hurdles count whether they stay or go, which makes 2. The untagged thing adds nothing.
    area->OnContactBegin(puddle);
    area->OnContactBegin(block);
    area->OnContactBegin(Thing("Untagged"));
    EXPECT_EQ(gm().HurdlesNo, 2);
    EXPECT_FALSE(puddle.removing()) << "a hurdle named \"hur\" stays";
    EXPECT_TRUE(block.removing());
}

TEST_F(Runner, PauseTogglesTheTimeScaleAndLeavingRestoresIt) {
    const float scales[] = {0, 1, 0, 1};
    for (float s : scales) {
        run->PauseButton();
        EXPECT_EQ(rt.clock().timeScale(), s);
    }
    // The fifth press pauses again, so the 300 frames below are 5 s in which a running spawner
    // would have made at least two copies.
    run->PauseButton();
    const int spawned = run->spawned;
    Frames(300);
    EXPECT_EQ(run->spawned, spawned) << "paused, nothing spawns";
    EXPECT_EQ(Obj("Hud/Pause").image->resource, "ui/play");
    // The replay is asked for while the time scale is still 0, so the new scene runs at 1 only
    // because leaving puts it back.
    run->ReplayGame();
    Frames(2);
    EXPECT_EQ(rt.clock().timeScale(), 1);
    EXPECT_EQ(rt.scenes().currentName(), "BabyCrawlingMiniGame");
    // The reload replaced the runner, so it is fetched again from instance; run still points at
    // the one before.
    ScrollBackground::instance.get()->PauseButton();
    ScrollBackground::instance.get()->ExitGame();
    Frames(2);
    EXPECT_EQ(rt.clock().timeScale(), 1);
    EXPECT_EQ(rt.scenes().currentIndex(), 2);
}

TEST_F(Runner, TheJumpPushesAGroundedBabyOnce) {
    cc::Object& baby = Obj("Stage/Track/Car/Baby");
    // Gives the baby time to settle on the ground, as the jump works only from there.
    Frames(10);
    ASSERT_TRUE(baby.body->grounded);
    const float ground = baby.worldPosition().y;
    run->Baby_Jump();
    EXPECT_FALSE(Obj("Hud/JumpArrow").activeSelf());
    // The push is an impulse: from rest, the speed gained is the force divided by the mass.
    EXPECT_FLOAT_EQ(baby.body->velocity.y, ScrollBackground::kJumpForce / baby.body->mass);
    Frames(30);
    // No frame runs between this reading and the second jump, so gravity cannot change the speed
    // and exact equality is fair.
    const float up = baby.body->velocity.y;
    run->Baby_Jump();
    EXPECT_EQ(baby.body->velocity.y, up) << "no second push in the air";
    Frames(120);
    EXPECT_TRUE(baby.body->grounded);
    EXPECT_NEAR(baby.worldPosition().y, ground, 1e-4f);
}

}  // namespace
