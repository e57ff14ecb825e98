#pragma once
// The component side of a place-on-outline tool, written once: its fields under the names the scene
// data and scripts use (offset, pos, sortingOrder, the three notifications), the drag that follows the
// finger and places the tool the moment it is strictly within 1.4 units of its outline "N" + "a"
// (kit::OnOutline), and the release that sends it back home in the world. A tool states only its
// outline cue, its resting order and what a placing counts:
//
//   class DryingDrag : public kit::OutlineToolComponent {
//     protected:
//       void Cue(cc::Object& outline, bool held) override { ...half-visible while held... }
//       void Placed() override { ...feedback, count, next step at six... }
//   };
//   CC_REGISTER_COMPONENT(DryingDrag) { kit::RegisterOutlineToolFields(r); }
#include "kit/drag_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace game::kit {

class OutlineToolComponent : public cc::Component {
  public:
    cc::Vec3 offset, pos;
    int sortingOrder = 0;
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void Start() override;
    void OnPointerDown(const cc::PointerEvent& e) override;
    void OnDrag(const cc::PointerEvent& e) override;
    void OnPointerUp(const cc::PointerEvent& e) override;
    void OnDestroy() override;

    bool placed() const { return placed_; }

  protected:
    /// The family's common style: the offset against the local position, home in the world.
    static inline const ToolStyle kStyle{.followLocal = true, .worldHome = true};
    explicit OutlineToolComponent(ToolStyle style = kStyle, int restingOrder = 0)
        : tool_(std::move(style)), restingOrder_(restingOrder) {}

    /// The outline's cue while held (`held`) and after a release without placing; none by default.
    virtual void Cue(cc::Object& outline, bool held) {
        (void)outline;
        (void)held;
    }
    /// After the common press; before ActionDownEvent.
    virtual void Pressed() {}
    /// After the common release (home, order back, cue off); before ActionUpEvent.
    virtual void Released() {}
    /// The tool is on its outline: the component is on its way out and the tool object with it. The
    /// outline shows; the tool plays its feedback and counts here.
    virtual void Placed(cc::Object& outline) = 0;

    DragTool tool_;

  private:
    int restingOrder_;
    bool placed_ = false;
};

/// Registers the fields every place-on-outline tool has.
template <class T>
void RegisterOutlineToolFields(cc::Registrar<T>& r) {
    r.Field("offset", static_cast<cc::Vec3 T::*>(&T::offset))
        .Field("pos", static_cast<cc::Vec3 T::*>(&T::pos))
        .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder));
}

}  // namespace game::kit
