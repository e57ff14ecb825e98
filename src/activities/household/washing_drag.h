#pragma once
// WashingDrag: the drag that the laundry's detergent box and the check-up's gel blob share. The object
// sits at the finger (no grab offset); for "gel" the belly spot "gelend" can be touched only while the
// blob is held, for "WashingPowder" the hint "Arrow" shows while it is held.
#include "kit/drag_tool_component.h"

namespace game {

class WashingDrag : public kit::DragToolComponent {
  public:
    WashingDrag() : DragToolComponent(kit::ToolStyle{.grabOffset = false}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override { Held(true); }
    void Released() override { Held(false); }
    void Abandoned() override { Held(false); }

  private:
    void Held(bool on);
};

}  // namespace game
