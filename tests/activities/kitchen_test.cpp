// The kitchen on its real scene file: the guide lines by fruit, dish codes across reloads, the exits, the
// knife re-armed for every piece with one set of parts, and what the scene-data checks report.
#include <gtest/gtest.h>

#include <string>

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/cooking_tools.h"
#include "activities/kitchen/milk_boiling.h"
#include "activities/kitchen/sandwich_making.h"
#include "activities/kitchen/soup_making.h"
#include "core/game_manager.h"
#include "kit/effects.h"
#include "kit/reward_screen.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/scene_test.h"

namespace {

using game::CookingScene;
using game::GameManager;

// Runs the cooking scene with its controller at hand; the tests call the controller's and the
// tools' methods directly and then let frames pass for whatever takes time. Progress lives in two
// places: the controller, which is replaced whenever the scene loads, and the GameManager
// singleton, whose dish codes outlast a reload. A test that reloads the scene must therefore fetch
// `kitchen` again, while the game manager's values carry over to the new controller.
class Kitchen : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("CookingScene");
        kitchen = CookingScene::instance.get();
        ASSERT_NE(kitchen, nullptr);
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.6 s is 36 frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    template <class T>
    int Count(const cc::Object& o) {
        // Counts enabled components whose type is T or derives from it; a disabled one is left
        // out, so the result is the number of working parts.
        int n = 0;
        for (const auto& c : o.components()) n += dynamic_cast<T*>(c.get()) && c->enabled() ? 1 : 0;
        return n;
    }

    CookingScene* kitchen = nullptr;
};

// The berry has two lines to cut, yet its position for index 2 is still defined; how many lines
// are used comes from LinesOf, not from GuideLineAt.
TEST_F(Kitchen, EachFruitGetsItsOwnGuideLinesAndCutsCount) {
    struct Case {
        int fruit;
        int lines;
        cc::Vec3 first, last;
    };
    const Case cases[] = {
        {CookingScene::kApple, 3, {43.1f, -77.1f, 0}, {-39.8f, -84.8f, 0}},
        {CookingScene::kBerry, 2, {43.1f, -53.8f, 0}, {-39.8f, -61.5f, 0}},
        {CookingScene::kBanana, 3, {79.8f, -81.8f, 0}, {-39.8f, -86.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fruit);
        EXPECT_EQ(game::KnifeColl2::LinesOf(c.fruit), c.lines);
        EXPECT_EQ(CookingScene::GuideLineAt(c.fruit, 0), c.first);
        EXPECT_EQ(CookingScene::GuideLineAt(c.fruit, 2), c.last);
    }
    EXPECT_EQ(game::KnifeColl2::LinesOf(3), 0) << "a fruit number outside 0 to 2 cuts nothing";
}

// Spoils one condition at a time: first the dot's tag, then the cutter's name. Only the third
// touch, with tag `Bn` and name `KnifeColl`, raises the counter from 0 to 1.
TEST_F(Kitchen, ADotOfAnotherTagOrACutterOfAnotherNameCountsNothing) {
    cc::Object& cutter = Obj("Kitchen/FruitScene/Knife/KnifeColl");
    cc::Object& dot = Obj("Kitchen/FruitScene/Lines/Line0/Dot1");
    auto* knife = cutter.Get<game::KnifeColl2>();
    ASSERT_NE(knife, nullptr);
    dot.tag = "Slice";
    knife->OnContactBegin(dot);
    EXPECT_EQ(GameManager::Instance().Cutting2counter, 0);
    dot.tag = "Bn";
    cutter.name = "Blade";
    knife->OnContactBegin(dot);
    EXPECT_EQ(GameManager::Instance().Cutting2counter, 0);
    cutter.name = "KnifeColl";
    knife->OnContactBegin(dot);
    EXPECT_EQ(GameManager::Instance().Cutting2counter, 1);
    EXPECT_FALSE(dot.shape->enabled) << "a touched dot can never count again";
}

TEST_F(Kitchen, ASecondDishInOneVisitReloadsTheSceneAndOpensItDirectly) {
    GameManager& gm = GameManager::Instance();
    // Stands for a dish already finished in this visit; with it set, choosing another dish reloads
    // the scene instead of opening the dish in place.
    gm.CookingNo = CookingScene::kFruitDish;
    kitchen->SelectionOfFood(CookingScene::kMilkDish);
    Frames(3);
    // The reload made a new controller, so the old pointer must not be used any more. LastFeed
    // carries the chosen dish across to it.
    kitchen = CookingScene::instance.get();
    ASSERT_NE(kitchen, nullptr);
    EXPECT_EQ(gm.LastFeed, CookingScene::kMilkDish);
    EXPECT_EQ(gm.CookingNo, CookingScene::kFruitDish) << "kept until Next or Home";
    EXPECT_FALSE(Obj("Canvas/Grid").activeSelf());
    EXPECT_TRUE(Obj("Kitchen/MilkBoiling").activeSelf());
    // The milk dish reports itself finished: its group goes, the menu and Next come back.
    kitchen->NextTrue();
    // CookingNo holds one dish at a time: the milk's code replaces the fruit's, which is why Dish3
    // gets its mark below and Dish1 has none.
    EXPECT_EQ(gm.CookingNo, CookingScene::kMilkDish);
    EXPECT_FALSE(Obj("Kitchen/MilkBoiling").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Grid").activeSelf());
    EXPECT_TRUE(Obj("RewardCanvas/Next").activeSelf());
    // The marks on the menu are checked one frame after it comes back.
    Frames(1);
    EXPECT_TRUE(Obj("Canvas/Grid/Content/Dish3/Done").activeSelf());
    EXPECT_FALSE(Obj("Canvas/Grid/Content/Dish1/Done").activeSelf());
}

// The first call clears both dish codes and enables the stars' effect, and a frame later the
// kitchen is still the current scene. Only the second call changes the scene.
TEST_F(Kitchen, TheFirstNextOpensTheRewardScreenTheSecondGoesToTheHub) {
    GameManager& gm = GameManager::Instance();
    gm.LastFeed = gm.CookingNo = CookingScene::kFruitDish;
    kitchen->NextBtn();
    EXPECT_EQ(gm.LastFeed, 0);
    EXPECT_EQ(gm.CookingNo, 0);
    EXPECT_TRUE(Obj("StarsClick").Get<game::ScenetoolsExtra>()->enabled());
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "CookingScene");
    kitchen->NextBtn();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
}

// The count goes from 1 to 3 in two calls, each arming the knife again. A second drag or effect
// left on it would show as a count of 2, so the parts must be replaced or reused, not piled up.
TEST_F(Kitchen, TheKnifeReArmedForEveryPieceCarriesOneSetOfParts) {
    cc::Object& knife = Obj("Kitchen/FruitScene/Knife");
    kitchen->NextBerryTrue();
    Seconds(0.6f);
    kitchen->NextBerryTrue();
    Seconds(0.6f);
    EXPECT_EQ(kitchen->fruitcounter, 3);
    EXPECT_EQ(Count<game::CookingDrag>(knife), 1);
    EXPECT_EQ(Count<game::ButtonEffect>(knife), 1);
    ASSERT_TRUE(knife.shape.has_value());
    EXPECT_TRUE(knife.shape->enabled);
}

TEST_F(Kitchen, TheSceneDataChecksNameWhatIsMissing) {
    EXPECT_EQ(kitchen->Problems(), std::vector<std::string>{});
    auto* cutter = Obj("Kitchen/FruitScene/Knife/KnifeColl").Get<game::KnifeColl2>();
    EXPECT_EQ(cutter->Problems(), std::vector<std::string>{});
    // A line with a dot short, and a controller left without its board and one fruit's slices.
    Obj("Kitchen/FruitScene/Lines/Line1/Dot3").tag = "Untagged";
    // Untagging one dot leaves Line1 with two, and the message has to name both the line and the
    // number found.
    auto lines = cutter->Problems();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Line1' has 2 dots"), std::string::npos) << lines[0];
    kitchen->CuttingBoard = {};
    kitchen->BananaSlice.pop_back();
    // The missing board and the three slices left of four give one message each, compared word for
    // word and in this order.
    auto problems = kitchen->Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "'CuttingBoard' is not set");
    EXPECT_EQ(problems[1], "'BananaSlice' needs 4 objects");
}

}  // namespace

namespace {

// Each piece is touched once: it loses its shape and raises the counter. While pieces remain,
// `check` stays true and the fruit count moves on; after the last, the third berry or the fourth
// banana, `check` turns false.
TEST_F(Kitchen, ThePieceCuttingKnifeCutsEachPieceOnceAndLeavesAfterTheLast) {
    struct Case {
        const char* tag;
        int pieces;
    };
    for (const Case& c : {Case{"berry", 3}, Case{"banana", 4}}) {
        SCOPED_TRACE(c.tag);
        // Each fruit needs a fresh scene, because the expected counts begin at 1 again for the
        // bananas.
        Start("CookingScene");
        kitchen = CookingScene::instance.get();
        kitchen->check = true;
        // A knife made by hand, so the test works on the cutting component alone and not on the
        // knife placed in the scene.
        cc::Object& knife = rt.world().Create("knife", Obj("Kitchen/FruitScene").id());
        auto* cutter = knife.Add<game::KnifeCollider>();
        // Lets the new component run one frame before its first contact.
        Frames(1);
        for (int n = 1; n <= c.pieces; ++n) {
            cc::Object& piece = rt.world().Create(game::Numbered("P", n));
            piece.tag = c.tag;
            piece.AddShape(cc::Shape{});
            cutter->OnContactBegin(piece);
            EXPECT_FALSE(piece.shape->enabled) << "a cut piece meets the knife no more";
            EXPECT_EQ(GameManager::Instance().Cuttingcounter, n);
            if (n < c.pieces) {
                EXPECT_TRUE(kitchen->check) << "the knife comes back for the next piece";
                // Gives the knife time to come back before the next piece; the fruit count then
                // stands one ahead of the pieces cut, for example 2 after the first.
                Seconds(1.8f);
                EXPECT_EQ(kitchen->fruitcounter, n + 1);
            }
        }
        EXPECT_FALSE(kitchen->check) << "after the last piece the knife goes";
    }
}

// The milk, sandwich and soup dishes --------------------------------------------------------------------

TEST(SoupStirring, TwoHundredStepsOf0005StayShortOfOneInFloatsTheNextReachesIt) {
    // In exact arithmetic 200 steps of 0.005 make 1, but the rounding of 32-bit sums leaves the
    // total slightly below it. The 201st step therefore still counts, and the call after it
    // returns false.
    float opacity = 0;
    int steps = 0;
    while (game::StirStep(opacity)) ++steps;
    EXPECT_EQ(steps, 201);
    EXPECT_GE(opacity, 1.0f);
    // A second sum, stopped after 200 steps, shows that the shortfall is there and that the extra
    // step is no miscount.
    float after200 = 0;
    for (int i = 0; i < 200; ++i) game::StirStep(after200);
    EXPECT_LT(after200, 1.0f);
    EXPECT_FALSE(game::StirStep(opacity)) << "a finished soup stirs no further";
}

// The flag turns on when the soup's group opens and must be off again once NextTrue has hidden it,
// because the kitchen's drag reads it to choose between the pans.
TEST_F(Kitchen, SoupMakingIsSetExactlyWhileTheSoupIsOnScreen) {
    GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.SoupMakingIs);
    kitchen->SelectionOfFood(CookingScene::kSoupDish);
    Frames(1);
    EXPECT_TRUE(gm.SoupMakingIs);
    kitchen->NextTrue();
    EXPECT_FALSE(Obj("Kitchen/Soup").activeSelf());
    EXPECT_FALSE(gm.SoupMakingIs);
}

TEST_F(Kitchen, TheKitchenDragHidesTheHintOfTheRunningDishsPan) {
    // Both dishes' controllers are running; the shared flag alone picks whose pan a held "pan" is.
    Obj("Kitchen/MilkBoiling").SetActive(true);
    // With both groups active, neither hint is hidden by its parent, so only the flag can decide
    // which one the drag switches off.
    Obj("Kitchen/Soup").SetActive(true);
    Frames(1);
    cc::Object& soupHint = Obj("Kitchen/Soup/pan/HintStove");
    cc::Object& milkHint = Obj("Kitchen/MilkBoiling/pan/HintStove");
    for (bool soup : {true, false}) {
        SCOPED_TRACE(soup);
        GameManager::Instance().SoupMakingIs = soup;
        soupHint.SetActive(true);
        milkHint.SetActive(true);
        // The name matters: the drag treats a held object called "pan" as the pan of the running
        // dish.
        cc::Object& pan = rt.world().Create("pan");
        pan.AddShape(cc::Shape{});
        auto* drag = pan.Add<game::CookingDrag>();
        Frames(1);
        drag->OnPointerDown({{0, 0}, {0, 0, 0}});
        EXPECT_EQ(soupHint.activeSelf(), !soup);
        EXPECT_EQ(milkHint.activeSelf(), soup);
        // Letting go must bring the hidden hint back and leave the other one shown.
        drag->OnPointerUp({{0, 0}, {0, 0, 0}});
        EXPECT_TRUE(soupHint.activeSelf());
        EXPECT_TRUE(milkHint.activeSelf());
        // The pan is removed so that the next round has only its own, picked up with the other
        // value of the flag.
        rt.world().Destroy(pan.id());
        Frames(1);
    }
}

TEST_F(Kitchen, TheMilkKnobWaitsForTheBoilAndTurnsOffOnce) {
    kitchen->SelectionOfFood(CookingScene::kMilkDish);
    Frames(1);
    auto* milk = game::MilkBoiling::instance.get();
    ASSERT_NE(milk, nullptr);
    milk->StoveBtn();
    EXPECT_FALSE(Obj("Kitchen/MilkBoiling/Stove/btnoff").button->interactable) << "off between its two uses";
    milk->MilkBack();  // the carton tips back (0.8 s), then 3 s of boiling
    // The boil ends 0.8 + 3 = 3.8 s after the carton tips back, so the knob is still off at 3.7 s
    // and on at 4.0 s.
    Seconds(3.7f);
    EXPECT_FALSE(Obj("Kitchen/MilkBoiling/Stove/btnoff").button->interactable);
    Seconds(0.3f);
    EXPECT_TRUE(Obj("Kitchen/MilkBoiling/Stove/btnoff").button->interactable);
    milk->StoveBtn();
    EXPECT_FALSE(Obj("Kitchen/MilkBoiling/Stove/Fire").activeSelf());
    milk->StoveBtn();  // later uses only click
    // Every press is counted, three in all here, but only the second puts the fire out.
    EXPECT_EQ(milk->firecount, 3);
    EXPECT_FALSE(Obj("Kitchen/MilkBoiling/Stove/Fire").activeSelf());
}

// Three bites leave CookingNo at 0, and the fourth reports the dish as finished.
TEST_F(Kitchen, TheSandwichsFourthBiteFinishesItOnce) {
    kitchen->SelectionOfFood(CookingScene::kSandwichDish);
    Frames(1);
    auto* sandwich = game::SandwichMaking::instance.get();
    ASSERT_NE(sandwich, nullptr);
    for (int bite = 1; bite <= 3; ++bite) sandwich->TapTap();
    EXPECT_EQ(GameManager::Instance().CookingNo, 0);
    sandwich->TapTap();
    EXPECT_EQ(GameManager::Instance().CookingNo, CookingScene::kSandwichDish);
    // Cleared by hand, so that a second finish would show up as the sandwich's code being written
    // again.
    GameManager::Instance().CookingNo = 0;
    sandwich->TapTap();  // its button is off; a call by hand changes nothing either
    EXPECT_EQ(GameManager::Instance().CookingNo, 0);
    EXPECT_FALSE(Obj("Kitchen/Sandwich/plate1/Sandwich").button->interactable);
}

TEST_F(Kitchen, TheDishesSceneDataChecksNameWhatIsMissing) {
    // The parts are taken from their scene objects, as no dish has been opened in this test.
    auto* soup = Obj("Kitchen/Soup").Get<game::SoupMaking>();
    auto* milk = Obj("Kitchen/MilkBoiling").Get<game::MilkBoiling>();
    auto* sandwich = Obj("Kitchen/Sandwich").Get<game::SandwichMaking>();
    ASSERT_TRUE(soup && milk && sandwich);
    EXPECT_EQ(soup->Problems(), std::vector<std::string>{});
    EXPECT_EQ(milk->Problems(), std::vector<std::string>{});
    EXPECT_EQ(sandwich->Problems(), std::vector<std::string>{});
    soup->Bowl.pop_back();
    milk->Glass = {};
    // A filling and its outline are paired by name, the outline's being the filling's plus an "a".
    // Renaming the outline leaves `cheese` without a partner.
    Obj("Kitchen/Sandwich/plate1/OldSAndwich/cheesea").name = "cheese_a";
    // Compared with a whole list, so one fault must give exactly one message and no others beside
    // it.
    EXPECT_EQ(soup->Problems(), std::vector<std::string>{"'Bowl' needs 7 objects"});
    EXPECT_EQ(milk->Problems(), std::vector<std::string>{"'Glass' is not set"});
    EXPECT_EQ(sandwich->Problems(), std::vector<std::string>{"filling 'cheese' has no outline 'cheesea'"});
}

}  // namespace
