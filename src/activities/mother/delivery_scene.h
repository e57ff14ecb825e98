#pragma once
// The delivery: one tap on the curtain closes it; a clock ticks, the baby is heard, and 7 s later the
// curtain opens on the mother holding her newborn. Then the next button and the reward screen.
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class DeliveryScene : public kit::FeedbackController {
  public:
    /// The controller of the running delivery; set when the scene starts.
    static cc::Handle<DeliveryScene> instance;

    cc::ObjectRef Cutain;  ///< the curtain; its button calls CurtainCLose
    cc::ObjectRef Arrow;
    cc::ObjectRef Mom1, Mom2;
    cc::ObjectRef clock;
    cc::ObjectRef Next;
    cc::ObjectRef StarsClick;
    cc::ObjectRef clocksound, Crying, Boy, BabyLaugh;
    cc::ObjectRef starstext;

    int NextCount = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void CurtainCLose();
    void BabyCome();
    void NextBtn();
    void NextBtnAfter2star();
    void Celebrate();
    void Home();

  private:
    cc::Sequence Birth();
};

}  // namespace game
