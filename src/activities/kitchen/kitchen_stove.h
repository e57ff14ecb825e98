#pragma once
// The stove the milk and the soup are cooked on, written once: it slides in, its knob's first use lights
// the fire and brings the pan, the second puts the fire out. Each dish keeps the fields under its own
// names and hands them over as a view.
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game::kitchen {

struct StoveParts {
    cc::ObjectRef &Stove, &Arrow1, &Fire, &btnoff, &btnon, &Pan, &Steam;
};

/// Where the stove slides to and where the pan waits beside it.
inline constexpr cc::Vec3 kStoveIn{89, 0, 0};
inline constexpr cc::Vec3 kPanWaits{260, -112, 0};
/// The pan's touch box while it is carried, in its own units.
inline constexpr cc::Vec3 kPanBox{220, 130, 1};

/// The stove slides in; then its knob's hint shows and the kitchen clicks.
void StoveComes(cc::Component& owner, StoveParts p);
/// A use of the knob: its click, `firecount` + 1, its button off. The first use lights the fire and brings
/// the pan, which becomes the kitchen's drag tool with its hint child 4; the second puts the fire and
/// the steam out. Returns the use it was (1, 2, ...).
int KnobUsed(cc::Component& owner, StoveParts p, int& firecount);

}  // namespace game::kitchen
