// Rigid bodies: falling under gravity, standing on the ground, a one-off push (the runner's jump).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "platform/log.h"
#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace cc {
namespace {

// Solid by default, because a trigger shape can neither stand nor be stood on. The depth of 1
// starts to matter once a case turns the kind into Box3D.
Shape Box(float w, float h, bool trigger = false, ShapeKind kind = ShapeKind::Box) {
    Shape s;
    s.kind = kind;
    s.size = {w, h, 1};
    s.trigger = trigger;
    return s;
}

class RigidBodyTest : public ::testing::Test {
  protected:
    World world;
    // Declared after the world it refers to, so it is built second and destroyed first.
    Physics physics{world};

    /// A 1 x 1 body whose bottom starts at `bottom`.
    Object& Body(float bottom, float mass = 1, ShapeKind kind = ShapeKind::Box) {
        Object& o = world.Create("Baby");
        // The pivot sits at the centre of the box, half a unit above its bottom.
        o.SetLocalPosition({0, bottom + 0.5f, 0});
        o.AddShape(Box(1, 1, false, kind));
        RigidBody rb;
        rb.mass = mass;
        o.body = rb;
        return o;
    }
    /// A wide ground whose top is at y = 0.
    Object& Ground(Shape s = Box(10, 1)) {
        Object& g = world.Create("Ground");
        // Lowering the centre by half the height keeps the top at y = 0 for any box: a height of 1
        // puts the centre at -0.5.
        g.SetLocalPosition({0, -s.size.y / 2, 0});
        g.AddShape(s);
        return g;
    }
    // Holds only for an unscaled 1 x 1 shape centred on its pivot; a test that moves the shape's
    // centre has to read worldPosition itself.
    float Bottom(const Object& o) { return o.worldPosition().y - 0.5f; }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) physics.FixedStep(kFixedStepTicks);
    }
};

TEST_F(RigidBodyTest, FallsUnderGravity) {
    Object& baby = Body(0);
    Step(50);  // one second
    EXPECT_NEAR(baby.body->velocity.y, -9.81f, 1e-3f);
    // Half g t^2 is 4.905; stepping velocity before position adds half a step's worth (about 0.1).
    EXPECT_GT(-Bottom(baby), 4.9f);
    // Fifty steps of 0.02 s add up to 9.81 * 0.0004 * 1275 = 5.003. Moving before updating the
    // velocity would give about 4.81 and miss the lower bound.
    EXPECT_LT(-Bottom(baby), 5.01f);
    EXPECT_FALSE(baby.body->grounded);
}

TEST_F(RigidBodyTest, FallsOntoTheGroundAndStaysThere) {
    Ground();
    // A fall of 3 units takes about 39 steps, so 60 leave time to land and settle.
    Object& baby = Body(3);
    Step(60);
    EXPECT_TRUE(baby.body->grounded);
    EXPECT_NEAR(Bottom(baby), 0.0f, 1e-5f);
    // Exactly zero: a body held by the ground must not gather speed from gravity step after step.
    EXPECT_EQ(baby.body->velocity.y, 0.0f);
    const float rest = baby.worldPosition().y;
    Step(500);
    EXPECT_TRUE(baby.body->grounded);
    EXPECT_NEAR(baby.worldPosition().y, rest, 1e-5f);  // no sinking, no creeping
    EXPECT_EQ(physics.ContactCount(), 0u);             // resting on the ground is touching it, not a contact
}

TEST_F(RigidBodyTest, OneOffForceJumpsAndTheBodyLandsAgain) {
    Ground();
    Object& baby = Body(0, 50);
    // Settles the body first, so that the push starts from a standing state.
    Step();
    ASSERT_TRUE(baby.body->grounded);
    physics.AddForce(baby, {0, 400, 0});  // 400 / 50 = 8 units per second up
    // The push changes the velocity at once, before any step runs, and is divided by the mass but
    // not multiplied by the step time.
    EXPECT_FLOAT_EQ(baby.body->velocity.y, 8.0f);
    float peak = 0;
    int landed = 0;
    // The cap of 200 ends the loop if the body never lands; landed then stays 0 and fails the
    // lower bound below.
    for (int step = 1; step <= 200 && !landed; ++step) {
        Step();
        peak = std::max(peak, Bottom(baby));
        // The first step is not accepted as a landing, since the body has only just left the
        // ground.
        if (step > 1 && baby.body->grounded) landed = step;
    }
    // The ideal height is 3.26; taking gravity off before each move lowers the stepped peak to
    // about 3.18, which the tolerance covers.
    EXPECT_NEAR(peak, 8.0f * 8.0f / (2 * 9.81f), 0.15f);
    // Up and down again takes 2 v / g = 1.63 s, about 82 steps.
    EXPECT_GE(landed, 79);
    EXPECT_LE(landed, 84);
    EXPECT_NEAR(Bottom(baby), 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, GroundIsFoundWhereTheBodyStandsNotWhereItsPivotIs) {
    Ground();
    Object& baby = Body(2);
    baby.shape->center = {0, -1, 0};  // the feet hang one unit below the pivot
    Step(60);
    EXPECT_TRUE(baby.body->grounded);
    // With its centre moved down by 1, the box reaches 1.5 below the pivot, so the pivot rests at
    // 1.5 instead of the usual 0.5.
    EXPECT_NEAR(baby.worldPosition().y, 1.5f, 1e-5f);
}

TEST_F(RigidBodyTest, BodyPlacedPartlySunkIsLiftedOntoTheGround) {
    Ground();
    Object& baby = Body(-0.3f);
    Step();
    EXPECT_TRUE(baby.body->grounded);
    EXPECT_NEAR(Bottom(baby), 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, JumpingUpThroughAPlatformIsNotCaughtByIt) {
    Object& platform = world.Create("Platform");
    platform.SetLocalPosition({0, 1, 0});
    // The platform spans y = 0.9 to 1.1 and the body's top starts at 1, so the two overlap from
    // the start.
    platform.AddShape(Box(4, 0.2f));
    Object& baby = Body(0);
    baby.body->useGravity = false;
    physics.AddForce(baby, {0, 5, 0});
    Step(50);
    // Without gravity, 5 units per second for one second gives exactly this height; being caught
    // or slowed on the way would leave it lower.
    EXPECT_NEAR(Bottom(baby), 5.0f, 1e-3f);
}

TEST_F(RigidBodyTest, WalksOffTheEdgeAndFalls) {
    Ground(Box(2, 1));
    Object& baby = Body(0);
    Step();
    ASSERT_TRUE(baby.body->grounded);
    // At 0.1 units a step the body clears the edge once its pivot passes x = 1.5, after about 15
    // steps. The other 25 are enough to fall more than a unit.
    baby.body->velocity.x = 5;
    Step(40);
    EXPECT_FALSE(baby.body->grounded);
    EXPECT_LT(Bottom(baby), -0.5f);
}

// One variation on a body above a ground: setup changes the finished pair before the first step,
// and stands tells whether the ground must then hold the body.
struct GroundCase {
    const char* name;
    std::function<void(World&, Object& body, Object& ground)> setup;
    bool stands;
};

const GroundCase kGroundCases[] = {
    {"solid box", [](World&, Object&, Object&) {}, true},
    {"trigger lets it through", [](World&, Object&, Object& g) { g.shape->trigger = true; }, false},
    {"disabled shape lets it through", [](World&, Object&, Object& g) { g.shape->enabled = false; }, false},
    {"inactive ground lets it through", [](World&, Object&, Object& g) { g.SetActive(false); }, false},
    {"circle ground",
     [](World&, Object&, Object& g) {
         // Replaces the box. A radius of 0.5 around y = -0.5 puts the top at 0 again, so the
         // expected resting height is unchanged.
         g.AddShape(Shape{ShapeKind::Circle, true, false, {}, {}, 0.5f});
     },
     true},
    {"3D body passes a 2D ground", [](World&, Object& b, Object&) { b.shape->kind = ShapeKind::Box3D; },
     false},
    {"3D body on a 3D ground",
     [](World&, Object& b, Object& g) {
         b.shape->kind = ShapeKind::Box3D;
         g.shape->kind = ShapeKind::Box3D;
     },
     true},
    {"3D ground beside it in depth",
     [](World&, Object& b, Object& g) {
         b.shape->kind = ShapeKind::Box3D;
         g.shape->kind = ShapeKind::Box3D;
         // Only the depth differs: the ground covers z = 2.5 to 3.5, the body -0.5 to 0.5.
         g.SetLocalPosition({0, -0.5f, 3});
     },
     false},
    {"its own child is no ground", [](World&, Object& b, Object& g) { g.SetParent(b.id()); }, false},
    {"body with a trigger shape falls", [](World&, Object& b, Object&) { b.shape->trigger = true; }, false},
    {"body without a shape falls", [](World&, Object& b, Object&) { b.RemoveShape(); }, false},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const GroundCase& c, std::ostream* os) {
    *os << c.name;
}

class GroundHolds : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundHolds, OrLetsTheBodyFall) {
    World world;
    Physics physics(world);
    Object& ground = world.Create("Ground");
    ground.SetLocalPosition({0, -0.5f, 0});
    ground.AddShape(Box(10, 1));
    Object& body = world.Create("Body");
    body.SetLocalPosition({0, 1.5f, 0});
    body.AddShape(Box(1, 1));
    body.body = RigidBody{};
    // Runs last, because the cases edit shapes that must already be there.
    GetParam().setup(world, body, ground);
    // The body starts one unit above the ground and reaches it in about 23 steps. With nothing to
    // hold it, it falls about 5 units, to y = -3.5, well below the limit checked for falling.
    for (int i = 0; i < 50; ++i) physics.FixedStep(kFixedStepTicks);
    EXPECT_EQ(body.body->grounded, GetParam().stands);
    if (GetParam().stands)
        EXPECT_NEAR(body.worldPosition().y, 0.5f, 1e-5f);
    else
        EXPECT_LT(body.worldPosition().y, -2.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundHolds, ::testing::ValuesIn(kGroundCases), [](const auto& param) {
    std::string n = param.param.name;
    // Test names may hold only letters, digits and underscores, so case names must still differ
    // after this replacement.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(RigidBodyTest, ChildTriggerMovesWithTheBodyAndMeetsWhatItReaches) {
    // The runner's baby: a body with a trigger area under it that collects a gift hanging above.
    Ground();
    Object& baby = Body(0, 50);
    Object& area = world.Create("BabyCollider", baby.id());
    area.AddShape(Box(0.8f, 0.8f, true));
    Object& gift = world.Create("Gift");
    gift.SetLocalPosition({0, 2.5f, 0});
    gift.AddShape(Box(0.5f, 0.5f, true));
    Step();
    // At rest the area's top is at 0.9 and the gift's bottom at 2.25, so only the jump can bring
    // them together.
    EXPECT_FALSE(physics.InContact(area, gift));
    physics.AddForce(baby, {0, 400, 0});
    bool met = false;
    for (int i = 0; i < 100; ++i) {
        Step();
        // Remembered across steps, because the contact is over again by the time the body has
        // landed.
        met = met || physics.InContact(area, gift);
    }
    EXPECT_TRUE(met);
    EXPECT_TRUE(baby.body->grounded);
}

TEST_F(RigidBodyTest, KinematicAndGravityFreeBodiesStayPut) {
    Object& still = Body(1);
    still.body->kinematic = true;
    Object& floating = Body(1);
    floating.body->gravityScale = 0;
    Object& off = Body(1);
    off.body->useGravity = false;
    Step(20);
    // With no ground below, 20 steps of gravity would have dropped a body by about 0.8.
    for (Object* o : {&still, &floating, &off}) EXPECT_FLOAT_EQ(Bottom(*o), 1.0f);
}

TEST_F(RigidBodyTest, GravityIsOneSettingForAllBodies) {
    Object& baby = Body(0);
    physics.gravity = {0, -2, 0};
    baby.body->gravityScale = 0.5f;
    Step(50);
    // The body's scale multiplies the shared setting: -2 * 0.5 over one second.
    EXPECT_NEAR(baby.body->velocity.y, -1.0f, 1e-4f);
}

TEST_F(RigidBodyTest, ForcesThatCannotApplyAreRefusedWithAWarning) {
    Object& none = world.Create("NoBody");
    Object& still = Body(0);
    still.body->kinematic = true;
    Object& weightless = Body(0, 0);
    Object& fine = Body(0, 2);
    // Empties the log, so the count below covers just the four refused calls.
    TakeLogLines();
    physics.AddForce(none, {0, 1, 0});
    physics.AddForce(still, {0, 1, 0});
    physics.AddForce(weightless, {0, 1, 0});
    physics.AddForce(fine, {0, NAN, 0});
    EXPECT_EQ(TakeLogLines().size(), 4u);
    EXPECT_FALSE(none.body);
    EXPECT_EQ(still.body->velocity, Vec3{});
    EXPECT_EQ(weightless.body->velocity, Vec3{});
    EXPECT_EQ(fine.body->velocity, Vec3{});
    // The refused push left the body usable: {2, 4} over a mass of 2 gives {1, 2}.
    physics.AddForce(fine, {2, 4, 0});
    EXPECT_EQ(fine.body->velocity, (Vec3{1, 2, 0}));
}

TEST_F(RigidBodyTest, VelocitySetToNotANumberIsReset) {
    Object& baby = Body(0);
    baby.body->velocity = {NAN, 0, 0};
    Step();
    EXPECT_TRUE(std::isfinite(baby.worldPosition().x));
    // The bad velocity must be dropped before the move; once in the position, a NaN would survive
    // every later addition.
    EXPECT_EQ(baby.worldPosition().x, 0.0f);
}

}  // namespace
}  // namespace cc
