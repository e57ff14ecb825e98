#include "kit/arming.h"

namespace game::kit {

cc::Shape& ArmShape(cc::Object& o, cc::Vec3 size, bool trigger) {
    if (o.shape && o.shape->kind == cc::ShapeKind::Box) {
        o.shape->size = size;
        o.shape->trigger = trigger;
        o.shape->enabled = true;
        return *o.shape;
    }
    cc::Shape s;
    s.kind = cc::ShapeKind::Box;
    s.size = size;
    s.trigger = trigger;
    return o.AddShape(s);
}

}  // namespace game::kit
