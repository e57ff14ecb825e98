/*
 * Runs the grown-ups' settings screen and enforces the play-time limit. The screen's handlers read
 * the stored settings, change one and write them all back, so the key store is the shared state
 * between screen, clock and audio. PlayClock, on an object kept across scenes, adds up the
 * session, saves whole seconds to the summary and loads the rest scene when time is up and a
 * suitable moment comes. Leaving that scene goes through the parental gate, which restarts the
 * clock. InstallGrownUps sets this up.
 */
#include "core/grown_ups_corner.h"

#include <cmath>
#include <string>

#include "ads/adverts.h"
#include "core/grown_ups.h"
#include "core/parental_gate.h"
#include "kit/activity_events.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {
namespace {

constexpr const char* kRestScene = "TimeToRest";
constexpr const char* kCornerScene = "GrownUpsCorner";
constexpr int kSliderSteps = 10;

cc::Runtime* Rt() {
    return cc::Runtime::Current();
}

// Null when no game is running or it has no store; callers test this one pointer for both.
cc::KeyStore* Keys() {
    cc::Runtime* rt = Rt();
    return rt ? rt->services().keys.get() : nullptr;
}

std::string Minutes(int seconds) {
    // Part minutes are dropped: 59 seconds reads "0 minutes" and 119 reads "1 minute".
    int m = seconds / 60;
    return m == 1 ? "1 minute" : std::to_string(m) + " minutes";
}

std::string SummaryLine(const char* when, const grownups::Totals& t) {
    std::string line = when;
    line += ": ";
    line += t.finished == 1 ? "1 activity finished" : std::to_string(t.finished) + " activities finished";
    line += ", " + std::to_string(t.coins) + (t.coins == 1 ? " coin earned, " : " coins earned, ");
    line += Minutes(t.seconds) + " played";
    return line;
}

// The scenes between activities: a session over its limit rests as soon as it reaches one.
bool BetweenActivities(const std::string& scene) {
    return scene == "MainMenu" || scene == "SelectionScene" || scene == "Loading";
}

// Scenes the limit never interrupts: start-up, the grown-ups' own and the rest itself.
bool NeverInterrupted(const std::string& scene) {
    return scene == kRestScene || scene == kCornerScene || scene == "SplashQuillfen" ||
           scene == "StartLoading" || scene.empty();
}

}  // namespace

CC_REGISTER_COMPONENT(GrownUpsCorner) {
    r.Field("SoundSlider", &GrownUpsCorner::SoundSlider)
        .Field("MusicSlider", &GrownUpsCorner::MusicSlider)
        .Field("CalmSwitch", &GrownUpsCorner::CalmSwitch)
        .Field("LimitButtons", &GrownUpsCorner::LimitButtons)
        .Field("ResetDialog", &GrownUpsCorner::ResetDialog)
        .Field("TodayText", &GrownUpsCorner::TodayText)
        .Field("WeekText", &GrownUpsCorner::WeekText)
        .Op("SoundChanged", &GrownUpsCorner::SoundChanged)
        .Op("MusicChanged", &GrownUpsCorner::MusicChanged)
        .Op("ToggleCalm", &GrownUpsCorner::ToggleCalm)
        .Op("SetLimit", &GrownUpsCorner::SetLimit)
        .Op("AskReset", &GrownUpsCorner::AskReset)
        .Op("ConfirmReset", &GrownUpsCorner::ConfirmReset)
        .Op("CancelReset", &GrownUpsCorner::CancelReset)
        .Op("Privacy", &GrownUpsCorner::Privacy)
        .Op("Back", &GrownUpsCorner::Back);
}
CC_REGISTER_COMPONENT(PlayClock) {
    r.Field("sessionSeconds", &PlayClock::sessionSeconds).Op("Restart", &PlayClock::Restart);
}
CC_REGISTER_COMPONENT(TimeToRest) {
    r.Op("GrownUps", &TimeToRest::GrownUps);
}

// The corner -----------------------------------------------------------------------------------------------

void GrownUpsCorner::Start() {
    ads::HideBanner();  // the grown-ups' own screen carries no advert
    // The dialog is hidden before the store is looked for, so it is closed even when there are no
    // settings to show.
    if (ResetDialog) ResetDialog->SetActive(false);
    cc::KeyStore* keys = Keys();
    if (!keys) return;
    // Both sliders are set from this one copy, so the write made by the first slider's handler
    // does not affect the second. A stored 0.6 becomes step 6, and the handler turns it back into
    // 0.6.
    grownups::Settings s = grownups::ReadSettings(*keys);
    // The sliders answer with their change handlers, which write back the same values.
    if (UiSlider* sl = SoundSlider.get()) sl->SetValue(std::round(s.soundVolume * kSliderSteps));
    if (UiSlider* sl = MusicSlider.get()) sl->SetValue(std::round(s.musicVolume * kSliderSteps));
    ShowSettings();
    ShowSummary();
}

// Operations take at most an integer, so each slider has its own small handler that passes the
// setting to VolumeChanged as a member pointer.
void GrownUpsCorner::SoundChanged() {
    VolumeChanged(SoundSlider, &grownups::Settings::soundVolume);
}

void GrownUpsCorner::MusicChanged() {
    VolumeChanged(MusicSlider, &grownups::Settings::musicVolume);
}

void GrownUpsCorner::VolumeChanged(const cc::Handle<UiSlider>& slider, float grownups::Settings::*volume) {
    cc::KeyStore* keys = Keys();
    UiSlider* sl = slider.get();
    if (!keys || !sl) return;
    // The whole record is read first because WriteSettings stores every field; starting from
    // defaults would wipe calm motion, the limit and the other volume.
    grownups::Settings s = grownups::ReadSettings(*keys);
    // The slider works in tenths: step 7 gives a volume of 0.7. Its range should therefore be 0 to
    // kSliderSteps.
    s.*volume = sl->value / kSliderSteps;
    grownups::WriteSettings(*keys, s);
    // Storing alone does not change the sound, so the audio is updated as well. Keys being
    // non-null means that Rt is too.
    grownups::ApplySettings(*Rt());
}

void GrownUpsCorner::ToggleCalm() {
    cc::KeyStore* keys = Keys();
    if (!keys) return;
    grownups::Settings s = grownups::ReadSettings(*keys);
    s.calmMotion = !s.calmMotion;
    grownups::WriteSettings(*keys, s);
    ShowSettings();
}

void GrownUpsCorner::SetLimit(int which) {
    cc::KeyStore* keys = Keys();
    if (!keys) return;
    // The number is an index into kPlayLimits, not minutes: 2 chooses 30. It comes from scene
    // data, so it is checked before use.
    if (which < 0 || which >= static_cast<int>(std::size(grownups::kPlayLimits))) {
        cc::LogWarning("grown-ups' corner: no play-time limit number " + std::to_string(which));
        return;
    }
    grownups::Settings s = grownups::ReadSettings(*keys);
    s.playLimitMinutes = grownups::kPlayLimits[which];
    grownups::WriteSettings(*keys, s);
    // A new limit counts from now: setting 15 minutes after an hour of play is no instant end.
    if (PlayClock* clock = PlayClock::Current()) clock->Restart();
    ShowSettings();
}

void GrownUpsCorner::AskReset() {
    if (ResetDialog) ResetDialog->SetActive(true);
}

void GrownUpsCorner::CancelReset() {
    if (ResetDialog) ResetDialog->SetActive(false);
}

void GrownUpsCorner::ConfirmReset() {
    if (cc::KeyStore* keys = Keys()) grownups::ResetProgress(*keys);
    if (ResetDialog) ResetDialog->SetActive(false);
    kit::PlaySoundOf("ResetSound");
    // The summary's keys survive the reset, so the redrawn lines still show the counted play.
    ShowSummary();
}

void GrownUpsCorner::Privacy() {
    if (cc::Runtime* rt = Rt(); rt && rt->services().ads) rt->services().ads->visitPrivacyPolicy();
}

void GrownUpsCorner::Back() {
    kit::LoadScene("MainMenu");
}

void GrownUpsCorner::ShowSettings() {
    cc::KeyStore* keys = Keys();
    if (!keys) return;
    grownups::Settings s = grownups::ReadSettings(*keys);
    kit::SetText(CalmSwitch, s.calmMotion ? "On" : "Off");
    if (cc::Object* o = CalmSwitch.get(); o && o->image)
        o->image->resource = s.calmMotion ? "ui/button_green" : "ui/button";
    // Button i stands for limit i, so LimitButtons must keep the order of kPlayLimits; the loop
    // stops at the shorter of the two.
    for (std::size_t i = 0; i < LimitButtons.size() && i < std::size(grownups::kPlayLimits); ++i)
        if (cc::Object* b = LimitButtons[i].get(); b && b->image)
            b->image->resource =
                grownups::kPlayLimits[i] == s.playLimitMinutes ? "ui/button_green" : "ui/button";
}

void GrownUpsCorner::ShowSummary() {
    cc::KeyStore* keys = Keys();
    if (!keys) return;
    // The day is read once, so both lines agree even if midnight passes between them.
    int today = grownups::Today();
    kit::SetText(TodayText, SummaryLine("Today", grownups::Day(*keys, today)));
    kit::SetText(WeekText, SummaryLine("This week", grownups::Week(*keys, today)));
}

// The play clock
// ---------------------------------------------------------------------------------------------

PlayClock* PlayClock::Current() {
    cc::Runtime* rt = Rt();
    // The clock is found by object name, which must match the one InstallGrownUps gives it.
    cc::Object* o = rt ? rt->world().FindAny("PlayClock") : nullptr;
    return o ? o->Get<PlayClock>() : nullptr;
}

void PlayClock::Update() {
    cc::Runtime* rt = Rt();
    if (!rt) return;
    const std::string& scene = rt->scenes().currentName();
    // The load count, unlike the name, also changes when the same scene is loaded again.
    if (rt->scenes().loadCount() != sceneLoads_) {
        sceneLoads_ = rt->scenes().loadCount();
        // A finish belongs to the scene it happened in, so it is forgotten on a change. The
        // resting flag clears once another scene is loaded, and the limit is then enforced again.
        finishedAt_ = -1;
        resting_ = scene == kRestScene;
        Save();
    }
    double dt = cc::Seconds::FromTicks(rt->clock().realDelta()).value;
    if (!resting_ && !NeverInterrupted(scene)) {
        // Two totals are kept: sessionSeconds is measured against the limit, while unsaved_ is
        // play still owed to the summary.
        sessionSeconds += static_cast<float>(dt);
        unsaved_ += dt;
    }
    if (unsaved_ >= kSaveEvery) Save();
    if (!TimeIsUp() || resting_ || NeverInterrupted(scene)) return;
    // After a finished activity the rest waits kAfterReward seconds, leaving time for the reward
    // screen.
    bool rewardSeen = finishedAt_ >= 0 && sessionSeconds - finishedAt_ >= kAfterReward;
    // An activity that is never finished is still cut short once the session is kLongestOverrun
    // past the limit.
    bool overrun = sessionSeconds >= ReadLimitSeconds() + kLongestOverrun;
    if (BetweenActivities(scene) || rewardSeen || overrun) {
        // Set before the load is requested, so later updates do not request it again.
        resting_ = true;
        kit::LoadScene(kRestScene);
    }
}

void PlayClock::ActivityFinished() {
    // Only the first finish in a scene counts; a repeat would push the rest back by restarting the
    // wait.
    if (finishedAt_ < 0) finishedAt_ = sessionSeconds;
}

void PlayClock::Restart() {
    // unsaved_ is left alone, so play from before the restart still reaches the summary.
    sessionSeconds = 0;
    finishedAt_ = -1;
    resting_ = false;
}

bool PlayClock::TimeIsUp() const {
    double limit = ReadLimitSeconds();
    // A limit of 0 means none, so time is then never up.
    return limit > 0 && sessionSeconds >= limit;
}

double PlayClock::ReadLimitSeconds() {
    cc::KeyStore* keys = Keys();
    // Read from the store on each call, so a new limit applies at the next update. 15 minutes
    // gives 900 seconds.
    return keys ? grownups::ReadSettings(*keys).playLimitMinutes * 60.0 : 0;
}

void PlayClock::Save() {
    // The summary holds whole seconds: from 30.4, 30 are recorded and 0.4 stays for the next save,
    // so fractions are not lost. The time goes to the day on which it is saved.
    int whole = static_cast<int>(unsaved_);
    if (whole <= 0) return;
    unsaved_ -= whole;
    grownups::RecordNow({.seconds = whole});
}

// The rest screen
// ---------------------------------------------------------------------------------------------

void TimeToRest::Start() {
    ads::HideBanner();  // nothing asks for attention while the baby sleeps
}

void TimeToRest::GrownUps() {
    // The action captures nothing and looks up the clock when it runs, so it does not depend on
    // this component still existing.
    AskGrownUp([] {
        // The restart must come first: the main menu is a scene between activities, where a
        // session still over its limit would be sent straight back to rest.
        if (PlayClock* clock = PlayClock::Current()) clock->Restart();
        kit::LoadScene("MainMenu");
    });
}

namespace {
// An activity played to its end: the summary counts it, and a session over its limit rests after it.
void CountFinishedActivity(std::string_view) {
    // The count is recorded even when there is no clock; the clock only needs the moment of
    // finishing.
    grownups::RecordNow({.finished = 1});
    if (PlayClock* clock = PlayClock::Current()) clock->ActivityFinished();
}
}  // namespace

void InstallGrownUps(cc::Runtime& rt) {
    kit::ListenForRewardScreens(&CountFinishedActivity);
    InstallParentalGate(rt);
    // Stored volumes reach the audio here, so they hold from the start without the corner being
    // opened.
    grownups::ApplySettings(rt);
    cc::Object& keeper = rt.world().Create("PlayClock");
    keeper.Add<PlayClock>();
    // Without this the clock would go with its scene, and the session time with it.
    rt.world().KeepAcrossScenes(keeper.id());
}

}  // namespace game
