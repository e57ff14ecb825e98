/*
 * Runs the loading-advert overlay, closes the loading pop-up and pays out rewarded adverts, with
 * requests going through the ads layer. LoadingAd shows the overlay and starts the Overlay
 * sequence, which asks for the advert and then hides the overlay. The pop-up asks first and closes
 * itself by a delayed call, while the rewarded button waits for the service's callback before
 * running its bindings.
 */
#include "ads/loading_ads.h"

#include "ads/adverts.h"
#include "core/event_list.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<LoadingAdCaller> LoadingAdCaller::instance;

CC_REGISTER_COMPONENT(LoadingAdCaller) {
    r.Field("loadingFaded", &LoadingAdCaller::loadingFaded)
        .Field("blkImage", &LoadingAdCaller::blkImage)
        .Op("LoadingAd", &LoadingAdCaller::LoadingAd);
}
CC_REGISTER_COMPONENT(LoadingAdCounter) {
    // Invoke in ClosePanelCallAd finds "DisbalePanel" by this registered name, so both strings
    // have to change together.
    r.Op("ClosePanelCallAd", &LoadingAdCounter::ClosePanelCallAd)
        .Op("DisbalePanel", &LoadingAdCounter::DisbalePanel);
}
CC_REGISTER_COMPONENT(RewardedAdAdapter) {
    r.Field("PlacementName", &RewardedAdAdapter::PlacementName)
        .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
        .Op("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}

namespace {
// Needs a current runtime, as it dereferences it without a test.
std::string TimeScale() {
    return std::to_string(cc::Runtime::Current()->clock().timeScale());
}
}  // namespace

void LoadingAdCaller::Awake() {
    instance = cc::Handle<LoadingAdCaller>(this);
}

void LoadingAdCaller::LoadingAd() {
    if (cc::Object* o = loadingFaded.get()) o->SetActive(true);
    if (cc::Object* b = blkImage.get(); b && b->image) {
        // Starts from opaque black, so the fade eases to 0.8 over half a second of real time, even
        // with the game clock stopped.
        b->image->color = {0, 0, 0, 1};
        cc::Runtime::Current()->motion().FadeImage(*b, 0.8f, 0.5f).Realtime();
    }
    StartSequence(Overlay());
}

cc::Sequence LoadingAdCaller::Overlay() {
    cc::Log("CHeck before ad time scale:" + TimeScale());
    co_await cc::WaitRealtime(1.0f);
    // The result is ignored: the overlay lifts on schedule whether or not a request was made.
    ads::Interstitial("LoadingAd");
    cc::Log("CHeck after ad time scale:" + TimeScale());
    co_await cc::WaitRealtime(1.5f);
    if (cc::Object* o = loadingFaded.get()) o->SetActive(false);
    cc::Log("CHeck after time scale:" + TimeScale());
}

void LoadingAdCounter::ClosePanelCallAd() {
    ads::Interstitial("LoadingAd");
    Invoke("DisbalePanel", 0.3f);
}

void LoadingAdCounter::DisbalePanel() {
    object().SetActive(false);
}

void RewardedAdAdapter::CallRewardedAd() {
    cc::AdService* a = ads::Service();
    // With no service the bindings do not run, so no reward is given.
    if (!a) return;
    // The reward may come after this scene is gone: the handle then resolves to nothing.
    cc::Handle<RewardedAdAdapter> self(this);
    a->showRewarded(
        [self] {
            if (RewardedAdAdapter* r = self.get()) InvokeAll(r->OnRewardComplete);
        },
        PlacementName);
}

}  // namespace game
