#pragma once
// The loading-advert overlay, the loading-advert pop-up and the rewarded-advert button.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/parts.h"
#include "platform/scene/world.h"

namespace game {

/// Darkens the screen, asks for the "LoadingAd" interstitial after 1 s and lifts the overlay 1.5 s later.
/// Its waits are real time, so an advert that pauses the game clock does not hold it up.
/// Put it on an object that stays active; `loadingFaded` is the overlay it shows.
class LoadingAdCaller : public cc::Component {
  public:
    cc::ObjectRef loadingFaded;  ///< the overlay (inactive by default)
    cc::ObjectRef blkImage;      ///< full-screen UI image of the overlay

    /// The newest one created.
    static cc::Handle<LoadingAdCaller> instance;

    void Awake() override;
    void LoadingAd();

  private:
    cc::Sequence Overlay();
};

/// On a pop-up that offers the loading advert: asks for it, then closes the pop-up 0.3 s later.
class LoadingAdCounter : public cc::Component {
  public:
    void ClosePanelCallAd();
    void DisbalePanel();
};

/// A button's rewarded advert: on reward (watched to the end) it runs OnRewardComplete.
class RewardedAdAdapter : public cc::Component {
  public:
    std::string PlacementName;
    std::vector<cc::Binding> OnRewardComplete;

    void CallRewardedAd();
};

}  // namespace game
