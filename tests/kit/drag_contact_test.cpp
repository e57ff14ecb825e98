// Drag tools and contact targets: the contract's variants, the strict outline test, graded work in
// 32-bit steps and deliveries.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"
#include "platform/units.h"

namespace {

using game::kit::DragTool;
using game::kit::ToolFields;
using game::kit::ToolStyle;

// Stands in for a tool's owner: offset, position and sortingOrder are the storage a DragTool works
// on through Fields(), so what Start remembers is still there for Press, Drag and Release. One set
// serves a whole test, and a later Start on another tool writes over it.
class ToolTest : public ::testing::Test {
  protected:
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    cc::Vec3 offset, position;
    int sortingOrder = 0;
    ToolFields Fields() { return {offset, position, sortingOrder}; }

    cc::Object& SpriteTool(const std::string& name, cc::Vec3 at, int order) {
        cc::Object& o = world.Create(name);
        o.SetLocalPosition(at);
        o.sprite = cc::Sprite{};
        o.sprite->sortingOrder = order;
        return o;
    }
    static cc::PointerEvent At(cc::Vec3 w) { return {cc::WorldToScreen(w), w}; }
};

// Runs each style through Start, Press, Drag and Release. The grab offset is tool minus pointer
// and is added to later pointers, so (4, 4) puts the tool at (3.5, 4.5); without it the tool goes
// to the pointer itself.
TEST_F(ToolTest, VariantsFollowTheFingerAsTheirStyleSays) {
    struct Case {
        const char* what;
        const char* name;
        ToolStyle style;
        cc::Vec3 dragTo;     // pointer, world units
        cc::Vec3 whileHeld;  // tool position during the drag
        cc::Vec3 afterRelease;
        // Sorting order during the hold and after it: by default 5 goes to 400 and back to 5, a
        // style can name both numbers, and Order::None leaves 5 throughout.
        int heldOrder, afterOrder;
    };
    // The tool stands at (1, 1) with order 5 and is pressed at (1.5, 0.5): an offset of (-0.5, 0.5).
    Case cases[] = {
        {"common contract", "Soap", {}, {4, 4, 0}, {3.5f, 4.5f, 0}, {1, 1, 0}, 400, 5},
        {"no grab offset", "Knife", {.grabOffset = false}, {4, 4, 0}, {4, 4, 0}, {1, 1, 0}, 400, 5},
        {"own order",
         "shower",
         {.pressOrder = 200, .releaseOrder = 6},
         {4, 4, 0},
         {3.5f, 4.5f, 0},
         {1, 1, 0},
         200,
         6},
        {"order untouched",
         "Scanner",
         {.order = ToolStyle::Order::None},
         {4, 4, 0},
         {3.5f, 4.5f, 0},
         {1, 1, 0},
         5,
         5},
        {"stays where dropped",
         "Sticker",
         {.returnHome = false},
         {4, 4, 0},
         {3.5f, 4.5f, 0},
         {3.5f, 4.5f, 0},
         400,
         5},
        {"only the named one moves",
         "IronHandle",
         {.onlyMoves = "Iron"},
         {4, 4, 0},
         {1, 1, 0},
         {1, 1, 0},
         400,
         5},
        {"clamped",
         "Iron",
         {.clamp = game::kit::DragBounds{"Iron", -10.24f, 3.97f, -2.8f, 2.8f}},
         {9, -9, 0},
         {3.97f, -2.8f, 0},
         {1, 1, 0},
         400,
         5},
        {"clamp is for its name only",
         "Spoon",
         {.clamp = game::kit::DragBounds{"Iron", -1, 1, -1, 1}},
         {9, -9, 0},
         {8.5f, -8.5f, 0},
         {1, 1, 0},
         400,
         5},
    };
    for (const Case& c : cases) {
        // Starts at z 0.5, so the z 0 checked later must come from the handling of the tool.
        cc::Object& tool = SpriteTool(c.name, {1, 1, 0.5f}, 5);
        DragTool drag(c.style);
        drag.Start(tool, Fields());
        drag.Press(tool, Fields(), At({1.5f, 0.5f, 0}));
        // The clamp works on the position after the offset is added: (9, -9) becomes (8.5, -8.5),
        // then (3.97, -2.8) for Iron, while Spoon keeps (8.5, -8.5) because its bounds carry
        // another name.
        drag.Drag(tool, Fields(), At(c.dragTo));
        cc::Vec3 held = tool.localPosition();
        EXPECT_FLOAT_EQ(held.x, c.whileHeld.x) << c.what;
        EXPECT_FLOAT_EQ(held.y, c.whileHeld.y) << c.what;
        if (c.style.onlyMoves.empty()) {
            EXPECT_EQ(held.z, 0.0f) << c.what << ": a dragged tool sits at z 0";
        }
        EXPECT_EQ(tool.sprite->sortingOrder, c.heldOrder) << c.what;
        drag.Release(tool, Fields());
        cc::Vec3 after = tool.localPosition();
        EXPECT_FLOAT_EQ(after.x, c.afterRelease.x) << c.what;
        EXPECT_FLOAT_EQ(after.y, c.afterRelease.y) << c.what;
        EXPECT_EQ(tool.sprite->sortingOrder, c.afterOrder) << c.what;
        world.Destroy(tool.id());
        rt.Step();
    }
}

// The tool has a canvas instead of a sprite and a parent away from the origin, so local and world
// positions differ: the shelf's (2, 0) plus the local (1, 1) makes the home (3, 1) that worldHome
// stores.
TEST_F(ToolTest, UiToolsRaiseTheirOwnCanvasAndPlaceOnOutlineToolsGoHomeInTheWorld) {
    cc::Object& parent = world.Create("Shelf");
    parent.SetLocalPosition({2, 0, 0});
    cc::Object& tool = world.Create("Sock", parent.id());
    tool.SetLocalPosition({1, 1, 0});
    tool.canvas = cc::Canvas{3};
    DragTool drag({.order = ToolStyle::Order::Canvas, .pressOrder = 100, .worldHome = true});
    drag.Start(tool, Fields());
    EXPECT_EQ(position, (cc::Vec3{3, 1, 0})) << "the place-on-outline family remembers the world position";
    // Pressed exactly where it stands, so the offset is zero and the tool lands on the pointer at
    // (-5, 2), which is (-7, 2) in the shelf's terms.
    drag.Press(tool, Fields(), At({3, 1, 0}));
    EXPECT_EQ(tool.canvas->sortingOrder, 100);
    drag.Drag(tool, Fields(), At({-5, 2, 0}));
    EXPECT_EQ(tool.worldPosition(), (cc::Vec3{-5, 2, 0}));
    drag.Release(tool, Fields());
    EXPECT_EQ(tool.worldPosition(), (cc::Vec3{3, 1, 0}));
    EXPECT_EQ(tool.canvas->sortingOrder, 3);
}

TEST_F(ToolTest, HeldToolsPauseTheirIdleWobbleUnlessTheStyleSaysNot) {
    for (bool pause : {true, false}) {
        cc::Object& tool = SpriteTool("Towel", {0, 0, 0}, 1);
        rt.motion().RotateTo(tool, 30, {.time = 1.0f, .loop = cc::PathLoop::PingPong});
        DragTool drag({.pausePaths = pause});
        drag.Start(tool, Fields());
        drag.Press(tool, Fields(), At({0, 0, 0}));
        rt.Step();
        // Sampled a frame after the press and compared two frames later. The loop turns back only
        // after 1 s, so a running path cannot be at the same angle by chance, and equality means
        // it was paused.
        float before = tool.localRotation().z;
        rt.Step();
        rt.Step();
        EXPECT_EQ(tool.localRotation().z == before, pause) << "pause " << pause;
        drag.Release(tool, Fields());
        world.Destroy(tool.id());
        rt.Step();
    }
}

TEST_F(ToolTest, PressSideEffectsLastExactlyFromPressToRelease) {
    cc::Object& view = world.Create("Scroller");
    view.scroll = cc::ScrollView{};
    cc::Object& wrong = world.Create("wrongsound");
    wrong.sound = cc::SoundSource{};
    cc::Object& bag = SpriteTool("Bag", {0, 0, 0}, 1);
    cc::Object& cross = world.Create("Cross", bag.id());
    cross.SetActive(false);
    DragTool drag({.pauseScroll = true, .wrongItem = true});
    // The scroller is handed over by pointer; the cross and the sound are not, so the tool has to
    // find them in the world itself.
    drag.scroller = &view;
    drag.Start(bag, Fields());
    drag.Press(bag, Fields(), At({0, 0, 0}));
    EXPECT_FALSE(view.scroll->enabled);
    EXPECT_TRUE(cross.activeSelf());
    EXPECT_TRUE(wrong.sound->playing);
    EXPECT_EQ(rt.services().vibration->lengths(), std::vector<int>{50});
    drag.Release(bag, Fields());
    EXPECT_TRUE(view.scroll->enabled);
    EXPECT_FALSE(cross.activeSelf());
}

TEST_F(ToolTest, AHeldToolHidesTheHintListedForItsNameUntilReleasedAndAnAbandonedOneKeepsItHidden) {
    // Pairs a tool's name with the index of the child to hide: for thermometer that is child 1,
    // Hint, as Glint was created first and is child 0.
    const ToolStyle style{.hints = {{"thermometer", 1}, {"Gel", 0}}};
    cc::Object& thermometer = SpriteTool("thermometer", {0, 0, 0}, 1);
    cc::Object& glint = world.Create("Glint", thermometer.id());
    cc::Object& hint = world.Create("Hint", thermometer.id());
    cc::Object& other = SpriteTool("Cuff", {0, 0, 0}, 1);
    // Band is child 0, the index listed for Gel, so a lookup that ignored names could hide it.
    cc::Object& otherChild = world.Create("Band", other.id());
    DragTool drag(style);
    drag.Start(thermometer, Fields());
    drag.Press(thermometer, Fields(), At({0, 0, 0}));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(glint.activeSelf()) << "only the listed child";
    drag.Release(thermometer, Fields());
    EXPECT_TRUE(hint.activeSelf());
    drag.Press(thermometer, Fields(), At({0, 0, 0}));
    // Abandon ends the hold without showing the hint, unlike Release; a later Press and Release
    // bring it back.
    drag.Abandon(thermometer, Fields());
    EXPECT_FALSE(hint.activeSelf()) << "a tool taken away has done its work";
    DragTool unlisted(style);
    // This Start writes into the same fields as the thermometer's. Both tools stand at the origin
    // with order 1, so the values still fit when drag is used again below.
    unlisted.Start(other, Fields());
    unlisted.Press(other, Fields(), At({0, 0, 0}));
    EXPECT_TRUE(otherChild.activeSelf()) << "a name the style does not list has no hint";
    drag.Press(thermometer, Fields(), At({0, 0, 0}));
    drag.Release(thermometer, Fields());
    EXPECT_TRUE(hint.activeSelf()) << "the style's list survives an abandon";
}

// The object's name matters, as a clamp applies only to the tool it names. Pressed at the origin,
// where it stands, the tool has no offset, so y reaches the clamp unchanged: -20 becomes -13.1, 0
// stays and 9 becomes 4.02. x is 3.66 wherever the pointer goes.
TEST_F(ToolTest, TheScrollerIsHeldOnItsRail) {
    cc::Object& tool = world.Create("scroller");
    DragTool drag({.clamp = game::kit::kScrollerRail});
    drag.Start(tool, Fields());
    drag.Press(tool, Fields(), At({0, 0, 0}));
    for (float y : {-20.0f, 0.0f, 9.0f}) {
        drag.Drag(tool, Fields(), At({-3, y, 0}));
        EXPECT_EQ(tool.worldPosition().x, 3.66f);
        EXPECT_EQ(tool.worldPosition().y, std::clamp(y, -13.1f, 4.02f));
    }
}

TEST(OutlineTest, PlacedOnlyStrictlyWithinOnePointFourOnBothAxes) {
    struct Case {
        float dx, dy;
        bool placed;
    } cases[] = {{1.39f, 1.39f, true}, {-1.39f, -1.39f, true}, {1.4f, 0, false},
                 {0, -1.4f, false},    {0, 0, true},           {1.39f, 1.41f, false}};
    const cc::Vec3 outline{2, -1, 0};
    for (const auto& c : cases) {
        // This sum is rounded: 2 + 1.4f is stored as slightly more than 3.4, which leaves a gap
        // just over 1.4. The check from the origin below has no such rounding, so its gap is
        // exactly 1.4f and tests the strict comparison itself.
        cc::Vec3 tool{outline.x + c.dx, outline.y + c.dy, 0};
        EXPECT_EQ(game::kit::OnOutline(tool, outline), c.placed) << c.dx << ", " << c.dy;
    }
    // Exactly 1.4 apart as the game computes it from positions.
    EXPECT_FALSE(game::kit::OnOutline({-1.4f, 1.4f, 0}, {0, 0, 0}));
}

class ContactTest : public ToolTest {};

// The name and the tag differ only in the case of one letter, so a swapped or case-blind
// comparison fails here. Guard checks the other's tag, GuardName the other's name.
TEST_F(ContactTest, GuardsCompareNameAndTagExactly) {
    cc::Object& self = world.Create("shower");
    cc::Object& other = world.Create("Drops");
    other.tag = "Shower";
    EXPECT_TRUE(game::kit::Guard(self, "shower", other, "Shower"));
    EXPECT_FALSE(game::kit::Guard(self, "Shower", other, "Shower"));
    EXPECT_FALSE(game::kit::Guard(self, "shower", other, "shower"));
    EXPECT_TRUE(game::kit::GuardName(self, "shower", other, "Drops"));
    EXPECT_FALSE(game::kit::GuardName(self, "shower", other, "drops"));
}

TEST_F(ContactTest, GradedWorkFinishesOnTheContactAfterItsLimitInFloatSteps) {
    struct Case {
        const char* what;
        float startAlpha;
        // A contact that finds alpha at or past the limit finishes without stepping, hence one
        // contact more than the steps. The 32-bit arithmetic decides the count: in double, ten
        // steps of 0.1 down from 1 leave about 1.4e-16, still above 0, and an eleventh step would
        // follow.
        game::kit::GradedWork work;
        int steps;  // contacts that step before the one that finishes
    } cases[] = {
        // Ten steps of 0.1 down from 1 end just below 0, so the eleventh contact finishes.
        {"towel", 1.0f, {.step = -0.1f, .limit = 0.0f, .alsoChild0 = true}, 10},
        // Five steps of 0.2 up from 0 reach exactly 1, so the sixth finishes.
        {"shower", 0.0f, {.step = 0.2f, .limit = 1.0f, .alsoChild0 = true}, 5},
    };
    for (const Case& c : cases) {
        cc::Object& drops = world.Create("Drops");
        drops.sprite = cc::Sprite{};
        drops.sprite->color.a = c.startAlpha;
        drops.AddShape(cc::Shape{});
        cc::Object& child = world.Create("Foam", drops.id());
        child.sprite = cc::Sprite{};
        child.sprite->color.a = c.startAlpha;
        // Rises by the size of the step whichever way alpha goes: ten of 0.1 or five of 0.2 fill
        // it. Rounding in those sums is why the final check allows a small error.
        cc::Object& bar = world.Create("Bar");
        bar.image = cc::Image{};
        bar.image->fillAmount = 0;
        int stepped = 0;
        // The finishing call ends the loop uncounted, so stepped holds only the contacts that
        // moved the alpha.
        while (game::kit::GradeStep(drops, c.work, &bar) == game::kit::Grade::Stepped) {
            ASSERT_LT(++stepped, 100) << c.what;
            EXPECT_TRUE(drops.shape->enabled) << c.what;
        }
        EXPECT_EQ(stepped, c.steps) << c.what;
        EXPECT_FALSE(drops.shape->enabled) << c.what << ": a finished target disables the other's shape";
        EXPECT_EQ(child.sprite->color.a, drops.sprite->color.a) << c.what;
        EXPECT_NEAR(bar.image->fillAmount, 1.0f, 1e-5f) << c.what;
        world.Destroy(drops.id());
        world.Destroy(bar.id());
        rt.Step();
    }
}

// Has no content: it is only the type that Deliver is told to remove from the item.
class Carried : public cc::Component {};
CC_REGISTER_COMPONENT(Carried) {}

TEST_F(ContactTest, ADeliveredItemIsConsumedAndTweenedIntoPlace) {
    cc::Object& bag = world.Create("Bag");
    // Away from the origin, so the final (0, 1) is known to be local to the bag; in the world it
    // is (5, 1).
    bag.SetLocalPosition({5, 0, 0});
    cc::Object& item = world.Create("Bottle");
    item.SetLocalPosition({0, 0, 0});
    item.AddShape(cc::Shape{});
    item.Add<Carried>();
    // An endless path already running on the item, which the delivery has to stop or it would go
    // on beside the move.
    rt.motion().RotateTo(item, 10, {.time = 0.5f, .loop = cc::PathLoop::PingPong});
    game::kit::Deliver<Carried>(item, &bag, {0, 1, 0}, 0.5f);
    rt.Step();
    EXPECT_FALSE(item.shape.has_value());
    EXPECT_EQ(item.Get<Carried>(), nullptr);
    EXPECT_EQ(item.parent(), bag.id());
    EXPECT_EQ(rt.motion().CountOf(item, true), 1) << "only the move into place is left";
    // With the frame above this makes 32. The 0.5 s move needs 30 at 60 frames a second, so the
    // item has come to rest exactly on its target.
    for (int i = 0; i < 31; ++i) rt.Step();
    EXPECT_EQ(item.localPosition(), (cc::Vec3{0, 1, 0}));
}

}  // namespace
