#pragma once
// The washing's tools and targets.
//
//   WashingDrag     the detergent (and the check-up's gel): its centre follows the finger
//   PowderCol       the drawer: the detergent dragged onto it, or slid in by the drawer's tap, pours once
//   DecorationDrag  a dirty cloth onto its place in the drum (orders 7 to 12 as they pile up)
//   SuitDrag        a clean cloth out of the drum
//   suitcol         the clean-clothes basket: takes each clean cloth, the sixth sends it away
//   DryingDrag      a cloth onto its place on the line
//   DryingDrag2     a peg onto its place on a cloth
#include "kit/drag_tool_component.h"
#include "kit/outline_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

// Small helpers the washing's controller and tools share.
namespace washing {
/// Switches the object's animation player on or off; nothing when it has none.
void AnimatorOn(const cc::ObjectRef& ref, bool on);
/// Plays (from the start) or stops the object's sound and particles.
void PlayOrStop(const cc::ObjectRef& ref, bool play);
}  // namespace washing

/// The rail an object named "ScannerObj" keeps to while either plain tool drags it (local units).
struct ScannerRail {
    static constexpr float kMinX = 2, kMaxX = 63, kY = -167;
    /// Puts the scanner on its rail; false for any other object.
    static bool Hold(cc::Object& o);
};

class WashingDrag : public kit::DragToolComponent {
  public:
    WashingDrag() : DragToolComponent({.grabOffset = false}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override { PressLook(true); }
    void Dragged() override;
    void Released() override { PressLook(false); }
    void Abandoned() override { PressLook(false); }

  private:
    void PressLook(bool held);
};

class SuitDrag : public kit::DragToolComponent {
  protected:
    void Pressed(const cc::PointerEvent&) override { ShowArrow(false); }
    void Dragged() override;
    void Released() override { ShowArrow(true); }

  private:
    void ShowArrow(bool on);
};

class PowderCol : public cc::Component {
  public:
    static cc::Handle<PowderCol> instance;
    static constexpr cc::Vec3 kPourAt{-16, 227, 0};
    static constexpr cc::Vec3 kGone{1894, 227, 0};
    static constexpr float kTilt = 50;
    static constexpr cc::Vec3 kPowderHeap{30.11556f, 30.11556f, 30.11556f};

    cc::ObjectRef Powder;  ///< the detergent box
    cc::ObjectRef Soap;    ///< pouring particles
    cc::ObjectRef pouringsound;

    void Start() override { instance = this; }
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override;
    /// The controller slid the box in: pouring starts (once).
    void surfADD();
    void OutCleaner();

  private:
    void Pour();
    bool pouring_ = false;
};

class suitcol : public cc::Component {
  public:
    static constexpr cc::Vec3 kDropFrom{-0.02f, 1.07f, 0};
    static constexpr cc::Vec3 kDropTo{-0.02f, 0.07f, 1};
    static constexpr cc::Vec3 kInBasket{0.73f, 0.63f, 0.73f};
    static constexpr int kOrderInBasket = 8;
    /// Where the full basket goes before the yard opens.
    static constexpr cc::Vec3 kBasketGone{1540, -223, 0};
    void OnContactBegin(cc::Object& other) override;
};

/// A dirty cloth into the drum: no cue; its place draws one layer above the one before (7 to 12).
class DecorationDrag : public kit::OutlineToolComponent {
  protected:
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;
};

/// A cloth onto the line: its place shows half-visible while held.
class DryingDrag : public kit::OutlineToolComponent {
  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;
};

/// A peg onto a cloth: as DryingDrag, with the drag sound on every press.
class DryingDrag2 : public kit::OutlineToolComponent {
  public:
    DryingDrag2() : OutlineToolComponent(Style()) {}

  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;

  private:
    static kit::ToolStyle Style() {
        kit::ToolStyle s = kStyle;
        s.pressSound = true;
        return s;
    }
};

}  // namespace game
