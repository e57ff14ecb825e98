/*
 * Turns progress reports into stored progress, unlocks and on-screen notices, and keeps the
 * button's badge current. A report goes through Add, which writes the store first and then either
 * unlocks the achievement or queues an update notice. Update and unlock notices have separate
 * queues and separate notice objects, so one of each can show together. A notice that has had its
 * time tells the reporter, which starts the next one after a short wait; that wait lets the
 * closing notice hide first. Storing works without a live reporter, but the notices need one.
 */
#include "achievements/achievement_updater.h"

#include <cmath>
#include <utility>
#include <vector>

#include "achievements/achievement_list.h"
#include "achievements/achievement_manager.h"
#include "achievements/rgf.h"
#include "kit/activity_events.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(AchivementUnlockNotification) {
    r.Field("descriptionText", &AchivementUnlockNotification::descriptionText)
        .Field("alreadyPoints", &AchivementUnlockNotification::alreadyPoints)
        .Field("addingPoints", &AchivementUnlockNotification::addingPoints);
}
CC_REGISTER_COMPONENT(AchievementUpdater) {
    r.Field("achivementUnlockNotification", &AchievementUpdater::achivementUnlockNotification)
        .Field("achivementUpdateNotification", &AchievementUpdater::achivementUpdateNotification)
        .Field("playing", &AchievementUpdater::playing)
        .Field("count", &AchievementUpdater::count)
        .Field("data", &AchievementUpdater::data);
}
CC_REGISTER_COMPONENT(AchivementButton) {
    r.Field("notificationCircle", &AchivementButton::notificationCircle)
        .Field("notificationCircleText", &AchivementButton::notificationCircleText)
        .Field("panel", &AchivementButton::panel)
        .Op("LevelUp", &AchivementButton::LevelUp)
        .Op("OpenPanel", &AchivementButton::OpenPanel);
}

// Yields null before a reporter wakes and after it is destroyed, which is why the code here tests
// it before use.
cc::Handle<AchievementUpdater> AchievementUpdater::Instance;

namespace {

// Every activity's reward screen reports for the achievements that name its scene.
void CountRewardScreen(std::string_view scene) {
    // Keys and amounts are copied out before reporting, because Add goes back into the registry
    // and may refill the panel; the loop over the list should be over by then.
    std::vector<std::pair<std::string, float>> reports;
    for (const Achievement& a : AchievementManager::Registered())
        if (a.CountsRewardScreenOf(scene)) reports.emplace_back(a.Key, a.progressPerReward);
    for (const auto& [key, progress] : reports) AchievementUpdater::Add(key, progress);
}
// The initializer runs during static initialization and registers the listener as its side effect;
// the comma expression only supplies a value for the constant.
[[maybe_unused]] const bool kListening = (kit::ListenForRewardScreens(&CountRewardScreen), true);

}  // namespace

// Reporting -----------------------------------------------------------------------------------------------

void AchievementUpdater::Add(const std::string& name, float progress) {
    // NaN fails both comparisons with 0, so the finite test is what stops it from reaching the
    // store.
    if (!std::isfinite(progress) || progress <= 0) {
        cc::LogWarning("achievements: refused a report of " + NumberText(progress) + " for '" + name +
                       "' (progress must be a number above 0)");
        return;
    }
    cc::Log("1");
    const float previous = RGF_GameData::GetAchievementProgressData(name);
    const float next = previous + progress;
    // Two large finite floats can add up to infinity. Checking before the write keeps the last
    // finite value in the store.
    if (!std::isfinite(next)) {
        cc::LogWarning("achievements: '" + name +
                       "' is at the largest progress a number holds; kept as it is");
        return;
    }
    AchievementUpdater* self = Instance.get();
    if (self) self->data = previous;
    RGF_GameData::SetAchievementProgressData(name, next);
    cc::Log("2");
    // Looked up only after the store is written, so an unlisted key keeps its progress. The
    // pointer aims into the cached list, which the panel refill below reads but does not replace
    // while the root stays the same.
    const Achievement* a = AchievementManager::Find(name);
    if (!a) {
        // Kept in the store, so an achievement added to the list later starts from it.
        cc::LogWarning("achievements: progress for '" + name +
                       "', which is no achievement of the list; stored only");
        return;
    }
    // A panel on screen shows the new progress at once.
    if (AchievementManager* panel = AchievementManager::instance.get(); panel && panel->IsActiveAndEnabled())
        panel->InitaiteAchivement();
    const float v = RGF_GameData::GetAchievementProgressData(name);
    cc::Log("3");
    // With a target of 50 and reports of 10, the fifth unlocks and the sixth returns early.
    // Neither queues an update notice: the completing report shows the unlock notice instead. The
    // unlock flag is stored under the key, unlike the claim flag, which uses the name.
    if (v >= a->TargetProgress) {
        if (RGF_GameData::GetAchievemenIsUnlock(name)) return;  // unlocked before: only the progress grows
        RGF_GameData::SetAchievemenIsUnlock(name, true);
        AchievementManager::CountWaitingRewards();
        if (self) {
            self->unlocks_.push_back(name + " is Unlocked");
            self->ShowUnlock();
        }
        return;
    }
    cc::Log("4");
    if (self) self->Queue(name, progress, previous);
}

// Numbers only rise and the map is sorted by them, so its first entry is the oldest report still
// waiting.
void AchievementUpdater::Queue(const std::string& name, float progress, float previous) {
    ++count;
    dictionaryToQue[count] = {name, progress, previous};
    cc::Log("dictionaryToQue: " + std::to_string(dictionaryToQue.size()));
    StartQueue();
}

// The notices ---------------------------------------------------------------------------------------------

void AchievementUpdater::Awake() {
    // A second reporter must return before it takes Instance or is kept across scenes; otherwise
    // reports would switch to an object about to be destroyed.
    AchievementUpdater* first = Instance.get();
    if (first && first != this) {
        // This scene carries a reporter too, but the game already has one: the copy goes, the first stays.
        world().Destroy(objectId());
        return;
    }
    Instance = this;
    world().KeepAcrossScenes(objectId());
}

void AchievementUpdater::StartQueue() {
    if (dictionaryToQue.empty() || playing) return;
    // Set before the sequence starts, so another report during its 0.1 s wait only joins the queue
    // and does not start a second player.
    playing = true;
    StartSequence(PlayNext());
}

// On success `playing` stays true when this ends; NoticeClosed clears it once the notice has had
// its time. The notice and the queue are read after the wait because either may have changed
// meanwhile.
cc::Sequence AchievementUpdater::PlayNext() {
    co_await cc::Wait(kQueueDelay);
    AchivementUnlockNotification* notice = achivementUpdateNotification.get();
    if (dictionaryToQue.empty() || !notice) {
        if (!notice) dictionaryToQue.clear();  // nothing can show them; never let them pile up
        playing = false;
        co_return;
    }
    auto first = dictionaryToQue.begin();
    // Copies the entry, so the values outlive the erase. A report of 10 on top of 20 then shows
    // "20" and "+10".
    auto [key, added, before] = first->second;
    dictionaryToQue.erase(first);
    ShowText(notice->descriptionText, key);
    ShowText(notice->alreadyPoints, NumberText(before));
    ShowText(notice->addingPoints, "+" + NumberText(added));
    cc::Object& o = notice->object();
    if (o.activeSelf()) o.SetActive(false);  // a fresh 2 s for the new entry
    o.SetActive(true);
}

// The text on screen stays at the front of unlocks_ until its notice closes, so a new unlock
// pushed meanwhile lines up behind it.
void AchievementUpdater::ShowUnlock() {
    AchivementUnlockNotification* notice = achivementUnlockNotification.get();
    if (!notice) {
        unlocks_.clear();
        return;
    }
    if (notice->object().activeSelf() || unlocks_.empty()) return;  // a showing notice shows the next itself
    ShowText(notice->descriptionText, unlocks_.front());
    notice->object().SetActive(true);
}

// NoticeClosed is called while the notice is still active, and ShowUnlock does nothing then. The
// wait gives it time to hide. If a new unlock shows the front text in that gap, the call here
// finds the notice active and returns.
cc::Sequence AchievementUpdater::ShowUnlockSoon() {
    co_await cc::Wait(kQueueDelay);
    ShowUnlock();
}

void AchievementUpdater::NoticeClosed(const AchivementUnlockNotification& notice) {
    if (&notice == achivementUpdateNotification.get()) {
        playing = false;
    } else if (&notice == achivementUnlockNotification.get()) {
        // Only the update notice frees the queue: the unlock notice closing must not cut a showing update
        // notice short. The next unlock waiting shows once this one has gone.
        if (!unlocks_.empty()) unlocks_.pop_front();
        if (!unlocks_.empty()) StartSequence(ShowUnlockSoon());
    }
    // Reached for both kinds of notice; when an unlock notice closes during an update notice,
    // `playing` is still true and this does nothing.
    StartQueue();
}

std::vector<std::string> AchievementUpdater::Problems() const {
    std::vector<std::string> out;
    if (!achivementUnlockNotification.get()) out.push_back("'achivementUnlockNotification' is not set");
    if (!achivementUpdateNotification.get()) out.push_back("'achivementUpdateNotification' is not set");
    if (object().parent()) out.push_back("the reporter must be a root object to live across scene changes");
    return out;
}

// Each activation restarts both the pop-in, from 0.6 to full size in 0.3 s, and the display time,
// so hiding and showing the object is enough to present new text.
void AchivementUnlockNotification::OnEnable() {
    if (cc::Runtime* rt = cc::Runtime::Current())
        rt->motion().Scale(object(), 1.0f, 0.3f).From({0.6f, 0.6f, 1}).Ease(cc::Easing::OutBack);
    StartSequence(ShowThenClose());
}

cc::Sequence AchivementUnlockNotification::ShowThenClose() {
    co_await cc::Wait(kShowSeconds);
    // Hands over before hiding; the reporter's 0.1 s waits keep the next text from being shown and
    // then hidden by the line below. Without a reporter the notice just hides.
    if (AchievementUpdater* updater = AchievementUpdater::Instance.get()) updater->NoticeClosed(*this);
    object().SetActive(false);
}

// Only the description is required, as unlock notices write nothing else. A label that is set but
// has no text is still listed, because ShowText would skip it silently.
std::vector<std::string> AchivementUnlockNotification::Problems() const {
    std::vector<std::string> out;
    const std::pair<const cc::ObjectRef*, const char*> labels[] = {{&descriptionText, "descriptionText"},
                                                                   {&alreadyPoints, "alreadyPoints"},
                                                                   {&addingPoints, "addingPoints"}};
    for (const auto& [ref, field] : labels)
        if (const cc::Object* o = ref->get(); o && !o->text)
            out.push_back(std::string("'") + field + "' ('" + o->Path() + "') has no text");
    if (!descriptionText.get()) out.push_back("'descriptionText' is not set");
    return out;
}

// The button ----------------------------------------------------------------------------------------------

void AchivementButton::Start() {
    // Counts from the store, so rewards left from earlier show on the badge before the panel has
    // been opened.
    AchievementManager::CountWaitingRewards();
    ShowBadge();
}

// Polls because claims and unlocks change the shared count without telling the button.
void AchivementButton::Update() {
    ShowBadge();
}

// shown_ starts at -1, which a count cannot be, so the first call writes the label even for 0. The
// badge is switched only when its state differs from what the count calls for, and it is hidden at
// 0.
void AchivementButton::ShowBadge() {
    const int n = RGF_GlobalConstant::notificationCount;
    if (n != shown_) {
        shown_ = n;
        ShowText(notificationCircleText, std::to_string(n));
    }
    if (cc::Object* badge = notificationCircle.get(); badge && badge->activeSelf() != (n != 0))
        badge->SetActive(n != 0);
}

// Takes the same path as other reports, so it can unlock and raise notices; with a target of 50,
// five calls from zero complete it.
void AchivementButton::LevelUp() {
    AchievementUpdater::Add("bath", 10);
}

void AchivementButton::OpenPanel() {
    kit::SetActive(panel, true);
}

// An unset panel is accepted, but one that is set needs an AchievementManager, since that is what
// fills the rows when OpenPanel activates it.
std::vector<std::string> AchivementButton::Problems() const {
    std::vector<std::string> out;
    if (!notificationCircle.get()) out.push_back("'notificationCircle' is not set");
    if (const cc::Object* t = notificationCircleText.get(); !t || !t->text)
        out.push_back("'notificationCircleText' must be a text label");
    if (const cc::Object* p = panel.get(); p && !p->Get<AchievementManager>())
        out.push_back("'panel' ('" + p->Path() + "') has no AchievementManager");
    return out;
}

}  // namespace game
