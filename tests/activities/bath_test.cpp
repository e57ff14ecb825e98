// The bath on its real scene file: graded stages in 32-bit steps, the shower's own drawing layer, and the
// end-of-bath operations the scene data may bind (Celebrate, StarsCome, NextBtnAfter2star, TowelTime).
#include <gtest/gtest.h>

#include <string>

#include "activities/baby/baby_bath.h"
#include "activities/baby/bath_tools.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/reward_screen.h"
#include "platform/input/input.h"
#include "platform/motion/animator.h"
#include "platform/physics/physics.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/units.h"
#include "support/scene_test.h"

namespace {

class Bath : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("BathScene");
        bath = game::BabyBath::instance.get();
        ASSERT_NE(bath, nullptr);
    }
    bool RewardOn() { return Obj("PizzaCoins").Get<game::ScenetoolsExtra>()->enabled(); }

    game::BabyBath* bath = nullptr;
};

TEST_F(Bath, GradedStagesEndOnTheContactThatFindsTheWorkDone) {
    struct Case {
        const char* what;
        const char* tool;
        float startAlpha;
        int steps;       // contacts that still change the drops
        float endAlpha;  // after them, exactly (32-bit arithmetic)
        float endFill;
    };
    const Case cases[] = {
        // Five steps of 0.2 up from 0 land on 1 exactly; the sixth contact ends the shower.
        {"shower", "Bath/shower", 0.0f, 5, 1.0f, 1.0f},
        // Ten steps of 0.1 down from 1 end just below 0; the eleventh ends the towel.
        {"towel", "Bath/towel", 1.0f, 10, -7.4505806e-08f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cc::Object& drops = Obj("Bath/Baby/Drops");
        drops.sprite->color.a = c.startAlpha;
        drops.shape->enabled = true;
        cc::Object& tool = Obj(c.tool);
        cc::Component* collider = nullptr;
        cc::Object* bar = nullptr;
        if (std::string(c.what) == "shower") {
            collider = tool.Get<game::ShowerCollider>();
            bar = bath->BarShower.get();
        } else {
            collider = tool.Get<game::TowelCollider>();
            bar = bath->BarTowel.get();
        }
        ASSERT_NE(collider, nullptr);
        bar->image->fillAmount = 0;
        float alpha = c.startAlpha;
        for (int i = 0; i < c.steps; ++i) {
            collider->OnContactBegin(drops);
            alpha += std::string(c.what) == "shower" ? 0.2f : -0.1f;
            EXPECT_EQ(drops.sprite->color.a, alpha) << "step " << i + 1;
        }
        EXPECT_EQ(drops.sprite->color.a, c.endAlpha);
        EXPECT_FLOAT_EQ(bar->image->fillAmount, c.endFill);
        EXPECT_TRUE(drops.shape->enabled) << "the last changing contact does not end the stage";
        collider->OnContactBegin(drops);
        EXPECT_EQ(drops.sprite->color.a, c.endAlpha) << "the finishing contact changes nothing";
        EXPECT_FALSE(drops.shape->enabled);
        EXPECT_FALSE(tool.shape.has_value()) << "a finished tool has no touch shape";
    }
    EXPECT_LT(Obj("Bath/Baby/Drops").sprite->color.a, 0.0f);
}

TEST_F(Bath, MagnifierSettlesOnTheNamedSpotsOnly) {
    struct Case {
        const char* spot;
        const char* tag;  // the tag the spot carries for this case
        bool opens;       // the germ pop-up opens
        cc::Vec3 settles;
    };
    const cc::Vec3 dropped{100, 50, 0};
    const Case cases[] = {
        {"Bath/rightbtn", "suit", true, {222, -77, 0}},
        {"Bath/leftbtn", "suit", true, {-206, -77, 0}},
        {"Bath/tummybtn", "suit", true, dropped},
        {"Bath/rightbtn", "Untagged", false, dropped},  // only "suit" spots count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " " + c.tag);
        SetUp();  // a fresh bath for each case
        cc::Object& glass = Obj("Bath/scanner");
        Frames(61);
        ASSERT_NE(glass.Get<game::BathDrag>(), nullptr);
        glass.SetLocalPosition(dropped);
        cc::Object& spot = Obj(c.spot);
        spot.tag = c.tag;
        glass.Get<game::scanner>()->OnContactBegin(spot);
        EXPECT_EQ(glass.localPosition(), c.settles);
        EXPECT_EQ(Obj("Canvas/GermsPop").activeSelf(), c.opens);
        EXPECT_EQ(glass.Get<game::BathDrag>() == nullptr, c.opens) << "a used magnifier is no tool any more";
        EXPECT_EQ(spot.shape.has_value(), !c.opens) << "the used spot loses its shape";
    }
}

TEST_F(Bath, ShowerDrawsOnItsOwnLayerWhileHeld) {
    cc::Object& shower = Obj("Bath/shower");
    shower.Add<game::ShowerDrag>();
    shower.shape->enabled = true;
    Frames(1);
    auto* drag = shower.Get<game::ShowerDrag>();
    ASSERT_NE(drag, nullptr);
    cc::Object& hint = *rt.world().Get(shower.Child(1));
    hint.SetActive(true);
    cc::Vec3 at = shower.worldPosition();
    drag->OnPointerDown({cc::WorldToScreen(at), at});
    EXPECT_EQ(shower.canvas->sortingOrder, game::ShowerDrag::kHeldLayer);
    EXPECT_EQ(shower.sprite->sortingOrder, 10) << "the shower's sprite order is never touched";
    EXPECT_FALSE(hint.activeSelf());
    drag->OnDrag({{}, {0, 0, 0}});
    EXPECT_EQ(shower.localPosition().z, 0.0f);
    drag->OnPointerUp({});
    EXPECT_EQ(shower.canvas->sortingOrder, game::ShowerDrag::kRestLayer);
    EXPECT_TRUE(hint.activeSelf());
    EXPECT_EQ(shower.localPosition(), (cc::Vec3{-600, 170, 0}));
}

TEST_F(Bath, EndOperationsTheSceneDataMayBind) {
    // Celebrate: the reward screen 2 s later, through NextBtn.
    bath->Celebrate();
    Frames(119);
    EXPECT_FALSE(RewardOn());
    Frames(2);
    EXPECT_TRUE(RewardOn());
    EXPECT_EQ(bath->NextCount, 1);
    // StarsCome closes the tool bar and the panels; NextBtnAfter2star shows the next button.
    Obj("Canvas/NotEnoughPanel").SetActive(true);
    bath->StarsCome();
    EXPECT_FALSE(Obj("Canvas/Grid").activeSelf());
    EXPECT_FALSE(Obj("Canvas/NotEnoughPanel").activeSelf());
    EXPECT_FALSE(Obj("RewardCanvas/NextBtntrue").activeSelf());
    bath->NextBtnAfter2star();
    EXPECT_TRUE(Obj("RewardCanvas/NextBtntrue").activeSelf());
    // A later NextBtn leaves for the hub.
    bath->NextBtn();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
    EXPECT_FALSE(game::BabyBath::instance) << "the instance goes with its scene";
}

TEST_F(Bath, TowelTimeBringsTheTowelLikeItsButton) {
    bath->TowelTime();
    EXPECT_TRUE(Obj("Canvas/TowelBar").activeSelf());
    EXPECT_FALSE(Obj("Canvas/Grid/ToolTowel/star2").activeSelf());
    Frames(49);
    cc::Object& towel = Obj("Bath/towel");
    EXPECT_EQ(towel.localPosition(), (cc::Vec3{415, 128, 0}));
    EXPECT_NE(towel.Get<game::BathDrag>(), nullptr);
    EXPECT_TRUE(towel.shape.has_value());
    // A tool number the bath does not have is refused.
    bath->ObjectBtn(4);
    bath->ObjectBtn(0);
    EXPECT_TRUE(Obj("Canvas/Grid/ToolSoap").button->interactable);
}

// The wetting and drying stages, reached as play reaches them, with the tool held through the real input.
class BathSweeps : public Bath {
  protected:
    struct Stage {
        const char* tool;
        const char* babyState;  // how the baby moves during the stage
        float dropsAlpha;       // the drops as the stage finds them
        float step;             // what one sweep does to them
        float halfWidth;        // of the tool's touch box, in the bath's units
    };
    static constexpr Stage kStages[] = {
        {"Bath/shower", "babysoap", 0.0f, 0.2f, 105},    // the baby still sways as the soap left it
        {"Bath/towel", "babyshower", 1.0f, -0.1f, 115},  // and bounces after the shower
    };

    cc::Object& BringOn(const Stage& s) {
        if (std::string(s.tool) == "Bath/shower") {
            bath->SoapDone();  // the soap glides out in 1 s, then the shower is a tool
            Frames(62);
        } else {
            bath->TowelTime();  // the towel glides in in 0.8 s
            Frames(50);
        }
        Obj("Bath/Baby").Get<cc::Animator>()->Play(s.babyState);
        Obj("Bath/Baby/Drops").sprite->color.a = s.dropsAlpha;
        Obj("Bath/Baby/Drops/Sheen").sprite->color.a = s.dropsAlpha;
        cc::Object& tool = Obj(s.tool);
        EXPECT_TRUE(tool.shape && tool.shape->enabled);
        EXPECT_TRUE(Obj("Bath/Baby/Drops").shape->enabled);
        return tool;
    }
    // The bath is scaled by 0.01 at the origin: its units are reference pixels from the screen's centre.
    void Press(cc::Object& tool) {
        rt.input().QueueDown(cc::WorldToScreen(tool.worldPosition()));
        Frames(1);
        ASSERT_EQ(rt.input().pressed(), tool.id());
    }
    void MoveTo(float x, float y) { rt.input().QueueMove({960 + x, 540 - y}); }
    float Drops() { return Obj("Bath/Baby/Drops").sprite->color.a; }

    // The drops span 380 units across, centred 10 above the bath's origin, and breathe with the baby up to
    // 3 % (soap sway) or 6 % (bounce) larger: a tool whose edge is 193 from the centre is met at every
    // swell and left at every ebb.
    static constexpr float kDropsY = 10;
    static float EdgeX(const Stage& s) { return 193 + s.halfWidth; }
};

TEST_F(BathSweeps, AToolHeldStillOnTheBreathingBabyCountsOnlyItsWayIn) {
    for (const Stage& s : kStages) {
        SCOPED_TRACE(s.tool);
        SetUp();
        cc::Object& tool = BringOn(s);
        cc::Object& drops = Obj("Bath/Baby/Drops");
        Press(tool);
        MoveTo(EdgeX(s), kDropsY);
        bool met = false, left = false;
        for (int f = 0; f < 300; ++f) {  // five seconds, the finger still
            Frames(1);
            (rt.physics().InContact(tool, drops) ? met : left) = true;
        }
        EXPECT_TRUE(met && left) << "the breathing takes the drops in and out under the tool";
        EXPECT_EQ(Drops(), s.dropsAlpha + s.step) << "the way in counts, the breathing nothing more";
        rt.input().QueueUp();
        Frames(1);
    }
}

TEST_F(BathSweeps, EverySweepInAndOutCountsAlsoBackToWhereItRested) {
    for (const Stage& s : kStages) {
        SCOPED_TRACE(s.tool);
        SetUp();
        cc::Object& tool = BringOn(s);
        Press(tool);
        float expected = s.dropsAlpha;
        auto sweep = [&](float x) {
            MoveTo(x, kDropsY);
            Frames(12);
            MoveTo(700, kDropsY);  // well clear of the baby
            Frames(12);
            expected += s.step;
        };
        sweep(0);
        sweep(100);
        EXPECT_EQ(Drops(), expected);
        // Resting on the edge while the baby breathes, then out and back to the very same place.
        MoveTo(EdgeX(s), kDropsY);
        Frames(120);
        expected += s.step;
        EXPECT_EQ(Drops(), expected);
        MoveTo(700, kDropsY);
        Frames(12);
        MoveTo(EdgeX(s), kDropsY);
        Frames(60);
        expected += s.step;
        EXPECT_EQ(Drops(), expected) << "moved out and back in is a sweep, wherever it ends";
        rt.input().QueueUp();
        Frames(1);
    }
}

}  // namespace
