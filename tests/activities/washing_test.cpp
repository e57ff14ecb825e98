// The washing on its real scene file: what the validator asks of the scene data, a cloth left over when
// the basket leaves, the powder that pours once, the targets' guards, and the machine's loops.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/home/washing.h"
#include "activities/home/washing_tools.h"
#include "core/game_manager.h"
#include "kit/wallet.h"
#include "platform/input/input.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/units.h"
#include "support/scene_test.h"

namespace {

// The helpers are public because the case lambdas receive a Washing&. A test body is a member of a
// derived class, and C++ refuses it a protected member through a reference to the base.
class Washing : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("ClothWashing");
        washing = game::CloseWashing::instance.get();
        ASSERT_NE(washing, nullptr);
    }
    /// Runs the frames `seconds` of game time take.
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    bool Has(const std::vector<std::string>& problems, const std::string& part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }
    /// A seventh dirty cloth in the basket, listed with the others.
    cc::Object& SeventhCloth() {
        cc::Object& sixth = Obj("Laundry/Basket/suit6");
        // The copy shares the sixth cloth's parent, so it travels with the basket, and gets its
        // own name so that paths can tell the two apart. It joins the suit list before BasketCome
        // runs, and so becomes draggable like the others.
        cc::Object& seventh = rt.world().Instantiate(sixth, sixth.parent());
        seventh.name = "suit7";
        seventh.SetLocalPosition({0, 2.1f, 0});
        washing->suit.emplace_back(&seventh);
        return seventh;
    }

    game::CloseWashing* washing = nullptr;
};

TEST_F(Washing, TheValidatorAsksForSixClothesAndEveryPlaceAndPicture) {
    EXPECT_EQ(washing->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Washing&)> breakIt;
        const char* message;  // a part of one of the messages
    };
    const Case cases[] = {
        {"a seventh dirty cloth", [](Washing& t) { t.SeventhCloth(); }, "the drum takes exactly 6"},
        {"a cloth without its place in the drum",
         [](Washing& t) { t.Obj("Laundry/Machine/Drum/suit3a").name = "suit3b"; }, "'suit3a'"},
        {"a peg without its place", [](Washing& t) { t.Obj("Laundry/Yard/Line/pin4a").name = "pin4b"; },
         "'pin4a'"},
        {"a washed picture missing",
         [](Washing& t) {
             t.rt.scenes().loadOptions.resourceKnown = [](std::string_view, std::string_view name) {
                 return name != "Suit/5";
             };
         },
         "'Suit/5'"},
        {"a hint missing", [](Washing& t) { t.Obj("Laundry/Arrow5").name = "Arrow7"; }, "'Arrow5'"},
    };
    // The resource check belongs to the runtime, not to the scene, so loading the scene again does
    // not undo the case that replaces it. It is put back before SetUp, while SetUp itself undoes
    // the renames and the extra cloth.
    const auto known = rt.scenes().loadOptions.resourceKnown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt.scenes().loadOptions.resourceKnown = known;
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = washing->Problems();
        // Stops here on an empty list, because the failure text below reads problems[0].
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(Has(problems, c.message)) << problems[0];
    }
}

TEST_F(Washing, AClothLeftInTheBasketCannotBePickedUpOnceTheBasketLeaves) {
    cc::Object& seventh = SeventhCloth();
    washing->BasketCome();
    Wait(0.6f);
    ASSERT_NE(seventh.Get<game::DecorationDrag>(), nullptr) << "seven clothes can be dragged";
    // A copy of the resting position, taken before the drag moves the cloth; both the press and
    // the move are worked out from it.
    cc::Vec3 home = seventh.worldPosition();
    // The seventh is held half-way when the sixth goes in.
    rt.input().QueueDown(cc::WorldToScreen(home));
    Frames(1);
    rt.input().QueueMove(cc::WorldToScreen(home + cc::Vec3{-1, 0.5f, 0}));
    Frames(1);
    ASSERT_EQ(seventh.sprite->sortingOrder, 400);
    // Stands for five clothes already in the drum, so that placing one more brings suitno to 6 and
    // sends the basket away.
    game::GameManager::Instance().suitno = 5;
    game::DecorationDrag* sixth = Obj("Laundry/Basket/suit6").Get<game::DecorationDrag>();
    ASSERT_NE(sixth, nullptr);
    cc::Object& place = Obj("Laundry/Machine/Drum/suit6a");
    cc::Object& cloth = Obj("Laundry/Basket/suit6");
    // These events go straight to the sixth cloth's component. The input queue cannot be used for
    // it, as its one finger is still down on the seventh.
    sixth->OnPointerDown({{}, cloth.worldPosition()});
    sixth->OnDrag({{}, place.worldPosition()});  // placed, and the basket is sent away
    EXPECT_EQ(game::GameManager::Instance().suitno, 6);
    Frames(1);
    // The finger has not been lifted yet: the drag must be ended by the basket's leaving, not by a
    // release. The release queued further down then finds nothing to drop.
    EXPECT_EQ(seventh.Get<game::DecorationDrag>(), nullptr);
    EXPECT_FALSE(seventh.shape.has_value());
    // Back in its place in the basket (which has started to leave).
    EXPECT_NEAR(seventh.localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(seventh.localPosition().y, 2.1f, 1e-4f);
    EXPECT_EQ(seventh.sprite->sortingOrder, 6) << "its resting order back";
    rt.input().QueueUp();
    Wait(1.1f);
    EXPECT_EQ(seventh.parent(), Obj("Laundry/Basket").id()) << "it left with the basket";
    EXPECT_GT(seventh.worldPosition().x, 9.6f) << "off the screen";
}

TEST_F(Washing, ThePowderPoursOnceWhetherDraggedOrTapped) {
    cc::Object& box = Obj("Laundry/WashingPowder");
    game::PowderCol* drawer = Obj("Laundry/Machine/PowederCol").Get<game::PowderCol>();
    ASSERT_NE(drawer, nullptr);
    drawer->OnContactBegin(box);
    int tweens = rt.motion().CountOf(box);
    EXPECT_EQ(tweens, 1) << "the tilt";
    EXPECT_EQ(box.Get<game::WashingDrag>(), nullptr) << "the finger lets go of a pouring box";
    EXPECT_TRUE(Obj("Laundry/Machine/Drawer2").activeSelf()) << "the drawer opens with it";
    // Three more attempts while the box is already tilting: the direct call, a second contact and
    // the drawer's opening. A second pour would show as an additional tween on the box.
    drawer->surfADD();
    drawer->OnContactBegin(box);
    washing->DrawerOpen();
    EXPECT_EQ(rt.motion().CountOf(box), tweens);
    Wait(4.0f);
    EXPECT_EQ(box.localPosition(), (cc::Vec3{1894, 227, 0}));
    EXPECT_TRUE(Obj("Laundry/Machine/Drawer2").button->interactable);
}

TEST_F(Washing, TargetsActOnlyOnTheirOwnObjectAndTheExpectedTag) {
    struct Case {
        const char* what;
        const char* target;     // the target's object
        const char* renamedTo;  // its own name changed, or null
        const char* otherTag;
    };
    const Case cases[] = {
        {"basket, a cloth of another tag", "Laundry/Basket2/SuitCol", nullptr, "Gel"},
        {"basket renamed", "Laundry/Basket2/SuitCol", "Basket", "suit"},
        {"drawer, another tag", "Laundry/Machine/PowederCol", nullptr, "suit"},
        {"drawer renamed", "Laundry/Machine/PowederCol", "PowderCol", "Gel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cc::Object& target = Obj(c.target);
        // The renamed cases keep the tag the target expects, and the other cases keep the target's
        // name, so each case can be refused by one guard alone. Even "PowderCol" is refused: the
        // name has to match the scene's spelling "PowederCol".
        if (c.renamedTo) target.name = c.renamedTo;
        cc::Object& cloth = Obj("Laundry/Machine/Drum/suit2a");
        cloth.tag = c.otherTag;
        // Gives the cloth a shape to lose, without which the check below that it still has one
        // could not hold.
        cloth.AddShape({});
        // Sends the contact to every component of the target, so one loop serves both the basket's
        // and the drawer's type. All checks run for both kinds.
        for (auto& comp : target.components()) comp->OnContactBegin(cloth);
        EXPECT_EQ(washing->suitcount, 0);
        EXPECT_TRUE(cloth.shape.has_value());
        EXPECT_EQ(rt.motion().CountOf(Obj("Laundry/WashingPowder")), 0);
        EXPECT_FALSE(Obj("Laundry/Machine/Drawer2").activeSelf());
    }
}

TEST_F(Washing, TheMachineBuzzesUntilStoppedAndTheWalletKeepsShowingCoins) {
    auto& buzz = *rt.services().vibration;
    washing->OnMachine();
    Wait(1.0f);
    // One second holds about five rounds of two buzzes, hence at least 10. A round is one buzz of
    // the default length followed by one of 50.
    std::size_t during = buzz.lengths().size();
    EXPECT_GE(during, 10u) << "two buzzes every 0.2 s";
    EXPECT_EQ(buzz.lengths()[0], cc::kDefaultVibrationMs);
    EXPECT_EQ(buzz.lengths()[1], 50);
    Wait(3.2f);
    washing->OnMachine();
    std::size_t stopped = buzz.lengths().size();
    Wait(1.0f);
    EXPECT_EQ(buzz.lengths().size(), stopped);
    // Written after the machine has stopped, to show that the second press ends the buzzing but
    // not the refresh of the coin text, which picks up the new total within 0.2 s.
    game::kit::WriteKey("TotalCoins", 42);
    Wait(0.2f);
    EXPECT_EQ(Obj("Canvas/Wallet/Coins").text->text, "42");
    // A third press does nothing.
    washing->OnMachine();
    // The third press is still counted; it is the sound that shows the machine did not start
    // again.
    EXPECT_EQ(washing->counter, 3);
    EXPECT_FALSE(Obj("Laundry/Sounds/MachineSound").sound->playing);
}

}  // namespace
