// Contacts between touch and trigger shapes: which shapes meet, when begin, stay and end arrive, and
// that callbacks changing the world in the middle of delivery are safe.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace cc {
namespace {

enum class Kind { Begin, Stay, End };

struct Heard {
    Kind kind;
    std::string other;
    int step;
    friend bool operator==(const Heard&, const Heard&) = default;
};

int g_step = 0;  // the fixture's step counter, stamped on what the recorders hear

/// Writes down every contact event its object hears; `react` lets a test change the world from inside
/// a callback, as game targets do.
struct Recorder : Component {
    std::vector<Heard> heard;
    std::function<void(Recorder&, Kind, Object&)> react;
    void Note(Kind k, Object& other) {
        heard.push_back({k, other.name, g_step});
        if (react) react(*this, k, other);
    }
    void OnContactBegin(Object& other) override { Note(Kind::Begin, other); }
    void OnContactStay(Object& other) override { Note(Kind::Stay, other); }
    void OnContactEnd(Object& other) override { Note(Kind::End, other); }
    int Count(Kind k) const {
        int n = 0;
        for (const Heard& h : heard) n += h.kind == k;
        return n;
    }
};

Shape BoxShape(float w, float h, bool trigger = true) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.size = {w, h, 1};
    s.trigger = trigger;
    return s;
}

class ContactsTest : public ::testing::Test {
  protected:
    World world;
    Physics physics{world};

    void SetUp() override { g_step = 0; }

    /// An object with a shape and a recorder.
    Object& Make(const std::string& name, Vec3 pos, Shape shape) {
        Object& o = world.Create(name);
        o.SetLocalPosition(pos);
        o.AddShape(std::move(shape));
        o.Add<Recorder>();
        return o;
    }
    Recorder& Rec(Object& o) { return *o.Get<Recorder>(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++g_step;
            physics.FixedStep(kFixedStepTicks);
            world.FlushRemovals();  // as the end of a frame does
        }
    }
};

TEST_F(ContactsTest, BoxPassingOverAnotherGivesExactlyOneBeginAndOneEndWithStaysBetween) {
    Object& target = Make("Target", {0, 0, 0}, BoxShape(1, 1));
    Object& tool = Make("Tool", {-3, 0, 0}, BoxShape(1, 1, false));
    // Steps of 0.25 are exact in float: the boxes overlap at x = -0.75 ... 0.75, seven steps.
    for (int k = 0; k <= 24; ++k) {
        tool.SetLocalPosition({-3 + 0.25f * static_cast<float>(k), 0, 0});
        Step();
    }
    for (Object* o : {&target, &tool}) {
        const auto& heard = Rec(*o).heard;
        const std::string other = o == &target ? "Tool" : "Target";
        ASSERT_EQ(heard.size(), 8u) << o->name;
        EXPECT_EQ(heard.front(), (Heard{Kind::Begin, other, 10}));
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(heard[i], (Heard{Kind::Stay, other, 10 + i})) << i;
        EXPECT_EQ(heard.back(), (Heard{Kind::End, other, 17}));
    }
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(ContactsTest, ContactIsCountedWhileItLastsAndQueriesAgree) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Make("Far", {5, 0, 0}, BoxShape(1, 1));
    EXPECT_TRUE(physics.Overlaps(a, b));
    EXPECT_FALSE(physics.InContact(a, b));  // nothing has stepped yet
    Step();
    EXPECT_EQ(physics.ContactCount(), 1u);
    EXPECT_TRUE(physics.InContact(b, a));
    b.SetLocalPosition({3, 0, 0});
    EXPECT_FALSE(physics.Overlaps(a, b));
    EXPECT_TRUE(physics.InContact(a, b));  // until the next step
    Step();
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(ContactsTest, OnlyActiveAndEnabledComponentsHear) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Recorder& second = *a.Add<Recorder>();
    Rec(a).SetEnabled(false);
    Step();
    EXPECT_TRUE(Rec(a).heard.empty());
    EXPECT_EQ(second.Count(Kind::Begin), 1);
}

// [SECTION] Which shapes meet --------------------------------------------------------------------------

struct Placement {
    Shape shape;
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
    Vec3 parentScale{1, 1, 1};  // the object hangs under a parent with this scale
};

struct MeetCase {
    const char* name;
    Placement a, b;
    bool meet;
};

Shape Box3(float w, float h, float d, float z = 0) {
    Shape s = BoxShape(w, h);
    s.kind = ShapeKind::Box3D;
    s.size = {w, h, d};
    s.center = {0, 0, z};
    return s;
}
Shape Circle(float r) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.radius = r;
    s.trigger = true;
    return s;
}
Shape Poly(std::vector<Vec2> pts) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(pts);
    s.trigger = true;
    return s;
}

const Shape kUnit = BoxShape(1, 1);
const Shape kTriangle = Poly({{0, 0}, {2, 0}, {0, 2}});

const MeetCase kMeetCases[] = {
    {"boxes apart", {kUnit, {0, 0, 0}}, {kUnit, {1.2f, 0, 0}}, false},
    {"boxes only touching edges", {kUnit, {0, 0, 0}}, {kUnit, {1, 0, 0}}, false},
    {"boxes overlapping a little", {kUnit, {0, 0, 0}}, {kUnit, {0.99f, 0, 0}}, true},
    {"box turned 45 degrees reaches with its corner", {kUnit, {0, 0, 0}}, {kUnit, {1.15f, 0, 0}, 45}, true},
    {"same box unturned does not", {kUnit, {0, 0, 0}}, {kUnit, {1.15f, 0, 0}}, false},
    // Bounding boxes overlap, the turned boxes themselves do not: only the axis test tells.
    {"turned boxes with overlapping bounds", {kUnit, {0, 0, 0}, 45}, {kUnit, {0.75f, 0.75f, 0}, 45}, false},
    {"turned boxes closer", {kUnit, {0, 0, 0}, 45}, {kUnit, {0.65f, 0.65f, 0}, 45}, true},
    {"box stretched by its scale", {kUnit, {0, 0, 0}}, {kUnit, {1.8f, 0, 0}, 0, {3, 1, 1}}, true},
    {"box stretched by its parent", {kUnit, {0, 0, 0}}, {kUnit, {1.4f, 0, 0}, 0, {1, 1, 1}, {2, 1, 1}}, true},
    {"mirrored box", {kUnit, {0, 0, 0}}, {kUnit, {0.9f, 0, 0}, 0, {-1, 1, 1}}, true},
    {"box of no size", {kUnit, {0, 0, 0}}, {BoxShape(0, 0), {0, 0, 0}}, false},
    {"circle near a box corner", {kUnit, {0, 0, 0}}, {Circle(0.5f), {0.9f, 0.9f, 0}}, false},
    {"circle over a box side", {kUnit, {0, 0, 0}}, {Circle(0.5f), {0.95f, 0, 0}}, true},
    {"circle near a triangle's long side", {kTriangle, {0, 0, 0}}, {Circle(0.5f), {1.4f, 1.4f, 0}}, false},
    {"circle over a triangle's long side", {kTriangle, {0, 0, 0}}, {Circle(0.5f), {1.3f, 1.3f, 0}}, true},
    {"circles overlapping", {Circle(0.5f), {0, 0, 0}}, {Circle(0.5f), {0.99f, 0, 0}}, true},
    {"circles touching", {Circle(0.5f), {0, 0, 0}}, {Circle(0.5f), {1, 0, 0}}, false},
    {"circle grown by its larger scale",
     {Circle(0.5f), {0, 0, 0}},
     {Circle(0.5f), {0, 1.9f, 0}, 0, {1, 3, 1}},
     true},
    {"triangle and box apart across the long side", {kTriangle, {0, 0, 0}}, {kUnit, {1.6f, 1.6f, 0}}, false},
    {"triangle and box", {kTriangle, {0, 0, 0}}, {kUnit, {1.4f, 1.4f, 0}}, true},
    {"polygon drawn clockwise", {Poly({{0, 2}, {2, 0}, {0, 0}}), {0, 0, 0}}, {kUnit, {1.4f, 1.4f, 0}}, true},
    // A concave outline is taken as its hull: the notch does not let the box slip in unseen.
    {"concave polygon counts as its hull",
     {Poly({{-1, -1}, {1, -1}, {1, 1}, {0, -0.5f}, {-1, 1}}), {0, 0, 0}},
     {BoxShape(0.2f, 0.2f), {0, 0.7f, 0}},
     true},
    {"polygon of two points", {Poly({{0, 0}, {1, 1}}), {0, 0, 0}}, {kUnit, {0, 0, 0}}, false},
    {"3D boxes overlapping", {Box3(1, 1, 1), {0, 0, 0}}, {Box3(1, 1, 1), {0.5f, 0, 0.5f}}, true},
    {"3D boxes apart in depth", {Box3(1, 1, 1), {0, 0, 0}}, {Box3(1, 1, 1), {0, 0, 1.5f}}, false},
    {"3D box deep through its centre", {Box3(1, 1, 1), {0, 0, 0}}, {Box3(1, 1, 1, 3), {0, 0, -2.5f}}, true},
    {"3D box turned about z", {Box3(1, 1, 1), {0, 0, 0}}, {Box3(1, 1, 1), {1.15f, 0, 0}, 45}, true},
    {"2D box never meets a 3D box", {kUnit, {0, 0, 0}}, {Box3(1, 1, 1), {0, 0, 0}}, false},
    {"2D circle never meets a 3D box", {Circle(1), {0, 0, 0}}, {Box3(1, 1, 1), {0, 0, 0}}, false},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const MeetCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapesMeet : public ::testing::TestWithParam<MeetCase> {};

Object& Place(World& w, const std::string& name, const Placement& p) {
    ObjectId parent;
    if (!(p.parentScale == Vec3{1, 1, 1})) {
        Object& holder = w.Create(name + "Parent");
        holder.SetLocalScale(p.parentScale);
        parent = holder.id();
    }
    Object& o = w.Create(name, parent);
    o.SetWorldPosition(p.position);
    o.SetLocalRotation({0, 0, p.rotation});
    o.SetLocalScale(p.scale);
    o.AddShape(p.shape);
    o.Add<Recorder>();
    return o;
}

TEST_P(ShapesMeet, OverlapsAndContactsAgree) {
    const MeetCase& c = GetParam();
    World world;
    Physics physics(world);
    Object& a = Place(world, "A", c.a);
    Object& b = Place(world, "B", c.b);
    EXPECT_EQ(physics.Overlaps(a, b), c.meet);
    EXPECT_EQ(physics.Overlaps(b, a), c.meet);
    physics.FixedStep(kFixedStepTicks);
    EXPECT_EQ(a.Get<Recorder>()->Count(Kind::Begin), c.meet ? 1 : 0);
    EXPECT_EQ(b.Get<Recorder>()->Count(Kind::Begin), c.meet ? 1 : 0);
    EXPECT_EQ(physics.ContactCount(), c.meet ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShapesMeet, ::testing::ValuesIn(kMeetCases), [](const auto& param) {
    std::string n = param.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(ShapeInWorld, GivesTheTurnedCornersAndTheCircle) {
    World world;
    Physics physics(world);
    Object& box = world.Create("Box");
    box.SetLocalPosition({2, 1, 0});
    box.SetLocalRotation({0, 0, 90});
    box.SetLocalScale({-1, 1, 1});  // mirrored: the outline still winds counter-clockwise
    box.AddShape(BoxShape(2, 1));
    auto w = physics.ShapeInWorld(box);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->outline.size(), 4u);
    float area2 = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        Vec2 p = w->outline[i], q = w->outline[(i + 1) % 4];
        area2 += p.x * q.y - q.x * p.y;
    }
    EXPECT_NEAR(area2, 4.0f, 1e-4f);  // twice the area of a 2 x 1 box, positive: counter-clockwise
    EXPECT_NEAR(w->min.x, 1.5f, 1e-5f);
    EXPECT_NEAR(w->max.x, 2.5f, 1e-5f);
    EXPECT_NEAR(w->min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(w->max.y, 2.0f, 1e-5f);

    Object& ball = world.Create("Ball");
    ball.SetLocalPosition({-1, 0, 0});
    ball.SetLocalScale({2, 1, 1});
    ball.AddShape(Circle(0.5f));
    auto c = physics.ShapeInWorld(ball);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->radius, 1.0f);
    EXPECT_EQ(c->center, (Vec2{-1, 0}));
    EXPECT_EQ(c->outline.size(), 24u);

    EXPECT_FALSE(physics.ShapeInWorld(world.Create("Bare")));
}

TEST_F(ContactsTest, ShapeThatIsNotANumberMeetsNothingAndIsReportedOnce) {
    Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0, 0, 0}, BoxShape(1, 1));
    b.SetLocalPosition({NAN, 0, 0});
    TakeLogLines();
    Step(3);
    EXPECT_EQ(physics.ContactCount(), 0u);
    EXPECT_TRUE(Rec(b).heard.empty());
    EXPECT_EQ(TakeLogLines().size(), 1u);
}

// [SECTION] What ends a contact ------------------------------------------------------------------------

TEST_F(ContactsTest, DisablingAShapeEndsTheContactAndStartsNoNewOne) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Make("C", {-0.5f, 0, 0}, BoxShape(1, 1));
    Step();
    a.shape->enabled = false;
    Step(3);
    EXPECT_EQ(Rec(a).heard,
              (std::vector<Heard>{
                  {Kind::Begin, "B", 1}, {Kind::Begin, "C", 1}, {Kind::End, "B", 2}, {Kind::End, "C", 2}}));
    EXPECT_EQ(Rec(b).heard, (std::vector<Heard>{{Kind::Begin, "A", 1}, {Kind::End, "A", 2}}));
    EXPECT_EQ(physics.ContactCount(), 0u);
    a.shape->enabled = true;  // enabled again while still overlapping: a fresh contact
    Step();
    EXPECT_EQ(Rec(b).heard.back(), (Heard{Kind::Begin, "A", 5}));
}

TEST_F(ContactsTest, ReplacingAShapeEndsTheOldContactBeforeTheNewOneBegins) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Step();
    a.AddShape(BoxShape(2, 2));
    Step();
    EXPECT_EQ(Rec(b).heard,
              (std::vector<Heard>{{Kind::Begin, "A", 1}, {Kind::End, "A", 2}, {Kind::Begin, "A", 2}}));
    EXPECT_EQ(physics.ContactCount(), 1u);
}

TEST_F(ContactsTest, ShapeAssignedDirectlyStillCountsAsNew) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Step();
    a.shape = BoxShape(2, 2);  // without AddShape, so no serial yet
    Step();
    EXPECT_EQ(Rec(b).Count(Kind::End), 1);
    EXPECT_EQ(Rec(b).Count(Kind::Begin), 2);
}

TEST_F(ContactsTest, DeactivatedObjectEndsItsContactsAndHearsNothing) {
    Object& parent = world.Create("Parent");
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    a.SetParent(parent.id());
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Step();
    parent.SetActive(false);
    Step();
    EXPECT_EQ(Rec(b).heard.back(), (Heard{Kind::End, "A", 2}));
    EXPECT_EQ(Rec(a).heard, (std::vector<Heard>{{Kind::Begin, "B", 1}}));
    parent.SetActive(true);
    Step();
    EXPECT_EQ(Rec(a).heard.back(), (Heard{Kind::Begin, "B", 3}));
}

TEST_F(ContactsTest, RemovedObjectEndsSilentlyOnceFreed) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Step();
    world.Destroy(b.id());
    world.FlushRemovals();
    Step();  // freed at the end of the previous frame: there is no one to name as the other side
    EXPECT_EQ(Rec(a).heard, (std::vector<Heard>{{Kind::Begin, "B", 1}}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(ContactsTest, ObjectMarkedForRemovalEndsAtTheNextStepOfTheSameFrame) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Object& b = Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    physics.FixedStep(kFixedStepTicks);
    world.Destroy(b.id());
    physics.FixedStep(kFixedStepTicks);  // two fixed steps in one long frame; b still exists
    EXPECT_EQ(Rec(a).heard.back().kind, Kind::End);
    EXPECT_EQ(Rec(b).heard.back().kind, Kind::End);
    world.FlushRemovals();
    physics.FixedStep(kFixedStepTicks);
    EXPECT_EQ(Rec(a).heard.size(), 2u);
}

// [SECTION] Callbacks that change the world ------------------------------------------------------------

TEST_F(ContactsTest, CallbackDestroyingTheOtherObjectIsSafe) {
    Object& gift = Make("Gift", {0.5f, 0, 0}, BoxShape(1, 1));
    Object& baby = Make("Baby", {0, 0, 0}, BoxShape(1, 1));
    Rec(baby).react = [this](Recorder&, Kind k, Object& other) {
        if (k == Kind::Begin) world.Destroy(other.id());
    };
    ObjectId giftId = gift.id();
    Step(3);
    EXPECT_EQ(world.Get(giftId), nullptr);
    EXPECT_EQ(Rec(baby).heard, (std::vector<Heard>{{Kind::Begin, "Gift", 1}}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(ContactsTest, TargetThatUsesUpTheToolStopsOtherTargetsHearingIt) {
    // Two stains under one sponge in the same step: the first one to hear the sponge disables its shape
    // so it counts once; the second must not count it too, nor hear an end for a begin it never had.
    Object& first = Make("First", {-0.3f, 0, 0}, BoxShape(0.5f, 1));
    Object& second = Make("Second", {0.3f, 0, 0}, BoxShape(0.5f, 1));
    Object& sponge = world.Create("Sponge");
    sponge.AddShape(BoxShape(1, 1, false));
    sponge.Add<Recorder>();
    auto useUp = [](Recorder&, Kind k, Object& other) {
        if (k == Kind::Begin && other.shape) other.shape->enabled = false;
    };
    Rec(first).react = useUp;
    Rec(second).react = useUp;
    Step();
    EXPECT_EQ(physics.ContactCount(), 1u);  // the contact no one heard of is forgotten at once
    EXPECT_EQ(physics.InContact(first, sponge) + physics.InContact(second, sponge), 1);
    Step(2);
    int begins = Rec(first).Count(Kind::Begin) + Rec(second).Count(Kind::Begin);
    int ends = Rec(first).Count(Kind::End) + Rec(second).Count(Kind::End);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Rec(sponge).heard.empty());  // its shape went before its turn came
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(ContactsTest, CallbackMakingManyObjectsAndRemovingShapesIsSafe) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    ObjectId aId = a.id();
    Rec(a).react = [this, aId](Recorder& self, Kind k, Object& other) {
        if (k != Kind::Begin || other.name != "B") return;
        // Grows the world's storage under the physics' feet, then drops both shapes of the pair.
        for (int i = 0; i < 200; ++i) world.Create("Spawn" + std::to_string(i)).AddShape(BoxShape(1, 1));
        other.RemoveShape();
        world.Get(aId)->RemoveShape();
        self.object().Add<Recorder>();
    };
    Step();
    EXPECT_EQ(physics.ContactCount(), 1u);  // the A-B contact began; it ends next step
    Step();
    // A and B lost their shapes; the 200 spawned boxes all overlap one another.
    EXPECT_EQ(physics.ContactCount(), 200u * 199u / 2u);
    EXPECT_EQ(Rec(a).heard.back(), (Heard{Kind::End, "B", 2}));
}

TEST_F(ContactsTest, StepAskedForFromACallbackIsRefused) {
    Object& a = Make("A", {0, 0, 0}, BoxShape(1, 1));
    Make("B", {0.5f, 0, 0}, BoxShape(1, 1));
    Rec(a).react = [this](Recorder&, Kind, Object&) { physics.FixedStep(kFixedStepTicks); };
    Step(2);
    EXPECT_EQ(Rec(a).heard.size(), 2u);  // a begin and a stay, no nested steps
}

}  // namespace
}  // namespace cc
