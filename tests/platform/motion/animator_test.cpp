// The animation player: clips from scene data, events once per pass, triggers, reset, enable and disable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/motion/animator.h"
#include "platform/motion/motion_fixture.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"

namespace cc {

// Records the animation events it receives.
class EventProbe : public Component {
  public:
    // The argument of each Hit in order of arrival. The scene uses 7 for Idle's event and 1 for
    // Jump's, so the values tell which state fired.
    std::vector<int> hits;
    int pings = 0;
    std::string playOnPing;  // an event that switches the player's state
    void Hit(int a) { hits.push_back(a); }
    void Ping() {
        ++pings;
        // Calls back into the player while it is still delivering the event, which makes the state
        // change in the middle of a pass.
        if (!playOnPing.empty()) object().Get<Animator>()->Play(playOnPing);
    }
};
// These names are what "op" in the scene data refers to. Without them the events in kScene would
// find nothing to call.
CC_REGISTER_COMPONENT(EventProbe) {
    r.Op("Hit", &EventProbe::Hit).Op("Ping", &EventProbe::Ping);
}

namespace {

// A bear with an arm: Idle loops a one-second wave with an event at 0.5 s; Jump is a one-shot that goes back
// to Idle; Blink swaps the sprite and hides the arm.
constexpr const char* kScene = R"({"objects": [
  {"name": "Bear", "sprite": {"resource": "bear/a"},
   "children": [{"name": "Arm", "position": [1, 0, 0]}],
   "components": [
     {"type": "EventProbe"},
     {"type": "Animator", "initial": "Idle",
      "states": [
        {"name": "Idle", "length": 1,
         "tracks": [{"path": "Arm", "property": "rotation",
                     "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}, {"time": 1, "value": 0}]}],
         "events": [{"time": 0.5, "op": "Hit", "arg": 7}]},
        {"name": "Jump", "loop": false, "next": "Idle",
         "tracks": [{"property": "position",
                     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [0, 2, 0]},
                              {"time": 0.5, "value": [0, 0, 0]}]}],
         "events": [{"time": 0.2, "op": "Hit", "component": "EventProbe", "arg": 1},
                    {"time": 0, "op": "Ping"}]},
        {"name": "Blink", "loop": false,
         "tracks": [{"property": "sprite", "keys": [{"time": 0, "value": "bear/b"}, {"time": 0.5, "value": "bear/c"}]},
                    {"path": "Arm", "property": "active", "keys": [{"time": 0, "value": false}]},
                    {"property": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [0, 0, 0, 0]}]}]}],
      "transitions": [{"trigger": "jump", "to": "Jump"},
                      {"trigger": "blink", "from": "Jump", "to": "Blink"}]}]}
]})";

// Loads the bear scene into the world of MotionWorld, which also supplies Frame and Frames. The
// pointers below belong to that world and are valid only while their objects and components live.
class AnimatorTest : public ::testing::Test, public test::MotionWorld {
  protected:
    void SetUp() override {
        Value doc;
        std::string error;
        ASSERT_TRUE(Value::FromJson(kScene, doc, error)) << error;
        SceneLoadResult r = LoadScene(world, doc, "bear.json");
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
        bear = world.FindAny("Bear");
        arm = world.FindAny("Arm");
        anim = bear->Get<Animator>();
        probe = bear->Get<EventProbe>();
        // Fails early if a lookup found nothing, since the tests use these pointers unchecked.
        ASSERT_TRUE(anim && probe && arm);
    }
    Object* bear = nullptr;
    Object* arm = nullptr;
    Animator* anim = nullptr;
    EventProbe* probe = nullptr;
};

// A plain frame is 1/60 s. After 15 frames the arm is halfway from 0 to 90 degrees, after 30 it is
// on the key at 90. After 75 frames the time is 1.25 s, which wraps to 0.25 s and gives 45 again.
TEST_F(AnimatorTest, LoopingClipBlendsKeysAndWraps) {
    Frames(15);
    EXPECT_EQ(anim->state(), "Idle");
    EXPECT_FLOAT_EQ(arm->localRotation().z, 45.0f);
    Frames(15);
    EXPECT_FLOAT_EQ(arm->localRotation().z, 90.0f);
    Frames(45);
    EXPECT_FLOAT_EQ(arm->localRotation().z, 45.0f) << "a quarter into the second pass";
    EXPECT_TRUE(anim->playing());
}

TEST_F(AnimatorTest, EventFiresOncePerPassAlsoAcrossJumpingFrames) {
    Frames(29);
    EXPECT_TRUE(probe->hits.empty());
    Frame();
    EXPECT_EQ(probe->hits, std::vector<int>{7}) << "at exactly 0.5 s";
    // 59 more frames end at 89/60 s, just before the second pass reaches its event at 1.5 s.
    Frames(59);
    EXPECT_EQ(probe->hits.size(), 1u);
    Frame();
    EXPECT_EQ(probe->hits.size(), 2u);
    // Frame takes its length in ticks, 60000 to the second, so this one lasts 70000 / 60000 s.
    Frame(30000 + 40000);  // 1 s 10/60: from 1.5 past 2.5 to 2.666, one crossing
    EXPECT_EQ(probe->hits.size(), 3u);
    // From 2.667 s to 6.667 s the event is crossed at 3.5, 4.5, 5.5 and 6.5 s.
    Frame(60000 * 4);  // four whole passes in one frame: four calls
    EXPECT_EQ(probe->hits.size(), 7u);
}

// Jump gives no length, so it ends at its last key, 0.5 s. The other 4.5 s of the long frame must
// go to Idle and not be lost, and an event exactly at the end of the frame still counts.
TEST_F(AnimatorTest, OneShotFiresItsEventsOnceThenHandsOverToNext) {
    Frame();
    anim->SetTrigger("jump");
    Frame(60000 * 5);  // one long frame: the whole jump and on into Idle
    EXPECT_EQ(probe->pings, 1) << "the event at time 0 fires on entering";
    EXPECT_EQ(probe->hits.size(), 6u)
        << "the jump's hit, then Idle's 0.5 s event at 0.5, 1.5, 2.5, 3.5 and 4.5 s";
    EXPECT_EQ(probe->hits.front(), 1);
    EXPECT_EQ(anim->state(), "Idle");
    EXPECT_FALSE(anim->IsTriggerSet("jump")) << "a trigger is used up by its transition";
}

// The jump transition has no "from" and is taken from Idle, while blink names Jump. A trigger that
// no transition can use yet stays set. Once Jump is entered, blink is taken on the next frame and
// not in the same one.
TEST_F(AnimatorTest, TriggerFromAGivenStateWaitsForThatState) {
    Frame();
    anim->SetTrigger("blink");
    Frames(3);
    EXPECT_EQ(anim->state(), "Idle") << "blink leads only from Jump";
    EXPECT_TRUE(anim->IsTriggerSet("blink"));
    anim->SetTrigger("jump");
    Frame();
    EXPECT_EQ(anim->state(), "Jump");
    Frame();
    EXPECT_EQ(anim->state(), "Blink") << "the waiting trigger is taken once Jump plays";
    EXPECT_EQ(bear->sprite->resource, "bear/b");
    EXPECT_FALSE(arm->activeSelf());
    // About 0.68 s into Blink: past the sprite key at 0.5 s but short of the last colour key at 1
    // s.
    Frames(40);
    EXPECT_EQ(bear->sprite->resource, "bear/c");
    EXPECT_TRUE(anim->playing()) << "the colour track runs to 1 s";
    Frames(20);
    EXPECT_FALSE(anim->playing()) << "a one-shot without next holds its last pose";

    // Resetting a trigger that is not set does no harm. Set and then reset before a frame runs, it
    // leaves nothing for the player to act on, so Blink stays.
    anim->ResetTrigger("jump");
    anim->SetTrigger("jump");
    anim->ResetTrigger("jump");
    Frame();
    EXPECT_EQ(anim->state(), "Blink");
}

// After 30 frames Blink has changed the sprite, the arm's active flag and the colour. Idle
// animates none of these, so returning to Idle alone would not bring them back; Reset has to
// restore the starting values itself.
TEST_F(AnimatorTest, ResetRestoresTheStartingPoseAndState) {
    anim->Play("Blink");
    Frames(30);
    EXPECT_NE(bear->sprite->resource, "bear/a");
    anim->Reset();
    EXPECT_EQ(bear->sprite->resource, "bear/a");
    EXPECT_TRUE(arm->activeSelf());
    EXPECT_EQ(bear->sprite->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(arm->localRotation().z, 0.0f);
    EXPECT_EQ(anim->state(), "Idle");
    EXPECT_EQ(anim->stateTime(), 0.0f);
}

// Time stands still while disabled. The 60 frames would otherwise hold a whole pass and its event;
// instead 15 more frames after enabling lead from 0.25 s to the key and event at 0.5 s.
TEST_F(AnimatorTest, DisabledPlayerHoldsItsPoseAndEnabledCarriesOn) {
    Frames(15);
    anim->SetEnabled(false);
    Frames(60);
    EXPECT_FLOAT_EQ(arm->localRotation().z, 45.0f);
    EXPECT_TRUE(probe->hits.empty());
    anim->SetEnabled(true);
    Frames(15);
    EXPECT_FLOAT_EQ(arm->localRotation().z, 90.0f);
    EXPECT_EQ(probe->hits.size(), 1u);
}

TEST_F(AnimatorTest, EventThatSwitchesStateStopsTheRestOfThatPass) {
    probe->playOnPing = "Blink";
    Frame();
    anim->SetTrigger("jump");
    // One second would cover all of Jump, including its Hit at 0.2 s. The Ping at time 0 comes
    // first and leaves for Blink.
    Frame(60000);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_TRUE(probe->hits.empty()) << "the jump's later event belongs to a state that was left";
    EXPECT_EQ(anim->state(), "Blink");
}

TEST_F(AnimatorTest, PlayUnknownStateWarnsAndKeepsPlaying) {
    Frame();
    anim->Play("Dance");
    EXPECT_EQ(anim->state(), "Idle");
    // With the first frame, the 29 below make 30 and reach the event at 0.5 s. If this call
    // restarted Idle, they would end at 29/60 s and nothing would fire.
    anim->Play("Idle");  // already there: carries on
    Frames(29);
    EXPECT_EQ(probe->hits.size(), 1u);
    // Problems looks at the clip data, so the unknown name given to Play leaves no trace in it.
    EXPECT_TRUE(anim->Problems().empty());
}

TEST_F(AnimatorTest, RemovedPlayerIsDroppedAndACopyAnimatesItsOwnChild) {
    Frames(15);
    Object& copy = world.Instantiate(*bear, Vec3{5, 0, 0});
    Object* copyArm = world.Get(copy.FindChild("Arm"));
    ASSERT_NE(copyArm, nullptr);
    Frames(15);
    EXPECT_FLOAT_EQ(copyArm->localRotation().z, 90.0f) << "the copy carries on from the original's time";
    bear->RemoveComponent(*anim);
    Frames(15);
    EXPECT_FLOAT_EQ(arm->localRotation().z, 90.0f) << "the original's arm is left where it was";
    EXPECT_FLOAT_EQ(copyArm->localRotation().z, 45.0f);
    world.Destroy(copy.id());
    // Frames after the copy is destroyed check that the player no longer reaches for it.
    Frames(5);
}

// animator is a piece of JSON pasted into an Animator component; message is text that the first
// load error must contain.
struct BadCase {
    const char* animator;
    const char* message;
};

TEST(AnimatorData, BadDataFailsTheLoadWithAMessageNamingIt) {
    const BadCase cases[] = {
        {R"("states": [{"name": "A", "tracks": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]}])",
         "wobble"},
        {R"("states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 0}]}]}])",
         "time order"},
        {R"("states": [{"name": "A", "events": [{"time": 1}]}])", "\"op\""},
        {R"("states": [{"name": "A", "tracks": [{"property": "position", "keys": [{"time": 0, "value": "up"}]}]}])",
         "key value"},
        {R"("states": [{"tracks": []}])", "\"name\""},
        {R"("states": [{"name": "A", "lenght": 2}])", "lenght"},
        {R"("transitions": [{"trigger": "go"}])", "\"to\""},
    };
    // These tests do not use the fixture, so the component types are registered here. If Animator
    // were unknown, the load would fail for the wrong reason.
    RegisterRuntimeComponents(Registry::Global());
    for (const BadCase& c : cases) {
        World world;
        const std::string text =
            std::string(R"({"objects": [{"name": "X", "components": [{"type": "Animator", )") + c.animator +
            "}]}]}";
        Value doc;
        std::string error;
        // Each text is valid JSON, so the failure has to come from reading the fields. The
        // misspelt "lenght" is deliberate: an unknown field is an error and is not skipped.
        ASSERT_TRUE(Value::FromJson(text, doc, error)) << error;
        SceneLoadResult r = LoadScene(world, doc, "bad.json");
        ASSERT_FALSE(r.ok) << c.animator;
        ASSERT_FALSE(r.errors.empty());
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
        EXPECT_NE(r.errors[0].find("Animator"), std::string::npos) << r.errors[0];
    }
}

// Five names lead nowhere: the initial state, the state after A, the track's child, the event's op
// and the transition's target. Unlike the bad data above, these are reported while the player
// still runs.
TEST(AnimatorData, ProblemsNameWhatCannotWork) {
    test::MotionWorld w;
    Object& o = w.world.Create("Toy");
    auto* a = o.Add<Animator>();
    a->initial = "Gone";
    AnimState s;
    s.name = "A";
    s.next = "Nowhere";
    s.tracks.push_back({"Missing/Child", AnimProperty::Scale, false, {AnimKey{}}});
    s.events.push_back({0.1f, "NoSuchOp", "", 0});
    a->states.push_back(s);
    a->transitions.push_back({"go", "", "Void"});
    const auto problems = a->Problems();
    ASSERT_EQ(problems.size(), 5u);
    w.Frames(3);  // and it runs without crashing, warning instead
}

// Writes the state, reads it back and writes it again; equal JSON on both sides also covers fields
// not checked one by one. The numbers are exact in binary, so plain equality is enough.
TEST(AnimatorData, StatesWriteBackToTheSameData) {
    AnimState s;
    s.name = "Idle";
    s.loop = false;
    s.tracks.push_back({"", AnimProperty::Color, false, {AnimKey{0.5f, {1, 0.5f, 0.25f, 1}, "", false}}});
    s.events.push_back({0.25f, "Hit", "EventProbe", 3});
    // Reading needs a context to turn paths into objects; this one answers each path with an empty
    // id.
    struct NoPaths : FieldContext {
        ObjectId Resolve(std::string_view) override { return {}; }
    } ctx;
    AnimState back;
    ASSERT_TRUE(FieldCodec<AnimState>::Read(back, FieldCodec<AnimState>::Write(s), ctx)) << ctx.error;
    EXPECT_EQ(FieldCodec<AnimState>::Write(back).ToJson(), FieldCodec<AnimState>::Write(s).ToJson());
    EXPECT_EQ(back.events[0].argument, 3);
    EXPECT_EQ(back.tracks[0].keys[0].v[2], 0.25f);
}

}  // namespace
}  // namespace cc
