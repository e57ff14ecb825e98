#pragma once
// Packing the hospital bag, two scenes played in turn:
//
//   "BagPack"     six items go into the bag one at a time: only the current one can be picked up; on its
//                 outline it stays, the bar fills by 0.17 and the next item can be picked up; the sixth
//                 loads "BagPacking" at once.
//   "BagPacking"  six items go into the suitcase in any order, each outline half-visible while its item is
//                 held; with the sixth the lid closes, the next button shows and the reward screen starts.
//
// Every item named N has its outline N + "a" in the same scene. The wrong items (BagDrag) buzz and show
// their cross when picked up and are never placed. The tools reach the controllers through `instance`
// and count placings in GameManager::bagint, which each scene sets to 0 when it starts.
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "kit/feedback_controller.h"
#include "kit/outline_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

/// Items that fill a bag or a case.
inline constexpr int kPackItems = 6;
/// Both scenes draw their bursts from five, not six.
inline constexpr int kPackBursts = 5;

class BagPack : public kit::FeedbackController {
  public:
    static cc::Handle<BagPack> instance;
    static constexpr float kBarStep = 0.17f;  ///< the bar's fill per item (six reach 1.02)
    BagPack() : FeedbackController({.particles = kPackBursts}) {}

    cc::ObjectRef Item1;                 ///< the first item; child 0 its hint
    std::vector<cc::ObjectRef> Objects;  ///< the five further items in packing order
    cc::ObjectRef Indication;            ///< the first hint, shown 2 s after the start
    cc::ObjectRef Bar;                   ///< the packing bar (fill)
    int count = 0;                       ///< items made draggable by DragAdd

    void Start() override;
    void OnDestroy() override;
    void IndicationPlay();
    void DragAdd();
    void Nextbtn();
    void Home();
    void DelayAdLoad();
    std::vector<std::string> Problems() const override;
};

class Packing : public kit::FeedbackController {
  public:
    static cc::Handle<Packing> instance;

    cc::ObjectRef Item1;  ///< the first item; child 0 its hint, shown until any item is placed
    cc::ObjectRef Arrow;
    cc::ObjectRef OpenLid, closeLid;
    cc::ObjectRef Next;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    bool oncead = false;       ///< asks for the "Packing" interstitial at the start
    cc::ObjectRef starstext;
    int NextCount = 0;

    Packing() : FeedbackController({.particles = kPackBursts}) {}
    void Start() override;
    void OnDestroy() override;
    void Nextbtn();
    void Home();
    void DelayAdLoad();
    /// A placing: feedback, the count, and the end at the sixth.
    void Packed();
    std::vector<std::string> Problems() const override;
};

/// An item of "BagPack": its hint (child 0) hides while held.
class BagPackDrag : public kit::OutlineToolComponent {
  public:
    BagPackDrag();

  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;
};

/// An item of "BagPacking": its outline shows at half strength while held.
class PackingDrag : public kit::OutlineToolComponent {
  public:
    PackingDrag();

  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override;
    void Released() override;
    void Placed(cc::Object& outline) override;
};

/// A wrong item: it buzzes with "wrongsound" and shows its cross (child 0) while held, then goes home.
class BagDrag : public kit::DragToolComponent {
  public:
    BagDrag();
};

}  // namespace game
