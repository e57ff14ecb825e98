#pragma once
// A character's remarks while a scene runs: wait, say one of the first `count` lines at random, wait,
// again, for as long as the owning component lives.
//
//   StartSequence(kit::Remarks(MomExp, 3));   // 1 s, a remark, 6 s, and round again
#include <vector>

#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game::kit {

cc::Sequence Remarks(std::vector<cc::ObjectRef> voices, int count, float first = 1.0f, float then = 6.0f);

}  // namespace game::kit
