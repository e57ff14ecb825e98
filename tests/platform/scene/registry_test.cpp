// The component registry: the runtime's own components, and registrations that repeat or collide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace cc {
namespace {

// Checks that a component registry keeps one stable entry per class and name. The tests fill a
// registry of their own, register again with the same or a clashing pair, and then look types up
// by name and by instance. Duck and Goose differ in their field, so a lookup shows whose
// description was kept.
struct Duck : Component {
    int quacks = 0;
};
struct Goose : Component {
    int honks = 0;
};

void DescribeDuck(Registrar<Duck>& r) {
    r.Field("quacks", &Duck::quacks);
}
void DescribeGoose(Registrar<Goose>& r) {
    r.Field("honks", &Goose::honks);
}

TEST(Registry, RuntimeComponentsRegisterOnceHoweverOftenStartUpRuns) {
    Registry registry;
    RegisterRuntimeComponents(registry);
    const std::vector<std::string> builtins = {"Animator", "Tween", "PathTween", "Probe"};
    // Addresses are kept, not names, because the second registration must leave the same
    // ComponentType objects in place.
    std::vector<const ComponentType*> first;
    for (const std::string& name : builtins) {
        first.push_back(registry.Find(name));
        ASSERT_NE(first.back(), nullptr) << name;
    }
    const std::size_t count = registry.Types().size();

    RegisterRuntimeComponents(registry);  // a second runtime in the same program
    EXPECT_EQ(registry.Types().size(), count);
    for (std::size_t i = 0; i < builtins.size(); ++i)
        EXPECT_EQ(registry.Find(builtins[i]), first[i])
            << "a type that live components point at was replaced";
}

TEST(Registry, ACollidingRegistrationIsRefusedAndTheFirstStays) {
    Registry registry;
    ASSERT_TRUE(registry.Add<Duck>("Duck", &DescribeDuck));
    EXPECT_TRUE(registry.Add<Duck>("Duck", &DescribeDuck)) << "the same class under its own name again";
    EXPECT_FALSE(registry.Add<Goose>("Duck", &DescribeGoose)) << "another class under a taken name";
    EXPECT_FALSE(registry.Add<Duck>("Mallard", &DescribeDuck)) << "a registered class under a second name";

    EXPECT_EQ(registry.Types().size(), 1u);
    EXPECT_EQ(registry.Find("Mallard"), nullptr);
    const ComponentType* duck = registry.Find("Duck");
    ASSERT_NE(duck, nullptr);
    ASSERT_NE(duck->Field("quacks"), nullptr);
    // The refused Goose must not have added its field to the entry that holds the name.
    EXPECT_EQ(duck->Field("honks"), nullptr);
    Duck d;
    EXPECT_EQ(registry.TypeOf(d), duck);
    Goose g;
    // Being refused leaves Goose without a type, so an instance of it resolves to null instead of
    // to Duck.
    EXPECT_EQ(registry.TypeOf(g), nullptr);
}

}  // namespace
}  // namespace cc
