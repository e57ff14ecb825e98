#pragma once
// The hospital check-up: four checks on the expecting mother, each starting by itself when the one
// before it ends.
//
//   cuff (jumps in, onto the arm, four pump presses) -> thermometer (onto the forehead, counts by itself)
//   -> gel (tube onto the belly, the blob rubbed until the smear is full size) -> ultrasound (the probe
//   wipes the gel off while the baby shows on the screen) -> ticks, reward screen, the delivery.
//
// The controller owns the chain; the tools (hospital_tools.h) report to it through `instance`.
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class HospitalScene : public kit::FeedbackController {
  public:
    /// The controller of the running check-up; set when the scene starts.
    static cc::Handle<HospitalScene> instance;

    static constexpr int kPumpPresses = 4;
    static constexpr int kLightOff = 1;
    static constexpr int kLightOn = 2;

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    cc::ObjectRef Mom;  ///< carries the mother's animation player
    cc::ObjectRef LightOn;
    cc::ObjectRef Meter;  ///< the blood-pressure display, grown when the cuff is on
    cc::ObjectRef GelImage, GelImage1, GelImage2, GelImage3;
    cc::ObjectRef Scanner;  ///< the probe "ScannerObj"
    cc::ObjectRef Next;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef Barfill, Scannerfill;
    std::vector<cc::ObjectRef> ChecingObjects;  ///< cuff, thermometer, gel tube, scanner machine
    std::vector<cc::ObjectRef> Tick;            ///< check marks, in step order
    std::vector<cc::ObjectRef> Btns;            ///< check buttons
    std::vector<cc::ObjectRef> Shine;           ///< their highlights
    cc::ObjectRef Bpvoice, Temper, Tubevoice, Scannervoice;
    cc::ObjectRef BpPhus;  ///< the pump sound
    cc::ObjectRef pump;    ///< the pump bulb (button, animation player, child 0 with a sound)
    cc::ObjectRef bprate;  ///< blood-pressure read-out
    cc::ObjectRef starstext;

    // Computed --------------------------------------------------------------------------------------
    int light = kLightOff;
    int Bp = 0;
    int Btnint = 0;
    int Gelint = 0;
    int bpint = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void CheckUpBtn(int i);
    void BpPress();
    void OperatusOut();
    void ThermoOut();
    void gelout();
    void GelClick();
    void BtnTrue();
    void CheckUpcomplete();
    void WaitForEnd();
    void Celebrate();
    void NextBtn();
    void LightOnOff();
    void Home();
    void DelayAdLoad();
    void DragAdd();
    void DragAddTemp();
    void DragAddTube();
    void DragAddOnScanner();

    /// Plays a state of the mother's animation player; nothing when she has none.
    void MomPlays(const char* state);
    /// The check mark of check `n` (0-based) lights.
    void TickOn(int n);

  private:
    cc::Sequence BloodPressureCount();
    cc::Sequence Completion();
    void StartCoinRefresh();
    void ArmTool(int index);
    bool GelChecked() const;
    bool completing_ = false;
    unsigned broughtIn_ = 0;  ///< bit i: tool i has been brought in
};

}  // namespace game
