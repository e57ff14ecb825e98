/*
 * Clears lock markers according to saved keys and pays out coins for a rewarded advert. A marker's
 * object name is also its save key, so names must stay stable and distinct. Gift markers test a
 * shared gift key first, then record their own name, the same key an Unlocking marker of that name
 * tests in Start.
 */
#include "kit/lock_items.h"

#include "core/keys.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(Unlocking) {
    r.Op("PermanentUnlock", &Unlocking::PermanentUnlock);
}
CC_REGISTER_COMPONENT(ToyGift) {}
CC_REGISTER_COMPONENT(BagGift) {}
CC_REGISTER_COMPONENT(Crib2Gift) {}
CC_REGISTER_COMPONENT(AddingCoins) {
    r.Field("CoinSound", &AddingCoins::CoinSound).Op("CallRewardAd", &AddingCoins::CallRewardAd);
}
namespace {
void RemoveObject(cc::Object& o) {
    o.world().Destroy(o.id());
}

void OpenGift(cc::Object& marker, const char* giftKey) {
    // Any value but 1 leaves the marker in place and the parent's button as it was.
    if (kit::ReadKey(giftKey) != 1) return;
    if (cc::Object* parent = marker.world().Get(marker.parent()); parent && parent->button)
        parent->button->enabled = true;
    // The name is read before the marker is destroyed on the next line.
    kit::WriteKey(marker.name, 1);
    RemoveObject(marker);
}

cc::AdService* Ads() {
    cc::Runtime* rt = cc::Runtime::Current();
    // The pointer is borrowed from the services, which keep ownership; null means no runtime or no
    // advert service.
    return rt && rt->services().ads ? rt->services().ads.get() : nullptr;
}
}  // namespace

void Unlocking::Start() {
    if (kit::ReadKey(object().name) == 1) RemoveObject(object());
}

void Unlocking::PermanentUnlock() {
    kit::WriteKey(object().name, 1);
    RemoveObject(object());
}

void ToyGift::Start() {
    OpenGift(object(), keys::kGiftToy);
}
void BagGift::Start() {
    OpenGift(object(), keys::kGiftBag);
}
void Crib2Gift::Start() {
    OpenGift(object(), keys::kGiftCrib);
}

void AddingCoins::CallRewardAd() {
    cc::AdService* ads = Ads();
    if (!ads) return;
    // The advert can outlast the scene, so the callback holds a handle it can test instead of a
    // raw `this`.
    cc::Handle<AddingCoins> self(this);
    ads->showRewarded(
        [self] {
            // The advert was watched to the end: the coins are the player's even if the scene has gone
            // meanwhile; only the sparkle and the sound need the scene.
            kit::AddCoins(kReward);
            if (!self) return;
            kit::PlayParticlesOf("CoinsParticle");
            kit::PlaySound(self->CoinSound);
        },
        "AddingCoins");
}

}  // namespace game
