#pragma once
// The start-up screens: the maker's logo animation, the start-up progress bars that end in the main menu,
// and the small button and canvas helpers the start-up scenes carry.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

/// The maker's logo: letters fade in one by one and wobble, the mascots pop in and wobble too.
class SplashQuillfen : public cc::Component {
  public:
    std::vector<cc::ObjectRef> LogoLetters;  ///< in order; each a UI image whose alpha starts at 0
    std::vector<cc::ObjectRef> Mascots;      ///< in order; inactive at first
    cc::ObjectRef MascotParent;              ///< the UI container of the mascots

    void Start() override;

  private:
    cc::Sequence Play();
};

/// Hides the achievements button while a start-up screen shows.
class Splash : public cc::Component {
  public:
    void Start() override;
};

/// A frame-driven start-up bar (0.002 of fill a frame) that ends in the main menu.
class Loading : public cc::Component {
  public:
    cc::ObjectRef Bar;  ///< UI image, filled
    bool isOK = true;   ///< false once the bar is full

    void Update() override;
};

/// The start-up bar with a percentage: after 3 s it fills by 0.008 a frame and then opens the main menu.
/// In the activity loading scene ("Loading") it only keeps the screen awake and the banner hidden.
class LoadingScene : public cc::Component {
  public:
    cc::ObjectRef slider;  ///< UI image used as the bar
    cc::ObjectRef Per;     ///< text label: the percentage, a whole number without "%"
    bool isOK = true;
    bool StartDelay = false;
    float Percetage = 0;

    void Start() override;
    void Update() override;

  private:
    cc::Sequence HideBannerLoop();
    cc::Sequence Delay();
};

/// A button that opens the scene with build index 1.
class LoadScene : public cc::Component {
  public:
    void LoadMe();
};

/// Swaps two canvases 1.5 s after the scene starts (and again on ShowOldCanvse).
class LoadNewPanle : public cc::Component {
  public:
    cc::ObjectRef OldCanvse;
    cc::ObjectRef NewCanvse;

    void Start() override;
    void ShowOldCanvse();

  private:
    cc::Sequence Swap();
};

/// Keeps a canvas drawn with the scene's main camera, and sets its sorting order when asked.
class Dont_Destroy : public cc::Component {
  public:
    cc::ObjectRef cam;     ///< the object tagged "MainCamera", found every frame
    cc::ObjectRef canvas;  ///< the object carrying the canvas

    void Update() override;
    void SetOrder();       ///< sorting order 200
    void SetOrderAfter();  ///< 11 in the scene with build index 4, else 5
};

/// The whole part of a number (toward zero) as text: the start-up and loading percentages.
std::string WholeNumber(float v);

}  // namespace game
