#pragma once
// The activity hub: a scrolling board of activity buttons with a coin counter, the rate pop-up and its
// pacing, and the video pop-ups.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class SelectionScene : public cc::Component {
  public:
    cc::ObjectRef Content;   ///< the board inside the scroll view
    cc::ObjectRef Scroller;  ///< the scroll view
    cc::ObjectRef car, tire1, tire2;
    cc::ObjectRef Baby, MomDresup;      ///< animation players: "BabySelection", "momSelection"
    cc::ObjectRef PopUpHandeler;        ///< carries PopupHandler_QF (disabled in the scene data)
    std::vector<cc::ObjectRef> PopUps;  ///< [2] rate pop-up, [3] and [4] video pop-ups
    cc::ObjectRef starstext;            ///< text label: the wallet

    void Start() override;

    void SceneLoad(int i);
    void Home();
    void YesRateApp();
    void CrossRate() { Close(2); }
    void CrossVideo() { Close(3); }
    void CrossVideoTemp() { Close(4); }

  private:
    void Close(std::size_t i);
    cc::Sequence CoinDisplay();
};

/// The activity scene a hub button opens, or nullopt for a number outside the table.
std::optional<std::string_view> ActivitySceneFor(int button);
/// Every scene of the hub's table, in button order.
std::vector<std::string_view> ActivityScenes();
/// "{0:00}": at least two digits (5 -> "05", 123 -> "123", -3 -> "-03").
std::string TwoDigits(int value);

/// Rate pop-up pacing: on every hub entry after an activity, the 3rd, 6th, 9th ... opens the rate pop-up,
/// until the player has rated.
class PopupHandler_QF : public cc::Component {
  public:
    int ratePopupCount = 0;
    bool showingRatePopup = false;
    cc::ObjectRef rateUsPopUp;

    void Start() override;
};

/// The rate pop-up: five stars, a suggestion box and a thank-you.
class RateUsCheckObj : public cc::Component {
  public:
    std::vector<cc::ObjectRef> SelectedStars_Img;  ///< star images, in order
    std::vector<cc::ObjectRef> All_StarsBtn;       ///< the star buttons
    cc::ObjectRef SuggestionBox;
    cc::ObjectRef ThankYou_Text;
    cc::ObjectRef MainPanel;

    void StarClick(int n);  ///< n: 0-based star
    void PostClick();
    void CrossRAteUSClick() { PostClick(); }

  private:
    void SetStarsInteractable(bool on);
    cc::Sequence Thanks();
};

}  // namespace game
