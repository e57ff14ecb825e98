#pragma once
// The grown-ups' corner (scene "GrownUpsCorner", behind the gate from a small button on the main menu),
// the play clock that keeps the summary's time and the play-time limit, and the "time to rest" screen
// the limit leads to (docs/grown-ups.md).
#include <vector>

#include "core/age_select.h"
#include "core/grown_ups.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace cc {
class Runtime;
}

namespace game {

class GrownUpsCorner : public cc::Component {
  public:
    cc::Handle<UiSlider> SoundSlider, MusicSlider;  ///< 0 to 10
    cc::ObjectRef CalmSwitch;                       ///< its text reads "On" or "Off"
    std::vector<cc::ObjectRef> LimitButtons;        ///< one per limit: off, 15, 30, 45 minutes
    cc::ObjectRef ResetDialog;
    cc::ObjectRef TodayText, WeekText;

    void Start() override;

    void SoundChanged();
    void MusicChanged();
    void ToggleCalm();
    void SetLimit(int which);  ///< index into the limits
    void AskReset();
    void ConfirmReset();
    void CancelReset();
    void Privacy();
    void Back();

  private:
    void VolumeChanged(const cc::Handle<UiSlider>& slider, float grownups::Settings::*volume);
    void ShowSettings();
    void ShowSummary();
};

/// Lives across scenes from the start of the game: adds the time played to the day's summary and ends a
/// session gently once the grown-ups' limit has passed.
class PlayClock : public cc::Component {
  public:
    static constexpr double kSaveEvery = 10;        ///< seconds of play between writes to the store
    static constexpr double kAfterReward = 6;       ///< the reward screen stays this long before the rest
    static constexpr double kLongestOverrun = 600;  ///< an activity never finished ends at last
    float sessionSeconds = 0;  ///< played since the game started or a grown-up let play go on

    void Update() override;
    void OnDestroy() override { Save(); }
    /// An activity reached its reward screen.
    void ActivityFinished();
    /// A grown-up lets play go on: the session starts again.
    void Restart();
    bool TimeIsUp() const;

    /// The running game's clock, or nullptr.
    static PlayClock* Current();

  private:
    static double ReadLimitSeconds();
    void Save();
    double unsaved_ = 0;
    double finishedAt_ = -1;  ///< session seconds when the reward screen came, in this scene
    int sceneLoads_ = -1;
    bool resting_ = false;
};

/// The rest screen: the baby asleep, a lullaby, and a small button for a grown-up to play on.
class TimeToRest : public cc::Component {
  public:
    void Start() override;
    void GrownUps();
};

/// What the game adds to a runtime before its first scene: the gate before every web address, the
/// grown-ups' volumes, and the play clock.
void InstallGrownUps(cc::Runtime& rt);

}  // namespace game
