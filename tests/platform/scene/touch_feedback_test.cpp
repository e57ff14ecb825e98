// Every button answers a press: it squashes on the headless clock and comes back to exactly its size, it
// clicks once unless its own scene made a sound, and a disabled one does neither. The "feedback" block of
// ui.json is read with clear errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/input/input.h"
#include "platform/input/touch_feedback.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/value.h"

namespace {

/// A scene's own sound on a click, as the menus play theirs.
class Chime : public cc::Component {
  public:
    void Ring() {
        if (object().sound) cc::Runtime::Current()->audio().PlayFromStart(object());
    }
};
CC_REGISTER_COMPONENT(Chime) {
    r.Op("Ring", &Chime::Ring);
}

constexpr cc::Vec3 kRest{1, 1, 1};
constexpr cc::Vec2 kCentre{960, 540};

class ButtonFeelTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    cc::Input& input = rt.input();
    const cc::TouchFeel& feel = rt.touch().feel;

    /// A 200 px UI button at the centre of the screen.
    cc::Object& Button() {
        cc::Object& canvas = world.Create("Canvas");
        canvas.canvas = cc::Canvas{};
        canvas.SetLocalScale({0.01f, 0.01f, 1});
        cc::Object& b = world.Create("Btn", canvas.id());
        b.size = {200, 200};
        b.image = cc::Image{};
        b.button = cc::Button{};
        return b;
    }
    /// One frame; what it started is heard (the audio model keeps only the last frame's starts).
    void Step() {
        rt.Step();
        for (const auto& st : rt.audio().TakeStarted()) heard.push_back(st.clip);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds * 60)) + 1; }
    void Down(cc::Vec2 at = kCentre) {
        input.QueueDown(at);
        Step();
    }
    void Up() {
        input.QueueUp();
        Step();
    }
    /// Clips started since the last call, in order.
    std::vector<std::string> Sounds() { return std::exchange(heard, {}); }
    std::vector<std::string> heard;
};

TEST_F(ButtonFeelTest, APressSquashesAndTheReleaseSpringsBackPastItsSizeToExactlyItsSize) {
    cc::Object& b = Button();
    Down();
    Frames(FramesFor(feel.press.down));
    EXPECT_EQ(b.touchScale(), (cc::Vec3{feel.press.scale, feel.press.scale, 1}));
    EXPECT_EQ(b.localScale(), kRest) << "the scene's own scale is never touched";
    // Hit testing keeps the button's resting size: a release near its edge still clicks.
    EXPECT_EQ(input.HitTest({960 + 97, 540}), b.id());

    Up();
    float largest = 0;
    for (int f = 0; f < FramesFor(feel.press.up); ++f) {
        largest = std::max(largest, b.touchScale().x);
        Step();
    }
    EXPECT_GT(largest, 1.0f) << "a small overshoot on the way back";
    EXPECT_LT(largest, 1.05f);
    EXPECT_EQ(b.touchScale(), kRest);
    EXPECT_EQ(Sounds(), std::vector<std::string>{feel.press.clip});
}

TEST_F(ButtonFeelTest, TheDrawnSquashReachesChildrenButNotTheSceneTransform) {
    cc::Object& b = Button();
    cc::Object& icon = world.Create("Icon", b.id());
    icon.SetLocalPosition({50, 0, 0});
    Down();
    Frames(FramesFor(feel.press.down));
    const float s = feel.press.scale;
    EXPECT_FLOAT_EQ(icon.drawnToWorld().Apply({}).x, 0.5f * s);
    EXPECT_FLOAT_EQ(icon.worldPosition().x, 0.5f);
}

TEST_F(ButtonFeelTest, ComesBackExactlyWhenPressedAgainMidwayOrTweenedOrKilledByItsScene) {
    struct Case {
        const char* what;
        void (*meddle)(cc::Runtime&, cc::Object&);
        cc::Vec3 sceneScale;  // the button's own scale at the end
    };
    const Case cases[] = {
        {"pressed again while springing back",
         [](cc::Runtime& rt, cc::Object&) {
             rt.input().QueueDown(kCentre);
             rt.Step();
             rt.Step();
             rt.input().QueueUp();
             rt.Step();
         },
         kRest},
        {"the scene grows it meanwhile",
         [](cc::Runtime& rt, cc::Object& b) { rt.motion().Scale(b, 1.5f, 0.2f); },
         {1.5f, 1.5f, 1.5f}},
        {"the scene kills its own tweens meanwhile",
         [](cc::Runtime& rt, cc::Object& b) {
             rt.motion().Scale(b, 1.5f, 0.2f);
             rt.motion().Kill(b);  // ends them where they stand: at 1, not yet advanced
         },
         kRest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.ClearScene();
        cc::Object& b = Button();
        Down();
        Frames(2);
        Up();
        Frames(3);  // midway back
        c.meddle(rt, b);
        Frames(FramesFor(feel.press.up) + FramesFor(0.2f));
        EXPECT_EQ(b.touchScale(), kRest);
        EXPECT_EQ(b.localScale(), c.sceneScale);
    }
}

TEST_F(ButtonFeelTest, ADisabledButtonNeitherSquashesNorClicks) {
    for (const bool interactable : {false, true}) {
        world.ClearScene();
        Sounds();
        cc::Object& b = Button();
        b.button->interactable = interactable;
        b.button->enabled = !interactable;  // one of the two switches off in each case
        Down();
        Frames(FramesFor(feel.press.down));
        EXPECT_EQ(b.touchScale(), kRest);
        Up();
        EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(ButtonFeelTest, ClicksOnceOnlyWhenTheClickMadeNoSoundOfItsOwn) {
    cc::Object& b = Button();
    b.sound = cc::SoundSource{.clip = "jingle"};
    b.Add<Chime>();
    b.button->onClick.push_back({.target = b.id(), .component = "Chime", .operation = "Ring"});
    Down();
    Up();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"jingle"});

    // A press that slides off the button is no click, and so no click sound either.
    Down();
    input.QueueMove({10, 10});
    Step();
    Up();
    EXPECT_TRUE(Sounds().empty());
}

TEST(TouchFeelFile, ReadsTheFeedbackBlockAndRefusesWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;  // empty: reads
    };
    const Case cases[] = {
        {R"({"feedback": {"press": {"scale": 0.9, "clip": "pop"}, "tap": {"squash": [1.2, 0.8]}}})", ""},
        {R"({"palette": {}})", ""},
        {R"({"feedback": {"press": {"scale": 0}}})", "feedback.press.scale"},
        {R"({"feedback": {"lift": {"shadow": 2}}})", "feedback.lift.shadow"},
        {R"({"feedback": {"press": {"clip": 3}}})", "feedback.press.clip"},
        {R"({"feedback": {"tap": {"squash": [1.2]}}})", "feedback.tap.squash"},
        {R"({"feedback": {"lift": {"sclae": 1.1}}})", "feedback.lift.sclae: unknown key"},
        {R"({"feedback": {"pres": {}}})", "feedback.pres: unknown key"},
        {R"({"feedback": [1]})", "feedback: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        cc::Value doc;
        std::string error;
        ASSERT_TRUE(cc::Value::FromJson(c.json, doc, error)) << error;
        cc::TouchFeel feel;
        feel.press.up = 0.5f;  // a value the block does not name stays
        const bool ok = cc::ReadTouchFeel(doc, feel, error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(feel.press.up, 0.5f);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(feel.press.scale, cc::TouchFeel{}.press.scale) << "a refused block changes nothing";
        }
    }
    cc::Value doc;
    std::string error;
    ASSERT_TRUE(cc::Value::FromJson(cases[0].json, doc, error));
    cc::TouchFeel feel;
    ASSERT_TRUE(cc::ReadTouchFeel(doc, feel, error));
    EXPECT_EQ(feel.press.clip, "pop");
    EXPECT_EQ(feel.tap.squash, (cc::Vec3{1.2f, 0.8f, 1}));
}

TEST(TouchFeelFile, TheShippedBlockReads) {
    cc::TouchFeel feel;
    std::string error;
    ASSERT_TRUE(cc::LoadTouchFeel(std::string(CC_SOURCE_DIR) + "/assets/ui.json", feel, error)) << error;
    EXPECT_NEAR(feel.press.scale, 0.92f, 0.03f);
    EXPECT_NEAR(feel.lift.scale, 1.08f, 0.03f);
}

}  // namespace
