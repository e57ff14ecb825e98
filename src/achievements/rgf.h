#pragma once
// The achievements' two small persistent helpers: the store front and the badge count.
#include <string>

namespace game {

/// Reads and writes the achievement keys of the store. Every call goes straight to the store, so no scene
/// object has to exist first: a report made anywhere, even before the first menu, reaches its unlock check.
/// A boolean is always stored as 1 (true) or 0 (false).
class RGF_GameData {
  public:
    /// The float stored under `name` (0 when absent).
    static float GetAchievementProgressData(const std::string& name);
    static void SetAchievementProgressData(const std::string& name, float value);
    /// True when the integer `name` + "unlock" is 1.
    static bool GetAchievemenIsUnlock(const std::string& name);
    static void SetAchievemenIsUnlock(const std::string& name, bool value);
    /// True when the integer `name` is 1 (the caller passes the claim key "is" + Name).
    static bool GetAchievemenClaim(const std::string& name);
    static void SetAchievemenClaim(const std::string& name, bool value);
};

/// The number the achievements badge shows: completed achievements whose reward waits to be claimed.
/// Starts at 0 each run; AchievementManager::CountWaitingRewards keeps it true.
struct RGF_GlobalConstant {
    static int notificationCount;
};

}  // namespace game
