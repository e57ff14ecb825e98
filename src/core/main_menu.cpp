/*
 * Runs the menu screen: Start rolls the stroller in on spinning wheels, and the button handlers
 * change scene, toggle the sound, open links or close pop-ups. Click gives many of the handlers a
 * random tap sound, and SetPopUp shows or hides a panel by its index. The sound choice lives in
 * GameManager rather than in this component, so Start reads it back to correct the icon. Handlers
 * that need the ad service open nothing when there is none.
 */
#include "core/main_menu.h"

#include "core/parental_gate.h"
#include "kit/feedback.h"

#include <algorithm>

#include "ads/adverts.h"
#include "ads/links.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(MainMenu) {
    r.Field("PopUps", &MainMenu::PopUps)
        .Field("SoundsArray", &MainMenu::SoundsArray)
        .Field("stroller", &MainMenu::stroller)
        .Field("tire1", &MainMenu::tire1)
        .Field("tire2", &MainMenu::tire2)
        .Op("Play", &MainMenu::Play)
        .Op("SoundOnOff", &MainMenu::SoundOnOff)
        .Op("PrivacyClick", &MainMenu::PrivacyClick)
        .Op("VisitSite", &MainMenu::VisitSite)
        .Op("AcceptPrivacy", &MainMenu::AcceptPrivacy)
        .Op("YesExit", &MainMenu::YesExit)
        .Op("NoExit", &MainMenu::NoExit)
        .Op("YesRateApp", &MainMenu::YesRateApp)
        .Op("MoreGm", &MainMenu::MoreGm)
        .Op("GrownUps", &MainMenu::GrownUps)
        .Op("HidingBanner_in_MainMenu", &MainMenu::HidingBanner_in_MainMenu);
}

namespace {
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

// The turn loops without end, so whoever starts it must stop it; Start does so with StopPaths once
// the stroller arrives.
void SpinWheel(const cc::ObjectRef& tire) {
    if (tire)
        Rt().motion().RotateTo(tire, -90,
                               {.speed = 70, .ease = cc::Easing::Linear, .loop = cc::PathLoop::Loop});
}
}  // namespace

void ShowSoundState(bool on) {
    cc::Object* sound = Rt().world().Find("sound");
    if (!sound) return;
    const char* sprite = on ? "crib/On" : "crib/Off";
    if (sound->image)
        sound->image->resource = sprite;
    else if (sound->sprite)
        sound->sprite->resource = sprite;
}

void MainMenu::Start() {
    // The input layer has one pointer only: multi-touch is always off.
    ads::ShowBanner();
    GameManager::Instance().CHeckForPanels = false;
    SpinWheel(tire1);
    SpinWheel(tire2);
    if (cc::Animator* a = stroller ? stroller->Get<cc::Animator>() : nullptr) a->SetEnabled(false);
    if (stroller) {
        // The references are copied into the callback, which runs after Start has returned, about
        // 3 s in: 1 s of delay and 2 s of travel.
        cc::ObjectRef s = stroller, t1 = tire1, t2 = tire2;
        Rt().motion()
            .Move(stroller, {-336, -10, 1}, 2.0f)
            .Delay(1.0f)
            .Ease(cc::Easing::Linear)
            .OnComplete(this, [s, t1, t2] {
                if (t1) Rt().motion().StopPaths(t1);
                if (t2) Rt().motion().StopPaths(t2);
                if (cc::Animator* a = s ? s->Get<cc::Animator>() : nullptr) a->SetEnabled(true);
            });
    }
    // Only the off state is set here, so the scene's own picture has to be the one for sound on.
    if (!GameManager::Instance().SoundOn) ShowSoundState(false);
}

void MainMenu::Update() {
    if (Rt().input().backPressed()) SetPopUp(1, true);
}

void MainMenu::Click() {
    // At most the first three sounds take part: with five in the list n is 3 and pick is 0, 1 or
    // 2. An empty list stays silent.
    std::size_t n = std::min<std::size_t>(3, SoundsArray.size());
    if (n == 0) return;
    int pick = Rt().random().Range(0, static_cast<int>(n));
    if (cc::Object* o = SoundsArray[static_cast<std::size_t>(pick)].get()) Rt().audio().PlayFromStart(*o);
}

void MainMenu::SetPopUp(std::size_t i, bool on) {
    if (i < PopUps.size())
        if (cc::Object* p = PopUps[i].get()) p->SetActive(on);
}

void MainMenu::Play() {
    Click();
    Rt().scenes().LoadScene("SelectionScene");
}

void MainMenu::SoundOnOff() {
    GameManager& gm = GameManager::Instance();
    gm.SoundOn = !gm.SoundOn;
    Rt().audio().listenerVolume = gm.SoundOn ? 1.0f : 0.0f;
    ShowSoundState(gm.SoundOn);
}

void MainMenu::PrivacyClick() {
    if (cc::AdService* a = ads::Service()) a->visitPrivacyPolicy();
}

void MainMenu::VisitSite() {
    Click();
    links::Open(links::PrivacyPolicyUrl());
}

void MainMenu::AcceptPrivacy() {
    Click();
    SetPopUp(0, false);
}

void MainMenu::YesExit() {
    Click();
    Rt().services().quit->RequestQuit();
}

void MainMenu::NoExit() {
    Click();
    SetPopUp(1, false);
}

void MainMenu::YesRateApp() {
    Click();
    if (cc::AdService* a = ads::Service()) links::Open(a->rateUsLink());
}

void MainMenu::MoreGm() {
    Click();
    if (cc::AdService* a = ads::Service()) links::Open(a->moreGamesLink());
}

void MainMenu::GrownUps() {
    Click();
    // The scene load is handed over as a callback, so it runs only after a right answer; a closed
    // or failed gate leaves the menu as it is.
    AskGrownUp([] { kit::LoadScene("GrownUpsCorner"); });
}

void MainMenu::HidingBanner_in_MainMenu() {
    ads::HideBanner();
    // Books another run 0.1 s later unless one is already waiting, so repeated calls don't pile up
    // timers. The string is the name this method is registered under above.
    if (!IsInvoking("HidingBanner_in_MainMenu")) Invoke("HidingBanner_in_MainMenu", 0.1f);
}

}  // namespace game
