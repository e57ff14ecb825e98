// A picked-up tool lifts over a soft shadow with a pick-up sound and settles back to exactly its size; a
// tapped character squashes, bounces back and giggles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/drag_tool.h"
#include "kit/tap_react.h"
#include "platform/input/input.h"
#include "platform/input/touch_feedback.h"
#include "platform/media/media.h"
#include "platform/runtime.h"

namespace {

using game::kit::DragTool;
using game::kit::ToolStyle;

constexpr cc::Vec3 kRest{1, 1, 1};

class TouchAnswerTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    // Refers to the runtime's own timings and scales, so the tests follow them if they are tuned.
    const cc::TouchFeel& feel = rt.touch().feel;
    cc::Vec3 offset, position;
    int sortingOrder = 0;
    std::vector<std::string> heard;

    game::kit::ToolFields Fields() { return {offset, position, sortingOrder}; }
    cc::Object& Sprite(const std::string& name) {
        cc::Object& o = world.Create(name);
        o.sprite = cc::Sprite{};
        o.AddShape(cc::Shape{});
        return o;
    }
    // Runs one frame more than the time needs, so 0.5 s gives 31 and Frames(0) gives a single
    // frame. Started sounds are taken every frame and gathered in heard in the order they came.
    void Frames(float seconds) {
        for (int i = 0; i <= static_cast<int>(std::ceil(seconds * 60)); ++i) {
            rt.Step();
            for (const auto& s : rt.audio().TakeStarted()) heard.push_back(s.clip);
        }
    }
    static cc::PointerEvent At(cc::Vec3 w) { return {cc::WorldToScreen(w), w}; }
};

TEST_F(TouchAnswerTest, AToolLiftsOverAShadowWhileHeldAndSettlesBackExactly) {
    struct Case {
        const char* what;
        ToolStyle style;
        std::vector<std::string> sounds;  // what the press plays
    };
    const Case cases[] = {
        {"the common contract", {}, {"pickup"}},
        {"a tool with its own press sound gets no second one", {.pressSound = true}, {"whoosh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ClearScene();
        heard.clear();
        // Present in both cases, so only the pressSound flag decides whether the press plays
        // whoosh or pickup.
        cc::Object& own = world.Create("DragSound");
        own.sound = cc::SoundSource{.clip = "whoosh"};
        cc::Object& tool = Sprite("Soap");
        DragTool drag(c.style);
        drag.Start(tool, Fields());
        drag.Press(tool, Fields(), At({0, 0, 0}));
        Frames(feel.lift.up);
        EXPECT_EQ(tool.touchScale(), (cc::Vec3{feel.lift.scale, feel.lift.scale, 1}));
        EXPECT_FLOAT_EQ(tool.touchShadow, feel.lift.shadow);
        EXPECT_EQ(heard, c.sounds);
        drag.Release(tool, Fields());
        Frames(feel.lift.down);
        EXPECT_EQ(tool.touchScale(), kRest);
        EXPECT_EQ(tool.touchShadow, 0.0f);
        // The lift works on touchScale alone; the object's own scale must not have moved.
        EXPECT_EQ(tool.localScale(), kRest);
    }
}

TEST_F(TouchAnswerTest, AToolRetiredUnderTheFingerSettlesToo) {
    cc::Object& tool = Sprite("towel");
    DragTool drag;
    drag.Start(tool, Fields());
    drag.Press(tool, Fields(), At({0, 0, 0}));
    Frames(0.05f);  // still rising
    drag.Abandon(tool, Fields());
    // Long enough for the interrupted rise to run out and the settling to follow it.
    Frames(feel.lift.down + feel.lift.up);
    EXPECT_EQ(tool.touchScale(), kRest);
    EXPECT_EQ(tool.touchShadow, 0.0f);
}

TEST_F(TouchAnswerTest, ATappedCharacterSquashesBouncesBackAndGiggles) {
    cc::Object& baby = Sprite("Baby");
    baby.Add<game::TapReact>();
    // Goes through the input queue instead of a direct call, at the screen point over the origin,
    // where the baby stands.
    rt.input().QueueDown({960, 540});
    // About half-way through the squash, with the finger still down, so the shape is caught before
    // anything springs back.
    Frames(feel.tap.down / 2);
    EXPECT_GT(baby.touchScale().x, 1.0f) << "wider";
    EXPECT_LT(baby.touchScale().y, 1.0f) << "and shorter";
    EXPECT_EQ(baby.localScale(), kRest);
    rt.input().QueueUp();
    bool taller = false;  // the spring carries it past its size the other way
    for (int i = 0; i < 30; ++i) {
        // One frame at a time, as the overshoot is brief and a check at the end alone would miss
        // it.
        Frames(0);
        taller = taller || baby.touchScale().y > 1.0f;
    }
    Frames(feel.tap.up);
    EXPECT_TRUE(taller);
    EXPECT_EQ(baby.touchScale(), kRest);
    // The whole list is compared, so the giggle may sound only once for the tap.
    EXPECT_EQ(heard, std::vector<std::string>{feel.tap.clip});
}

}  // namespace
