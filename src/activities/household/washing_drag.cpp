/*
 * Switches a helper object on while a named tool is held and off again when it is released or
 * abandoned.
 */
#include "activities/household/washing_drag.h"

#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(WashingDrag) {
    kit::RegisterToolFields(r);
}

void WashingDrag::Held(bool on) {
    cc::World& world = object().world();
    if (object().name == "gel") {
        if (cc::Object* spot = world.Find("gelend"); spot && spot->shape) spot->shape->enabled = on;
    } else if (object().name == "WashingPowder") {
        if (cc::Object* arrow = world.Find("Arrow")) {
            cc::Color c{1, 1, 1, on ? 1.0f : 0.0f};
            // Sprite and image are tested separately, so the arrow fades whichever of them draws
            // it.
            if (arrow->sprite) arrow->sprite->color = c;
            if (arrow->image) arrow->image->color = c;
        }
    }
}

}  // namespace game
