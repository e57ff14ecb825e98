// The spa and the hair spa on their real scene files: graded stages in 32-bit steps, each stage armed and
// ended once however many contacts begin together, the shower's rinse, and the exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/mother/hair_spa.h"
#include "activities/mother/hair_spa_tools.h"
#include "activities/mother/spa.h"
#include "activities/mother/spa_tools.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

using game::GameManager;
using game::MomHairSpa;
using game::MomSpa;

// Adds 1 for a component of type T or of a type derived from it, since dynamic_cast gives null for
// the rest.
template <class T>
int CountOf(const cc::Object& o) {
    int n = 0;
    for (const auto& c : o.components()) n += dynamic_cast<const T*>(c.get()) != nullptr;
    return n;
}

// Keeps the order of the requests and drops banner calls. The log also holds what scene starts
// asked for, so a caller interested in one action compares with a list taken before it.
std::vector<std::string> Interstitials(cc::Runtime& rt) {
    std::vector<std::string> out;
    for (const auto& r : rt.services().simulatedAds()->requests())
        if (r.kind == cc::AdKind::Interstitial) out.push_back(r.placement);
    return out;
}

// The tests call OnContactBegin themselves instead of moving tools over targets. Calls with no
// Frames between them fall in one step; Frames then lets glides, removals and scene changes take
// place.
class Spa : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("MomSpa");
        spa = MomSpa::instance.get();
        ASSERT_NE(spa, nullptr);
    }
    cc::Object& Spot(int i) { return Obj("Spa/Mom/SoapMasks/Spot" + std::to_string(i)); }
    cc::Object& Bubble(int i) { return Obj("Spa/Mom/Bubbles/Bubble" + std::to_string(i)); }
    game::SoapColl& Soap() { return *Obj("Spa/SoapHolder/Soap/soapColl").Get<game::SoapColl>(); }
    game::ShowerColl& Shower() { return *Obj("Spa/ShowerHolder/Shower/ShowerColl").Get<game::ShowerColl>(); }
    game::TowelCol& Towel() { return *Obj("Spa/TowelHolder/Towel").Get<game::TowelCol>(); }

    /// Soaps `spots` spots in one step, then lets the soap glide home.
    void SoapAll(int spots) {
        for (int i = 1; i <= spots; ++i) Soap().OnContactBegin(Spot(i));
        Frames(40);
    }
    /// Rinses bubbles 1.. in turn, three contacts each, until `count` are counted, all in one step.
    void RinseAll(int count) {
        // The index wraps over the 24 bubbles: i = 24 gives bubble 24 and i = 25 gives bubble 1
        // again. A bubble gets its three contacts in a row because the first two only fade it and
        // the third counts.
        for (int i = 1; i <= count; ++i)
            for (int k = 0; k < 3; ++k) Shower().OnContactBegin(Bubble((i - 1) % 24 + 1));
        Frames(40);
    }

    MomSpa* spa = nullptr;
};

TEST_F(Spa, SoapEndsOnThe27thDistinctSpotWithTheBarAt27Of32AndArmsTheShowerOnce) {
    for (int i = 1; i <= 26; ++i) Soap().OnContactBegin(Spot(i));
    EXPECT_EQ(spa->stage(), MomSpa::Stage::Soap);
    EXPECT_FALSE(Spot(2).shape->enabled) << "a soaped spot can never count again";
    Soap().OnContactBegin(Spot(27));
    EXPECT_EQ(GameManager::Instance().Soapcounter, 27);
    // The field Barfill and the function BarFill() differ here: the field still holds the last
    // computed 27 / 32 = 0.84375, while the function already returns 0. With 32 as divisor and an
    // end at 27, the soap never fills the bar.
    EXPECT_FLOAT_EQ(spa->Barfill, 27.0f / 32.0f);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::SoapLeaving);
    EXPECT_EQ(spa->BarFill(), 0.0f) << "the bar is emptied at once";
    EXPECT_FALSE(Obj("Spa/Mom/SoapMasks").activeSelf());
}

TEST_F(Spa, EveryStageIsArmedAndEndedOnceWhenSeveralContactsBeginInTheSameStep) {
    // Five spots past the 27th in the same step: one ending, one shower tool.
    SoapAll(32);
    // Contacts 1 to 27 count, the 27th leaves Stage::Soap, and 28 to 32 arrive before any frame
    // has passed. A tool that looked only at its spot, not at the stage, would count on to 32.
    EXPECT_EQ(GameManager::Instance().Soapcounter, 27) << "contacts after the end of the stage count nothing";
    EXPECT_EQ(spa->stage(), MomSpa::Stage::Shower);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/ShowerHolder/Shower")), 1);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/SoapHolder/Soap")), 0);
    // The soap once more (a face slice put in place) and the shower out of turn change nothing.
    spa->SoapTime();
    spa->ShowerTime();
    Frames(2);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/SoapHolder/Soap")), 0);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/ShowerHolder/Shower")), 1);

    // 23 bubbles make 69 contacts. The 60th counts the twentieth bubble and ends the stage, so the
    // last nine must leave showercounter at 20.
    RinseAll(23);
    EXPECT_EQ(GameManager::Instance().showercounter, 20);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::Towel);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/TowelHolder/Towel")), 1);
    EXPECT_TRUE(Obj("Canvas/BarBg").activeSelf()) << "one bar, up again for the towel";

    cc::Object& water = Obj("Spa/Mom/WaterDrop");
    for (int i = 0; i < 10; ++i) Towel().OnContactBegin(water);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::TowelLeaving);
    Frames(40);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::End);
    EXPECT_TRUE(Obj("RewardCanvas/NextbtnImage").activeSelf());
}

TEST_F(Spa, ABubbleFadesTwiceAndCountsAtTheThirdSweepAndTheWaterStartsTheTowelAtOne) {
    SoapAll(27);
    cc::Object& b = Bubble(5);
    cc::Object& water = Obj("Spa/Mom/WaterDrop");
    ASSERT_TRUE(water.activeSelf());
    Shower().OnContactBegin(b);
    EXPECT_EQ(b.sprite->color.a, 1.0f - 0.55f);
    Shower().OnContactBegin(b);
    // Written as two subtractions, as two contacts do it, because the comparison is exact and 1 -
    // 1.1 may round to another float. The result is about -0.1: alpha is not held at 0.
    EXPECT_EQ(b.sprite->color.a, (1.0f - 0.55f) - 0.55f);
    EXPECT_LT(b.sprite->color.a, 0.0f);
    EXPECT_FLOAT_EQ(water.sprite->color.a, 1.0f) << "0 + 0.5 + 0.5";
    Shower().OnContactBegin(Bubble(6));
    EXPECT_FLOAT_EQ(water.sprite->color.a, 1.5f) << "fading contacts may raise it past 1";
    // Three contacts so far and no count, since none was the third on its own bubble: progress is
    // kept per bubble, not across the shower.
    EXPECT_EQ(GameManager::Instance().showercounter, 0);
    Shower().OnContactBegin(b);
    EXPECT_EQ(GameManager::Instance().showercounter, 1);
    EXPECT_FALSE(b.shape->enabled);
    EXPECT_EQ(water.sprite->color.a, 1.0f) << "a counted bubble sets the water back to exactly 1";
    EXPECT_FLOAT_EQ(spa->BarFill(), 0.05f);
}

TEST_F(Spa, FromFullWaterSixTowelContactsWipeAndTheSeventhEndsTheStage) {
    SoapAll(27);
    RinseAll(20);
    ASSERT_EQ(spa->stage(), MomSpa::Stage::Towel);
    cc::Object& water = Obj("Spa/Mom/WaterDrop");
    ASSERT_EQ(water.sprite->color.a, 1.0f);
    // Both are stepped in float just as the contacts step them; 1 - i * 0.2f could differ in the
    // last bit and fail the exact comparison. In decimals alpha would be 0 after five contacts,
    // but rounding leaves it just above, and the sixth takes it to about -0.2.
    float alpha = 1.0f, fill = 0.0f;
    for (int i = 1; i <= 6; ++i) {
        Towel().OnContactBegin(water);
        alpha -= 0.2f;
        fill += 0.2f;
        EXPECT_EQ(water.sprite->color.a, alpha) << "wipe " << i;
        if (i == 5) {
            EXPECT_GT(water.sprite->color.a, 0.0f) << "a tiny amount is left after the fifth";
        }
    }
    EXPECT_EQ(spa->BarFill(), fill);
    EXPECT_FLOAT_EQ(fill, 1.2f);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::Towel);
    // The sixth wipe took alpha below 0 without ending anything. The end comes with the next
    // contact, which sets alpha to exactly 0 and switches the shape off instead of wiping further.
    Towel().OnContactBegin(water);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::TowelLeaving);
    EXPECT_EQ(water.sprite->color.a, 0.0f);
    EXPECT_FALSE(water.shape->enabled);
    EXPECT_EQ(spa->BarFill(), 0.0f);
}

TEST_F(Spa, FaceSlicesCountButNeverArmAStageOutOfTurn) {
    spa->sliceOut(3);  // names no slice: only counts
    spa->sliceOut(1);
    // Both calls raise count, whether or not the number names a slice, yet reaching 2 leaves the
    // soap its single drag component and gives the shower none.
    EXPECT_EQ(spa->count, 2);
    Frames(2);
    EXPECT_EQ(spa->stage(), MomSpa::Stage::Soap);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/ShowerHolder/Shower")), 0);
    EXPECT_EQ(CountOf<game::MomSpaDrag>(Obj("Spa/SoapHolder/Soap")), 1);
}

TEST_F(Spa, ExitsLoadTheHairSpaWithOrWithoutItsAdvertAndTheHub) {
    struct Case {
        void (MomSpa::*op)();
        const char* scene;
        std::vector<std::string> adverts;
    };
    const Case cases[] = {
        {&MomSpa::NextBtn, "MomHairSpa", {"MomHairSpa"}},
        {&MomSpa::HairspaTime, "MomHairSpa", {}},
        {&MomSpa::Home, "SelectionScene", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Each case needs the scene again, because the case before it left for another one. The
        // fixture's pointer belongs to the scene SetUp loaded, so the instance is read anew.
        Start("MomSpa");
        MomSpa* s = MomSpa::instance.get();
        ASSERT_NE(s, nullptr);
        const auto before = Interstitials(rt);
        (s->*c.op)();
        // What the button asked for; the next scene's own start asks for its adverts after it.
        auto asked = Interstitials(rt);
        // Cuts off what was logged before the click, leaving the requests of this call. It relies
        // on new requests being added at the end of the log.
        asked.erase(asked.begin(), asked.begin() + static_cast<long>(before.size()));
        EXPECT_EQ(asked, c.adverts);
        Frames(2);
        EXPECT_EQ(rt.scenes().currentName(), c.scene);
    }
}

TEST_F(Spa, SceneDataChecksNameWhatAStageWouldMiss) {
    EXPECT_EQ(spa->Problems(), std::vector<std::string>{});
    // The losses are just large enough: 32 - 6 = 26 spots, one under the 27 needed, and 24 - 5 =
    // 19 bubbles, one under 20.
    for (int i = 1; i <= 6; ++i) Spot(i).mask.reset();
    for (int i = 1; i <= 5; ++i) Bubble(i).tag = "Untagged";
    Obj("Spa/TowelHolder/Towel").name = "towel";
    Obj("Spa/Sounds/DragSound").SetActive(false);
    Frames(1);
    EXPECT_EQ(spa->Problems(),
              (std::vector<std::string>{
                  "'Towel' is 'towel'; the tools answer only to \"Towel\"",
                  "26 spots tagged \"Soap\" have a sprite mask and a touch shape; the stage needs 27",
                  "'SoapBubble' has 19 objects tagged \"Shower\" with a touch shape; the stage needs 20",
                  "no active object named \"DragSound\"",
              }));
}

// The hair spa -----------------------------------------------------------------------------------------

class HairSpa : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("MomHairSpa");
        spa = MomHairSpa::instance.get();
        ASSERT_NE(spa, nullptr);
    }
    cc::Object& Bubble(int i) { return Obj("HairSpa/Mom/Bubbles/Bubble" + std::to_string(i)); }
    game::ShampoColl& Shampoo() { return *Obj("HairSpa/ShampoHolder/Shampo").Get<game::ShampoColl>(); }
    game::ShowerHair& Shower() {
        return *Obj("HairSpa/ShowerHolder/Shower/ShowerColl").Get<game::ShowerHair>();
    }
    game::DryerColl& Dryer() { return *Obj("HairSpa/DryerHolder/Dryer").Get<game::DryerColl>(); }
    void ShampooAll(int n) {
        // The index wraps over 35 bubbles, so contact 36 falls on bubble 1 again. ShampooAll(40)
        // thus sends bubbles 1 to 5 a second time, after the stage has ended.
        for (int i = 1; i <= n; ++i) Shampoo().OnContactBegin(Bubble((i - 1) % 35 + 1));
        Frames(40);
    }
    void RinseAll(int n) {
        for (int i = 1; i <= n; ++i)
            for (int k = 0; k < 3; ++k) Shower().OnContactBegin(Bubble((i - 1) % 35 + 1));
        Frames(40);
    }
    MomHairSpa* spa = nullptr;
};

TEST_F(HairSpa, TheShampooBarLagsOneBubbleAndThe35thEndsTheStageShowingEveryBubble) {
    Shampoo().OnContactBegin(Bubble(1));
    EXPECT_EQ(spa->BarFill(), 0.0f) << "the first bubble shows the count before it";
    EXPECT_EQ(Bubble(1).sprite->color.a, 1.0f);
    EXPECT_FALSE(Bubble(1).shape->enabled);
    for (int i = 2; i <= 35; ++i) Shampoo().OnContactBegin(Bubble(i));
    // The bar value is worked out before the count goes up: contact 1 gives 0 / 35 and contact 35
    // gives 34 / 35, about 0.97. The field keeps that last value although counter and the shown
    // bar are already back at 0.
    EXPECT_FLOAT_EQ(Shampoo().barfill, 34.0f / 35.0f);
    EXPECT_EQ(Shampoo().counter, 0);
    EXPECT_EQ(spa->BarFill(), 0.0f);
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::ShampooLeaving);
}

// The stage ends on the number of contacts, not of distinct bubbles, so the ending itself has to
// show the whole set; otherwise the shower would start with an invisible bubble.
TEST_F(HairSpa, BubblesTheShampooMissedShowFullyWhenItsStageEnds) {
    // 34 distinct bubbles and the first once more (its shape back on by hand): the 35th contact ends the
    // stage with bubble 35 never touched.
    for (int i = 1; i <= 34; ++i) Shampoo().OnContactBegin(Bubble(i));
    Bubble(1).shape->enabled = true;
    Shampoo().OnContactBegin(Bubble(1));
    EXPECT_EQ(Bubble(35).sprite->color.a, 1.0f) << "never touched, shown with the rest";
}

TEST_F(HairSpa, EveryStageIsArmedOnceWhenSeveralContactsBeginInTheSameStep) {
    ShampooAll(35 + 5);
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::Shower);
    EXPECT_EQ(CountOf<game::MomHairDrag>(Obj("HairSpa/ShowerHolder/Shower")), 1);
    EXPECT_EQ(Shampoo().counter, 0) << "contacts after the end count nothing";
    // The 90th contact counts the thirtieth bubble and ends the stage; the twelve contacts of the
    // last four bubbles must change nothing.
    RinseAll(34);
    EXPECT_EQ(GameManager::Instance().showercounter, 30);
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::Dryer);
    EXPECT_EQ(CountOf<game::MomHairDrag>(Obj("HairSpa/DryerHolder/Dryer")), 1);
    EXPECT_EQ(CountOf<game::MomHairDrag>(Obj("HairSpa/ShowerHolder/Shower")), 0);
}

TEST_F(HairSpa, ThirteenLeftPassesDryTheHairAndRightPassesNeverDo) {
    ShampooAll(35);
    RinseAll(30);
    ASSERT_EQ(spa->stage(), MomHairSpa::Stage::Dryer);
    cc::Object& wet = Obj("HairSpa/Mom/WaterDrop");
    cc::Object& left = Obj("HairSpa/Mom/LeftZone");
    cc::Object& right = Obj("HairSpa/Mom/RightZone");
    ASSERT_EQ(wet.sprite->color.a, 1.0f);
    // Taken after the first two stages, so that buzzes logged before the dryer do not enter the
    // sum at the end.
    const std::size_t buzzes = rt.services().vibration->lengths().size();
    for (int i = 0; i < 40; ++i) Dryer().OnContactBegin(right);
    EXPECT_EQ(wet.sprite->color.a, 1.0f) << "the right side swings the hair and dries nothing";
    EXPECT_TRUE(Obj("HairSpa/Mom/HairRight").activeSelf());
    EXPECT_EQ(Obj("HairSpa/Mom/OldHair").sprite->color.a, 0.0f);
    float alpha = 1.0f;
    // Twelve passes leave 1 - 12 * 0.08 = 0.04, and the thirteenth goes below 0 and ends the stage
    // itself. The spa's towel differs: there the end needs one more contact after alpha has gone
    // below 0.
    for (int i = 1; i <= 12; ++i) {
        Dryer().OnContactBegin(left);
        alpha -= 0.08f;
        EXPECT_EQ(wet.sprite->color.a, alpha);
    }
    EXPECT_GT(wet.sprite->color.a, 0.0f) << "still just above 0 after twelve";
    EXPECT_TRUE(Obj("HairSpa/Mom/HairLeft").activeSelf());
    EXPECT_FALSE(Obj("HairSpa/Mom/HairRight").activeSelf());
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::Dryer);
    Dryer().OnContactBegin(left);
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::DryerLeaving);
    EXPECT_TRUE(Obj("RewardCanvas/NextbtnImage").activeSelf()) << "the next button shows at once";
    Dryer().OnContactBegin(left);  // in the same step: nothing more
    Frames(1);
    EXPECT_EQ(CountOf<game::MomHairDrag>(Obj("HairSpa/DryerHolder/Dryer")), 0);
    // With the frame above this makes 29 frames, about 0.48 s at 60 a second, just short of the
    // glide's end. Three more make 32 frames, about 0.53 s, just past it.
    Frames(28);
    EXPECT_NE(spa->stage(), MomHairSpa::Stage::End) << "the reward screen waits for the 0.5 s glide";
    Frames(3);
    EXPECT_EQ(spa->stage(), MomHairSpa::Stage::End);
    // 40 right passes, twelve left ones and the one that ends the stage; the extra left pass after
    // it adds no buzz.
    EXPECT_EQ(rt.services().vibration->lengths().size(), buzzes + 40 + 13)
        << "every left or right contact of the stage buzzes";
}

TEST_F(HairSpa, SceneDataChecksNameWhatAStageWouldMiss) {
    EXPECT_EQ(spa->Problems(), std::vector<std::string>{});
    Obj("HairSpa/Mom/LeftZone").RemoveShape();
    // All 35 bubbles are needed here, so losing a single tag is enough for a message, unlike in
    // the spa, which has spare ones.
    Bubble(35).tag = "Untagged";
    Frames(1);
    EXPECT_EQ(spa->Problems(),
              (std::vector<std::string>{
                  "'Bubbles' has 34 objects tagged \"Soap\" with a touch shape; the stage needs 35",
                  "the dryer needs a \"Left\" and a \"Right\" zone with a touch shape",
              }));
}

TEST_F(HairSpa, NextAndHomeBothLeaveForTheHubWithNoAdvert) {
    for (void (MomHairSpa::*op)() : {&MomHairSpa::NextBtn, &MomHairSpa::Home}) {
        Start("MomHairSpa");
        MomHairSpa* s = MomHairSpa::instance.get();
        ASSERT_NE(s, nullptr);
        const auto before = Interstitials(rt).size();
        (s->*op)();
        // Compared before any frame runs: the hub's own start may ask for an advert, and that
        // request would be counted against the button.
        EXPECT_EQ(Interstitials(rt).size(), before);
        Frames(2);
        EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
    }
}

}  // namespace
