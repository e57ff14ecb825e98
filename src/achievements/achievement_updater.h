#pragma once
// Reporting progress, the notices that slide in when it grows or completes, and the achievements button
// with its badge. The reporter lives across scene changes; every activity's reward screen reports for the
// achievements that name its scene in assets/achievements.json.
#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class AchievementUpdater;

/// A notice: shows for 2 s whenever it becomes active, then hands over to the next one and hides.
class AchivementUnlockNotification : public cc::Component {
  public:
    cc::ObjectRef descriptionText;  ///< text label
    cc::ObjectRef alreadyPoints;    ///< text label: progress before the report
    cc::ObjectRef addingPoints;     ///< text label: "+" and the progress added

    static constexpr float kShowSeconds = 2.0f;

    void OnEnable() override;
    std::vector<std::string> Problems() const override;

  private:
    cc::Sequence ShowThenClose();
};

/// The reporter: stores progress, unlocks, and queues the notices one after another.
class AchievementUpdater : public cc::Component {
  public:
    cc::Handle<AchivementUnlockNotification> achivementUnlockNotification;
    cc::Handle<AchivementUnlockNotification> achivementUpdateNotification;
    /// Sequence number → (key, progress added, progress before); played smallest first.
    std::map<int, std::tuple<std::string, float, float>> dictionaryToQue;
    bool playing = false;  ///< an update notice is on screen (or about to be)
    int count = 0;         ///< last sequence number
    float data = 0;        ///< progress before the last report

    static constexpr float kQueueDelay = 0.1f;

    /// The first reporter that woke; it is kept across scene changes and later copies remove themselves.
    static cc::Handle<AchievementUpdater> Instance;

    /// The one way to report progress: adds `progress` (above 0) to the achievement keyed `name`. Works
    /// without a reporter in the scene too (no notice then).
    static void Add(const std::string& name, float progress);

    void Awake() override;
    /// Shows the next queued update notice unless one is showing.
    void StartQueue();
    /// A notice closed: the update notice frees the queue; the unlock notice shows the next unlock waiting.
    void NoticeClosed(const AchivementUnlockNotification& notice);

    std::vector<std::string> Problems() const override;

  private:
    void Queue(const std::string& name, float progress, float previous);
    void ShowUnlock();
    cc::Sequence ShowUnlockSoon();
    cc::Sequence PlayNext();
    std::deque<std::string> unlocks_;  // unlock texts waiting for the unlock notice
};

/// The achievements button: opens the panel, and its badge shows how many rewards wait to be claimed.
class AchivementButton : public cc::Component {
  public:
    cc::ObjectRef notificationCircle;      ///< the badge
    cc::ObjectRef notificationCircleText;  ///< the badge's count
    cc::ObjectRef panel;                   ///< the panel the button opens

    void Start() override;
    void Update() override;
    /// Reports 10 progress to the achievement keyed "bath".
    void LevelUp();
    /// Shows the panel (which fills itself as it becomes active).
    void OpenPanel();

    std::vector<std::string> Problems() const override;

  private:
    void ShowBadge();
    int shown_ = -1;  // the count the label shows, so the text changes only when the count does
};

}  // namespace game
