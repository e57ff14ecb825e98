// Lifecycle, lookups, handles, hierarchy and copies of the scene world.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/test_components.h"
#include "platform/runtime.h"

using cctest::Recorder;

namespace {
// The fields label and other are the ones the copy test reads back from the copied component.
CC_REGISTER_COMPONENT(Recorder) {
    r.Field("label", &Recorder::label).Field("other", &Recorder::other).Op("Click", &Recorder::Click);
}

class WorldTest : public ::testing::Test {
  protected:
    // The journal is shared between tests. The runtime is a member and so already built when this
    // runs, which means nothing from its construction stays in the journal either.
    void SetUp() override { Recorder::Journal().clear(); }
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
};

TEST_F(WorldTest, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextFrameBeforeItsFirstUpdate) {
    cc::Object& o = world.Create("A");
    Recorder* r = o.Add<Recorder>();
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"r:awake", "r:enable"}));
    EXPECT_EQ(r->updates, 0);
    rt.Step();
    // Start is still the last entry although an update has run: updates are counted in the field
    // and not written to the journal.
    EXPECT_EQ(Recorder::Journal().back(), "r:start");
    EXPECT_EQ(r->updates, 1);
}

TEST_F(WorldTest, DeactivatingAParentDisablesChildrenAndReactivatingEnablesWithoutASecondStart) {
    cc::Object& parent = world.Create("P");
    cc::Object& child = world.Create("C", parent.id());
    child.Add<Recorder>()->label = "c";
    rt.Step();
    Recorder::Journal().clear();
    parent.SetActive(false);
    // The child's own switch stays on; only the state derived from its ancestors changes, which is
    // why turning the parent on again is enough to bring it back.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    rt.Step();
    // There is no second "c:start": a component starts once, however often it is disabled and
    // enabled.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"c:disable", "c:enable"}));
}

TEST_F(WorldTest, ComponentOnAnInactiveObjectWaitsForActivation) {
    cc::Object& o = world.Create("A");
    o.SetActive(false);
    Recorder* r = o.Add<Recorder>();
    rt.Step();
    // Not even awake has run: the whole lifecycle is put off until the object becomes active.
    EXPECT_TRUE(Recorder::Journal().empty());
    o.SetActive(true);
    rt.Step();
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"r:awake", "r:enable", "r:start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(WorldTest, RemovalWaitsForTheEndOfTheFrameAndThenEveryHandleIsStale) {
    cc::Object& o = world.Create("A");
    cc::Object& kid = world.Create("B", o.id());
    cc::Handle<Recorder> h = kid.Add<Recorder>();
    // The ids are copied while the objects exist, since the references o and kid dangle after the
    // Step that removes them.
    cc::ObjectId id = o.id(), kidId = kid.id();
    world.Destroy(id);
    EXPECT_NE(world.Get(id), nullptr);  // still there for the rest of the frame
    EXPECT_TRUE(h);
    rt.Step();
    EXPECT_EQ(world.Get(id), nullptr);
    EXPECT_EQ(world.Get(kidId), nullptr);
    EXPECT_FALSE(h);
    // A new object reusing the slot is not reached through the old id.
    cc::Object& fresh = world.Create("C");
    // The new object takes one of the two freed slots, so its index equals that of an old id. The
    // lookups below must still give null, which means an id has to be told apart by more than its
    // index.
    ASSERT_TRUE(fresh.id().index == kidId.index || fresh.id().index == id.index);
    EXPECT_EQ(world.Get(kidId), nullptr);
    EXPECT_EQ(world.Get(id), nullptr);
    EXPECT_EQ(Recorder::Journal().back(), "r:destroy");
}

TEST_F(WorldTest, RemovingAComponentThatIsNotThereDoesNothing) {
    cc::Object& o = world.Create("A");
    o.Remove<Recorder>();
    rt.Step();
    EXPECT_EQ(o.components().size(), 0u);
}

// The hidden twin is created first, so a lookup that ignored the active state would return it.
// Find and FindWithTag skip it, while FindAny and a "#" path return it.
TEST_F(WorldTest, GameLookupsSeeActiveObjectsOnlyAndPathsSeeAll) {
    cc::Object& hidden = world.Create("Twin");
    hidden.SetActive(false);
    cc::Object& shown = world.Create("Twin");
    shown.tag = "Soap";
    EXPECT_EQ(world.Find("Twin"), &shown);
    EXPECT_EQ(world.FindAny("Twin"), &hidden);
    EXPECT_EQ(world.FindWithTag("Soap"), &shown);
    EXPECT_EQ(world.FindPath("#Twin"), &hidden);
    EXPECT_EQ(world.Find("twin"), nullptr);  // names are compared exactly
}

TEST_F(WorldTest, NameLookupsFindTheSlicesOfTheShownFruitOnly) {
    // Three fruits, each with slices of the same names; only the one on the board is active.
    cc::Object* fruits[3];
    cc::Object* slices[3][2];
    for (int f = 0; f < 3; ++f) {
        fruits[f] = &world.Create(std::string("Fruit").append(std::to_string(f)));
        fruits[f]->SetActive(false);
        for (int s = 0; s < 2; ++s)
            slices[f][s] = &world.Create(std::string("S").append(std::to_string(s + 1)), fruits[f]->id());
    }
    // The slices are switched on themselves, but each one's fruit is off, and it is the state
    // through the hierarchy that counts.
    EXPECT_EQ(world.Find("S1"), nullptr);
    fruits[1]->SetActive(true);
    EXPECT_EQ(world.Find("S1"), slices[1][0]);
    EXPECT_EQ(world.Find("S2"), slices[1][1]);
    // Swapping the shown fruit must change the answer at once, with no frame in between, so a
    // result remembered from the earlier Find would be wrong here.
    fruits[1]->SetActive(false);
    fruits[2]->SetActive(true);
    EXPECT_EQ(world.Find("S1"), slices[2][0]);
    // A slice hidden under the shown fruit is not found; one carried under a hidden parent neither.
    slices[2][0]->SetActive(false);
    EXPECT_EQ(world.Find("S1"), nullptr);
    // The slice is still on by itself; moving it under a fruit that is off hides it from Find
    // without any SetActive call.
    slices[2][1]->SetParent(fruits[0]->id());
    EXPECT_EQ(world.Find("S2"), nullptr);
    EXPECT_EQ(world.FindPath("#S1"), slices[0][0]) << "the script's #Name still sees every object";
}

TEST_F(WorldTest, ReparentingKeepsTheWorldPositionOrTheLocalOne) {
    cc::Object& a = world.Create("A");
    a.SetLocalPosition({2, 1, 0});
    a.SetLocalScale({2, 2, 1});
    cc::Object& b = world.Create("B");
    b.SetLocalPosition({4, 4, 0});
    // Keeping the world position means recomputing the local one through the parent: a stands at x
    // 2 with scale 2, so world x 4 becomes local (4 - 2) / 2 = 1.
    b.SetParent(a.id(), true);
    EXPECT_FLOAT_EQ(b.worldPosition().x, 4);
    EXPECT_FLOAT_EQ(b.worldPosition().y, 4);
    EXPECT_FLOAT_EQ(b.localPosition().x, 1);
    cc::Object& c = world.Create("C");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(a.id(), false);
    // Here the local position is kept instead, and the world one follows from the parent: 2 + 2 *
    // 1 = 4.
    EXPECT_FLOAT_EQ(c.worldPosition().x, 4);
    // A parent cannot become a child of its own child.
    a.SetParent(b.id());
    // The request that would close a loop is dropped, and a stays a root object.
    EXPECT_FALSE(a.parent());
}

// One reference points inside the copied tree and one outside it. The first must lead to the
// copy's own Inner, or the copy would act on its template; the second must go on naming the same
// outside object.
TEST_F(WorldTest, CopiesCarryStateAndPointInsideReferencesAtTheCopy) {
    cc::Object& outside = world.Create("Outside");
    cc::Object& tmpl = world.Create("Note");
    cc::Object& inner = world.Create("Inner", tmpl.id());
    Recorder* r = tmpl.Add<Recorder>();
    r->label = "copied";
    r->other = cc::ObjectRef(&inner);
    Recorder* r2 = inner.Add<Recorder>();
    r2->other = cc::ObjectRef(&outside);
    cc::Object& copy = world.Instantiate(tmpl, {3, 0, 0});
    Recorder* cr = copy.Get<Recorder>();
    ASSERT_NE(cr, nullptr);
    EXPECT_EQ(cr->label, "copied");
    // FindChild gives an id, so the object has to be fetched from the world before its components
    // can be read.
    cc::Object* copiedInner = world.Get(copy.FindChild("Inner"));
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_EQ(cr->other.id, copiedInner->id());
    EXPECT_EQ(copiedInner->Get<Recorder>()->other.id, outside.id());
    EXPECT_FLOAT_EQ(copy.worldPosition().x, 3);
}
}  // namespace
