#pragma once
// The playroom: free play with no task chain. Every tap gets a reaction: a toy plays its animation, the
// owl changes colour, the two picture frames flip through their pictures, and the drum makes the baby
// drum. A hint arrow tours the tappable spots. The first toy played shows the next button, which opens
// the reward screen and, pressed again, goes back to the hub.
//
// The baby's animation player carries UnicornExpression, whose afterDrum event (at the end of the drum
// clip) calls AfterDrumPlay here.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class PlayingScene : public kit::FeedbackController {
  public:
    /// The controller of the running playroom; set when the scene starts.
    static cc::Handle<PlayingScene> instance;

    /// Where the hint arrow stops, in its parent's units, and how many pictures each wall piece has.
    static constexpr cc::Vec3 kTourSpots[] = {{292, 11, 0},   {37, -42, 0},  {-293, -51, 0},
                                              {-182, 181, 0}, {355, 143, 0}, {419, -59, 0}};
    static constexpr int kOwlPictures = 3;
    static constexpr int kFrame1Pictures = 7;
    static constexpr int kFrame2Pictures = 10;

    // Scene data ----------------------------------------------------------------------------------------
    std::vector<cc::ObjectRef> Toys;  ///< each with a disabled animation player
    cc::ObjectRef Unicornbaby;        ///< states "UnicornHappy", "UnicornDrum"
    cc::ObjectRef Owl;                ///< UI image; child 0 is its closed-eye layer
    cc::ObjectRef Frame1, Frame2;     ///< UI images
    cc::ObjectRef Drum;               ///< its button calls DrumPlay
    cc::ObjectRef Stick1, Stcik2;     ///< the sticks lying on the drum
    cc::ObjectRef ArrowIndi;
    cc::ObjectRef NextbtnImage;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    std::vector<cc::ObjectRef> babsounds;
    cc::ObjectRef starstext;

    // Computed ------------------------------------------------------------------------------------------
    int owlcount = 0;
    int Frmecount = 0;
    int Frme2count = 0;
    int NextCount = 0;
    bool drumming = false;  ///< from DrumPlay to AfterDrumPlay

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void Toyplay(int i);
    void OwlChange();
    void Frame1Change();
    void Frame2Change();
    void DrumPlay();
    void AfterDrumPlay();
    void NextBtn();
    void Home();
    void babysoundsPlay();

  private:
    cc::Sequence HintTour();
    /// The baby's happy bounce; held back while it drums, so the drum clip reaches its end signal.
    void BabyHappy();
};

}  // namespace game
