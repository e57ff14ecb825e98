// Delayed calls and timed sequences: when they run, which clock they follow, and that they end with
// their component.
#include <gtest/gtest.h>

#include "platform/core/test_components.h"
#include "platform/runtime.h"

using cctest::Recorder;

namespace {
// Invoke is given the operation by name, so Tick has to be registered under the same string the
// tests pass.
CC_REGISTER_COMPONENT(Recorder) {
    r.Op("Tick", &Recorder::Tick);
}

// Records how far its sequences get. Steps waits once on game time and once on real time, so the
// letters in steps show which clock has moved on.
class Sequencer : public cc::Component {
  public:
    std::vector<std::string> steps;
    int rounds = 0;
    cc::Sequence Steps() {
        steps.push_back("a");
        co_await cc::Wait(1.0f);
        steps.push_back("b");
        co_await cc::WaitRealtime(0.5f);
        steps.push_back("c");
    }
    cc::Sequence Again() {
        co_await cc::Wait(0.1f);
        // The next round is started from inside the one about to end, so the scheduler has to
        // accept a new sequence while resuming another. It stops once rounds reaches 3.
        if (++rounds < 3) StartSequence(Again());
    }
};
CC_REGISTER_COMPONENT(Sequencer) {}

struct Frames {
    cc::Runtime& rt;
    void operator()(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
};

class SchedulerTest : public ::testing::Test {
  protected:
    // The journal is shared by all recorders and outlives a test, so entries from an earlier test
    // are dropped first.
    void SetUp() override { Recorder::Journal().clear(); }
    // Declared before frames, which keeps a reference to it; members are initialised in this
    // order.
    cc::Runtime rt{cc::RuntimeConfig{}};
    Frames frames{rt};
};

TEST_F(SchedulerTest, DelayedCallRunsInTheFrameWhereItsTimeHasCome) {
    Recorder* r = rt.world().Create("A").Add<Recorder>();
    r->Invoke("Tick", 0.7f);  // 42 frames of 1/60 s: a float sum would fall short and slip a frame
    frames(41);
    EXPECT_EQ(Recorder::Journal().back(), "r:start");  // no tick yet
    frames(1);
    EXPECT_EQ(Recorder::Journal().back(), "r:tick");
}

TEST_F(SchedulerTest, GameTimeWaitsStopWhenPausedAndRealTimeWaitsGoOn) {
    Sequencer* s = rt.world().Create("A").Add<Sequencer>();
    s->StartSequence(s->Steps());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"a"}));  // runs to its first wait at once
    rt.clock().SetTimeScale(0);
    // 120 frames are 2 s of real time, twice the first wait, yet game time stands still and "b" is
    // not reached.
    frames(120);
    EXPECT_EQ(s->steps.size(), 1u);
    rt.clock().SetTimeScale(1);
    frames(60);
    EXPECT_EQ(s->steps.size(), 2u);
    rt.clock().SetTimeScale(0);
    // 30 frames are the 0.5 s of the real-time wait, which runs out although the time scale is 0.
    frames(30);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(SchedulerTest, SequencesEndSilentlyWithTheirComponentObjectOrAStop) {
    cc::Object& o = rt.world().Create("A");
    Sequencer* s = o.Add<Sequencer>();
    s->StartSequence(s->Steps());
    rt.world().Destroy(o.id());
    frames(200);  // no resumption of a freed component (the sanitizers would see it)
    EXPECT_EQ(rt.scheduler().runningSequences(), 0u);

    Sequencer* t = rt.world().Create("B").Add<Sequencer>();
    t->StartSequence(t->Steps());
    t->StopAllSequences();
    // 100 frames are about 1.67 s, more than both waits together, so a sequence still alive would
    // have added "b" and "c".
    frames(100);
    EXPECT_EQ(t->steps.size(), 1u);

    cc::Object& c = rt.world().Create("C");
    Sequencer* u = c.Add<Sequencer>();
    u->StartSequence(u->Steps());
    c.SetActive(false);  // leaving the hierarchy stops the object's sequences
    c.SetActive(true);
    frames(100);
    EXPECT_EQ(u->steps.size(), 1u);
}

TEST_F(SchedulerTest, DelayedCallOfARemovedComponentNeverRuns) {
    cc::Object& o = rt.world().Create("A");
    Recorder* r = o.Add<Recorder>();
    r->Invoke("Tick", 0.1f);
    o.Remove<Recorder>();
    frames(30);
    EXPECT_EQ(Recorder::Journal().back(), "r:destroy");
}

TEST_F(SchedulerTest, ASequenceThatRestartsItselfRunsEachRound) {
    Sequencer* s = rt.world().Create("A").Add<Sequencer>();
    s->StartSequence(s->Again());
    // Each 0.1 s wait takes 6 frames, so the rounds end at frames 6, 12 and 18, and nothing is
    // left running after the third.
    frames(6);
    EXPECT_EQ(s->rounds, 1);
    frames(12);
    EXPECT_EQ(s->rounds, 3);
    EXPECT_EQ(rt.scheduler().runningSequences(), 0u);
}

TEST_F(SchedulerTest, CancelInvokeDropsPendingCalls) {
    Recorder* r = rt.world().Create("A").Add<Recorder>();
    r->Invoke("Tick", 0.2f);
    EXPECT_TRUE(r->IsInvoking("Tick"));
    r->CancelInvoke();
    EXPECT_FALSE(r->IsInvoking());
    frames(30);
    EXPECT_NE(Recorder::Journal().back(), "r:tick");
}
}  // namespace

namespace {
TEST_F(SchedulerTest, CallsDueInOneFrameRunByDueTimeThenInTheOrderAsked) {
    auto make = [&](const char* label) {
        Recorder* r = rt.world().Create(label).Add<Recorder>();
        r->label = label;
        return r;
    };
    Recorder* a = make("a");
    Recorder* b = make("b");
    Recorder* c = make("c");
    // Lets the recorders start first, so their start entries are cleared with the rest and only
    // ticks can follow.
    frames(1);
    Recorder::Journal().clear();
    // All three fall due between the second and the third frame.
    a->Invoke("Tick", 0.045f);
    b->Invoke("Tick", 0.04f);
    c->Invoke("Tick", 0.045f);
    // Two frames reach 0.033 s, short of every delay; the third reaches 0.05 s and passes 0.04 and
    // 0.045 together.
    frames(2);
    EXPECT_TRUE(Recorder::Journal().empty());
    frames(1);
    // The call from b was asked for second but is due first; a and c are due at the same time, so
    // the order of asking decides.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"b:tick", "a:tick", "c:tick"}));
}
}  // namespace
