// The feeding on its real scene file: the wipe numbers in 32-bit arithmetic, the clean-up that fires
// once, the snacks' bites, the fed state surviving only the reload, the one food per load, the scene-data
// advert flag and what the validator asks of the scene data.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "activities/baby/feeding.h"
#include "activities/baby/feeding_tools.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/reward_screen.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

// Public members let the functions in the case tables work through a Feeding reference. SetUp may
// be called again within a test to reload the scene, which replaces the feeding pointer.
class Feeding : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("BabyFeeding");
        feeding = game::BabyFeeding::instance.get();
        ASSERT_NE(feeding, nullptr);
    }
    // The added half rounds to the nearest frame. Without it a product such as 0.45 * 60 could
    // land just under 27 and be cut to 26.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    game::GameManager& gm() { return game::GameManager::Instance(); }
    cc::Object& Stain(int i) { return Obj("Canvas/Face/Dirt" + std::to_string(i)); }
    cc::Object& Tissue() { return Obj("Canvas/TissueSpot/Tissuebox/TissuePaper"); }
    game::TissueColl& Wiper() { return *Tissue().Get<game::TissueColl>(); }
    float Bar() { return Obj("Canvas/WipeBar/Bar").image->fillAmount; }
    /// The three stains shown opaque, as a bite leaves them once its fades are over.
    void OpaqueStains() {
        // The wiping tests set the stains up directly instead of playing through a snack and
        // waiting for the fades.
        for (int i = 1; i <= 3; ++i) {
            Stain(i).SetActive(true);
            Stain(i).image->color = {1, 1, 1, 1};
        }
    }
    /// One bite of the snack, as its button's binding runs it.
    void Bite(const std::string& snack) {
        // Ties each snack's object name to the method its button runs. A name that is not listed
        // makes at() throw, so a misspelt case fails loudly.
        static const std::map<std::string, void (game::BabyFeeding::*)()> kBites = {
            {"Cupcake", &game::BabyFeeding::CupCakeClick},
            {"Donut", &game::BabyFeeding::DonutClick},
            {"IceLolly", &game::BabyFeeding::IceLollyPopClick},
            {"IceCream", &game::BabyFeeding::IcecreamClick},
            {"Watermelon", &game::BabyFeeding::WaterMelonClick}};
        game::BabyFeeding* f = feeding;
        (f->*kBites.at(snack))();
    }
    bool Has(const std::vector<std::string>& problems, const std::string& part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }

    game::BabyFeeding* feeding = nullptr;
};

// Follows the rounding of 32-bit floats step by step: ten subtractions of 0.1 from 1 do not end at
// 0 but a hair below it, and thirty additions of 0.03 do not give exactly 0.9.
TEST_F(Feeding, TenWipesTakeAStainJustBelowZeroAndThirtyFillTheBarTo0Point89999962) {
    OpaqueStains();
    // Arming sets the bar to 0, so the sum compared at the end starts from the same value.
    Wiper().Arm();
    float expected = 1.0f;
    for (int i = 0; i < 10; ++i) {
        Wiper().OnContactBegin(Stain(1));
        // Repeats the wiper's own step. Computing 1 - 10 * 0.1f in one go would round differently
        // and break the exact comparison.
        expected -= 0.1f;
    }
    EXPECT_EQ(game::kit::Alpha(Stain(1)), expected);
    EXPECT_LT(expected, 0.0f);
    EXPECT_GT(expected, -1e-6f);
    // A stain already below 0 only stops the rubbing: no step, no bar.
    const float bar = Bar();
    // The eleventh contact with the same stain; the count of buzzes below shows that it does not
    // buzz either.
    Wiper().OnContactBegin(Stain(1));
    EXPECT_EQ(game::kit::Alpha(Stain(1)), expected);
    EXPECT_EQ(Bar(), bar);
    for (int s = 2; s <= 3; ++s)
        for (int i = 0; i < 10; ++i) Wiper().OnContactBegin(Stain(s));
    EXPECT_NEAR(Bar(), 0.89999962f, 0.001f);
    // Adds the 30 steps one by one, for the same reason as with the stain: the bar must match to
    // the last bit.
    float sum = 0;
    for (int i = 0; i < 30; ++i) sum += 0.03f;
    EXPECT_EQ(Bar(), sum);
    // Each wipe buzzes for 50 ms.
    EXPECT_EQ(rt.services().vibration->lengths().size(), 30u);
}

TEST_F(Feeding, TheCleanUpEndsOnceAtTheFirstCheckAfterTheLastStainAndOnlyWhenArmed) {
    OpaqueStains();
    for (int s = 1; s <= 3; ++s)
        for (int i = 0; i < 10; ++i) Wiper().OnContactBegin(Stain(s));
    // The stains are gone already, yet frames passing before Arm must not end the clean-up.
    Frames(2);
    EXPECT_FALSE(Wiper().Check) << "the tissue is not in play yet";
    Wiper().Arm();
    EXPECT_EQ(Bar(), 0.0f);
    EXPECT_TRUE(Obj("Canvas/WipeBar").activeInHierarchy());
    // The end is noticed by a check that runs with the frames, not by Arm itself, so one frame is
    // needed.
    Frames(1);
    EXPECT_TRUE(Wiper().Check);
    EXPECT_FALSE(Wiper().Check2);
    EXPECT_FALSE(gm().feedcounter);
    // 27 frames. The fed state is set after a delay: it was still false one frame after Arm and
    // must be true by now.
    Wait(0.45f);
    EXPECT_TRUE(gm().feedcounter);
    // Time for the requested reload to happen. The scene's name stays the same, so the fed state
    // and the next button are what tell the new load from the old one.
    Frames(2);
    EXPECT_EQ(rt.scenes().currentName(), "BabyFeeding");
    // The reload opens fed: the next button at once.
    EXPECT_TRUE(Obj("RewardCanvas/Next").activeSelf());
    EXPECT_TRUE(gm().feedcounter);
}

TEST_F(Feeding, EverySnackIsEatenInThreeBitesThroughItsBittenPictures) {
    struct Case {
        int t;
        const char* item;
        const char* folder;
        // A pointer to the member that counts this snack's bites, so one loop can read five
        // different fields.
        int game::BabyFeeding::*counter;
    };
    using F = game::BabyFeeding;
    const Case cases[] = {
        {1, "Cupcake", "cupcake/", &F::cupcakeCounter},
        {2, "Donut", "dounut/", &F::DonutCounter},
        {3, "IceLolly", "Ice_lolly/", &F::IceLollyPopCounter},
        {4, "IceCream", "Icecream/", &F::icecreamCounter},
        {5, "Watermelon", "watermelon/", &F::watermelonCounter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        SetUp();
        feeding->FoodSelectionClicked(c.t);
        cc::Object& snack = Obj(std::string("Canvas/Snacks/") + c.item);
        EXPECT_EQ(Stain(1).image->resource, "bag/00LC");
        // After bites 1 and 2 the picture number equals the counter and the snack stays in view.
        // The third bite still sets picture 3, but hides the snack and brings up the next button.
        for (int n = 1; n <= 2; ++n) {
            Bite(c.item);
            EXPECT_EQ(feeding->*c.counter, n);
            EXPECT_EQ(snack.image->resource, c.folder + std::to_string(n));
            EXPECT_TRUE(snack.activeSelf());
        }
        EXPECT_FALSE(Obj("RewardCanvas/Next").activeSelf());
        Bite(c.item);
        EXPECT_EQ(snack.image->resource, std::string(c.folder) + "3");
        EXPECT_FALSE(snack.activeSelf());
        EXPECT_TRUE(Obj("RewardCanvas/Next").activeSelf()) << "the next button comes with the tissue box";
        // The button is not pressed here; the method is called directly, so the limit of 3 has to
        // hold in the method and not just through the hidden snack.
        Bite(c.item);
        EXPECT_EQ(feeding->*c.counter, 3) << "a finished snack takes no more bites";
    }
}

TEST_F(Feeding, TheBabyStartsEachStateFromItsFirstPose) {
    cc::Object& baby = Obj("Room/UnicornBaby");
    auto* anim = baby.Get<cc::Animator>();
    ASSERT_NE(anim, nullptr);
    feeding->FoodSelectionClicked(1);
    Wait(0.3f);
    Bite("Cupcake");
    EXPECT_EQ(anim->state(), "UnicornEating");
    Wait(0.3f);
    // Has to hold first: the chew must have changed the scale, or finding it at 1 after the next
    // bite would show nothing.
    EXPECT_NE(baby.localScale().x, 1.0f) << "mid-chew";
    Bite("Cupcake");
    // Read with no frame in between, so the bite itself must restart the state and restore the
    // pose. Otherwise the scale of the broken-off chew would be carried into the next one.
    EXPECT_EQ(anim->stateTime(), 0.0f);
    EXPECT_EQ(baby.localScale().x, 1.0f) << "back in the first pose before the state plays again";
    Bite("Cupcake");
    EXPECT_EQ(anim->state(), "UnicornHappy");
}

TEST_F(Feeding, TheFedStateSurvivesOnlyTheReload) {
    struct Case {
        const char* how;
        std::function<void(Feeding&)> leave;
        bool fedAfter;
    };
    const Case cases[] = {
        {"the reload after the clean-up", [](Feeding& t) { t.feeding->SceneReplay(); }, true},
        {"the home button", [](Feeding& t) { t.feeding->Home(); }, false},
        {"the next button twice",
         [](Feeding& t) {
             // Two presses with no frame between them, unlike the last case, which gives the
             // reward screen time to appear and leaves through it.
             t.feeding->NextBtn();
             t.feeding->NextBtn();
         },
         false},
        {"the reward screen's own next step",
         [](Feeding& t) {
             t.feeding->NextBtn();
             t.Frames(2);
             // Taking the five coins is enough: the change of scene follows by itself within the
             // wait.
             for (int n = 1; n <= 5; ++n) t.Obj("PizzaCoins").Get<game::ScenetoolsExtra>()->ClickCoin(n);
             t.Wait(2.1f);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SetUp();
        // Set by hand, so the cases need no meal and no wiping first.
        gm().feedcounter = true;
        c.leave(*this);
        Frames(2);
        EXPECT_EQ(gm().feedcounter, c.fedAfter);
        // The one case that keeps the fed state is also the one that stays in the feeding; the
        // others arrive at the selection with it cleared.
        EXPECT_EQ(rt.scenes().currentName(), c.fedAfter ? "BabyFeeding" : "SelectionScene");
    }
}

TEST_F(Feeding, LeavingByNextOrHomeLocksTheThreeFoodsAgain) {
    for (auto leave : {&game::BabyFeeding::NextBtn, &game::BabyFeeding::Home}) {
        SetUp();
        // Set to 1 first, so a 0 afterwards must have been written on leaving and cannot be a
        // value that was never there.
        for (const char* key : {"foodloack1", "foodloack2", "foodloack3"}) rt.services().keys->SetInt(key, 1);
        game::BabyFeeding* f = feeding;
        (f->*leave)();
        for (const char* key : {"foodloack1", "foodloack2", "foodloack3"})
            EXPECT_EQ(rt.services().keys->GetInt(key), 0) << key;
    }
}

TEST_F(Feeding, OneFoodIsPreparedPerLoad) {
    // The three choices come with no frame between them: the first wins at once, and the milk and
    // the second food are refused even before anything has been drawn.
    feeding->FoodSelectionClicked(1);
    feeding->MilkMaker();
    feeding->FoodSelectionClicked(2);
    Frames(1);
    EXPECT_TRUE(Obj("Canvas/Snacks/Cupcake").activeSelf());
    EXPECT_FALSE(Obj("Canvas/MilkMaking").activeSelf());
    EXPECT_FALSE(Obj("Canvas/Snacks/Donut").activeSelf());
    // The refused food is not used up: its button can still be pressed.
    EXPECT_TRUE(Obj("Canvas/Gird/Btn2").button->interactable);
}

TEST_F(Feeding, TheInterstitialIsAskedOnEveryStartOnlyWhenTheSceneDataSetsTheFlag) {
    // Counts only interstitials for this placement, so adverts of other kinds or places do not
    // disturb the result.
    auto asked = [&] {
        int n = 0;
        for (const auto& r : rt.services().simulatedAds()->requests())
            if (r.kind == cc::AdKind::Interstitial && r.placement == "BabyFeeding") ++n;
        return n;
    };
    EXPECT_EQ(asked(), 0);
    feeding->once_ad = true;
    // Called by hand as a second start. The first one, during the load, had the flag off and asked
    // for nothing.
    feeding->Start();
    EXPECT_EQ(asked(), 1);
}

TEST_F(Feeding, TheValidatorAsksForTheStainsTheSoundsAndEveryPicture) {
    EXPECT_EQ(feeding->Problems(), std::vector<std::string>{});
    EXPECT_EQ(Wiper().Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Feeding&)> breakIt;
        // Each case names whose findings to read, since the tissue checks its own list of stains
        // and the controller the rest.
        std::function<std::vector<std::string>(Feeding&)> problems;
        const char* message;
    };
    auto controller = [](Feeding& t) { return t.feeding->Problems(); };
    const Case cases[] = {
        {"a stain without its tag", [](Feeding& t) { t.Stain(2).tag = "Untagged"; }, controller, "\"Dirt\""},
        {"six babbles", [](Feeding& t) { t.feeding->babsounds.pop_back(); }, controller,
         "'babsounds' lists 6"},
        {"a bitten picture missing",
         [](Feeding& t) {
             t.rt.scenes().loadOptions.resourceKnown = [](std::string_view, std::string_view name) {
                 return name != "dounut/2";
             };
         },
         controller, "'dounut/2'"},
        {"the tissue with two stains", [](Feeding& t) { t.Wiper().dirt.pop_back(); },
         [](Feeding& t) { return t.Wiper().Problems(); }, "the face has 3"},
    };
    // The picture case replaces this lookup, so it is kept here, put back before each load and
    // once more at the end. Each scene then loads with the ordinary lookup and only the break
    // changes it.
    const auto known = rt.scenes().loadOptions.resourceKnown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.scenes().loadOptions.resourceKnown = known;
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = c.problems(*this);
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(Has(problems, c.message)) << problems[0];
    }
    rt.scenes().loadOptions.resourceKnown = known;
}

}  // namespace
