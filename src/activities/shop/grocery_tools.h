#pragma once
// The shelf's items: UI tools on their own canvas layer (100 while held) that pause the shelf's paging
// scroll view from press to release and go back to their place on the shelf when let go. The first
// press also puts away the hint hand ("GroceryStartAnim").
#include "kit/drag_tool_component.h"
#include "platform/scene/world.h"

namespace game {

class ItemsDrag : public kit::DragToolComponent {
  public:
    cc::ObjectRef Scroller;  ///< the shelf's scroll view

    ItemsDrag();
    /// Only the strip's "scroller" tells of its moves; the items raise no move notification.
    void OnDrag(const cc::PointerEvent& e) override;

  protected:
    void Started() override;
    void Pressed(const cc::PointerEvent&) override;
};

}  // namespace game
