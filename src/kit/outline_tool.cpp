#include "kit/outline_tool.h"

namespace game::kit {

void OutlineToolComponent::Start() {
    tool_.Start(object(), ToolFieldsOf(*this));
}

void OutlineToolComponent::OnPointerDown(const cc::PointerEvent& e) {
    if (placed_) return;
    tool_.Press(object(), ToolFieldsOf(*this), e);
    if (cc::Object* outline = OutlineOf(object())) Cue(*outline, true);
    Pressed();
    ActionDownEvent.Raise();
}

void OutlineToolComponent::OnDrag(const cc::PointerEvent& e) {
    if (placed_) return;
    tool_.Drag(object(), ToolFieldsOf(*this), e);
    cc::Object* outline = OutlineOf(object());
    if (outline && OnOutline(object().worldPosition(), outline->worldPosition())) {
        // Placed before the finger lifts; the tool gets nothing more, not even its release.
        placed_ = true;
        PlaceOnOutline<OutlineToolComponent>(object(), *outline, tool_.style.order, restingOrder_);
        Placed(*outline);
        return;
    }
    ActionMoveEvent.Raise();
}

void OutlineToolComponent::OnPointerUp(const cc::PointerEvent&) {
    if (placed_) return;
    if (cc::Object* outline = OutlineOf(object())) Cue(*outline, false);
    tool_.Release(object(), ToolFieldsOf(*this));
    Released();
    ActionUpEvent.Raise();
}

void OutlineToolComponent::OnDestroy() {
    // Retired under the finger without being placed: it gets no release, so undo the press here.
    if (!placed_ && tool_.held())
        if (cc::Object* outline = OutlineOf(object())) Cue(*outline, false);
    tool_.Abandon(object(), ToolFieldsOf(*this));
}

}  // namespace game::kit
