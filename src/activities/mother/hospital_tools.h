#pragma once
// The check-up's tools and their contact scripts.
//
//   DragFood      cuff, thermometer, gel tube: the common drag contract with "DragSound" on the press
//   ScannerDrag   the probe "ScannerObj": held within a strip over the belly, drawing order untouched
//   BpCollider    cuff on the arm: grows the meter, then the pump works
//   ThermoCollider thermometer on the forehead: counts the temperature up, then ThermoOut
//   Gelcol        the belly: the gel tube squeezes the blob out; the probe wipes the smear away
//   GellColider   the blob rubbed on the belly spot "gelend": grows the smear to full size
// (The blob's drag, WashingDrag, is the laundry's: activities/home/washing_tools.h.)
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "kit/feedback.h"
#include "platform/motion/motion.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "platform/time/sequence.h"

namespace game {

class DragFood : public kit::DragToolComponent {
  public:
    DragFood()
        : DragToolComponent(kit::ToolStyle{.pressSound = true,
                                           .hints = {{"BPOperatus", 2}, {"thermometer", 1}, {"Gel", 0}}}) {}

  protected:
    // The cuff's hint is animated; its player rests while the cuff is in the hand.
    void Pressed(const cc::PointerEvent&) override { HintPlays(false); }
    void Released() override { HintPlays(true); }

  private:
    void HintPlays(bool on);
};

class ScannerDrag : public kit::DragToolComponent {
  public:
    /// The strip over the belly the probe is held in while dragged (world units).
    static constexpr float kMinX = -0.7f, kMaxX = -0.05f, kMinY = -1.41f, kMaxY = -1.28f;
    ScannerDrag();
};

class BpCollider : public cc::Component {
  public:
    static constexpr float kMeterScale = 57.3672f;
    cc::ObjectRef Meter;       ///< the meter display
    cc::ObjectRef BpOperates;  ///< carries the pump's button
    void OnContactBegin(cc::Object& other) override;
};

class ThermoCollider : public cc::Component {
  public:
    cc::ObjectRef Mom;
    cc::ObjectRef temprate;  ///< the temperature read-out
    int tempint = 0;
    void OnContactBegin(cc::Object& other) override;
    std::vector<std::string> Problems() const override;

  private:
    cc::Sequence TemperatureCount();
};

class Gelcol : public cc::Component {
  public:
    /// Each probe contact wipes this much of the smear's alpha (and fills the scan bar by as much).
    static constexpr float kWipe = 0.08f;
    cc::ObjectRef Gel1;       ///< the gel blob "gel"
    cc::ObjectRef GelObj;     ///< the gel tube as it leaves
    cc::ObjectRef BabyImage;  ///< the baby on the scanner's screen
    cc::ObjectRef Machine;    ///< the scanner machine
    cc::ObjectRef Mom;
    cc::ObjectRef Arrow3;  ///< hint of the rubbing
    cc::ObjectRef Bar;     ///< scan fill
    void OnContactBegin(cc::Object& other) override;
    void OnContactEnd(cc::Object& other) override;
    std::vector<std::string> Problems() const override;

  private:
    void GelArrives(cc::Object& tube);
    void ProbeTouches();
    void HideBaby();
};

class GellColider : public cc::Component {
  public:
    /// The smear's x scale at which the rubbing is done, and what each rub adds to it.
    static constexpr float kFull = 80.0f;
    static constexpr float kGrow = 10.0f;
    cc::ObjectRef Bar;     ///< gel fill
    cc::ObjectRef Arrow3;  ///< hint of the rubbing
    void OnContactBegin(cc::Object& other) override;
    std::vector<std::string> Problems() const override;

  private:
    cc::TweenId growth_;
};

using kit::Tint;
using kit::TintNamed;

}  // namespace game
