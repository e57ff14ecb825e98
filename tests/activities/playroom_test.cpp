// The playroom on its real scene file: the wall pieces' picture cycles, which taps show the next button,
// the drum's lock while the baby drums (and that other taps cannot leave it locked), the hint tour's
// timing, and the two presses of the next button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/baby/playroom.h"
#include "kit/reward_screen.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/scene_test.h"

namespace {

using game::PlayingScene;

class Playroom : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("PlayingScene");
        room = PlayingScene::instance.get();
        ASSERT_NE(room, nullptr);
    }
    std::string Picture(const char* path) { return Obj(path).image->resource; }
    bool DrumOn() { return Obj("Room/Drum").button->interactable; }
    bool SticksOn() { return Obj("Room/Drum/Stick1").activeSelf() && Obj("Room/Drum/Stcik2").activeSelf(); }
    std::string BabyState() { return std::string(Obj("Room/Unicornbaby").Get<cc::Animator>()->state()); }

    PlayingScene* room = nullptr;
};

TEST_F(Playroom, WallPiecesShowTheirFirstPictureOnlyOnce) {
    struct Case {
        const char* what;
        void (*tap)(PlayingScene&);
        const char* path;
        std::string prefix;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {"owl", [](PlayingScene& r) { r.OwlChange(); }, "Canvas/Owl", "bird/", {1, 2, 3, 2, 3, 2}},
        {"frame 1",
         [](PlayingScene& r) { r.Frame1Change(); },
         "Canvas/Frame1",
         "frame1/",
         {1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 2}},
        {"frame 2", [](PlayingScene& r) { r.Frame2Change(); }, "Canvas/Frame2", "frame2/p", {1, 2, 3, 4,  5,
                                                                                             6, 7, 8, 9,  10,
                                                                                             2, 3, 4, 5,  6,
                                                                                             7, 8, 9, 10, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            c.tap(*room);
            EXPECT_EQ(Picture(c.path), c.prefix + std::to_string(c.shown[i])) << "tap " << i + 1;
        }
    }
    EXPECT_EQ(Picture("Canvas/Owl/Lids"), "bird/closed_eye2") << "the closed eyes follow the owl's picture";
    EXPECT_FALSE(Obj("RewardCanvas/NextbtnImage").activeSelf()) << "only a toy shows the next button";
}

TEST_F(Playroom, AToyPlaysFromTheStartAndShowsTheNextButton) {
    cc::Object& toy = Obj("Room/Toys/Train");
    auto* anim = toy.Get<cc::Animator>();
    EXPECT_FALSE(anim->enabled());
    room->DrumPlay();
    room->AfterDrumPlay();
    EXPECT_FALSE(Obj("RewardCanvas/NextbtnImage").activeSelf()) << "the drum does not show it";
    room->Toyplay(2);
    EXPECT_TRUE(anim->enabled());
    EXPECT_TRUE(Obj("RewardCanvas/NextbtnImage").activeSelf());
    EXPECT_EQ(BabyState(), "UnicornHappy");
    Frames(12);
    EXPECT_NE(toy.localRotation().z, 0.0f) << "the hop is under way";
    // A second tap mid-hop starts it over from the rest pose.
    room->Toyplay(2);
    EXPECT_EQ(toy.localRotation().z, 0.0f);
    EXPECT_EQ(anim->state(), "Play");
    // A toy number the scene lacks is refused without harm.
    room->Toyplay(0);
    room->Toyplay(9);
}

TEST_F(Playroom, TheDrumWaitsForTheEndOfTheDrumClipWhateverElseIsTapped) {
    using Tap = void (*)(PlayingScene&);
    struct Case {
        const char* what;
        Tap during;  // tapped while the baby drums
    };
    const Case cases[] = {
        {"nothing", nullptr},
        {"the owl", [](PlayingScene& r) { r.OwlChange(); }},
        {"a frame", [](PlayingScene& r) { r.Frame2Change(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        room->DrumPlay();
        EXPECT_FALSE(DrumOn());
        EXPECT_FALSE(SticksOn());
        EXPECT_EQ(BabyState(), "UnicornDrum");
        Frames(30);
        if (c.during) c.during(*room);
        room->Toyplay(1);  // every case also taps a toy mid-drum
        EXPECT_EQ(BabyState(), "UnicornDrum") << "the drum clip carries on to its end signal";
        Frames(100);  // the clip is 2.4 s
        EXPECT_FALSE(DrumOn());
        Frames(20);
        EXPECT_TRUE(DrumOn());
        EXPECT_TRUE(SticksOn());
        EXPECT_FALSE(room->drumming);
        EXPECT_EQ(BabyState(), "UnicornHappy");
        room->DrumPlay();
        EXPECT_FALSE(DrumOn()) << "and it drums again";
    }
}

TEST_F(Playroom, TheHintArrowToursTheSixSpotsEveryThirtySeconds) {
    cc::Object& arrow = Obj("Room/Tour/ArrowIndi");
    // From the start: 1 s, then each spot 2 s shown and 3 s hidden (2 s after the sixth).
    for (int lap = 0; lap < 2; ++lap) {
        SCOPED_TRACE(lap);
        Frames(lap == 0 ? 59 : 60);  // the tour started in the first of the two frames Start ran
        for (int spot = 0; spot < 6; ++spot) {
            SCOPED_TRACE(spot);
            EXPECT_FALSE(arrow.activeSelf());
            Frames(1);
            EXPECT_TRUE(arrow.activeSelf());
            EXPECT_EQ(arrow.localPosition(), PlayingScene::kTourSpots[spot]);
            Frames(119);
            EXPECT_TRUE(arrow.activeSelf());
            Frames(1);
            EXPECT_FALSE(arrow.activeSelf());
            Frames(spot < 5 ? 179 : 119);
        }
        if (lap == 0) room->NextBtn();  // the tour goes on under the reward screen
    }
}

TEST_F(Playroom, NextOpensTheRewardScreenThenGoesHome) {
    auto* reward = Obj("PizzaCoins").Get<game::ScenetoolsExtra>();
    EXPECT_FALSE(reward->enabled());
    room->NextBtn();
    EXPECT_TRUE(reward->enabled());
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "PlayingScene");
    room->NextBtn();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
}

}  // namespace
