// Tweens on scene objects: timing, loops, completions, targets that go away, and each kind of property.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/motion/motion.h"
#include "platform/motion/motion_fixture.h"
#include "platform/scene/world.h"
#include "support/count_allocations.h"

namespace cc {
namespace {

// Creates tweens through the motion builder, steps the clock by frames and checks values,
// completion callbacks and the count of live tweens. Builder settings are chained right after
// creation, before the next frame advances the tween. Durations are picked to fall on whole frames
// of 1000 ticks, so a test can look one frame before the end and again at the end. Callbacks
// capture locals by reference, and those locals outlive the frames that may run them. Ended tweens
// must also leave the live count, whether they completed, were killed or lost their target.
class TweenTest : public ::testing::Test, public test::MotionWorld {
  protected:
    Object& box = world.Create("Box");
};

TEST_F(TweenTest, HalfSecondTweenLandsExactlyInFrameThirty) {
    int completedAt = 0, frame = 0;
    motion.Move(box, {3, 0, 0}, 0.5f).Ease(Easing::Linear).OnComplete([&] { completedAt = frame; });
    // The callback reads this counter by reference. The loop leaves it at 30, which is the number
    // the final Frame() call below must report.
    for (frame = 1; frame <= 29; ++frame) Frame();
    EXPECT_LT(box.localPosition().x, 3.0f);
    EXPECT_EQ(completedAt, 0);
    Frame();  // frame 30
    EXPECT_EQ(completedAt, 30);
    EXPECT_EQ(box.localPosition(), (Vec3{3, 0, 0}));
    EXPECT_EQ(motion.LiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    motion.Move(box, {4, 0, 0}, 1.0f);
    Frames(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, so x is 3, where a linear tween would give 2.
    EXPECT_FLOAT_EQ(box.localPosition().x, 4 * Ease(Easing::OutQuad, 0.5f));  // 3
}

TEST_F(TweenTest, LeftoverTimeCarriesAcrossUnevenFrames) {
    // 0.1 s in frames of 0.03 s: the tween ends in the fourth frame, not later and not with a slip.
    bool done = false;
    motion.Move(box, {1, 0, 0}, 0.1f).Ease(Easing::Linear).OnComplete([&] { done = true; });
    // Three frames of 1800 ticks make 5400 of the 6000 needed, or 0.9 of the way. The fourth
    // passes the end at 7200, and the overshoot must not carry the box beyond its target.
    Frames(3, 1800);
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(box.localPosition().x, 0.9f);
    Frame(1800);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, YoyoReturnsExactlyToItsStart) {
    struct Row {
        Vec3 start, to;
        Easing ease;
        int frames;  // frames of 1/60 s per pass
    };
    // The rows mix fractions that floats cannot hold exactly, eases that overshoot, and different
    // pass lengths. Recomputing the start as target minus difference could be off in the last bit,
    // which the exact comparisons would catch.
    const Row rows[] = {
        {{0.1f, 0.3f, 0}, {0.7f, -2.9f, 1}, Easing::Linear, 20},
        {{-3.3f, 1.7f, 0.2f}, {5.1f, 0.05f, -1}, Easing::OutBack, 7},
        {{1, 1, 1}, {1.0001f, 9, 0}, Easing::InOutElastic, 33},
    };
    for (const Row& r : rows) {
        Object& o = world.Create("Yo");
        o.SetLocalPosition(r.start);
        bool done = false;
        motion.Move(o, r.to, r.frames / 60.0f).Ease(r.ease).Loops(4, LoopType::Yoyo).OnComplete([&] {
            done = true;
        });
        Frames(2 * r.frames);
        EXPECT_EQ(o.localPosition(), r.start) << "after one way and back";
        // Passes three and four repeat the round trip. Four is even, so the completed tween rests
        // on its start and not on its target.
        Frames(2 * r.frames);
        EXPECT_TRUE(done);
        EXPECT_EQ(o.localPosition(), r.start);
    }
}

TEST_F(TweenTest, RestartLoopsSnapBackAndEndOnTheTarget) {
    box.SetLocalPosition({0, 0, 0});
    int completions = 0;
    motion.MoveX(box, 1, 0.5f).Ease(Easing::Linear).Loops(3).OnComplete([&] { ++completions; });
    Frames(45);  // 1.5 passes
    EXPECT_FLOAT_EQ(box.localPosition().x, 0.5f);
    // At 90 frames all three passes are over. The last one stays on 1 instead of snapping back to
    // 0, and the callback runs once for the whole tween, not once a pass.
    Frames(45);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(box.localPosition().x, 1.0f);
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndSurviveHugeFrames) {
    bool done = false;
    motion.MoveY(box, 2, 0.5f).Ease(Easing::Linear).Loops(-1, LoopType::Yoyo).OnComplete([&] {
        done = true;
    });
    // The hour holds 7200 passes of 30000 ticks. The remaining 15000 ticks are half of an upward
    // pass, so y is 1 after this single frame.
    Frame(60000 * 3600 + 15000);  // an hour (an even count of passes) and half a pass more
    EXPECT_FALSE(done);
    EXPECT_FLOAT_EQ(box.localPosition().y, 1.0f);
    EXPECT_EQ(motion.CountOf(box), 1);
}

TEST_F(TweenTest, RemovedTargetEndsSilently) {
    bool done = false;
    motion.Move(box, {1, 1, 0}, 0.5f).OnComplete([&] { done = true; });
    Frames(10);
    world.Destroy(box.id());  // marked this frame: already gone for tweens
    // Motion advances before the world flushes removals, so in this frame the object is marked but
    // still stored. The tween has to heed the mark, not just a failed lookup.
    Frame();
    Frames(40);
    EXPECT_FALSE(done);
    EXPECT_EQ(motion.LiveCount(), 0u);

    // A tween made for an object already gone, and one on a stale id, end at once too.
    motion.Scale(ObjectId{999, 3}, 2.0f, 0.1f).OnComplete([&] { done = true; });
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(motion.LiveCount(), 0u);
}

// It has no behaviour of its own: it only gives a completion something whose lifetime it can
// depend on.
class Owner : public Component {};

TEST_F(TweenTest, CompletionIsSkippedWhenItsOwnerIsGone) {
    Object& holder = world.Create("Holder");
    Owner* owner = holder.Add<Owner>();
    int calls = 0;
    motion.Move(box, {1, 0, 0}, 0.2f).OnComplete(owner, [&] { ++calls; });
    motion.Move(box, {1, 0, 0}, 0.2f).OnComplete([&] { ++calls; });
    Frame();
    // Only the callback's owner goes away here. The target lives on, and both tweens need 12
    // frames in total, so the 20 below are enough for them to finish.
    holder.RemoveComponent(*owner);
    Frames(20);
    EXPECT_EQ(calls, 1) << "only the unowned completion runs";
    EXPECT_EQ(box.localPosition().x, 1.0f) << "the tween itself still finishes";
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    motion.MoveX(box, 10, 0.5f).Ease(Easing::Linear).Delay(0.5f);
    Frames(15);
    // The delay ends at frame 30, and the start value is read then, so halfway is (5 + 10) / 2 =
    // 7.5. A start value taken at creation would give 5.
    box.SetLocalPosition({5, 0, 0});  // moved by something else during the delay
    Frames(15);
    EXPECT_EQ(box.localPosition().x, 5.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(box.localPosition().x, 7.5f);
    Frames(15);
    EXPECT_EQ(box.localPosition().x, 10.0f);
}

TEST_F(TweenTest, TweenMadeInACompletionStartsInTheNextFrame) {
    Vec3 seenInCompletionFrame{};
    motion.MoveX(box, 1, 1 / 60.0f).Ease(Easing::Linear).OnComplete([&] {
        // This runs from inside motion.Advance, so a tween can be added while others are being
        // advanced. The new one starts from x = 1 and first moves in the next frame: 1.5, then 2.
        motion.MoveX(box, 2, 2 / 60.0f).Ease(Easing::Linear);
    });
    Frame();
    seenInCompletionFrame = box.localPosition();
    EXPECT_EQ(seenInCompletionFrame.x, 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(box.localPosition().x, 1.5f);
    Frame();
    EXPECT_EQ(box.localPosition().x, 2.0f);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    Object& other = world.Create("Other");
    motion.MoveX(box, 1, 0.5f).Ease(Easing::Linear);
    motion.MoveX(other, 1, 0.5f).Ease(Easing::Linear).Realtime();
    // At scale 0 the game-time tween gets no time, while the real-time one covers 15 of its 30
    // frames. At scale 2, 15 more frames count as 30 for the first and 15 for the second, so both
    // end together.
    clock.SetTimeScale(0);
    Frames(15);
    EXPECT_EQ(box.localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(other.localPosition().x, 0.5f);
    clock.SetTimeScale(2);
    Frames(15);
    EXPECT_EQ(box.localPosition().x, 1.0f);
    EXPECT_EQ(other.localPosition().x, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItStandsOrCompletes) {
    Object& other = world.Create("Other");
    int calls = 0;
    motion.MoveX(box, 1, 1).Ease(Easing::Linear).OnComplete([&] { ++calls; });
    motion.Scale(box, 3.0f, 1).Ease(Easing::Linear).OnComplete([&] { ++calls; });
    motion.MoveX(other, 1, 1).Ease(Easing::Linear);
    Frames(30);
    // The return value is the number of tweens ended. Without the second argument they freeze at
    // their current values and run no callbacks.
    EXPECT_EQ(motion.Kill(box), 2);
    EXPECT_FLOAT_EQ(box.localPosition().x, 0.5f);
    EXPECT_EQ(calls, 0);
    Frames(30);
    EXPECT_FLOAT_EQ(box.localPosition().x, 0.5f) << "killed tweens stay killed";
    EXPECT_EQ(other.localPosition().x, 1.0f) << "other objects' tweens are untouched";

    // This starts from the 0.5 where the killed tween left x, so 0.5 is also where an even number
    // of yoyo passes comes to rest.
    TweenId yoyo = motion.MoveX(box, 4, 1).Loops(2, LoopType::Yoyo).OnComplete([&] { ++calls; });
    TweenId delayed = motion.MoveY(box, 2, 1).Delay(5).OnComplete([&] { ++calls; });
    Frames(10);
    // Completing jumps straight to the final values and runs both callbacks, even for the tween
    // that is still waiting out its five-second delay.
    EXPECT_EQ(motion.Kill(box, true), 2);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(box.localPosition().x, 0.5f) << "a yoyo of two completes at its start";
    EXPECT_EQ(box.localPosition().y, 2.0f) << "a delayed tween completes on its target";
    EXPECT_FALSE(motion.IsActive(yoyo));
    EXPECT_FALSE(motion.IsActive(delayed));
    // Killing by id reports whether there was a tween to end, so an id whose tween is over gives
    // false.
    EXPECT_FALSE(motion.Kill(yoyo));
}

TEST_F(TweenTest, EachPropertyReachesItsTarget) {
    Object& canvas = world.Create("Canvas");
    canvas.canvas = Canvas{};
    // The child's world target has to be converted through this scale: world x = 1 is about 100 in
    // local units. The round trip rounds, which is why the world checks below use a tolerance.
    canvas.SetLocalScale({0.01f, 0.01f, 1});
    Object& ui = world.Create("Panel", canvas.id());
    ui.image = Image{};
    // An anchored position has only x and y, so a depth other than zero is needed to show that z
    // is left alone.
    ui.SetLocalPosition({0, 0, 4});
    Object& sprite = world.Create("Sprite");
    sprite.sprite = Sprite{};
    Object& label = world.Create("Label");
    label.text = Text{};
    Object& child = world.Create("Child", canvas.id());

    motion.AnchorPos(ui, {120, 209}, 0.5f);
    // Fill and fade write different fields of one image at the same time, and neither may
    // overwrite the other's result.
    motion.Fill(ui, 0.25f, 0.5f);
    motion.FadeImage(ui, 0.5f, 0.5f);
    motion.Colour(sprite, {1, 0, 0, 0}, 0.5f);
    motion.Fade(label, 0.0f, 0.5f);
    motion.Rotate(sprite, 270, 0.5f);
    motion.Scale(sprite, {2, 3, 1}, 0.5f);
    motion.WorldMove(child, {1, 2, 0}, 0.5f);
    Frames(30);
    EXPECT_EQ(ui.localPosition(), (Vec3{120, 209, 4})) << "anchored position keeps z";
    EXPECT_EQ(ui.image->fillAmount, 0.25f);
    EXPECT_EQ(ui.image->color.a, 0.5f);
    EXPECT_EQ(sprite.sprite->color, (Color{1, 0, 0, 0}));
    EXPECT_EQ(label.text->color.a, 0.0f);
    EXPECT_EQ(sprite.localRotation().z, 270.0f);
    EXPECT_EQ(sprite.localScale(), (Vec3{2, 3, 1}));
    EXPECT_NEAR(child.worldPosition().x, 1.0f, 1e-4);
    EXPECT_NEAR(child.worldPosition().y, 2.0f, 1e-4);
}

TEST_F(TweenTest, TweenOnAMissingPartEndsWithoutItsCompletion) {
    bool done = false;
    // The box has neither a sprite nor an image. Both tweens would last 6 frames, so after 10 a
    // completion would have shown itself.
    motion.FadeSprite(box, 0, 0.1f).OnComplete([&] { done = true; });
    motion.Fill(box, 0, 0.1f).OnComplete([&] { done = true; });
    Frames(10);
    EXPECT_FALSE(done);
    EXPECT_EQ(motion.LiveCount(), 0u);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndComesToRestAtTheStart) {
    box.SetLocalPosition({10, 20, 1});
    float far = 0;
    bool moved = false;
    // 0.4 s is 24 frames. The loop samples the first 23, and the 24th must restore the starting
    // position exactly.
    motion.Shake(box, 0.4f, {.strength = 1, .vibrato = 10, .randomness = 70}).Ease(Easing::Linear);
    for (int i = 0; i < 23; ++i) {
        Frame();
        Vec3 d = box.localPosition() - Vec3{10, 20, 1};
        far = std::max(far, Length(d));
        // Without this check, a box that never moved would pass the limit on distance as well.
        moved = moved || Length(d) > 0.1f;
        EXPECT_EQ(d.z, 0.0f);
    }
    EXPECT_TRUE(moved);
    EXPECT_LE(far, 1.0f + 1e-5f);
    Frame();
    EXPECT_EQ(box.localPosition(), (Vec3{10, 20, 1}));
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeedAndSnapsWhenAsked) {
    auto run = [](std::uint64_t seed, bool snap) {
        // Every run has its own world, clock and random source, so the seed and the snapping flag
        // are all that differ between runs.
        test::MotionWorld w;
        w.random.Seed(seed);
        Object& o = w.world.Create("O");
        w.motion.Shake(o, 0.5f, {.strength = 3, .snapping = snap});
        std::vector<Vec3> path;
        for (int i = 0; i < 30; ++i) {
            w.Frame();
            path.push_back(o.localPosition());
        }
        return path;
    };
    EXPECT_EQ(run(5, false), run(5, false));
    EXPECT_NE(run(5, false), run(6, false));
    // The object starts at the origin, so snapped offsets leave it on whole coordinates in every
    // frame.
    for (Vec3 p : run(5, true)) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(TweenTest, JumpHopsToItsTarget) {
    float top = 0;
    motion.Jump(box, {4, 0, 0}, 1.5f, 2, 1).Ease(Easing::Linear);
    for (int i = 0; i < 59; ++i) {
        Frame();
        top = std::max(top, box.worldPosition().y);
        // Two hops in 60 frames are 30 frames each, so index 29, the 30th frame, is the landing
        // between them. The middles of the hops fall on frames 15 and 45, where sampling can catch
        // the full height.
        if (i == 29) {
            EXPECT_NEAR(box.worldPosition().y, 0.0f, 1e-5) << "between the two hops";
        }
    }
    Frame();
    EXPECT_EQ(box.worldPosition(), (Vec3{4, 0, 0}));
    EXPECT_NEAR(top, 1.5f, 1e-3);
}

TEST_F(TweenTest, BuilderOnAnEndedTweenDoesNothing) {
    TweenBuilder b = motion.MoveX(box, 1, 1 / 60.0f);
    Frame();
    // Asking for endless loops here must not bring the tween back to life, which the live count of
    // 0 below confirms.
    b.Ease(Easing::OutBack).Loops(-1).Delay(3);  // the tween is over: no effect, no crash
    Frames(5);
    EXPECT_EQ(box.localPosition().x, 1.0f);
    EXPECT_EQ(motion.LiveCount(), 0u);
}

TEST_F(TweenTest, SteadyStateFramesAllocateNothing) {
    std::vector<Object*> objects;
    for (int i = 0; i < 200; ++i) objects.push_back(&world.Create("O" + std::to_string(i)));
    for (int i = 0; i < 200; ++i) {
        motion.Move(*objects[i], {1, 2, 3}, 0.3f).Loops(-1, LoopType::Yoyo);
        motion.Colour(*objects[i], {0, 0, 0, 0}, 0.7f).Loops(-1);
    }
    // The colour tweens were made before these sprites existed, but no frame has run yet. Sprites
    // added after the first frame would come too late, since a tween on a missing part ends.
    for (auto* o : objects) o->sprite = Sprite{};
    // Finite tweens that end during the measurement, to include sweeping.
    for (int i = 0; i < 50; ++i) motion.Scale(*objects[i], 2.0f, 0.1f + 0.01f * i);
    // One frame runs before counting, so that whatever the first advance has to set up stays out
    // of the measurement.
    Frame();
    const long before = cctest::g_allocations.load();
    ASSERT_GT(before, 0) << "the counter sees allocations";
    // 120 frames are 2 s. The scale tweens last 0.1 to 0.59 s, so all 50 end while allocations are
    // counted, leaving the two endless tweens on each of the 200 objects.
    Frames(120);
    EXPECT_EQ(cctest::g_allocations.load() - before, 0);
    EXPECT_EQ(motion.LiveCount(), 400u);
}

}  // namespace
}  // namespace cc
