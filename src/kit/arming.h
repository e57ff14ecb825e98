#pragma once
// Arming a tool: the parts a step gives an object to make it a tool (its tool component, an effect, a
// touch shape) attached once. A step that arms the same tool again (the knife re-armed after every piece)
// finds them there and keeps them: a second component would act on every contact twice, and a replaced
// shape would end the contacts the tool is in and begin them again, so one cut would count twice.
//
//   kit::AddOnce<CookingDrag>(knife);            // the one CookingDrag, new or already there
//   kit::ArmShape(knife, {1.2f, 0.8f, 1});       // enabled, resized in place when it has one
#include "platform/math.h"
#include "platform/scene/object.h"

namespace game::kit {

/// The live component of type T on the object; attached only when the object has none.
template <class T>
T* AddOnce(cc::Object& o) {
    if (T* t = o.Get<T>()) return t;
    return o.Add<T>();
}

/// Gives the object an enabled box touch shape of `size` (local units; a 3D box's z is its depth). A box
/// of that kind it already has is resized and enabled in place, so the contacts it is in go on; any other
/// shape is replaced.
cc::Shape& ArmShape(cc::Object& o, cc::Vec3 size, bool trigger = false,
                    cc::ShapeKind kind = cc::ShapeKind::Box);

}  // namespace game::kit
