#pragma once
// The ironing: five crumpled clothes come in one after another; the iron, dragged over each, presses it
// smooth, and it slides away for the next. The spray bottle adds water and steam.
//
//   DressCome: garment n slides in (0.6 s) -> the iron is armed, the bar empties, the hint shows
//   -> the garment's pressing target finishes it (DressOut): the iron goes home unarmed, the garment
//   slides out (0.8 s), 1.3 s later DressCome again; Next shows after the second; after the fifth the
//   reward screen, which leads on to "FoldingScene".
//
// Which target presses a garment is scene data: DrawablePressing (its pixels repainted from a smooth
// picture under the iron) or DressColl (a crumple overlay faded by the iron). See ironing_tools.h.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class IronScene : public kit::FeedbackController {
  public:
    /// The controller of the running ironing scene; set when the scene starts.
    static cc::Handle<IronScene> instance;

    static constexpr int kDresses = 5;
    /// Where a garment lies to be ironed, and where it goes when done (local, in its rack's units).
    static constexpr cc::Vec3 kOnBoard{-0.029f, 0.002f, 0};
    static constexpr cc::Vec3 kGone{-3.559f, 0, 0};
    /// The iron's resting place (local).
    static constexpr cc::Vec3 kIronHome{3.79f, 0.2125f, 0};

    // Scene data
    std::vector<cc::ObjectRef> Dresses;  ///< the garments, in order of arrival
    cc::ObjectRef Iron;                  ///< carries a box touch shape, enabled while a garment waits
    cc::ObjectRef ArrowPress;            ///< the hint over the iron
    cc::ObjectRef shower;                ///< the spray's particle effect
    cc::ObjectRef ShowerSound, PressSound;
    cc::ObjectRef StarsClick, Next, starstext;

    // Computed
    int DressCounter = 0;  ///< garments brought in so far (1 … 5; 6 after the last)
    int NextCount = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // Bound in the scene data
    void ShowerClick();
    void Home();
    void NextBtn();
    void Celebrate();
    void DelayAdLoad();
    // The chain
    void DressCome();
    /// A pressing target finished the current garment.
    void DressOut();

  private:
    void ArmIron();
    void DisarmIron();
};

}  // namespace game
