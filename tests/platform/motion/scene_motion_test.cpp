// Tweens, path tweens and animation players written in scene files, including the motion fixture scene.
#include <gtest/gtest.h>

#include <string>

#include "platform/motion/animator.h"
#include "platform/motion/motion_fixture.h"
#include "platform/motion/tween_components.h"
#include "platform/scene/scene_file.h"

namespace cc {

// Loads scenes from JSON and checks that the motion components in them drive objects through the
// same frame loop as tweens made in code. Loading creates the objects, the next frame starts their
// components and then advances motion, so a tween in a scene already moves in frame 1. Completions
// written in a scene are operation names, which this component receives and records. Names that
// are not known must make the load fail with a message that helps the scene's writer.
class CompletionProbe : public Component {
  public:
    // The count tells a single completion from repeated ones, and the argument is kept to show
    // that the scene's value was passed through.
    int done = 0, last = 0;
    void Done(int a) {
        ++done;
        last = a;
    }
};
// Registering the operation under this name is what lets the scene's "onComplete": "Done" reach
// the method.
CC_REGISTER_COMPONENT(CompletionProbe) {
    r.Op("Done", &CompletionProbe::Done);
}

namespace {

class SceneMotionTest : public ::testing::Test, public test::MotionWorld {
  protected:
    SceneLoadResult Load(const std::string& json) {
        Value doc;
        std::string error;
        // A fatal ASSERT cannot be used in a function that returns a value, so a parse error is
        // only recorded here and callers check the result's ok flag.
        EXPECT_TRUE(Value::FromJson(json, doc, error)) << error;
        return LoadScene(world, doc, "test.json");
    }
};

TEST_F(SceneMotionTest, FixtureBoxArrivesWhereItsTweenSendsItInFrameThirty) {
    Value doc;
    std::string error;
    ASSERT_TRUE(ReadJsonFile(std::string(CC_SOURCE_DIR) + "/tests/fixtures/motion_fixture.json", doc, error))
        << error;
    SceneLoadResult r = LoadScene(world, doc, "motion_fixture.json");
    ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    Object* box = world.FindAny("Box");
    Object* wheel = world.FindAny("Wheel");
    Object* bear = world.FindAny("Bear");
    Object* arm = world.FindAny("Arm");
    // The lines below dereference all four pointers, so a missing object has to end the test here.
    ASSERT_TRUE(box && wheel && bear && arm);
    EXPECT_TRUE(bear->Get<Animator>()->Problems().empty());

    Frames(29);  // the tween starts with its component in frame 1
    EXPECT_LT(box->localPosition().x, 3.0f);
    Frame();
    EXPECT_EQ(box->localPosition(), (Vec3{3, 2, 0}));
    EXPECT_FLOAT_EQ(arm->localRotation().z, 45.0f) << "the bear's idle clip half-way";
    EXPECT_EQ(bear->sprite->color, (Color{1, 1, 1, 1}))
        << "a tween its event starts moves from the next frame";
    EXPECT_LT(wheel->localRotation().z, 0.0f);
    Frame();
    EXPECT_NE(bear->sprite->color, (Color{1, 1, 1, 1})) << "its event started the blush";
    // This brings the total to 42 frames. The blush first moved in frame 31, so it must be over
    // within 12 frames.
    Frames(11);
    EXPECT_EQ(bear->sprite->color, (Color{1, 1, 1, 1})) << "the blush is a yoyo and ends as it began";
    Frames(60);
    EXPECT_EQ(box->localPosition(), (Vec3{3, 2, 0}));
}

TEST_F(SceneMotionTest, TweenCallsItsCompletionOperationAndReplaysOnActivation) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Panel", "position": [0, 0, 0], "children": [
        {"name": "Content", "components": [{"type": "CompletionProbe"},
          {"type": "Tween", "property": "moveY", "value": 0, "from": [325, 777, 0], "duration": 0.5,
           "ease": "linear", "replay": true, "onComplete": "Done", "onCompleteArg": 4}]}]}]})")
                    .ok);
    Object* content = world.FindAny("Content");
    auto* counter = content->Get<CompletionProbe>();
    // 15 of 30 frames take the linear slide from 777 halfway to 0, which is 388.5. The x of 325
    // comes from "from" and stays, as moveY changes y alone.
    Frames(15);
    EXPECT_FLOAT_EQ(content->localPosition().y, 388.5f);
    Frames(15);
    EXPECT_EQ(content->localPosition(), (Vec3{325, 0, 0}));
    EXPECT_EQ(counter->done, 1);
    EXPECT_EQ(counter->last, 4);

    Object* panel = world.FindAny("Panel");
    panel->SetActive(false);
    panel->SetActive(true);  // shown again: the slide plays again from its start
    // The finished slide had left y at 0. A replay that has advanced one frame stands at 777 *
    // 29/30 = 751.1, so a height above 700 proves it began again.
    Frame();
    EXPECT_GT(content->localPosition().y, 700.0f);
    panel->SetActive(false);  // hidden half-way: stops, and its completion never comes
    // 40 frames are more than the slide had left, so a hidden tween that kept running would have
    // raised the count to 2.
    Frames(40);
    EXPECT_EQ(counter->done, 1);
}

TEST_F(SceneMotionTest, PathTweenRelativeTargetBobsAroundWhereItStarted) {
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Arrow", "position": [2, 3, 0], "components": [
        {"type": "PathTween", "property": "move", "to": [0, -0.2, 0], "relative": true, "time": 0.5,
         "ease": "outSine", "loop": "pingPong"}]}]})")
                    .ok);
    Object* arrow = world.FindAny("Arrow");
    // A relative target is added to the starting position: 3 - 0.2 = 2.8 after the first pass. The
    // second pass returns to the start exactly.
    Frames(30);
    EXPECT_NEAR(arrow->worldPosition().y, 2.8f, 1e-6);
    Frames(30);
    EXPECT_EQ(arrow->worldPosition(), (Vec3{2, 3, 0}));
    motion.PausePaths(*arrow);
    // Without the pause, 10 frames of outSine would have covered half the way and put the arrow at
    // y = 2.9.
    Frames(10);
    EXPECT_EQ(arrow->worldPosition(), (Vec3{2, 3, 0}));
}

TEST_F(SceneMotionTest, BadNamesFailTheLoadAndSayWhatIsAllowed) {
    struct Row {
        const char* component;
        const char* expect;
    };
    // Each expected text is a piece of the first error, either the field at fault or a name that
    // is allowed. The "pingpong" row shows that names are case-sensitive.
    const Row rows[] = {
        {R"({"type": "Tween", "ease": "outWobble"})", "Tween.ease"},
        {R"({"type": "Tween", "loopType": "bounce"})", "restart, yoyo"},
        {R"({"type": "Tween", "property": "spin"})", "moveX"},
        {R"({"type": "PathTween", "loop": "pingpong"})", "pingPong"},
        {R"({"type": "PathTween", "property": "fade"})", "rotate"},
    };
    for (const Row& r : rows) {
        // A world for each row keeps what one failed load may leave behind out of the next.
        World w;
        Value doc;
        std::string error;
        ASSERT_TRUE(Value::FromJson(
            std::string(R"({"objects": [{"name": "X", "components": [)") + r.component + "]}]}", doc, error));
        SceneLoadResult res = LoadScene(w, doc, "bad.json");
        ASSERT_FALSE(res.ok) << r.component;
        EXPECT_NE(res.errors[0].find(r.expect), std::string::npos) << res.errors[0];
    }
}

}  // namespace
}  // namespace cc
