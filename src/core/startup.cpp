/*
 * Runs the start-up screens: coroutine sequences handle the timed steps, and per-frame Update
 * methods fill the progress bars. A bar that reaches full clears its flags and asks for the main
 * menu. LoadingScene joins both ways, since its sequence raises StartDelay after a pause and its
 * Update waits for that flag. Scene objects are looked up through references on each use and
 * skipped when gone, so a screen with pieces missing still runs to its end.
 */
#include "core/startup.h"

#include <algorithm>
#include <cmath>

#include "ads/adverts.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(SplashQuillfen) {
    r.Field("LogoLetters", &SplashQuillfen::LogoLetters)
        .Field("Mascots", &SplashQuillfen::Mascots)
        .Field("MascotParent", &SplashQuillfen::MascotParent);
}
CC_REGISTER_COMPONENT(Splash) {
    (void)r;
}
CC_REGISTER_COMPONENT(Loading) {
    r.Field("Bar", &Loading::Bar).Field("isOK", &Loading::isOK);
}
CC_REGISTER_COMPONENT(LoadingScene) {
    r.Field("slider", &LoadingScene::slider)
        .Field("Per", &LoadingScene::Per)
        .Field("isOK", &LoadingScene::isOK)
        .Field("StartDelay", &LoadingScene::StartDelay)
        .Field("Percetage", &LoadingScene::Percetage);
}
CC_REGISTER_COMPONENT(LoadScene) {
    r.Op("LoadMe", &LoadScene::LoadMe);
}
CC_REGISTER_COMPONENT(LoadNewPanle) {
    r.Field("OldCanvse", &LoadNewPanle::OldCanvse)
        .Field("NewCanvse", &LoadNewPanle::NewCanvse)
        .Op("ShowOldCanvse", &LoadNewPanle::ShowOldCanvse);
}
CC_REGISTER_COMPONENT(Dont_Destroy) {
    r.Field("cam", &Dont_Destroy::cam)
        .Field("canvas", &Dont_Destroy::canvas)
        .Op("SetOrder", &Dont_Destroy::SetOrder)
        .Op("SetOrderAfter", &Dont_Destroy::SetOrderAfter);
}

namespace {
// Dereferences the current runtime without a check, so callers must run while one exists.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

// Shrinks the button to nothing instead of deactivating it, so the object stays active in the
// scene. A scene without the button is left as it is.
void HideAchievementsButton() {
    if (cc::Object* b = Rt().world().Find("Achievements Button")) b->SetLocalScale({0, 0, 0});
}

// The splash's endless wobble: a short shake that yoyos for ever.
void Wobble(cc::Object& o) {
    Rt().motion()
        .Shake(o, 0.4f, {.strength = 1, .vibrato = 10, .randomness = 70, .snapping = false, .fadeOut = true})
        .Loops(-1, cc::LoopType::Yoyo)
        .Ease(cc::Easing::Linear);
}
}  // namespace

// Truncates and does not round, so 99.9 reads "99" and "100" appears only once the bar is really
// full.
std::string WholeNumber(float v) {
    return std::to_string(static_cast<long long>(std::trunc(v)));
}

// SplashQuillfen ------------------------------------------------------------------------------------

void SplashQuillfen::Start() {
    StartSequence(Play());
}

cc::Sequence SplashQuillfen::Play() {
    cc::Motion& motion = Rt().motion();
    if (MascotParent)
        motion.AnchorPosY(MascotParent, 209, 1.5f).Loops(-1, cc::LoopType::Yoyo).Ease(cc::Easing::Linear);
    co_await cc::Wait(2.0f);
    for (const cc::ObjectRef& letter : LogoLetters) {
        if (cc::Object* o = letter.get()) {
            motion.FadeImage(*o, 1, 0.3f);
            Wobble(*o);
        }
        // The wait stands outside the null check, so a missing letter still takes its 0.1 s turn
        // and the rhythm of the others holds.
        co_await cc::Wait(0.1f);
    }
    for (const cc::ObjectRef& mascot : Mascots) {
        if (cc::Object* o = mascot.get()) {
            o->SetActive(true);
            motion.AnchorPosX(*o, o->localPosition().x + 60, 0.3f).Ease(cc::Easing::OutBack);
        }
        co_await cc::Wait(0.2f);
    }
    // A separate pass, so that the slides are over first: with three mascots the last one wobbles
    // 0.4 s after its 0.3 s slide began.
    for (const cc::ObjectRef& mascot : Mascots) {
        if (cc::Object* o = mascot.get()) Wobble(*o);
        co_await cc::Wait(0.1f);
    }
}

// Splash ----------------------------------------------------------------------------------------------

void Splash::Start() {
    HideAchievementsButton();
}

// Loading ---------------------------------------------------------------------------------------------

void Loading::Update() {
    if (!isOK) return;
    cc::Object* bar = Bar.get();
    // A missing bar or image counts as full and goes straight to the menu. From empty, 0.002 a
    // frame takes about 500 frames, so the duration follows the frame rate.
    if (bar && bar->image && bar->image->fillAmount < 1.0f) {
        bar->image->fillAmount = std::min(1.0f, bar->image->fillAmount + 0.002f);
        return;
    }
    isOK = false;
    Rt().scenes().LoadScene("MainMenu");
}

// LoadingScene ----------------------------------------------------------------------------------------

void LoadingScene::Start() {
    bool activityLoading = Rt().scenes().currentName() == "Loading";
    // On the activity loading screen the loading handler owns the banner: it shows it as it hands over,
    // and a hide from this loop in that same frame would undo it.
    if (!activityLoading) StartSequence(HideBannerLoop());
    HideAchievementsButton();
    if (activityLoading) {
        Rt().services().screenSleep->SetSleepTimeout(cc::SleepTimeout::Never);
    } else {
        // Only this branch starts the countdown. On the activity loading screen StartDelay keeps
        // its scene value, and while that is false Update does nothing.
        StartSequence(Delay());
    }
    ads::HideBanner();
}

cc::Sequence LoadingScene::HideBannerLoop() {
    // The loop has no exit of its own: it repeats every 0.1 s for as long as the sequence runs.
    for (;;) {
        ads::KeepBannerHidden();
        co_await cc::Wait(0.1f);
    }
}

cc::Sequence LoadingScene::Delay() {
    co_await cc::Wait(3.0f);
    StartDelay = true;
}

void LoadingScene::Update() {
    if (!StartDelay || !isOK) return;
    cc::Object* bar = slider.get();
    if (bar && bar->image && bar->image->fillAmount < 1.0f) {
        // About 125 frames from empty to full. The first step gives 0.8 percent, shown as "0", and
        // the second gives 1.6, shown as "1".
        bar->image->fillAmount = std::min(1.0f, bar->image->fillAmount + 0.008f);
        Percetage = bar->image->fillAmount * 100.0f;
        if (cc::Object* t = Per.get(); t && t->text) t->text->text = WholeNumber(Percetage);
        return;
    }
    // Both flags drop before the load is requested, so a further Update returns early and does not
    // request it again.
    isOK = false;
    StartDelay = false;
    ads::HideBanner();
    Rt().scenes().LoadScene("MainMenu");
}

// LoadScene, LoadNewPanle, Dont_Destroy ------------------------------------------------------------

void LoadScene::LoadMe() {
    Rt().scenes().LoadScene(1);
}

void LoadNewPanle::Start() {
    StartSequence(Swap());
}
void LoadNewPanle::ShowOldCanvse() {
    StartSequence(Swap());
}

// Each call runs its own sequence. Overlapping runs are harmless to the result, because both end
// by setting the same two states.
cc::Sequence LoadNewPanle::Swap() {
    co_await cc::Wait(1.5f);
    if (cc::Object* o = OldCanvse.get()) o->SetActive(true);
    if (cc::Object* n = NewCanvse.get()) n->SetActive(false);
}

void Dont_Destroy::Update() {
    // One camera draws every canvas in this runtime; the reference is kept for the scene data's sake.
    cam = cc::ObjectRef(Rt().world().FindWithTag("MainCamera"));
}

void Dont_Destroy::SetOrder() {
    if (cc::Object* c = canvas.get(); c && c->canvas) c->canvas->sortingOrder = 200;
}

void Dont_Destroy::SetOrderAfter() {
    if (cc::Object* c = canvas.get(); c && c->canvas)
        c->canvas->sortingOrder = Rt().scenes().currentIndex() == 4 ? 11 : 5;
}

}  // namespace game
