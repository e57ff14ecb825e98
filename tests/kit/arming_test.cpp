// Arming a tool twice leaves it one component and the same shape, so a contact it is in counts once.
#include <gtest/gtest.h>

#include "kit/arming.h"
#include "kit/drag_tool.h"
#include "platform/runtime.h"

namespace {

class CountsCuts : public cc::Component {
  public:
    int cuts = 0;
    void OnContactBegin(cc::Object&) override { ++cuts; }
};

int CutsOn(const cc::Object& o) {
    int total = 0;
    for (const auto& c : o.components())
        if (auto* k = dynamic_cast<CountsCuts*>(c.get())) total += k->cuts;
    return total;
}

TEST(Arming, ReArmingAToolKeepsItsOneComponentAndTheContactItIsIn) {
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    cc::Object& fruit = world.Create("fruit");
    cc::Shape target;
    target.size = {1, 1, 1};
    target.trigger = true;
    fruit.AddShape(target);
    cc::Object& knife = world.Create("knife");

    game::kit::MakeTool<CountsCuts>(knife, {0.5f, 0.5f, 1});
    rt.Step();
    rt.Step();
    ASSERT_EQ(CutsOn(knife), 1);
    const std::uint32_t serial = knife.shape->serial;

    // The step that re-arms the knife after each piece runs again while it rests on the fruit.
    game::kit::MakeTool<CountsCuts>(knife, {0.6f, 0.6f, 1});
    game::kit::AddOnce<CountsCuts>(knife);
    rt.Step();
    rt.Step();
    int components = 0;
    for (const auto& c : knife.components()) components += dynamic_cast<CountsCuts*>(c.get()) ? 1 : 0;
    EXPECT_EQ(components, 1);
    EXPECT_EQ(knife.shape->serial, serial) << "a replaced shape would begin its contacts again";
    EXPECT_FLOAT_EQ(knife.shape->size.x, 0.6f);
    EXPECT_EQ(CutsOn(knife), 1) << "the cut it rests in counts once";

    // A disabled shape is switched back on by arming; a retired tool is armed afresh.
    knife.shape->enabled = false;
    game::kit::ArmShape(knife, {0.6f, 0.6f, 1});
    EXPECT_TRUE(knife.shape->enabled);
    game::kit::RetireTool<CountsCuts>(knife);
    EXPECT_EQ(knife.Get<CountsCuts>(), nullptr);
    EXPECT_NE(game::kit::MakeTool<CountsCuts>(knife, {0.5f, 0.5f, 1}), nullptr);
}

}  // namespace
