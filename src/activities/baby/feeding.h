#pragma once
// The baby feeding: one food per visit from a grid of seven, a clean-up with the tissue, and a reload of
// the scene in its fed state.
//
//   grid -> a snack (three bites) | the porridge (flour, water, stirring, three spoonfuls)
//        | the milk (cap off, powder, water, cap on, shaking, drinking)
//   -> stains around the mouth -> the tissue wipes them (Next shows as the box comes in) -> reload: fed,
//   happy baby, Next -> reward screen -> hub.
//
// The controller owns the chain; the tools and targets (feeding_tools.h) report through `instance`.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class BabyFeeding : public cc::Component {
  public:
    /// The controller of the running feeding scene; set when the scene starts.
    static cc::Handle<BabyFeeding> instance;

    static constexpr int kSnacks = 5;
    static constexpr int kGridButtons = 7;
    static constexpr int kBites = 3;      ///< a snack is eaten in three bites
    static constexpr int kSpoonfuls = 3;  ///< and the porridge in three spoonfuls
    static constexpr int kStains = 3;

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    cc::ObjectRef Gird;                    ///< the food grid panel
    std::vector<cc::ObjectRef> FoodBtn;    ///< 0..4 snacks, 5 cereal, 6 milk; child 0 marks a used one
    std::vector<cc::ObjectRef> FoodItems;  ///< the snacks on the table; child 1 is the hint
    std::vector<cc::ObjectRef> Dirt;       ///< the three stains around the mouth, tag "Dirt"
    cc::ObjectRef UnicornBaby;             ///< the baby and its animation player
    cc::ObjectRef handindi;                ///< the hand hint over the grid
    cc::ObjectRef Next;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef VoiceOver;
    cc::ObjectRef CerelacMaking, FLoorLayer, WaterLayer, WaterJug, spoon, BowlAnim, EatingSpoon;
    cc::ObjectRef MilkMaking, FeederCap, ArrowCap, MilkPowder, MilkPowderLayer, WaterFeeder, WaterFeederLayer;
    cc::ObjectRef Feeder, FeederDrink, MilkFinalLAyer;
    cc::ObjectRef Tissuebox;  ///< child 0 is the tissue
    std::vector<cc::ObjectRef> SoundsArray, TaskArray, Appreciation, babsounds, TaskParticles;
    cc::ObjectRef EatingSound, Eating2Sound, DrinkSound, FlourPour, WaterPour, FeederShaking;
    cc::ObjectRef starstext;
    bool once_ad = false;  ///< ask for the "BabyFeeding" interstitial on every start

    // Computed --------------------------------------------------------------------------------------
    int cupcakeCounter = 0, DonutCounter = 0, IceLollyPopCounter = 0, icecreamCounter = 0,
        watermelonCounter = 0;
    int eatingcount = 0;
    int NextCount = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // The grid and the snacks
    void FoodSelectionClicked(int t);
    void CupCakeClick();
    void DonutClick();
    void IceLollyPopClick();
    void IcecreamClick();
    void WaterMelonClick();
    // The porridge
    void CerelacMaker();
    void AddWater();
    void spooncome();
    void SpoonOut();
    void TapSpoon();
    // The milk
    void MilkMaker();
    void FeederCapOut();
    void AddWaterInFeeder();
    void CapOnFeeder();
    void AfterShaking();
    // The clean-up and the end
    void TissueboxCome();
    void DirtOn();
    void SceneReplay();
    void NextBtn();
    void Home();
    void Delayhand();
    void DelayAdLoad();
    // Feedback
    void TaskPlay();
    void AppreciationPlay();
    void ParticlesPlay();
    void babysoundsPlay();
    void SoundsPlay();
    /// Task, praise, burst and babble together.
    void FullFeedback();

    /// The baby's animation player back in its first pose, then in `state`.
    void BabyPlays(const char* state);
    /// The stain sequence: each stain shown and darkened in turn (several may run at once).
    cc::Sequence Stains();

  private:
    void Bite(int snack);
    bool Choose(int button);
    void GridAway(float seconds);
    void PutStains(const char* const (&sprites)[kStains]);
    void EatingCerelac();
    void SpoonfulEaten();
    void LeaveFor(const char* scene);

    bool chosen_ = false;     // a food was chosen in this load
    bool replaying_ = false;  // the scene reloads itself in its fed state
};

}  // namespace game
