#pragma once
// Small hands the kitchen's dishes share: the parts of an object a step changes (a child shown, a drawing
// order, a tint, a touch shape), glides in the scene's units, and the kitchen's feedback and sounds.
// Every helper takes what may be missing from the scene data and does nothing without it.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "kit/feedback.h"
#include "platform/math.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace game::kitchen {

inline constexpr cc::Color kShown{1, 1, 1, 1};
inline constexpr cc::Color kHidden{1, 1, 1, 0};

inline cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
inline cc::Motion& Motion() {
    return Rt().motion();
}
/// The first active object of that name, or null.
inline cc::Object* Named(const std::string& name) {
    return Rt().world().Find(name);
}
using kit::At;
inline cc::Object* ChildOf(cc::Object* o, std::size_t i) {
    return o ? o->world().Get(o->Child(i)) : nullptr;
}
/// A local move, linear: every step of the kitchen moves this way.
inline cc::TweenBuilder Glide(cc::Object& o, cc::Vec3 to, float seconds) {
    return Motion().Move(o, to, seconds).Ease(cc::Easing::Linear);
}
inline cc::TweenBuilder Turn(cc::Object& o, float z, float seconds) {
    return Motion().Rotate(o, z, seconds).Ease(cc::Easing::Linear);
}
inline cc::TweenBuilder Grow(cc::Object& o, cc::Vec3 to, float seconds) {
    return Motion().Scale(o, to, seconds).Ease(cc::Easing::Linear);
}

using kit::Tint;
using kit::TintNamed;
void SetOrder(cc::Object* o, int order);
void SetChildActive(cc::Object* o, std::size_t i, bool on);
void SetChildOrder(cc::Object* o, std::size_t i, int order);
void ShapeOn(cc::Object* o, bool on);
/// The tap button of the object, interactable or not; its touch shape with it.
void ButtonOn(cc::Object* o, bool on);
/// Starts or stops the object's sound and particles, whichever it has.
void Play(cc::Object* o);
void Stop(cc::Object* o);
void Play(const cc::ObjectRef& o);
void Stop(const cc::ObjectRef& o);

/// The kitchen's three feedbacks (task sound, praise, particles) and its click.
void Feedback();
void Click();

/// Something poured: `stream` (its particles) and `sound` play while `layer` grows (or shrinks) to `to` in
/// `seconds` after `delay`; then both stop and `then` runs. Owned by `owner`: nothing runs once it is gone.
void Pour(cc::Component& owner, cc::ObjectRef stream, cc::ObjectRef sound, cc::Object& layer, cc::Vec3 to,
          float seconds, float delay, std::function<void()> then);

/// Scene-data checks: a line for each reference that is not set, and for a list with fewer than `n` set.
void NeedSet(std::vector<std::string>& out,
             std::initializer_list<std::pair<const cc::ObjectRef*, const char*>> refs);
void NeedCount(std::vector<std::string>& out, const std::vector<cc::ObjectRef>& list, int n,
               const char* field);

}  // namespace game::kitchen
