#pragma once
// The cash counter: a timed round of falling bank notes that earns the money the grocery shop spends.
//
//   countdown (15 steps of 0.7 s) while three spawners drop notes of 10, 20 and 50; a tap collects a
//   note into the shared `cashamount` -> time up: the spawners stop and the result pop-up offers to
//   play again, to go shopping (GroceryScene) or to go back to the hub.
//
// Notes are copies of three templates, each carrying a `cashcollect` whose button operation says the
// note's value. The till's three fly-in animations end in `cashAnimss`, which shows the bundles in it.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class MiniGameCash : public kit::FeedbackController {
  public:
    /// The controller of the running cash counter; set when the scene starts.
    static cc::Handle<MiniGameCash> instance;

    static constexpr int kSteps = 15;            ///< countdown value at start
    static constexpr float kStepSeconds = 0.7f;  ///< one countdown step

    // Scene data
    cc::ObjectRef second;                        ///< the countdown label
    cc::ObjectRef cash1, cash2, cash3;           ///< note templates of 10, 20 and 50
    cc::ObjectRef Arrows;                        ///< hint arrows, hidden at the first collected note
    cc::ObjectRef box1, box2, box3;              ///< till compartments lit by a note of 10, 20, 50
    cc::ObjectRef BoxCash1, BoxCash2, BoxCash3;  ///< bundles shown when a fly-in animation ends
    cc::ObjectRef Mom;
    cc::ObjectRef PopUp;
    cc::ObjectRef AdsPrefb;
    cc::ObjectRef CashAmountCollected;
    cc::ObjectRef NoteCoins, StarsShine;
    cc::ObjectRef clocksound;

    // Computed
    int s = kSteps;
    cc::ObjectRef Temp, Temp2, Temp3;  ///< the note of each kind created last

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Pop-up buttons
    void Home();      ///< play again
    void NextBtn();   ///< go shopping
    void HomeMain();  ///< to the hub
    void DelayAdLoad();

    /// A note of kind 1, 2 or 3 was tapped: its value into `cashamount`, the compartment lit, sparkles
    /// and a buzz.
    void Collected(int kind);

    std::vector<std::string> Problems() const override;

  private:
    cc::Sequence Countdown();
    cc::Sequence Spawner(int kind);
    void TimeUp();
};

/// On every note: the tap's operation names the note's value.
class cashcollect : public cc::Component {
  public:
    /// The till's fly-in animation players of kinds 1, 2 and 3 (triggers "cash1trigger1", "cash2trigger",
    /// "cash3trigger").
    cc::ObjectRef cash1, cash2, cash3;

    void CashCollection();   ///< value 10
    void CashCollection2();  ///< value 20
    void CashCollection3();  ///< value 50

  private:
    void Collect(int kind);
};

/// On the till's fly-in animations: their last frame shows the bundle of their kind.
class cashAnimss : public cc::Component {
  public:
    void Cash1True();
    void Cash2True();
    void Cash3True();
};

/// The value of a note of kind 1, 2 or 3 (10, 20, 50); 0 for any other kind.
int NoteValue(int kind);
/// The name of the n-th note of a kind: "money" repeated `kind` times, then n.
std::string NoteName(int kind, int n);

}  // namespace game
