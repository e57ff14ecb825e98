#pragma once
// The main menu: the stroller rolls in, then play, the sound switch, the privacy notice, rate and
// more-games links, and the exit dialog on the back key.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class MainMenu : public cc::Component {
  public:
    std::vector<cc::ObjectRef> PopUps;       ///< [0] privacy notice, [1] exit dialog
    std::vector<cc::ObjectRef> SoundsArray;  ///< at least 3 click sounds
    cc::ObjectRef stroller;                  ///< carries an animation player, disabled until it arrives
    cc::ObjectRef tire1, tire2;

    void Start() override;
    void Update() override;

    void Play();
    void SoundOnOff();
    void PrivacyClick();
    void VisitSite();
    void AcceptPrivacy();
    void YesExit();
    void NoExit();
    void YesRateApp();
    void MoreGm();
    /// The grown-ups' corner, behind the grown-up gate.
    void GrownUps();
    void HidingBanner_in_MainMenu();

  private:
    void Click();
    void SetPopUp(std::size_t i, bool on);
    void ShowSoundSprite();
};

/// Sets the sprite of the UI image (else the sprite) of the object "sound" in the current scene.
void ShowSoundState(bool on);

}  // namespace game
