#pragma once
// The feeding's tools and targets.
//
//   FeedingDrag   every dragged thing of the feeding (UI objects with a layer of their own); the spoon
//                 keeps to its strip over the bowl, and each named tool changes its look while held
//   CerelaceCol   the bowl: pours the flour and the water in; the end of stirring (scene data) hands over
//   FeederColl    the bottle: pours the powder and the water in; the end of shaking (scene data) hands
//                 over; touching the baby's mouth ("Toy") the baby drinks
//   TissueColl    the tissue: each sweep onto a stain wipes a tenth of it; all three gone, the scene reloads
#include <vector>

#include "kit/drag_tool_component.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

// Small helpers the feeding's controller and tools share; each does nothing when the object is gone.
namespace feeding {
cc::Object* ChildOf(cc::Object* o, std::size_t i);
void AnimatorOn(cc::Object* o, bool on);
void ImageOn(cc::Object* o, bool on);
void ShapeOn(cc::Object* o, bool on);
void SetColour(cc::Object* o, cc::Color c);
}  // namespace feeding

class FeedingDrag : public kit::DragToolComponent {
  public:
    /// The stirring spoon slides only along this strip over the bowl (world units).
    static inline const kit::DragBounds kSpoonStrip{"Spoon", -2.6f, -1.31f, -0.8f, -0.8f};
    static constexpr int kHeldOrder = 100;

    FeedingDrag() : DragToolComponent(Style()) {}

    /// The tool's work is done while the finger may still hold it: it lets go where it is, with its
    /// resting order, before whoever retired it gives it the order of its next step.
    void LetGo();

  protected:
    void Pressed(const cc::PointerEvent&) override { Look(true); }
    void Released() override { Look(false); }

  private:
    static kit::ToolStyle Style();
    void Look(bool held);
};

class CerelaceCol : public cc::Component {
  public:
    void OnContactBegin(cc::Object& other) override;
    /// The end of stirring (an event of the bowl's animation player).
    void SpoonOut();
};

class FeederColl : public cc::Component {
  public:
    static constexpr int kHint = 4, kDrinking = 7, kCapPart = 5;

    void OnContactBegin(cc::Object& other) override;
    /// The end of shaking (an event of the bottle's animation player).
    void Aftershak();

  private:
    void Drink();
};

class TissueColl : public cc::Component {
  public:
    static cc::Handle<TissueColl> instanxe;
    static constexpr float kWipe = 0.1f;  ///< alpha a sweep takes off a stain
    static constexpr float kBarStep = 0.03f;
    static constexpr int kBuzzMs = 50;

    std::vector<cc::ObjectRef> dirt;
    cc::ObjectRef Bar;    ///< wipe progress (fill)
    cc::ObjectRef Barbg;  ///< holder of the bar, hidden until armed
    bool Check2 = false;  ///< armed: in play and watching the stains
    bool Check = false;   ///< the clean-up has finished

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnContactBegin(cc::Object& other) override;
    /// The tissue box has come: show the bar at 0 and start watching the stains.
    void Arm();
    std::vector<std::string> Problems() const override;

  private:
    bool AllClean() const;
    void Finish();
};

}  // namespace game
