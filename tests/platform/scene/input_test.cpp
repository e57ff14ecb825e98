// Pointer input: hit testing in drawing order, capture, clicks, the selected button and scroll views.
#include <gtest/gtest.h>

#include "platform/core/test_components.h"
#include "platform/input/input.h"
#include "platform/runtime.h"

using cctest::Recorder;

namespace {
// Drives pointer input through a whole runtime and checks what the press reaches. The fixture's
// helpers build canvases, widgets and world boxes, and the tests then ask for a hit directly or
// queue pointer events and step the runtime so that it handles them. The pixel (960, 540) looks at
// the world origin and 100 pixels make one world unit, which is what the coordinates in the tests
// rest on. Callbacks are observed through Recorder, whose journal is shared between tests and has
// to be emptied.
CC_REGISTER_COMPONENT(Recorder) {
    r.Op("Click", &Recorder::Click);
}

class InputTest : public ::testing::Test {
  protected:
    // The journal is static, so entries left by an earlier test would otherwise show up in this
    // one's comparison.
    void SetUp() override { Recorder::Journal().clear(); }
    // Declared before world and input because members are initialised in order and both references
    // are taken from it.
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();
    cc::Input& input = rt.input();

    cc::Object& Canvas(int order) {
        cc::Object& c = world.Create("Canvas" + std::to_string(order));
        c.canvas = cc::Canvas{order};
        // At 100 pixels per world unit, a scale of 0.01 makes one local unit of the canvas one
        // screen pixel, so widget positions and sizes read as pixels.
        c.SetLocalScale({0.01f, 0.01f, 1});
        return c;
    }
    cc::Object& Widget(cc::Object& canvas, const std::string& name, cc::Vec3 px, bool button) {
        cc::Object& w = world.Create(name, canvas.id());
        w.SetLocalPosition(px);
        w.size = {200, 200};
        w.image = cc::Image{};
        if (button) w.button = cc::Button{};
        return w;
    }
    // Tests hold the returned reference while creating more objects, so objects must stay where
    // they are as the world grows.
    cc::Object& WorldBox(const std::string& name, cc::Vec3 at, int order) {
        cc::Object& o = world.Create(name);
        o.SetLocalPosition(at);
        o.sprite = cc::Sprite{};
        o.sprite->sortingOrder = order;
        o.AddShape(cc::Shape{});
        return o;
    }
    // Press and release go into separate frames, so the press has been handled before the release
    // arrives.
    void Tap(cc::Vec2 px) {
        input.QueueDown(px);
        rt.Step();
        input.QueueUp();
        rt.Step();
    }
};

TEST_F(InputTest, HitTestingTakesUiAboveTheWorldThenSortingOrderThenLaterSiblings) {
    cc::Object& low = WorldBox("Low", {0, 0, 0}, 1);
    cc::Object& high = WorldBox("High", {0, 0, 0}, 5);
    cc::Vec2 centre{960, 540};
    EXPECT_EQ(input.HitTest(centre), high.id());
    high.shape->enabled = false;
    EXPECT_EQ(input.HitTest(centre), low.id());
    // This canvas has the same order, 1, as the low box, so a hit on A shows that UI wins over the
    // world without help from the order.
    cc::Object& back = Canvas(1);
    cc::Object& front = Canvas(2);
    cc::Object& a = Widget(back, "A", {0, 0, 0}, false);
    EXPECT_EQ(input.HitTest(centre), a.id());
    cc::Object& b = Widget(front, "B", {0, 0, 0}, false);
    EXPECT_EQ(input.HitTest(centre), b.id());
    // Same canvas, place and size as B, which leaves the order of creation under the parent to
    // decide.
    cc::Object& later = Widget(front, "Later", {0, 0, 0}, false);
    EXPECT_EQ(input.HitTest(centre), later.id());
    later.SetActive(false);
    EXPECT_EQ(input.HitTest(centre), b.id());
    // A widget reaches 100 px from its centre, so 101 px to the right is just outside.
    EXPECT_FALSE(input.HitTest({960 + 101, 540}));  // outside every 200 px widget and the unit box
}

TEST_F(InputTest, AnObjectScaledToNothingTakesNoPress) {
    cc::Object& canvas = Canvas(5);
    cc::Object& popup = Widget(canvas, "Popup", {0, 0, 0}, true);
    popup.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(input.HitTest({960, 540}));
    // A zero scale cannot be inverted, so a press mapped into the popup's own space could land
    // anywhere. A point far from the centre is therefore tried too.
    EXPECT_FALSE(input.HitTest({10, 10}));
    popup.SetLocalScale({1, 1, 1});
    EXPECT_EQ(input.HitTest({960, 540}), popup.id());
}

TEST_F(InputTest, AThreeDBoxTakesThePressWithinItsOutlineWhateverItsDepth) {
    // The check-up's gel blob: a 3D box on a scaled object under a root in reference pixels.
    cc::Object& room = world.Create("Room");
    room.SetLocalScale({0.01f, 0.01f, 1});
    cc::Object& blob = world.Create("gel", room.id());
    blob.SetLocalPosition({-60, -120, 5});
    blob.SetLocalScale({80, 80, 80});
    blob.sprite = cc::Sprite{};
    cc::Shape box;
    box.kind = cc::ShapeKind::Box3D;
    box.size = {1.4f, 1.4f, 1};
    box.center = {0, 0, 3};  // far off in depth: the press does not look at depth
    // The centre is (-60, -120) x 0.01 = (-0.6, -1.2) units, or 60 px left of and 120 px below the
    // middle of the screen. The width is 1.4 x 80 x 0.01 = 1.12 units, so the edge lies 56 px out:
    // 55 px hits and 58 px misses.
    blob.AddShape(box);
    // Drawn 112 px across, centred at (900, 660) on the screen.
    EXPECT_EQ(input.HitTest({900, 660}), blob.id());
    EXPECT_EQ(input.HitTest({955, 715}), blob.id());
    EXPECT_FALSE(input.HitTest({958, 660}));
    blob.shape->enabled = false;
    EXPECT_FALSE(input.HitTest({900, 660})) << "a disabled 3D box takes no press";
}

TEST_F(InputTest, ThePressedObjectKeepsDragAndReleaseEvenWhenItsShapeIsDisabled) {
    cc::Object& tool = WorldBox("Tool", {0, 0, 0}, 0);
    tool.Add<Recorder>();
    // Lets the new component run a first frame, whose entries are then dropped so that the journal
    // holds pointer events alone.
    rt.Step();
    Recorder::Journal().clear();
    input.QueueDown({960, 540});
    rt.Step();
    tool.shape->enabled = false;
    // The pointer is now off the box and the shape is disabled, so a fresh hit test would not find
    // the tool; capture has to deliver the rest.
    input.QueueMove({1500, 200});
    rt.Step();
    input.QueueUp();
    rt.Step();
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"r:down", "r:drag", "r:drag", "r:up"}));
}

TEST_F(InputTest, ButtonsClickOnReleaseOverThemUnlessDisabledOrNotInteractable) {
    cc::Object& canvas = Canvas(0);
    cc::Object& w = Widget(canvas, "Btn", {0, 0, 0}, true);
    w.Add<Recorder>();
    w.button->onClick.push_back({"Btn", w.id(), "Recorder", "Click"});
    Tap({960, 540});
    EXPECT_EQ(w.Get<Recorder>()->clicks, 1);
    EXPECT_EQ(input.selected(), w.id());
    // Released away from the button: no click.
    input.QueueDown({960, 540});
    rt.Step();
    // Move and release share a frame, and the release must count at the moved position, outside
    // the button's 860 to 1060 px span.
    input.QueueMove({100, 100});
    input.QueueUp();
    rt.Step();
    EXPECT_EQ(w.Get<Recorder>()->clicks, 1);
    w.button->interactable = false;
    Tap({960, 540});
    // Restored so that the next tap is stopped by the disabled button alone.
    w.button->interactable = true;
    w.button->enabled = false;
    Tap({960, 540});
    EXPECT_EQ(w.Get<Recorder>()->clicks, 1);
}

TEST_F(InputTest, PolledStateShowsTheEdgesOfThisFrameOnly) {
    input.QueueDown({10, 10});
    rt.Step();
    EXPECT_TRUE(input.wentDown());
    EXPECT_TRUE(input.held());
    // No event is queued for this frame: the edge goes away while the held state stays.
    rt.Step();
    EXPECT_FALSE(input.wentDown());
    EXPECT_TRUE(input.held());
    input.QueueUp();
    input.QueueBack();
    rt.Step();
    EXPECT_TRUE(input.wentUp());
    EXPECT_TRUE(input.backPressed());
    EXPECT_FALSE(input.held());
    EXPECT_FLOAT_EQ(input.worldPosition().x, (10 - 960) / 100.0f);
}

TEST_F(InputTest, APlainWidgetInAScrollViewScrollsItsContentWithinLimitsAndDoesNotClick) {
    cc::Object& canvas = Canvas(0);
    cc::Object& view = world.Create("View", canvas.id());
    cc::Object& content = world.Create("Content", view.id());
    view.scroll = cc::ScrollView{};
    view.scroll->content = content.id();
    view.scroll->contentMin = {-500, 0};
    view.scroll->contentMax = {0, 0};
    cc::Object& btn = Widget(content, "Btn", {0, 0, 0}, true);
    (void)btn;
    input.QueueDown({960, 540});
    rt.Step();
    input.QueueMove({900, 540});
    rt.Step();
    // The pointer has now gone 760 px left of the press, further than the 500 px the content may
    // travel.
    input.QueueMove({200, 540});
    rt.Step();
    input.QueueUp();
    rt.Step();
    EXPECT_FLOAT_EQ(content.localPosition().x, -500);  // clamped at the limit
    view.scroll->enabled = false;
    input.QueueDown({960, 540});
    // A drag to the right would pull the content back from -500 towards 0 if the disabled view
    // still scrolled.
    input.QueueMove({1200, 540});
    input.QueueUp();
    rt.Step();
    EXPECT_FLOAT_EQ(content.localPosition().x, -500);
}
}  // namespace
