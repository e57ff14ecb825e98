#pragma once
// The component side of a drag tool, written once: the fields every tool carries under the names the
// scene data and scripts use (offset, position, sortingOrder, the three notifications), and the
// forwarding of start, press, drag, release and removal to a kit::DragTool. A tool states only how it
// differs: its ToolStyle and the hooks it overrides.
//
//   class BathDrag : public kit::DragToolComponent {
//     protected:
//       void Pressed(const cc::PointerEvent&) override { ...hide the hint... }
//       void Released() override { ...show the hint... }
//   };
//   CC_REGISTER_COMPONENT(BathDrag) { kit::RegisterToolFields(r); }
#include "kit/drag_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"

namespace game::kit {

class DragToolComponent : public cc::Component {
  public:
    cc::Vec3 offset, position;
    int sortingOrder = 0;
    Notification ActionDownEvent, ActionMoveEvent, ActionUpEvent;

    void Start() override {
        tool_.Start(object(), ToolFieldsOf(*this));
        Started();
    }
    void OnPointerDown(const cc::PointerEvent& e) override {
        tool_.Press(object(), ToolFieldsOf(*this), e);
        Pressed(e);
        ActionDownEvent.Raise();
    }
    void OnDrag(const cc::PointerEvent& e) override {
        tool_.Drag(object(), ToolFieldsOf(*this), e);
        Dragged();
        ActionMoveEvent.Raise();
    }
    void OnPointerUp(const cc::PointerEvent&) override {
        tool_.Release(object(), ToolFieldsOf(*this));
        Released();
        ActionUpEvent.Raise();
    }
    // A tool taken away under the finger gets no release: give it its resting order and size back.
    void OnDestroy() override {
        if (tool_.held()) Abandoned();
        tool_.Abandon(object(), ToolFieldsOf(*this));
    }

    bool held() const { return tool_.held(); }

  protected:
    DragToolComponent() = default;
    explicit DragToolComponent(ToolStyle style) : tool_(std::move(style)) {}

    /// After home and order are taken.
    virtual void Started() {}
    /// After the common press (offset, order, lift, sound); before ActionDownEvent.
    virtual void Pressed(const cc::PointerEvent&) {}
    /// After the tool has followed the finger; before ActionMoveEvent.
    virtual void Dragged() {}
    /// After the tool is home with its order back; before ActionUpEvent.
    virtual void Released() {}
    /// The tool goes while held, before the common undo.
    virtual void Abandoned() {}

    DragTool tool_;
};

/// Registers the fields every drag tool has.
template <class T>
void RegisterToolFields(cc::Registrar<T>& r) {
    r.Field("offset", static_cast<cc::Vec3 T::*>(&T::offset))
        .Field("position", static_cast<cc::Vec3 T::*>(&T::position))
        .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder));
}

}  // namespace game::kit
