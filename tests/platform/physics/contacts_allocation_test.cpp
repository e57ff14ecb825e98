// Hundreds of moving shapes must not cost a heap allocation per fixed step once the buffers have grown:
// the busiest scenes step physics every 0.02 s. This file replaces the global allocator to count calls,
// so it is an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"
#include "support/count_allocations.h"

namespace cc {
namespace {

struct Listener : Component {
    long heard = 0;
    void OnContactBegin(Object&) override { ++heard; }
    void OnContactStay(Object&) override { ++heard; }
    void OnContactEnd(Object&) override { ++heard; }
};

TEST(ContactsAllocation, SteadyStepsAllocateNothing) {
    World world;
    Physics physics(world);
    constexpr int kShapes = 500;
    constexpr int kPeriod = 60;  // every shape is back where it started after this many steps
    std::vector<Object*> objects;
    for (int i = 0; i < kShapes; ++i) {
        Object& o = world.Create("Shape");
        Shape s;
        s.kind = i % 3 == 0 ? ShapeKind::Circle : (i % 3 == 1 ? ShapeKind::Box : ShapeKind::Polygon);
        s.size = {0.4f, 0.3f, 1};
        s.radius = 0.2f;
        s.points = {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0, 0.25f}};
        s.trigger = true;
        o.AddShape(s);
        o.SetLocalRotation({0, 0, static_cast<float>(i * 7)});
        o.Add<Listener>();
        objects.push_back(&o);
    }
    Object& baby = world.Create("Baby");  // a body resting on one of them takes the ground search too
    Shape feet;
    feet.size = {0.5f, 0.5f, 1};
    baby.AddShape(feet);
    baby.body = RigidBody{};
    Object& ground = world.Create("Ground");
    Shape floor;
    floor.size = {20, 1, 1};
    ground.AddShape(floor);
    ground.SetLocalPosition({0, -6, 0});
    baby.SetLocalPosition({0, -5.25f, 0});

    auto step = [&](int t) {
        for (int i = 0; i < kShapes; ++i) {
            float phase = 6.2831853f * static_cast<float>((t + i) % kPeriod) / kPeriod;
            float x = -9 + 18 * static_cast<float>(i) / kShapes + std::cos(phase);
            float y = -4 + 8 * static_cast<float>((i * 37) % kShapes) / kShapes + std::sin(phase);
            objects[i]->SetLocalPosition({x, y, 0});
        }
        physics.FixedStep(kFixedStepTicks);
    };
    for (int t = 0; t < 2 * kPeriod; ++t) step(t);  // let every buffer reach its size
    long before = cctest::g_allocations.load();
    for (int t = 0; t < 2 * kPeriod; ++t) step(t);
    EXPECT_EQ(cctest::g_allocations.load() - before, 0);
    EXPECT_GT(physics.ContactCount(), 0u);
    EXPECT_TRUE(baby.body->grounded);
    EXPECT_GT(objects[0]->Get<Listener>()->heard, 0);
}

}  // namespace
}  // namespace cc
