#pragma once
// The hair spa, after the mother spa: three stages on the mother's hair, each handing over by itself.
//
//   shampoo (35 foam bubbles popped up) -> shower (30 bubbles rinsed, the hair wet) -> dryer (blown left
//   and right; the left-hand passes dry it) -> next button, and 0.5 s later the reward screen.
//
// The controller owns the chain; the tools (hair_spa_tools.h) report to it through `instance`. Each
// stage is armed once and ended once, however many contacts begin in the same step.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class MomHairSpa : public kit::FeedbackController {
  public:
    static cc::Handle<MomHairSpa> instance;

    static constexpr int kShampooBubbles = 35;
    static constexpr int kRinsed = 30;

    enum class Stage { Shampoo, ShampooLeaving, Shower, ShowerLeaving, Dryer, DryerLeaving, End };

    // Scene data -------------------------------------------------------------------------------------
    cc::ObjectRef Shampo, Shower, Dryer;
    std::vector<cc::ObjectRef> Bubbles;  ///< tag "Soap": the foam on the hair
    cc::ObjectRef BarBg, Bar;
    cc::ObjectRef Mom;  ///< the mother: her animation player has "MomHairSpa", "MomHappy2", "MomHappy"
    cc::ObjectRef NextbtnImage;
    cc::ObjectRef StarsClick;
    std::vector<cc::ObjectRef> MomExp;
    cc::ObjectRef starstext;

    // Computed ---------------------------------------------------------------------------------------
    int NextCount = 0;

    void Start() override;
    std::vector<std::string> Problems() const override;
    void OnDestroy() override;

    void ShampoBack();
    void ShowerTime();
    void ShowerBack();
    void DryerTime();
    void DryerBack();
    void NextBtn();
    void Home();

    Stage stage() const { return stage_; }
    float BarFill() const;
    void SetBarFill(float f);
    /// Plays a state of the mother's animation player; nothing when she has none.
    void MomPlays(const char* state);

  private:
    /// Ends stage `from` once: on to its leaving stage, feedback, the bar down and empty, the mother's
    /// animation state and a remark. False (nothing done) when the chain is not in `from`.
    bool Leave(Stage from, const char* momState);
    void StageFeedback();
    Stage stage_ = Stage::Shampoo;
};

}  // namespace game
