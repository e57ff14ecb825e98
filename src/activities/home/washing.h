#pragma once
// The clothes washing: detergent in the drawer, six dirty clothes into the drum, the wash, six clean
// clothes into the basket, then out in the yard six clothes on the line and six pegs on them.
//
//   drawer opens, powder pours (tap or drag) -> drawer closes -> basket in, loading (suitno 0..6)
//   -> basket out, door closes -> start: washing, alarm -> stop -> door opens -> unloading (suitcount
//   0..6) -> the yard: hanging (Dryno 0..6) -> Next shows, pegs (Pinno 0..6) -> reward screen.
//
// The controller owns the chain; the tools and targets (washing_tools.h) report through `instance`.
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class CloseWashing : public kit::FeedbackController {
  public:
    /// The controller of the running washing scene; set when the scene starts.
    static cc::Handle<CloseWashing> instance;

    /// Clothes in a load, on the line and pegs: each stage ends at this count.
    static constexpr int kLoad = 6;

    // Scene objects (scene data) --------------------------------------------------------------------
    cc::ObjectRef Drawer1, Drawer2;  ///< the closed and the open detergent drawer, each with a button
    cc::ObjectRef Cleaner;           ///< the detergent box
    cc::ObjectRef LayerDetergent;    ///< the powder in the open drawer
    cc::ObjectRef Basket;            ///< the dirty clothes
    cc::ObjectRef Door;              ///< its x scale's sign: closed (+) or open (-)
    cc::ObjectRef Machine;           ///< its animation player shakes it while it washes
    cc::ObjectRef MachineAnim;       ///< the drum's swirl
    cc::ObjectRef Bubbles;           ///< foam in the drum
    cc::ObjectRef bubble;            ///< bubble particles
    cc::ObjectRef On;                ///< the start button
    cc::ObjectRef Basket2;           ///< the clean clothes
    cc::ObjectRef Canvas2;           ///< the drying yard
    cc::ObjectRef Basket3;           ///< the clothes carried to the line
    cc::ObjectRef Bird;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef Next;
    cc::ObjectRef ArowOfDityCloth, ArrowOfWashCloth, ArrowDrycloth, PinsArrow;
    cc::ObjectRef starstext, starstext2;
    std::vector<cc::ObjectRef> suit;  ///< the dirty clothes; each has its place in the drum, name + "a"
    cc::ObjectRef Drawropensound, CLoseDoorSound, MachineSound, MachineAlarm;

    // Computed --------------------------------------------------------------------------------------
    int counter = 0;    ///< presses of the start button
    int doorcount = 0;  ///< taps on the door
    int suitcount = 0;  ///< clean clothes in the basket

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // Bound in the scene data
    void DrawerOpen();
    void DrawerClose();
    void CloseDoor();
    void OnMachine();
    void NextBtn();
    void Home();
    void NextBtnAfter2star();
    void Celebrate();
    void DelayAdLoad();
    // Called by the tools and targets
    void DrawerCloseTime();
    void BasketCome();
    void BasketOut();
    void DryingOn();
    void Basket2Come();
    void Basket3Out();
    void NextTrueTime();
    /// The detergent pours by being dragged onto the drawer: the drawer opens with it if it has not.
    void PouredByHand();
    // Feedback
    /// The three feedbacks together.
    void Feedback();

  private:
    cc::Sequence Washing();
    cc::Sequence Vibrating();
    cc::Sequence BirdFlying();
    void OpenDrawerLook();
    void StopMachineLoops();

    bool drawerOpened_ = false;
};

}  // namespace game
