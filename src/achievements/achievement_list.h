#pragma once
// The list of achievements, authored once in assets/achievements.json (docs/achievements.md) and read by
// the panels of every scene that shows them and by the progress reporter. Each entry also names the
// reward screens that count for it, so an activity reports progress without code of its own:
//
//   {"Key": "bath", "Name": "Bath Time", "Description": "Give the baby 5 baths",
//    "IconIncomplete": "achievements/bath_off", "IconComplete": "achievements/bath",
//    "RewardPoints": 20, "TargetProgress": 50,
//    "reportedBy": {"rewardScreens": ["BathScene"], "progress": 10}}
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/value.h"
#include "platform/scene/world.h"

namespace game {

/// One achievement, as the list file gives it.
struct Achievement {
    std::string Key;   ///< store key of the progress (a float); also the key progress is reported under
    std::string Name;  ///< shown on the row; the claim key is "is" + Name
    std::string Description;                   ///< shown on the row
    std::string IconIncomplete, IconComplete;  ///< sprite names
    int RewardPoints = 0;                      ///< shown on the row (a claim always pays 20)
    float TargetProgress = 0;                  ///< progress that completes it; always above 0
    bool Earned = false;                       ///< carried for the record; the game reads the store instead
    float currentProgress = 0;                 ///< likewise

    /// Scenes whose reward screen adds `progressPerReward` ("*": every activity's).
    std::vector<std::string> rewardScreens;
    float progressPerReward = 1;

    bool CountsRewardScreenOf(std::string_view scene) const;
};

/// What a list may name, checked while it is read; an empty check accepts every name.
struct AchievementChecks {
    std::function<bool(std::string_view sprite)> spriteKnown;
    std::function<bool(std::string_view scene)> sceneKnown;
};

/// At most this many achievements: the panel shows them all at once.
inline constexpr std::size_t kMaxAchievements = 64;

/// Reads a list document. Every mistake is one line of `errors` naming `label` and the entry; a list with
/// any mistake is refused as a whole (false), so a typo never half-applies.
bool ReadAchievementList(const cc::Value& doc, const std::string& label, std::vector<Achievement>& out,
                         std::vector<std::string>& errors, const AchievementChecks& checks = {});
/// Reads `<root>/assets/achievements.json`.
bool LoadAchievementList(const std::string& root, std::vector<Achievement>& out,
                         std::vector<std::string>& errors, const AchievementChecks& checks = {});

/// The checks of the running game: sprites through the scene loader's resource check, scenes through the
/// build list.
AchievementChecks RunningGameChecks();

/// A number as the panel and the notices show it: whole values without a point ("10"), others with their
/// decimal digits ("2.5").
std::string NumberText(float v);

/// Writes `text` on the label a field refers to; nothing when it is gone or has no text.
void ShowText(const cc::ObjectRef& label, const std::string& text);

}  // namespace game
