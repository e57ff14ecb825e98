#pragma once
// The bath's tools and their contact scripts.
//
//   BathDrag    magnifier, soap, towel: the common drag contract (drawn at 400 while held)
//   ShowerDrag  the shower: the same contract on the shower's own UI layer (200 while held, 6 at rest)
//   scanner        magnifier on a "suit" spot: opens the germ pop-up
//   RazorCollider  soap on a "Soap" spot: counts each spot once
//   ShowerCollider shower on the drops: raises them by 0.2 a sweep
//   TowelCollider  towel on the drops: wipes them by 0.1 a sweep
// A sweep is the tool's own way in: the drops breathe with the baby, and their coming back under a
// tool held still is no sweep (kit::SweepGate).
#include "kit/contact.h"
#include "kit/drag_tool_component.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class BathDrag : public kit::DragToolComponent {
  public:
    /// The hint child a held tool hides: child 0 of "scanner" and "towel", child 1 of "Soap"; none else.
    static cc::Object* HintOf(const cc::Object& tool);

  protected:
    void Pressed(const cc::PointerEvent&) override;
    void Released() override;
};

class ShowerDrag : public kit::DragToolComponent {
  public:
    static constexpr int kHeldLayer = 200;
    static constexpr int kRestLayer = 6;
    ShowerDrag() : DragToolComponent(kit::ToolStyle{.order = kit::ToolStyle::Order::None}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override { PressLook(true); }
    void Released() override { PressLook(false); }
    void Abandoned() override;

  private:
    void PressLook(bool held);
};

class scanner : public cc::Component {
  public:
    /// Where the magnifier settles on the two named spots.
    static constexpr cc::Vec3 kRight{222, -77, 0};
    static constexpr cc::Vec3 kLeft{-206, -77, 0};
    void OnContactBegin(cc::Object& other) override;
};

class RazorCollider : public cc::Component {
  public:
    cc::ObjectRef Baby;
    void OnContactBegin(cc::Object& other) override;
};

class ShowerCollider : public cc::Component {
  public:
    static constexpr float kStep = 0.2f;
    int counter = 0;  ///< wetting contacts
    cc::ObjectRef WaterP;
    cc::ObjectRef bubles;  ///< the foam, washed away by the first sweep
    void Start() override { counter = 0; }
    void Update() override { sweep_.Follow(object()); }
    void OnContactBegin(cc::Object& other) override;
    void OnContactEnd(cc::Object& other) override;

  private:
    kit::SweepGate sweep_;
};

class TowelCollider : public cc::Component {
  public:
    static constexpr float kStep = 0.1f;
    void Update() override { sweep_.Follow(object()); }
    void OnContactBegin(cc::Object& other) override;
    void OnContactEnd(cc::Object& other) override;

  private:
    kit::SweepGate sweep_;
};

/// Sets the tint of the first active object of that name (sprite, else image); nothing when absent.
void SetColourOf(const char* name, cc::Color c);

}  // namespace game
