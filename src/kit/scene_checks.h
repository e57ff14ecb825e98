#pragma once
// Checks of an activity's scene data for its Problems(): what the stages count on being there.
//
//   std::vector<std::string> MomSpa::Problems() const {
//       std::vector<std::string> out;
//       kit::NeedCount(SoapBubble, "SoapBubble", "Shower", kBubbles, out);
//       kit::NeedNamed(world(), {"Soapsound", "DragSound"}, out);
//       return out;
//   }
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"

namespace game::kit {

/// At least `min` entries of the list are set, carry the tag and a touch shape.
void NeedCount(const std::vector<cc::ObjectRef>& list, std::string_view field, std::string_view tag, int min,
               std::vector<std::string>& out);
/// At least `min` objects of the world carry the tag, a sprite mask and a touch shape.
void NeedMaskedSpots(const cc::World& world, std::string_view tag, int min, std::vector<std::string>& out);
/// The reference is set and names an object called `name`.
void NeedObject(const cc::ObjectRef& ref, std::string_view field, std::string_view name,
                std::vector<std::string>& out);
/// Objects the game looks up by name must be there and active when looked up.
void NeedNamed(const cc::World& world, std::initializer_list<std::string_view> names,
               std::vector<std::string>& out);

}  // namespace game::kit
