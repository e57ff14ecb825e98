#pragma once
// The baby room's chore tools and targets.
//
//   TrashDrag        a trash piece "t1" ... "t5": follows the finger, home on release
//   Bincoll          the bin: takes each piece, the fifth sends it away and brings the mop
//   BabyRoomDrag     the mop and the wiper (added when each arrives): follows the finger, home on release
//   CleanerCollider  the mop on a floor patch, wipercol the wiper on a window patch: one wiping rule
//   StickDrag        a loose crib stick onto its slot (name + "a"), strict 1.4 test (kit::OnOutline)
#include <string>

#include "kit/contact.h"
#include "kit/drag_tool_component.h"
#include "kit/outline_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

namespace babyroom {
/// The number of a trash piece: 1 for "t1" ... 5 for "t5", 0 for any other name. Both the pieces and the
/// bin ask this one question, so the rule for the first piece and its hint can never differ between them.
int TrashNumber(const std::string& name);
/// Stops the rubbing sound ("rubingSound") if it is playing: a chore's contact is over.
void StopRubbing();
}  // namespace babyroom

class TrashDrag : public kit::DragToolComponent {
  public:
    // No drawing order of its own; pieces 2 to 5 hide their hint (child 0) while held; a piece named
    // "scroller" keeps to the scroller's rail.
    TrashDrag()
        : DragToolComponent({.order = kit::ToolStyle::Order::None,
                             .clamp = kit::kScrollerRail,
                             .hints = {{"t2", 0}, {"t3", 0}, {"t4", 0}, {"t5", 0}}}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override { FirstPieceHint(false); }
    void Released() override { FirstPieceHint(true); }

  private:
    /// "t1" is pointed at by the controller's TrashAnim instead of a child of its own.
    void FirstPieceHint(bool on);
};

class Bincoll : public cc::Component {
  public:
    static constexpr int kPieces = 5;
    static constexpr cc::Vec3 kDropFrom{0.06f, 0.13f, 0};
    static constexpr cc::Vec3 kDropTo{0.06f, -0.8f, 0};
    static constexpr cc::Vec3 kGone{2224, -131, 0};
    static constexpr int kOrderInBin = 9;

    int counter = 0;  ///< pieces binned so far; 0 again after the fifth
    void OnContactBegin(cc::Object& other) override;
};

class BabyRoomDrag : public kit::DragToolComponent {
  public:
    // The mop and the wiper hide their hint (child 2) while held.
    BabyRoomDrag() : DragToolComponent({.hints = {{"dirt_cleaner", 2}, {"wiper", 2}}}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override { Look(true); }
    void Released() override { Look(false); }

  private:
    /// The mop's dust stops on release; a towel's arrow shows while held.
    void Look(bool held);
};

/// The wiping rule the mop and the wiper share: each contact beginning lowers the patch by 0.2 until it is
/// at 0 or less; the contact after that only switches the patch off and stops the rubbing sound.
struct Wiping {
    static constexpr float kStep = 0.2f;
    /// One contact with a patch; true when it was already clean (the patch's shape is now off).
    static bool Wipe(cc::Object& patch, const cc::ObjectRef& effect);
};

class CleanerCollider : public cc::Component {
  public:
    cc::ObjectRef DustP;
    void OnContactBegin(cc::Object& other) override;
};

class wipercol : public cc::Component {
  public:
    cc::ObjectRef Water;
    void OnContactBegin(cc::Object& other) override;
};

/// A crib stick: its slot shows a grey silhouette while it is held.
class StickDrag : public kit::OutlineToolComponent {
  public:
    static constexpr cc::Color kSilhouette{0.43529412f, 0.4f, 0.4f, 1};
    StickDrag() : OutlineToolComponent(Style()) {}

  protected:
    void Cue(cc::Object& outline, bool held) override;
    void Pressed() override { HintShown(false); }
    void Released() override { HintShown(true); }
    void Placed(cc::Object& outline) override;

  private:
    void HintShown(bool on);
    static kit::ToolStyle Style() {
        kit::ToolStyle s = kStyle;
        s.followLocal = false;  // the stick follows the finger in the world, whatever holds it
        return s;
    }
};

}  // namespace game
