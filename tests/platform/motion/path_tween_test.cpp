// Path tweens: speed into duration, loop types, and pausing, resuming and stopping per object.
#include <gtest/gtest.h>

#include "platform/motion/motion.h"
#include "platform/motion/motion_fixture.h"

namespace cc {
namespace {

// Runs path tweens on real scene objects and checks where they stand after a counted number of
// frames. The test framework builds a new fixture for each test, so clock, world and tweens start
// afresh and frame counts begin at zero. A default frame is 1000 ticks at 60000 ticks a second, so
// a one-second pass takes 60 frames. A finished pass has to put its end value in place exactly,
// hence the plain equality checks there, while values read in mid-pass allow for float rounding.
class PathTweenTest : public ::testing::Test, public test::MotionWorld {
  protected:
    // Base classes are constructed before members, so the world already exists when this reference
    // is bound to an object in it.
    Object& tire = world.Create("Tire");
};

TEST_F(PathTweenTest, SpeedTurnsDistanceIntoDuration) {
    // 90 degrees at 70 degrees a second: 1.2857 s, which is 77142.857 ticks, rounded to 77143.
    bool done = false;
    motion.RotateTo(tire, -90, {.speed = 70, .ease = Easing::Linear, .onComplete = [&] { done = true; }});
    // 77 frames give 77000 ticks, 143 short of the duration, so only the 78th frame can complete
    // the turn.
    Frames(77);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(tire.localRotation().z, -90.0f);

    // A move: distance 5 at 2 units a second is 2.5 s.
    Object& box = world.Create("Box");
    done = false;
    motion.MoveTo(box, {3, 4, 0}, {.speed = 2, .onComplete = [&] { done = true; }});
    Frames(149);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
    EXPECT_EQ(box.worldPosition(), (Vec3{3, 4, 0}));
}

TEST_F(PathTweenTest, RotationTakesTheShortWayRound) {
    tire.SetLocalRotation({0, 0, 350});
    // From 350 the near way to 10 is up to 370, so the angle runs past 360 without wrapping and
    // stands at 350 + 10 halfway.
    motion.RotateTo(tire, 10, {.time = 1, .ease = Easing::Linear});
    Frames(30);
    EXPECT_FLOAT_EQ(tire.localRotation().z, 360.0f) << "halfway through 20 degrees up, not 340 down";
}

TEST_F(PathTweenTest, LoopStartsOverAndPingPongComesBack) {
    Object& arrow = world.Create("Arrow");
    arrow.SetLocalPosition({1, 1, 0});
    motion.RotateTo(tire, -90, {.time = 1, .ease = Easing::Linear, .loop = PathLoop::Loop});
    motion.MoveTo(arrow, {1, 0.8f, 0}, {.time = 0.5f, .ease = Easing::OutSine, .loop = PathLoop::PingPong});
    // 90 frames are one and a half turns of the tire but three passes of the arrow. An odd number
    // of ping-pong passes ends on the target, an even number on the start.
    Frames(90);
    EXPECT_FLOAT_EQ(tire.localRotation().z, -45.0f) << "second pass, halfway";
    EXPECT_EQ(arrow.worldPosition(), (Vec3{1, 0.8f, 0})) << "down after three half-second passes";
    Frames(30);
    EXPECT_EQ(arrow.worldPosition(), (Vec3{1, 1, 0})) << "and back up";
    EXPECT_EQ(motion.CountOf(tire, true), 1) << "endless loops live on";
}

TEST_F(PathTweenTest, PauseHoldsAndResumeContinuesFromWhereItStood) {
    motion.MoveTo(tire, {6, 0, 0}, {.time = 1, .ease = Easing::Linear});
    Frames(20);
    const float stood = tire.worldPosition().x;
    EXPECT_FLOAT_EQ(stood, 2.0f);
    motion.PausePaths(tire);
    // Held frames must not count towards the duration: 20 frames before the pause, then 1 and 39
    // after it, make the full 60. The first frame after resuming adds just 6/60 = 0.1.
    Frames(50);
    EXPECT_EQ(tire.worldPosition().x, stood);
    motion.ResumePaths(tire);
    Frame();
    EXPECT_FLOAT_EQ(tire.worldPosition().x, 2.1f);
    Frames(39);
    EXPECT_EQ(tire.worldPosition().x, 6.0f);
}

TEST_F(PathTweenTest, StopEndsOnlyPathTweensOfThatObject) {
    Object& other = world.Create("Other");
    bool done = false;
    motion.RotateTo(tire, 90, {.time = 1, .ease = Easing::Linear, .onComplete = [&] { done = true; }});
    motion.ScaleTo(tire, {2, 2, 1}, {.time = 1, .ease = Easing::Linear});
    motion.Move(tire, {0, 1, 0}, 1).Ease(Easing::Linear);  // a plain tween: not a path tween
    motion.RotateTo(other, 90, {.time = 1, .ease = Easing::Linear});
    Frames(30);
    // Halfway through, the turn is at 45 and the scale at 1.5. Both freeze there without
    // completing, while the plain move on the same object runs on to y = 1.
    motion.StopPaths(tire);
    Frames(30);
    EXPECT_FLOAT_EQ(tire.localRotation().z, 45.0f);
    EXPECT_FLOAT_EQ(tire.localScale().x, 1.5f);
    EXPECT_FALSE(done);
    EXPECT_EQ(tire.localPosition().y, 1.0f);
    EXPECT_EQ(other.localRotation().z, 90.0f);
}

TEST_F(PathTweenTest, DelayScaleAndLocalSpace) {
    Object& parent = world.Create("Parent");
    parent.SetLocalPosition({10, 0, 0});
    Object& child = world.Create("Child", parent.id());
    // The target is read in the parent's space, so the child ends at local x = 1 although its
    // parent stands at 10. The delay takes up the first 30 frames.
    motion.MoveTo(child, {1, 0, 0}, {.time = 0.5f, .delay = 0.5f, .local = true});
    motion.ScaleTo(child, {1.1f, 1.1f, 1},
                   {.time = 0.5f, .ease = Easing::OutElastic, .loop = PathLoop::PingPong});
    Frames(30);
    EXPECT_EQ(child.localPosition().x, 0.0f);
    EXPECT_EQ(child.localScale(), (Vec3{1.1f, 1.1f, 1}));
    Frames(30);
    EXPECT_EQ(child.localPosition().x, 1.0f);
    EXPECT_EQ(child.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(PathTweenTest, HiddenObjectHoldsItsPathTweensAndRemovedOneEndsThem) {
    motion.RotateTo(tire, 90, {.time = 1, .ease = Easing::Linear});
    Frames(30);
    tire.SetActive(false);
    // Hidden frames are not caught up later: the turn still needs its remaining 30 frames once the
    // object is shown again.
    Frames(30);
    EXPECT_FLOAT_EQ(tire.localRotation().z, 45.0f);
    tire.SetActive(true);
    Frames(30);
    EXPECT_EQ(tire.localRotation().z, 90.0f);

    motion.RotateTo(tire, 0, {.speed = 10, .loop = PathLoop::PingPong});
    motion.PausePaths(tire);
    world.Destroy(tire.id());
    Frame();
    Frame();
    EXPECT_EQ(motion.LiveCount(), 0u) << "even a paused path tween ends with its object";
}

}  // namespace
}  // namespace cc
