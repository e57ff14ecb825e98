#pragma once
// Moments every activity shares, for parts of the game that follow the player across activities (the
// achievements) without a line of code in each activity.
//
//   kit::ListenForRewardScreens(&CountFinishedActivity);  // once, at start-up
//   kit::RewardScreenShown("BathScene");                   // the reward screen does this itself
#include <string_view>

namespace game::kit {

/// Told the name of the scene whose reward screen has just appeared.
using RewardScreenListener = void (*)(std::string_view scene);

/// Adds a listener. A free function, so nothing can dangle; adding one twice keeps one.
void ListenForRewardScreens(RewardScreenListener listener);

/// The reward screen of `scene` appears: every listener is told, in the order they were added.
void RewardScreenShown(std::string_view scene);

}  // namespace game::kit
