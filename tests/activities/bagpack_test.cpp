// The bag packing on its real scene files: things follow the finger one to one under the room's scaled
// root, the bar after six things, the suitcase's advert flag, and the validator's checks (each shown by
// breaking the loaded scene in one place).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/mother/bag_pack.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

using game::BagPack;
using game::BagPackDrag;
using game::Packing;

/// Reference pixels (origin top left, y down) of a world point.
cc::Vec2 Px(cc::Vec3 world) {
    return {world.x * 100 + 960, 540 - world.y * 100};
}

std::vector<std::string> Interstitials(cc::Runtime& rt) {
    std::vector<std::string> out;
    for (const auto& r : rt.services().simulatedAds()->requests())
        if (r.kind == cc::AdKind::Interstitial) out.push_back(r.placement);
    return out;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

class Bag : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("BagPack");
        bag = BagPack::instance.get();
        ASSERT_NE(bag, nullptr);
    }
    BagPack* bag = nullptr;
};

TEST_F(Bag, AThingFollowsTheFingerOneToOneUnderTheScaledRoom) {
    cc::Object& bottle = Obj("Room/Bottle");
    ASSERT_FLOAT_EQ(Obj("Room").lossyScale().x, 0.01f);
    cc::Vec3 start = bottle.worldPosition();
    // Grabbed off its centre, moved 2 units right and 1 down: it keeps the same point under the finger.
    cc::Vec3 grab = start + cc::Vec3{0.3f, -0.2f, 0};
    rt.input().QueueDown(Px(grab));
    Frames(1);
    ASSERT_EQ(rt.input().pressed(), bottle.id());
    rt.input().QueueMove(Px(grab + cc::Vec3{2, -1, 0}));
    Frames(1);
    EXPECT_NEAR(bottle.worldPosition().x, start.x + 2, 0.01f);
    EXPECT_NEAR(bottle.worldPosition().y, start.y - 1, 0.01f);
    rt.input().QueueUp();
    Frames(1);
    EXPECT_NEAR(bottle.worldPosition().x, start.x, 0.001f);
    EXPECT_NEAR(bottle.worldPosition().y, start.y, 0.001f);
}

TEST_F(Bag, SixThingsFillTheBarPastFullAndOpenTheSuitcase) {
    // Each thing is carried onto its ring by its own tool, in packing order; the bar is read before the
    // frame ends and the suitcase replaces the bag.
    std::vector<std::string> order{"Bottle", "Teddy", "Socks", "Soap", "Towel", "Toothbrush"};
    for (const auto& name : order) {
        cc::Object& thing = Obj("Room/" + name);
        auto* tool = thing.Get<BagPackDrag>();
        ASSERT_NE(tool, nullptr) << name;
        ASSERT_TRUE(tool->enabled()) << name << " has its turn";
        cc::Vec3 at = thing.worldPosition();
        tool->OnPointerDown({Px(at), at});
        cc::Vec3 ring = Obj("Room/" + name + "a").worldPosition();
        tool->OnDrag({Px(ring), ring});
        EXPECT_TRUE(tool->placed()) << name;
    }
    EXPECT_EQ(game::GameManager::Instance().bagint, 6);
    EXPECT_FLOAT_EQ(Obj("Canvas/BarBack/Bar").image->fillAmount, 6 * 0.17f);
    EXPECT_GT(Obj("Canvas/BarBack/Bar").image->fillAmount, 1.0f);
    Frames(2);
    EXPECT_EQ(rt.scenes().currentName(), "BagPacking");
    EXPECT_EQ(game::GameManager::Instance().bagint, 0);
}

TEST_F(Bag, TheValidatorNamesWhatThePackingLacks) {
    EXPECT_EQ(bag->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Bag&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"an item short", [](Bag& t) { t.bag->Objects.pop_back(); }, "'Objects' lists 4"},
        {"an outline renamed", [](Bag& t) { t.Obj("Room/Soapa").name = "Soapb"; }, "no outline 'Soapa'"},
        {"a tool gone",
         [](Bag& t) { t.Obj("Room/Teddy").RemoveComponent(*t.Obj("Room/Teddy").Get<BagPackDrag>()); },
         "'Teddy' needs a touch shape and a BagPackDrag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.breakIt(*this);
        Frames(1);
        EXPECT_TRUE(Mentions(bag->Problems(), c.message));
    }
}

class Suitcase : public cctest::SceneTest {
  protected:
    void SetUp() override {
        Start("BagPacking");
        packing = Packing::instance.get();
        ASSERT_NE(packing, nullptr);
    }
    Packing* packing = nullptr;
};

TEST_F(Suitcase, AsksForItsAdvertOnlyWhenTheSceneDataSaysSo) {
    EXPECT_EQ(Interstitials(rt), std::vector<std::string>{});
    packing->oncead = true;
    packing->Start();
    EXPECT_EQ(Interstitials(rt), std::vector<std::string>{"Packing"});
}

TEST_F(Suitcase, TheValidatorCountsTheCasesThingsAndTheirPlaces) {
    EXPECT_EQ(packing->Problems(), std::vector<std::string>{});
    Obj("Room/Booka").name = "Bookb";
    EXPECT_TRUE(Mentions(packing->Problems(), "no outline 'Booka'"));
    cc::Object& comb = Obj("Room/Comb");
    comb.RemoveComponent(*comb.Get<game::PackingDrag>());
    Frames(1);
    EXPECT_TRUE(Mentions(packing->Problems(), "5 items carry a PackingDrag"));
}

}  // namespace
