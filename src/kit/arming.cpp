/*
 * Writes only size, trigger and enabled into a shape of matching kind, or else adds one with
 * defaults for the rest.
 */
#include "kit/arming.h"

namespace game::kit {

cc::Shape& ArmShape(cc::Object& o, cc::Vec3 size, bool trigger, cc::ShapeKind kind) {
    if (o.shape && o.shape->kind == kind) {
        o.shape->size = size;
        o.shape->trigger = trigger;
        o.shape->enabled = true;
        return *o.shape;
    }
    cc::Shape s;
    s.kind = kind;
    s.size = size;
    s.trigger = trigger;
    return o.AddShape(s);
}

}  // namespace game::kit
