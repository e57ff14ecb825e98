// The mother's dressing on its real scene file: what may land on her and what it puts on, the hand going
// free only once all four kinds are chosen, the next button's presses, and the validator's checks (each
// shown by breaking the loaded scene in one place).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "activities/mother/mom_dressing.h"
#include "core/game_manager.h"
#include "kit/reward_screen.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "support/scene_test.h"

namespace {

using game::GameManager;
using game::MomDressCol;
using game::MomDressing;

class MomDress : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("MomDressing");
        dressing = MomDressing::instance.get();
        col = MomDressCol::instance.get();
        ASSERT_TRUE(dressing && col);
    }
    std::vector<std::string> Problems() {
        std::vector<std::string> all = dressing->Problems();
        for (auto& p : col->Problems()) all.push_back(p);
        return all;
    }
    std::string Sprite(const std::string& part) { return Obj("Room/Mom/Figure/" + part).sprite->resource; }
    /// The hand marks showing.
    std::vector<int> Marks() {
        std::vector<int> on;
        for (int k = 0; k < 4; ++k)
            if (Obj("Canvas/IndiObj/Point" + std::to_string(k)).activeSelf()) on.push_back(k);
        return on;
    }

    MomDressing* dressing = nullptr;
    MomDressCol* col = nullptr;
};

TEST_F(MomDress, OnlyAPressedIconLandsAndItsOwnNameGivesTheCategory) {
    cc::Object& hat = Obj("Canvas/Icons/Image1");
    // Not pressed since the start: nothing lands.
    col->OnContactBegin(hat);
    EXPECT_FALSE(Obj("Room/Worn/Hat").activeSelf());
    // Pressed: a shape that is no icon (the strip's close button renamed like one) cannot land...
    col->once = true;
    cc::Object& close = Obj("Canvas/Scrollers/Close");
    close.name = "Image5";
    col->OnContactBegin(close);
    EXPECT_TRUE(col->once);
    EXPECT_FALSE(Obj("Room/Worn/Dress").activeSelf());
    // ...the hat lands once, and a second contact in the same press does nothing.
    col->OnContactBegin(hat);
    EXPECT_FALSE(col->once);
    EXPECT_EQ(Sprite("Head/Hat"), "hatMom/6");
    EXPECT_TRUE(GameManager::Instance().pick2);
    EXPECT_EQ(dressing->IndicationSequence, 2);
    dressing->IndicationSequence = 0;
    col->OnContactBegin(hat);
    EXPECT_EQ(dressing->IndicationSequence, 0);
    // An icon whose name carries no category cannot land even when pressed.
    col->once = true;
    cc::Object& shirt = Obj("Canvas/Icons/Image5");
    for (const char* bad : {"ImageX", "Image9", "Image"}) {
        shirt.name = bad;
        col->OnContactBegin(shirt);
    }
    EXPECT_TRUE(col->once);
    EXPECT_FALSE(Obj("Room/Worn/Dress").activeSelf());
}

TEST_F(MomDress, TheHandRunsFreeOnlyWithAShirtAHatASkirtOrGlassesAndHairOrABag) {
    struct Case {
        const char* what;
        std::vector<std::function<void(MomDressing&)>> choices;
        bool free;
    };
    auto shirt = [](MomDressing& d) { d.DressChange(2); };
    auto hat = [](MomDressing& d) { d.HatChange(1); };
    auto skirt = [](MomDressing& d) { d.SkirtChange(3); };
    auto glasses = [](MomDressing& d) { d.GlassesChange(1); };
    auto hair = [](MomDressing& d) { d.HairChange(2); };
    auto bag = [](MomDressing& d) { d.BagsChange(1); };
    const Case cases[] = {
        {"nothing", {}, false},
        {"no hair and no bag", {shirt, hat, skirt, glasses}, false},
        {"no shirt", {hat, skirt, hair, bag}, false},
        {"no hat", {shirt, glasses, bag}, false},
        {"skirt and hair", {shirt, hat, skirt, hair}, true},
        {"glasses and bag", {bag, glasses, hat, shirt}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& choose : c.choices) choose(*dressing);
        if (!c.free) {
            dressing->NextItembtnClick();
            EXPECT_EQ(Marks(), std::vector<int>{dressing->IndicationSequence});
            continue;
        }
        // Free: a random one of the first three marks, never the fourth, and never more than one.
        std::set<int> seen;
        for (int i = 0; i < 40; ++i) {
            dressing->NextItembtnClick();
            std::vector<int> on = Marks();
            ASSERT_EQ(on.size(), 1u);
            seen.insert(on[0]);
        }
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    }
}

TEST_F(MomDress, AnItemClearsTheHighlightsOfEveryStripAndPutsOnItsPicture) {
    dressing->BagsChange(3);
    dressing->HairChange(5);
    EXPECT_FALSE(Obj("Canvas/Scrollers/Strip6/Item3/Shine").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Scrollers/Strip2/Item5/Shine").activeSelf());
    EXPECT_EQ(Sprite("ArmR/Bag"), "bag/3");
    // The hair's two pieces, her own hair put away.
    EXPECT_EQ(Sprite("HairBack"), "hairMom/hair5/back");
    EXPECT_EQ(Sprite("Head/HairFront"), "hairMom/hair5/front");
    EXPECT_FALSE(Obj("Room/Worn/OldHair").activeSelf());
    // A number without a button changes nothing.
    for (int n : {0, -1, 7}) dressing->SkirtChange(n);
    EXPECT_FALSE(Obj("Room/Worn/skirt").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Scrollers/Strip2/Item5/Shine").activeSelf());
    EXPECT_FALSE(GameManager::Instance().pick3);
}

TEST_F(MomDress, TheNextButtonOpensTheRewardScreenThenTheHubThenDoesNothing) {
    auto* reward = Obj("PizzaCoins").Get<game::ScenetoolsExtra>();
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->enabled());
    dressing->NextBtn();
    EXPECT_TRUE(reward->enabled());
    // A third press, as if the second had been swallowed: no scene is asked for.
    dressing->NextCount = 2;
    dressing->NextBtn();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "MomDressing");
    dressing->NextCount = 1;
    dressing->NextBtn();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
}

TEST_F(MomDress, TheValidatorRefusesIconsWithoutACategoryAndItemButtonsWithoutAHighlight) {
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(MomDress&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"icon without a number", [](MomDress& t) { t.Obj("Canvas/Icons/Image3").name = "ImageX"; },
         "'ImageX'"},
        {"icon past the categories", [](MomDress& t) { t.Obj("Canvas/Icons/Image3").name = "Image7"; },
         "'Image7'"},
        {"icon that is not an item", [](MomDress& t) { t.Obj("Canvas/Icons/Image6").tag = "Untagged"; },
         "cannot land"},
        {"hat button numbered 0",
         [](MomDress& t) { t.Obj("Canvas/Scrollers/Strip1/Item1").button->onClick[0].argument = 0; },
         "HatChange(0)"},
        {"bag button past the pictures",
         [](MomDress& t) {
             t.Obj("Canvas/Scrollers/Strip6/Item2").button->onClick[0].argument = 40;
             t.dressing->BagShine.resize(40, t.dressing->BagShine[0]);
             t.rt.scenes().loadOptions.resourceKnown = [](std::string_view, std::string_view name) {
                 return name != "bag/40";
             };
         },
         "'bag/40'"},
        {"a category without its strip", [](MomDress& t) { t.col->DressingScroller.pop_back(); },
         "'DressingScroller'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = Problems();
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << (problems.empty() ? "no problem reported" : problems[0]);
    }
}

}  // namespace
