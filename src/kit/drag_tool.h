#pragma once
// The shared mechanics of every drag tool: remember home, follow the finger, snap home on release.
// An activity's tool component holds a DragTool and says only how it differs (a ToolStyle), plus its
// own press effects. Its fields keep their own names (offset, position or pos, sortingOrder), handed to
// the helper as a ToolFields view:
//
//   class BathDrag : public cc::Component {
//   public:
//       cc::Vec3 offset, position;
//       int sortingOrder = 0;
//       kit::Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;
//       void Start() override { tool_.Start(object(), kit::ToolFieldsOf(*this)); }
//       void OnPointerDown(const cc::PointerEvent& e) override {
//           tool_.Press(object(), kit::ToolFieldsOf(*this), e);
//           ...name-specific press effects...
//           ActionDownEvent.Raise();
//       }
//       void OnDrag(const cc::PointerEvent& e) override {
//           tool_.Drag(object(), kit::ToolFieldsOf(*this), e);
//       }
//       void OnPointerUp(const cc::PointerEvent&) override {
//           tool_.Release(object(), kit::ToolFieldsOf(*this));
//           ActionUpEvent.Raise();
//       }
//       void OnDestroy() override { tool_.Abandon(object(), kit::ToolFieldsOf(*this)); }
//   private:
//       kit::DragTool tool_;                       // the common contract: sprite order 400, grab offset
//   };
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/arming.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace game::kit {

/// Listeners raised on press, move and release. Nothing in the game attaches one; tools carry them so
/// that a later feature can. Add returns a number that Remove takes.
class Notification {
  public:
    int Add(std::function<void()> fn);
    void Remove(int id);
    void Raise() const;
    bool empty() const { return listeners_.empty(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int next_ = 0;
};

/// Bounds a named tool is held within while dragged, in the units of the position the tool sets.
struct DragBounds {
    std::string name;  ///< only the tool object with this exact name is held
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

/// The UI tool named "scroller" slides only up and down its rail (world units).
inline const DragBounds kScrollerRail{"scroller", 3.66f, 3.66f, -13.1f, 4.02f};

/// A hint child a tool hides while it is held: child `child` of the tool object named `tool`.
struct HintChild {
    std::string tool;
    std::size_t child = 0;
};

/// How a tool differs from the common contract (the defaults are the common contract).
struct ToolStyle {
    /// Whose drawing order the press raises: the sprite's, the tool's own UI canvas's, or none.
    enum class Order { Sprite, Canvas, None };
    Order order = Order::Sprite;
    int pressOrder = 400;      ///< the order while held (UI tools: 100)
    int releaseOrder = -1;     ///< >= 0: the order after release instead of the remembered one
    bool grabOffset = true;    ///< false: the tool's centre jumps to the finger
    bool followLocal = false;  ///< the offset is taken against and applied to the local position
    bool worldHome = false;    ///< home is the world position (the place-on-outline family)
    bool pausePaths = true;    ///< path tweens (idle wobble) wait while held
    bool returnHome = true;    ///< false: the tool stays where it is dropped
    bool pressSound = false;   ///< the press plays the sound of the object "DragSound"
    bool pauseScroll = false;  ///< the scroll view of DragTool::scroller is off from press to release
    bool wrongItem = false;    ///< press: "wrongsound", child 0 shown, a 50 ms buzz; release hides child 0
    std::string onlyMoves;     ///< non-empty: tools with any other name do not move while dragged
    std::optional<DragBounds> clamp;
    /// The press hides the hint child listed for the tool's name, the release shows it again. A tool
    /// taken away while held (Abandon) leaves it hidden: its work is done.
    std::vector<HintChild> hints;
};

/// The hint child the style lists for this tool's name; nullptr when none is listed or it is missing.
cc::Object* HintOf(const cc::Object& tool, const ToolStyle& style);

/// The tool's own fields, by reference.
struct ToolFields {
    cc::Vec3& offset;
    cc::Vec3& position;  ///< `pos` in the place-on-outline family
    int& sortingOrder;
};

template <class T>
ToolFields ToolFieldsOf(T& tool) {
    if constexpr (requires { tool.pos; })
        return {tool.offset, tool.pos, tool.sortingOrder};
    else
        return {tool.offset, tool.position, tool.sortingOrder};
}

class DragTool {
  public:
    DragTool() = default;
    explicit DragTool(ToolStyle s) : style(std::move(s)) {}

    /// The tool component starts: home and drawing order are taken here.
    void Start(cc::Object& tool, ToolFields f);
    void Press(cc::Object& tool, ToolFields f, const cc::PointerEvent& e);
    void Drag(cc::Object& tool, ToolFields f, const cc::PointerEvent& e);
    /// Back home (unless the style keeps it where dropped), order restored, path tweens resumed.
    void Release(cc::Object& tool, ToolFields f);

    /// The tool component goes while the finger still holds it (a finished tool is retired mid-drag):
    /// it gets no release, so undo what the press changed (order, paused tweens, scroll, cues) without
    /// moving it. Call from the tool's OnDestroy; nothing happens when it is not held.
    void Abandon(cc::Object& tool, ToolFields f);

    bool held() const { return held_; }

    ToolStyle style;
    /// With pauseScroll: the object whose scroll view waits while the tool is held (the tool's field).
    cc::ObjectRef scroller;

  private:
    bool held_ = false;
};

/// The drawing order the style works on (sprite or own canvas); 0 when the tool has neither.
int ToolOrder(const cc::Object& tool, ToolStyle::Order which);
void SetToolOrder(cc::Object& tool, ToolStyle::Order which, int order);

/// The place-on-outline test: strictly within 1.4 units on both axes (|dx| < 1.4 and |dy| < 1.4).
inline constexpr float kPlaceDistance = 1.4f;
bool OnOutline(cc::Vec3 toolWorld, cc::Vec3 outlineWorld);
/// The outline of a place-on-outline tool: the active object named like the tool plus "a".
cc::Object* OutlineOf(const cc::Object& tool);

/// Places a place-on-outline tool on its outline: the tool component goes, the tool turns invisible,
/// the outline shows fully, the tool object is removed (end of frame) with its resting drawing order.
/// The caller then plays its feedback and counts.
void PlaceOnOutlineParts(cc::Object& tool, cc::Object& outline, ToolStyle::Order which, int restingOrder);
template <class T>
void PlaceOnOutline(cc::Object& tool, cc::Object& outline, ToolStyle::Order which, int restingOrder) {
    tool.Remove<T>();
    PlaceOnOutlineParts(tool, outline, which, restingOrder);
}

/// Turns an object into a tool at run time: a box touch shape of `size` (local units; `Box3D` for a tool
/// that meets three-dimensional targets) and the tool component, which starts (and takes its home) in the
/// next frame. Arming a tool that is armed already keeps its component and its shape (kit/arming.h), so
/// nothing it does counts twice.
template <class T>
T* MakeTool(cc::Object& o, cc::Vec3 size, cc::ShapeKind kind = cc::ShapeKind::Box) {
    ArmShape(o, size, false, kind);
    return AddOnce<T>(o);
}

/// Retires a tool whose work is done: its touch shape and its tool component go.
template <class T>
void RetireTool(cc::Object& o) {
    o.RemoveShape();
    o.Remove<T>();
}

}  // namespace game::kit
