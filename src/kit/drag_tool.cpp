/*
 * Carries a tool through its drag: Start records home and drawing order, Press works out the grab
 * offset and applies the held effects, Drag follows the pointer, and Release or Abandon reverses
 * the press. Home, offset and resting order live in the owner's fields, passed by reference on
 * each call, while DragTool itself keeps the held flag and the style. Start has to come before the
 * first Release, or the tool would snap to whatever its position field happens to hold.
 */
#include "kit/drag_tool.h"

#include <algorithm>
#include <cmath>

#include "kit/feedback.h"
#include "platform/input/touch_feedback.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace game::kit {

int Notification::Add(std::function<void()> fn) {
    // Numbers start at 1 and are not handed out again after Remove, so a stale number does not hit
    // a newer listener.
    listeners_.emplace_back(++next_, std::move(fn));
    return next_;
}

void Notification::Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Notification::Raise() const {
    // The copy fixes who is called in this round: a listener removed by an earlier one still runs,
    // and one added meanwhile waits for the next Raise.
    auto copy = listeners_;  // a listener may remove itself
    for (const auto& l : copy)
        if (l.second) l.second();
}

namespace {
void SetScrolling(const cc::ObjectRef& view, bool on) {
    if (cc::Object* o = view.get(); o && o->scroll) o->scroll->enabled = on;
}
void SetChild0(cc::Object& tool, bool on) {
    if (cc::Object* c = tool.world().Get(tool.Child(0))) c->SetActive(on);
}
}  // namespace

cc::Object* HintOf(const cc::Object& tool, const ToolStyle& style) {
    // The first entry with the tool's name decides, so a second entry for the same name is never
    // reached.
    for (const HintChild& h : style.hints)
        if (h.tool == tool.name) return tool.world().Get(tool.Child(h.child));
    return nullptr;
}

int ToolOrder(const cc::Object& tool, ToolStyle::Order which) {
    if (which == ToolStyle::Order::Sprite && tool.sprite) return tool.sprite->sortingOrder;
    if (which == ToolStyle::Order::Canvas && tool.canvas) return tool.canvas->sortingOrder;
    return 0;
}

void SetToolOrder(cc::Object& tool, ToolStyle::Order which, int order) {
    if (which == ToolStyle::Order::Sprite && tool.sprite) tool.sprite->sortingOrder = order;
    if (which == ToolStyle::Order::Canvas && tool.canvas) tool.canvas->sortingOrder = order;
}

bool OnOutline(cc::Vec3 toolWorld, cc::Vec3 outlineWorld) {
    return std::fabs(toolWorld.x - outlineWorld.x) < kPlaceDistance &&
           std::fabs(toolWorld.y - outlineWorld.y) < kPlaceDistance;
}

cc::Object* OutlineOf(const cc::Object& tool) {
    return tool.world().Find(tool.name + "a");
}

void PlaceOnOutlineParts(cc::Object& tool, cc::Object& outline, ToolStyle::Order which, int restingOrder) {
    if (tool.sprite) tool.sprite->color.a = 0;
    if (tool.image) tool.image->color.a = 0;
    if (outline.sprite) outline.sprite->color = {1, 1, 1, 1};
    if (outline.image) outline.image->color = {1, 1, 1, 1};
    // The object stays valid until the end of the frame, which is why its order can still be set
    // afterwards and why its alpha had to be cleared above.
    tool.world().Destroy(tool.id());
    SetToolOrder(tool, which, restingOrder);
}

void DragTool::Start(cc::Object& tool, ToolFields f) {
    // Release picks world or local space by the same flag, so worldHome must not change between
    // the two calls.
    f.position = style.worldHome ? tool.worldPosition() : tool.localPosition();
    f.sortingOrder = ToolOrder(tool, style.order);
}

void DragTool::Press(cc::Object& tool, ToolFields f, const cc::PointerEvent& e) {
    held_ = true;
    // The offset keeps the grabbed point under the finger. A tool at (2, 1) pressed at (2.5, 1.2)
    // gets (-0.5, -0.2), so a finger at (4, 3) puts it at (3.5, 2.8).
    if (!style.grabOffset)
        f.offset = {};
    else if (style.followLocal)
        f.offset = tool.localPosition() - e.world;
    else
        f.offset = tool.worldPosition() - e.world;
    if (style.order != ToolStyle::Order::None) SetToolOrder(tool, style.order, style.pressOrder);
    // Every tool lifts in the hand; one with a press sound of its own gets no second one.
    if (cc::Runtime* rt = cc::Runtime::Current())
        rt->touch().Lift(tool, !style.pressSound && !style.wrongItem);
    if (style.pressSound) PlaySoundOf("DragSound");
    if (style.pausePaths)
        if (cc::Runtime* rt = cc::Runtime::Current()) rt->motion().PausePaths(tool);
    if (style.pauseScroll) SetScrolling(scroller, false);
    if (cc::Object* hint = HintOf(tool, style)) hint->SetActive(false);
    if (style.wrongItem) {
        PlaySoundOf("wrongsound");
        SetChild0(tool, true);
        if (cc::Runtime* rt = cc::Runtime::Current(); rt && rt->services().vibration)
            rt->services().vibration->Vibrate(50);
    }
}

void DragTool::Drag(cc::Object& tool, ToolFields f, const cc::PointerEvent& e) {
    if (!style.onlyMoves.empty() && tool.name != style.onlyMoves) return;
    cc::Vec3 p = e.world + f.offset;
    if (style.clamp && tool.name == style.clamp->name) {
        // Each minimum must not exceed its maximum, as std::clamp requires. Equal bounds pin an
        // axis: kScrollerRail holds x at 3.66, while a y of -15 becomes -13.1.
        p.x = std::clamp(p.x, style.clamp->minX, style.clamp->maxX);
        p.y = std::clamp(p.y, style.clamp->minY, style.clamp->maxY);
    }
    if (style.followLocal) {
        tool.SetLocalPosition({p.x, p.y, 0});
        return;
    }
    tool.SetWorldPosition({p.x, p.y, 0});
    // World z 0 can be a non-zero local z under a parent with depth, so the local z is flattened
    // separately.
    cc::Vec3 local = tool.localPosition();
    tool.SetLocalPosition({local.x, local.y, 0});
}

void DragTool::Abandon(cc::Object& tool, ToolFields f) {
    if (!held_) return;
    bool home = style.returnHome;
    // Abandon reuses Release with the return home and the hints switched off for the one call,
    // then puts both back so the style is unchanged afterwards.
    std::vector<HintChild> hints = std::move(style.hints);
    style.returnHome = false;
    style.hints.clear();
    Release(tool, f);
    style.returnHome = home;
    style.hints = std::move(hints);
}

void DragTool::Release(cc::Object& tool, ToolFields f) {
    held_ = false;
    if (style.returnHome) {
        if (style.worldHome)
            tool.SetWorldPosition(f.position);
        else
            tool.SetLocalPosition(f.position);
    }
    // Zero counts as an explicit release order; only a negative value falls back to the order
    // remembered by Start.
    if (style.order != ToolStyle::Order::None)
        SetToolOrder(tool, style.order, style.releaseOrder >= 0 ? style.releaseOrder : f.sortingOrder);
    if (cc::Runtime* rt = cc::Runtime::Current()) rt->touch().Settle(tool);
    if (style.pausePaths)
        if (cc::Runtime* rt = cc::Runtime::Current()) rt->motion().ResumePaths(tool);
    if (style.pauseScroll) SetScrolling(scroller, true);
    if (cc::Object* hint = HintOf(tool, style)) hint->SetActive(true);
    if (style.wrongItem) SetChild0(tool, false);
}

}  // namespace game::kit
