#pragma once
// The milk dish: stove in -> knob on (fire, the pan comes) -> the pan onto the stove (Stovecoll) -> the
// carton comes and is tipped over the pan -> 3 s of steam, then the knob may be used again -> knob off,
// the glass comes -> the pan over the glass (PanDraq onto GlassColl) -> the straw -> the glass to the
// mother's mouth (EatingColl) -> NextTrue.
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class MilkBoiling : public cc::Component {
  public:
    /// The running milk dish; set when its group starts.
    static cc::Handle<MilkBoiling> instance;

    cc::ObjectRef Stove, Arrow1, Fire, btnoff, btnon, Pan, Milk, PanMilk, Glass, Straw, Steam;
    int firecount = 0;

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    void StoveBtn();
    void Milkcome();
    void MilkBack();
    void PankBack();
    /// The milk has boiled: the knob may be used again.
    void Boiled();
};

/// The pan from the stove to the glass.
class PanDraq : public kit::DragToolComponent {
  protected:
    void Pressed(const cc::PointerEvent&) override { Lift(true); }
    void Released() override { Lift(false); }

  private:
    void Lift(bool held);
};

/// The stove: takes the pan ("Bn"), then the milk carton ("milk").
class Stovecoll : public cc::Component {
  public:
    cc::ObjectRef PanMilk;
    void OnContactBegin(cc::Object& other) override;
};

/// The glass: takes the pan ("Bn") and is filled from it.
class GlassColl : public cc::Component {
  public:
    void OnContactBegin(cc::Object& other) override;
};

}  // namespace game
