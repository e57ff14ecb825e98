#pragma once
// The small lock and reward components: a permanent unlock, the three gift markers and the rewarded
// advert that pays 50 coins. (The general rewarded-advert button, RewardedAdAdapter, lives in ads/.)
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/parts.h"
#include "platform/scene/world.h"

namespace game {

/// A lock that goes away for good: at start when its name key is 1, or when PermanentUnlock runs.
class Unlocking : public cc::Component {
  public:
    void Start() override;
    void PermanentUnlock();
};

/// A gift marker: once its gift key is 1 the parent's button works, the marker's own name key is set
/// and the marker goes.
class ToyGift : public cc::Component {
  public:
    void Start() override;
};
class BagGift : public cc::Component {
  public:
    void Start() override;
};
class Crib2Gift : public cc::Component {
  public:
    void Start() override;
};

/// The "watch an advert for coins" button: a rewarded advert that, watched to the end, pays 50.
class AddingCoins : public cc::Component {
  public:
    static constexpr int kReward = 50;
    cc::ObjectRef CoinSound;
    void CallRewardAd();
};

}  // namespace game
