#pragma once
// The folding, after the ironing: four garments come in one after another; four taps fold each one
// (its two halves fold over, then it lies folded), it hops onto the pile and the next comes in.
//
//   DressCome: garment n slides in (0.5 s; its button works already) -> taps 1 … 4 (FoldingStart)
//   -> MovetoPosition: 1 s, a hop onto the pile (0.5 s) -> the pile shows it -> DressCome again;
//   Next shows from the move of the third; after the fourth the reward screen.
//
// A garment is a UI image with a button and three children: child 0 and child 1 are its halves, each
// with a child 0 showing that half folded over; child 2 is the garment folded whole.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class FoldingScene : public kit::FeedbackController {
  public:
    /// The controller of the running folding scene; set when the scene starts.
    static cc::Handle<FoldingScene> instance;

    static constexpr int kDresses = 4;
    static constexpr int kTaps = 4;  ///< taps that fold a garment
    static constexpr cc::Vec3 kOnTable{-148, 16, 0};
    /// Where the folded garment hops to (local to the garment) and how.
    static constexpr cc::Vec3 kPile{546, 189, 1};
    static constexpr float kHopPower = 0.125f, kHopSeconds = 0.5f, kHopDelay = 1.0f;

    // Scene data
    std::vector<cc::ObjectRef> Dresses;  ///< the garments, in order of arrival
    std::vector<cc::ObjectRef> Folded;   ///< the pile, shown one by one
    cc::ObjectRef Arrow, Next, StarsClick, starstext;

    // Computed
    int DressCounter = 0;    ///< garments brought in so far
    int Foldingcounter = 0;  ///< taps on the current garment
    int NextCount = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // Bound in the scene data
    void FoldingStart();
    void Home();
    void NextBtn();
    void NextBtnAfter2star();
    void Celebrate();
    void DelayAdLoad();
    // The chain
    void DressCome();
    void MovetoPosition();

  private:
    cc::Object* Current() const;
    cc::Sequence Hop(cc::ObjectRef whole, int n);
};

}  // namespace game
