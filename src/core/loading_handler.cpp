/*
 * Loads the next scene behind a progress bar and holds back its activation until the player taps
 * or a timer runs out. Start copies the chosen scene name, locks the button and starts
 * LoadSequence, which keeps the pending load in sceneToLoad. The button and the sequence's last
 * step both end in LoadNextScene, where the switching flag lets only the first one through. With
 * IsForCrossPromotion set, sceneToLoad stays empty and LoadNextScene returns at once.
 */
#include "core/loading_handler.h"

#include <algorithm>

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "core/startup.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

CC_REGISTER_COMPONENT(LoadingHandeler_QF) {
    r.Field("IsForCrossPromotion", &LoadingHandeler_QF::IsForCrossPromotion)
        .Field("sceneUnloking", &LoadingHandeler_QF::sceneUnloking)
        .Field("sceneIndex", &LoadingHandeler_QF::sceneIndex)
        .Field("sceneName", &LoadingHandeler_QF::sceneName)
        .Field("slider", &LoadingHandeler_QF::slider)
        .Field("sliderText", &LoadingHandeler_QF::sliderText)
        .Field("loadingIndicator", &LoadingHandeler_QF::loadingIndicator)
        .Field("tapToContinue", &LoadingHandeler_QF::tapToContinue)
        .Field("progress", &LoadingHandeler_QF::progress)
        .Field("switching", &LoadingHandeler_QF::switching)
        .Op("LoadNextScene", &LoadingHandeler_QF::LoadNextScene)
        .Op("CallToNextScene", &LoadingHandeler_QF::CallToNextScene);
}

void LoadingHandeler_QF::OnEnable() {
    ads::ShowMediumRect();
}
void LoadingHandeler_QF::OnDisable() {
    ads::HideMediumRect();
}

void LoadingHandeler_QF::Start() {
    ads::HideBanner();
    sceneName = GameManager::Instance().ScenetoLoad;
    if (!IsForCrossPromotion) {
        if (cc::Object* s = slider.get(); s && s->image) s->image->fillAmount = 0;
        progress = 0;
        if (object().button) object().button->interactable = false;
    }
    StartSequence(LoadSequence());
}

cc::Sequence LoadingHandeler_QF::LoadSequence() {
    if (IsForCrossPromotion) co_return;
    cc::SceneManager& scenes = cc::Runtime::Current()->scenes();
    std::string target = sceneName;
    // FromSceneIndex, the default, ignores the name copied in Start and takes the build list's
    // entry instead. An index outside the list, such as 5 in a list of five, ends the sequence
    // before sceneToLoad is set.
    if (sceneUnloking == SceneUnlocking::FromSceneIndex) {
        const auto& list = scenes.buildList();
        if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= list.size()) {
            cc::LogWarning("loading: build index " + std::to_string(sceneIndex) +
                           " is not in the build list");
            co_return;
        }
        target = list[static_cast<std::size_t>(sceneIndex)].name;
    }
    sceneToLoad = scenes.LoadSceneAsync(target);
    // Held before the first wait, so a scene that loads quickly can't replace this screen while
    // the bar is still filling.
    sceneToLoad->allowSceneActivation = false;

    cc::Object* bar = slider.get();
    // The load stops at 0.9 while held, so a tick adds at most 0.01: the bar takes at least 100 ticks.
    while (bar && bar->image && bar->image->fillAmount < 1.0f) {
        // This is a step added on each tick, not the load's own share: at 0.45 a tick adds 0.005,
        // at 0.9 it adds 0.01. A load still at 0 leaves the bar where it is.
        progress = sceneToLoad->progress / 90.0f;
        bar->image->fillAmount = std::clamp(bar->image->fillAmount + progress, 0.0f, 1.0f);
        if (cc::Object* t = sliderText.get(); t && t->text)
            t->text->text = WholeNumber(bar->image->fillAmount * 100) + "%";
        co_await cc::WaitRealtime(0.022f);
        // The slider may have gone during the wait, so it is looked up again before use; without
        // one the loop ends and the 3 s wait follows.
        bar = slider.get();
    }
    co_await cc::WaitRealtime(3.0f);
    if (object().button) object().button->interactable = true;
    if (cc::Object* o = loadingIndicator.get()) o->SetActive(false);
    if (cc::Object* o = tapToContinue.get()) {
        o->SetActive(true);
        // Ready to play: the prompt chimes as it shows.
        if (cc::Runtime* rt = cc::Runtime::Current(); rt && o->sound) rt->audio().PlayFromStart(*o);
    }
    co_await cc::WaitRealtime(10.0f);
    CallToNextScene();
}

void LoadingHandeler_QF::LoadNextScene() {
    if (switching || !sceneToLoad) return;
    switching = true;
    ads::ShowBanner();
    // Let the held load replace this screen at the end of the frame, and have the front end drop what
    // nothing uses any more.
    sceneToLoad->allowSceneActivation = true;
    cc::Runtime::Current()->scenes().ReleaseUnusedResources();
}

}  // namespace game
