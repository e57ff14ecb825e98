// The check-up and the delivery on their real scene files: the scan's 32-bit wipes, the gel's growth from
// mid-tween values, the pump's overlapping counts, the mended lamp, check buttons and wallet label, the
// tap-to-gel alternative and the delivery's timing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/home/washing_tools.h"
#include "activities/mother/delivery_scene.h"
#include "activities/mother/hospital_scene.h"
#include "activities/mother/hospital_tools.h"
#include "kit/effects.h"
#include "kit/reward_screen.h"
#include "kit/wallet.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/ads.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

// Seconds multiplies a wait by this, so every timed expectation below rests on one frame standing
// for a sixtieth of a second.
constexpr int kFps = 60;

// The list comes back by reference, so its size taken before an action marks the index where later
// requests begin.
const std::vector<cc::AdRequest>& Requests(cc::Runtime& rt) {
    return rt.services().simulatedAds()->requests();
}
// Adds each comparison as 0 or 1, starting at index `from`. With from = 2 and five requests of
// which only the last is an interstitial, the result is 1; with `from` equal to the size the loop
// does not run and the result is 0.
int InterstitialsSince(cc::Runtime& rt, std::size_t from) {
    int n = 0;
    for (std::size_t i = from; i < Requests(rt).size(); ++i)
        n += Requests(rt)[i].kind == cc::AdKind::Interstitial;
    return n;
}

/// A scene started afresh, with its controller at hand and a clock in seconds.
template <class Controller>
class ControllerTest : public cctest::SceneTest {
  protected:
    explicit ControllerTest(const char* sceneName) : name_(sceneName) {}
    void SetUp() override { Restart(); }
    // Also called in mid-test to get a fresh scene. The controller has to be read again after
    // Start, because the earlier pointer belongs to the scene that was replaced. A failed ASSERT
    // returns from this function only, so a test that calls it itself would run on.
    void Restart() {
        Start(name_);
        scene = Controller::instance.get();
        ASSERT_NE(scene, nullptr);
    }
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number is
    // not cut down: 0.45 s gives 27 frames even if the float product is 26.99.
    void Seconds(float s) { Frames(static_cast<int>(s * kFps + 0.5f)); }
    /// The operation leaves for the hub and asks for no interstitial (the hub asks for its own once it
    /// starts).
    void ExpectHubWithoutInterstitial(void (Controller::*leave)()) {
        // The order matters: the size is taken first, the exit runs, and the requests are compared
        // before any frame passes. Only then do two frames let the scene change take place.
        const std::size_t before = Requests(rt).size();
        (scene->*leave)();
        EXPECT_EQ(InterstitialsSince(rt, before), 0);
        Frames(2);
        EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
    }

    // Valid until the next scene change; Restart renews it.
    Controller* scene = nullptr;

  private:
    // Only the pointer is kept, so the name must outlive the fixture; the string literals passed
    // below do.
    const char* name_;
};

class Hospital : public ControllerTest<game::HospitalScene> {
  protected:
    Hospital() : ControllerTest("HospitalScene") {}
    // The smear that both gel tools work on: rubbing raises its local scale, and the scan lowers
    // its alpha.
    cc::Object& Smear() { return Obj("Room/gelend2"); }
    // The index counts from zero: the tests below find the pump's tick at 0, the gel's at 2 and
    // the scan's at 3.
    bool TickOn(int n) { return scene->Tick[n].get()->activeSelf(); }
};

// From alpha 1, twelve wipes of 0.08 leave about 0.04, so the thirteenth still wipes and takes it
// to about -0.04. The fourteenth contact finds nothing left and ends the scan instead of wiping.
TEST_F(Hospital, ThirteenWipesOfEightHundredthsClearTheGelAndTheFourteenthContactEndsTheScan) {
    cc::Object& belly = Obj("Room/GelCol");
    cc::Object& head = Obj("Room/Machine/ScannerObj/ProbeHead");
    auto* target = belly.Get<game::Gelcol>();
    ASSERT_NE(target, nullptr);
    // Brings in the scanner; 0.9 s later its drag must be attached, which the later check for its
    // removal depends on.
    scene->CheckUpBtn(4);
    Seconds(0.9f);
    ASSERT_NE(Obj("Room/Machine/ScannerObj").Get<game::ScannerDrag>(), nullptr);
    Smear().sprite->color.a = 1;
    float alpha = 1;
    for (int i = 0; i < 13; ++i) {
        target->OnContactBegin(head);
        // Subtracted step by step rather than computed as 1 - 0.08 * n, because the comparison is
        // exact and the rounding of each 32-bit step has to build up in the same way.
        alpha -= game::Gelcol::kWipe;  // the same 32-bit steps
        EXPECT_EQ(Smear().sprite->color.a, alpha) << "wipe " << i + 1;
        EXPECT_TRUE(head.shape.has_value()) << "wipe " << i + 1 << " does not end the scan";
    }
    EXPECT_LT(Smear().sprite->color.a, 0.0f);
    EXPECT_NEAR(Smear().sprite->color.a, -0.04f, 1e-6f);
    EXPECT_EQ(Obj("Canvas/Scannerfill/ScanBar").image->fillAmount, 1.0f) << "full, never past full";
    EXPECT_TRUE(Obj("Canvas/Scannerfill").activeSelf());
    target->OnContactBegin(head);
    // Ending the scan takes the shape off the probe head and off the scanner and removes the drag,
    // so the tool can be neither moved nor touched again.
    EXPECT_FALSE(head.shape.has_value());
    EXPECT_FALSE(Obj("Room/Machine/ScannerObj").shape.has_value());
    EXPECT_EQ(Obj("Room/Machine/ScannerObj").Get<game::ScannerDrag>(), nullptr);
    EXPECT_FALSE(Obj("Canvas/Scannerfill").activeSelf());
    EXPECT_TRUE(TickOn(3));
    EXPECT_EQ(Obj("Room/Mom").Get<cc::Animator>()->state(), "MomyMenuIdle");
    // 2.9 s and then 0.2 s more bracket the 3 s delay: the button must be hidden at 2.9 s and
    // shown at 3.1 s.
    Seconds(2.9f);
    EXPECT_FALSE(Obj("RewardCanvas/Next").activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Obj("RewardCanvas/Next").activeSelf()) << "the next button 3 s after the last check";
    EXPECT_TRUE(Obj("PizzaCoins").Get<game::ScenetoolsExtra>()->enabled());
}

// One full touch, called by hand: the beginning wipes once, from 1 to 0.92, and starts the baby's
// animation, staying changes nothing, and the end stops the animation and sets the picture's alpha
// to zero.
TEST_F(Hospital, ProbeStillOnTheBellyWipesNothingAndLiftingItHidesTheBaby) {
    cc::Object& belly = Obj("Room/GelCol");
    cc::Object& head = Obj("Room/Machine/ScannerObj/ProbeHead");
    auto* target = belly.Get<game::Gelcol>();
    Smear().sprite->color.a = 1;
    target->OnContactBegin(head);
    cc::Object& baby = Obj("Room/Machine/Screen/BabyImage");
    EXPECT_TRUE(baby.Get<cc::Animator>()->enabled());
    Seconds(0.3f);
    EXPECT_GT(baby.sprite->color.a, 0.5f) << "the baby shows while the probe touches";
    target->OnContactStay(head);
    EXPECT_FLOAT_EQ(Smear().sprite->color.a, 0.92f) << "only beginnings wipe";
    target->OnContactEnd(head);
    EXPECT_FALSE(baby.Get<cc::Animator>()->enabled());
    EXPECT_EQ(baby.sprite->color.a, 0.0f);
}

// The scale is tested before it grows, so a smear just under 80 still gets a full step: 79.5 grows
// to 89.5 and the next contact ends the check, while 80 ends it at once. From 30 the steps are 40,
// 50, 60, 70 and 80, five in all.
TEST_F(Hospital, RubsGrowTheSmearUntilItsXScaleReachesEighty) {
    struct Case {
        float startX;
        int grows;  // contacts that still grow the smear; the next one ends the gel check
    };
    const Case cases[] = {{30, 5}, {75, 1}, {80, 0}, {79.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        // Each case needs a fresh scene, since ending the gel check strips the blob of its drag
        // and its shape.
        Restart();
        // Puts the visit at the gel check, from which its end moves on to 4.
        scene->Btnint = 3;
        cc::Object& blob = Obj("Room/gel");
        cc::Object& spot = Obj("Room/gelend");
        auto* rub = blob.Get<game::GellColider>();
        ASSERT_NE(rub, nullptr);
        Smear().SetLocalScale({c.startX, c.startX, 80});
        for (int i = 0; i < c.grows; ++i) {
            rub->OnContactBegin(spot);
            // Outlasts one growth, so the next contact starts from a settled scale and the sums
            // come out in whole tens.
            Seconds(0.45f);
            EXPECT_FLOAT_EQ(Smear().localScale().x, c.startX + 10.0f * static_cast<float>(i + 1));
            EXPECT_FALSE(TickOn(2));
        }
        EXPECT_NEAR(Obj("Canvas/Barfill/GelBar").image->fillAmount, 0.1f * static_cast<float>(c.grows),
                    1e-6f);
        rub->OnContactBegin(spot);
        EXPECT_TRUE(TickOn(2));
        EXPECT_EQ(blob.Get<game::WashingDrag>(), nullptr);
        EXPECT_FALSE(blob.shape.has_value());
        EXPECT_EQ(scene->Btnint, 4) << "the scanner is brought in";
        EXPECT_FALSE(Obj("Canvas/Barfill").activeSelf());
    }
}

// The second rub starts at about 35 and aims for 45, not for 50. The first growth, still heading
// for 40, must not pull the scale back.
TEST_F(Hospital, ARubWhileTheSmearStillGrowsAddsTenToWhereItStandsNow) {
    cc::Object& blob = Obj("Room/gel");
    cc::Object& spot = Obj("Room/gelend");
    auto* rub = blob.Get<game::GellColider>();
    Smear().SetLocalScale({30, 30, 80});
    rub->OnContactBegin(spot);
    Seconds(0.2f);  // half-way to 40
    const float now = Smear().localScale().x;
    EXPECT_NEAR(now, 35.0f, 0.01f);
    rub->OnContactBegin(spot);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Smear().localScale().x, now + 10.0f)
        << "mid-tween values count, and the newest growth wins";
    EXPECT_FLOAT_EQ(Smear().localScale().z, 80.0f);
}

// The stranger is not the belly spot, so the blob's sprite vanishes but the smear keeps its scale
// of 30 even after a growth would have finished.
TEST_F(Hospital, AnyContactOfTheBlobHidesItsOwnSpriteButOnlyTheBellySpotGrowsTheSmear) {
    cc::Object& blob = Obj("Room/gel");
    cc::Object& stranger = rt.world().Create("stranger");
    Smear().SetLocalScale({30, 30, 80});
    blob.Get<game::GellColider>()->OnContactBegin(stranger);
    EXPECT_EQ(blob.sprite->color.a, 0.0f);
    Seconds(0.5f);
    EXPECT_EQ(Smear().localScale().x, 30.0f);
}

TEST_F(Hospital, PumpPressesOverlapAndTheFourthEndsTheCheck) {
    cc::Object& label = Obj("Canvas/MeterHolder/Meter/bprate");
    // Four presses within half a second: the check ends before any count shows a value.
    for (int i = 0; i < 4; ++i) {
        scene->BpPress();
        // Four presses at five frames each take 20 frames, a third of a second, so the fourth
        // comes before the first count's value at half a second.
        Frames(5);
    }
    EXPECT_EQ(scene->Bp, 4);
    EXPECT_EQ(label.text->text, "--");
    // Longer than the 2 s a whole count takes, so a count left running would have changed the
    // label by now.
    Seconds(2.5f);
    EXPECT_EQ(label.text->text, "--") << "every running count stopped";
    EXPECT_FALSE(Obj("Canvas/Pump").button->interactable);
    scene->BpPress();
    EXPECT_EQ(scene->Bp, 4) << "a fifth press changes nothing";
    EXPECT_TRUE(TickOn(0));
    EXPECT_EQ(scene->Btnint, 2);
}

// The waits add up to 0.5, 1, 1.5 and 2 s, one for each value shown. The count alone does not
// finish the check; that takes four presses.
TEST_F(Hospital, OnePumpPressCountsUpInHalfSecondsAndStopsThePumpSoundAtNinetyEight) {
    cc::Object& label = Obj("Canvas/MeterHolder/Meter/bprate");
    cc::Object& hiss = Obj("Room/Sounds/BpPhus");
    scene->BpPress();
    EXPECT_TRUE(rt.audio().IsPlaying(hiss));
    const char* shown[] = {"40", "60", "90", "98"};
    for (const char* value : shown) {
        Seconds(0.5f);
        EXPECT_EQ(label.text->text, value);
    }
    EXPECT_EQ(scene->bpint, 98);
    EXPECT_FALSE(rt.audio().IsPlaying(hiss));
    EXPECT_EQ(scene->Bp, 1) << "three more presses needed";
    EXPECT_FALSE(TickOn(0));
}

TEST_F(Hospital, TheWalletLabelFollowsTheCoinsAgainAfterThePumpStopsEverySequence) {
    for (int i = 0; i < 4; ++i) scene->BpPress();
    // Written after the fourth press has stopped the sequences, so the label can show 42 only if
    // something follows the coins again.
    game::kit::WriteKey("TotalCoins", 42);
    Seconds(0.2f);
    EXPECT_EQ(Obj("Canvas/Wallet/Coins").text->text, "42");
}

// The lamp starts dark, and the `light` value has to change together with the glow on each press.
TEST_F(Hospital, TheLampTogglesOnEachPress) {
    cc::Object& glow = Obj("Room/LampGlow");
    const bool expected[] = {true, false, true, false};
    for (bool on : expected) {
        scene->LightOnOff();
        EXPECT_EQ(glow.activeSelf(), on);
        EXPECT_EQ(scene->light, on ? game::HospitalScene::kLightOn : game::HospitalScene::kLightOff);
    }
}

TEST_F(Hospital, TheTapToGelAlternativeSpreadsGelInFourTapsAndEnablesTheScannerButton) {
    scene->GelClick();
    EXPECT_EQ(scene->Gelint, 0) << "outside the gel check the pad only clicks";
    scene->Btnint = 3;
    struct Step {
        const char* hidden;
        const char* grown;
    };
    // Each tap hides one picture and grows the next to 80, so the picture grown by one step is the
    // one hidden by the following step. The fourth tap grows nothing and finishes the check.
    const Step steps[] = {{"Room/GelPictures/GelImage", "Room/GelPictures/GelImage1"},
                          {"Room/GelPictures/GelImage1", "Room/GelPictures/GelImage2"},
                          {"Room/GelPictures/GelImage2", "Room/GelPictures/GelImage3"}};
    for (const Step& s : steps) {
        scene->GelClick();
        Seconds(0.45f);
        EXPECT_EQ(Obj(s.hidden).sprite->color.a, 0.0f) << s.hidden;
        EXPECT_FLOAT_EQ(Obj(s.grown).localScale().x, 80.0f) << s.grown;
    }
    cc::Object& scanButton = Obj("Canvas/Checks/CheckScan");
    EXPECT_FALSE(scanButton.button->interactable);
    scene->GelClick();
    EXPECT_TRUE(TickOn(2));
    EXPECT_TRUE(scanButton.button->interactable);
    EXPECT_NE(scanButton.Get<game::ButtonEffect>(), nullptr);
    EXPECT_EQ(Obj("Canvas/Checks/CheckScan/Shine").image->color.a, 1.0f);
    scene->GelClick();
    EXPECT_EQ(scene->Gelint, 4) << "a fifth tap only clicks";
}

TEST_F(Hospital, BtnTrueNeverReadsPastTheCheckButtons) {
    // Btnint picks the button to enable; 4 and 5 lie beyond the upper end and -1 below the lower
    // one.
    for (int past : {4, 5, -1}) {
        scene->Btnint = past;
        scene->BtnTrue();  // logged, nothing enabled
    }
    for (const auto& b : scene->Btns) EXPECT_FALSE(b.get()->button->interactable);
}

TEST_F(Hospital, EachToolComesInOnceThoughTheGelCheckCanEndTwice) {
    scene->CheckUpBtn(4);
    Seconds(0.9f);
    cc::Object& machine = Obj("Room/Machine");
    // A marked place for the machine: a second entrance would move it away from x = 1103 within
    // the 0.9 s that follow.
    machine.SetLocalPosition({1103, 38, 1});
    scene->CheckUpBtn(4);
    Seconds(0.9f);
    EXPECT_EQ(machine.localPosition().x, 1103.0f) << "the scanner is not brought in a second time";
}

TEST_F(Hospital, HomeLeavesForTheHubWithoutAnInterstitial) {
    ExpectHubWithoutInterstitial(&game::HospitalScene::Home);
}

TEST_F(Hospital, SceneDataChecksNameWhatIsWrong) {
    EXPECT_TRUE(scene->Problems().empty());
    auto* rub = Obj("Room/gel").Get<game::GellColider>();
    EXPECT_TRUE(rub->Problems().empty());
    rub->Arrow3 = &Obj("Room/Machine/ScannerObj/Arrow3");
    ASSERT_EQ(rub->Problems().size(), 1u);
    EXPECT_NE(rub->Problems()[0].find("Arrow3"), std::string::npos);
    // Leaves five of the six particles. Together with the emptied buttons this must give exactly
    // two messages, in this order.
    scene->TaskParticles.pop_back();
    scene->Btns.clear();
    const auto problems = scene->Problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("'TaskParticles' needs 6"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Btns"), std::string::npos) << problems[1];
}

class Delivery : public ControllerTest<game::DeliveryScene> {
  protected:
    Delivery() : ControllerTest("DeliveryScene") {}
};

// Seen from the first tap, the checks fall at 6.9 s (no baby), 7.1 s (baby) and 8.2 s (next
// button). Had the second tap at 4 s begun the wait again, the baby would come only at 11 s.
TEST_F(Delivery, TheBabyComesSevenSecondsAfterTheOnlyCurtainTap) {
    scene->CurtainCLose();
    EXPECT_FALSE(Obj("Canvas/Cutain").button->enabled);
    Seconds(4);
    scene->CurtainCLose();  // a second tap starts nothing
    Seconds(2.9f);
    EXPECT_FALSE(Obj("Room/Mom2").activeSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Obj("Room/Mom2").activeSelf());
    EXPECT_EQ(Obj("Room/Mom2").Get<cc::Animator>()->state(), "Momwithbaby");
    EXPECT_FALSE(Obj("RewardCanvas/Next").activeSelf());
    Seconds(1.1f);
    EXPECT_TRUE(Obj("RewardCanvas/Next").activeSelf());
    EXPECT_TRUE(Obj("PizzaCoins").Get<game::ScenetoolsExtra>()->enabled());
    EXPECT_EQ(Obj("Canvas/Cutain").localPosition().x, 382.0f);
}

TEST_F(Delivery, NextAndHomeLeaveForTheHubAndAskForNoAdvert) {
    ExpectHubWithoutInterstitial(&game::DeliveryScene::NextBtn);
    // The first exit has left the delivery, so the scene is started again and `scene` renewed
    // before the other exit is tried.
    Restart();
    ExpectHubWithoutInterstitial(&game::DeliveryScene::Home);
}

}  // namespace
