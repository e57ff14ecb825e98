// Contacts budget: 500 moving trigger shapes (boxes and circles) per 0.02 s fixed step, in our physics
// beside a Box2D sensor world doing the same work. Ours must be at least as fast.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace {

constexpr int kShapes = 500;
constexpr int kPeriod = 120;  // steps for one shape to go once round its little circle
constexpr float kBoxW = 0.4f, kBoxH = 0.3f, kRadius = 0.2f;

bool IsBox(int i) {
    return i % 2 == 0;
}

/// Where shape i stands at step t: spread over the 19.2 x 10.8 screen, each circling on its own phase.
cc::Vec2 Where(int i, int t) {
    float phase = 6.2831853f * static_cast<float>((t + i * 7) % kPeriod) / kPeriod;
    float x = -9.0f + 18.0f * static_cast<float>(i) / kShapes + std::cos(phase);
    float y = -4.5f + 9.0f * static_cast<float>((i * 37) % kShapes) / kShapes + std::sin(phase);
    return {x, y};
}

struct Counter : cc::Component {
    long events = 0;
    void OnContactBegin(cc::Object&) override { ++events; }
    void OnContactStay(cc::Object&) override { ++events; }
    void OnContactEnd(cc::Object&) override { ++events; }
};

void BM_Contacts_Ours(benchmark::State& state) {
    cc::World world;
    cc::Physics physics(world);
    std::vector<cc::ObjectId> ids;
    for (int i = 0; i < kShapes; ++i) {
        cc::Object& o = world.Create("Sensor");
        cc::Shape s;
        s.kind = IsBox(i) ? cc::ShapeKind::Box : cc::ShapeKind::Circle;
        s.size = {kBoxW, kBoxH, 1};
        s.radius = kRadius;
        s.trigger = true;
        o.AddShape(s);
        o.Add<Counter>();
        ids.push_back(o.id());
    }
    int t = 0;
    std::size_t contacts = 0;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            cc::Vec2 p = Where(i, t);
            world.Get(ids[i])->SetLocalPosition({p.x, p.y, 0});
        }
        physics.FixedStep(cc::kFixedStepTicks);
        contacts += physics.ContactCount();
        ++t;
    }
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(t);
}
BENCHMARK(BM_Contacts_Ours)->Unit(benchmark::kMicrosecond);

class Listener : public b2ContactListener {
  public:
    long begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

void BM_Contacts_Box2D(benchmark::State& state) {
    b2World world(b2Vec2(0, 0));
    Listener listener;
    world.SetContactListener(&listener);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < kShapes; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;  // sensors report only when one side is dynamic
        bd.gravityScale = 0;
        bd.allowSleep = false;  // a sleeping body's contacts would not be updated: not the same work
        cc::Vec2 p = Where(i, 0);
        bd.position.Set(p.x, p.y);
        b2Body* body = world.CreateBody(&bd);
        b2PolygonShape box;
        box.SetAsBox(kBoxW / 2, kBoxH / 2);
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef fd;
        fd.shape = IsBox(i) ? static_cast<b2Shape*>(&box) : static_cast<b2Shape*>(&circle);
        fd.isSensor = true;
        body->CreateFixture(&fd);
        bodies.push_back(body);
    }
    int t = 0;
    long contacts = 0;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            cc::Vec2 p = Where(i, t);
            bodies[i]->SetTransform(b2Vec2(p.x, p.y), 0);
        }
        world.Step(0.02f, 8, 3);
        long touching = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
        contacts += touching;
        ++t;
    }
    state.counters["contacts"] = static_cast<double>(contacts) / static_cast<double>(t);
}
BENCHMARK(BM_Contacts_Box2D)->Unit(benchmark::kMicrosecond);

}  // namespace
