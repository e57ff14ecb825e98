#include "activities/shop/grocery_tools.h"

#include "platform/motion/animator.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(ItemsDrag) {
    kit::RegisterToolFields(r);
    r.Field("Scroller", &ItemsDrag::Scroller);
}

namespace {
// Held, an item rises on its own UI layer and the shelf stops paging; the "scroller" keeps to its rail.
kit::ToolStyle ItemStyle() {
    return {.order = kit::ToolStyle::Order::Canvas,
            .pressOrder = 100,
            .pauseScroll = true,
            .clamp = kit::kScrollerRail};
}
}  // namespace

ItemsDrag::ItemsDrag() : DragToolComponent(ItemStyle()) {}

void ItemsDrag::OnDrag(const cc::PointerEvent& e) {
    tool_.Drag(object(), kit::ToolFieldsOf(*this), e);
    if (object().name == kit::kScrollerRail.name) ActionMoveEvent.Raise();
}

void ItemsDrag::Started() {
    tool_.scroller = Scroller;
}

void ItemsDrag::Pressed(const cc::PointerEvent&) {
    // Drawn above the other items of the shelf while it is held.
    object().SetAsLastSibling();
    // The hint hand has done its work once an item is picked up.
    if (cc::Object* hint = world().Find("GroceryStartAnim")) {
        if (hint->image) hint->image->color = {1, 1, 1, 0};
        if (hint->sprite) hint->sprite->color = {1, 1, 1, 0};
        if (auto* anim = hint->Get<cc::Animator>()) anim->SetEnabled(false);
    }
}

}  // namespace game
