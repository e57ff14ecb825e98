/*
 * Keeps one process-wide list of plain function pointers that registration fills and announcements
 * walk.
 */
#include "kit/activity_events.h"

#include <algorithm>
#include <vector>

namespace game::kit {

namespace {
std::vector<RewardScreenListener>& Listeners() {
    static std::vector<RewardScreenListener> listeners;  // filled at start-up, before any scene runs
    return listeners;
}
}  // namespace

void ListenForRewardScreens(RewardScreenListener listener) {
    auto& all = Listeners();
    if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void RewardScreenShown(std::string_view scene) {
    // A listener must not register another from here: growing the vector would invalidate this
    // loop's iterators.
    for (RewardScreenListener listener : Listeners()) listener(scene);
}

}  // namespace game::kit
