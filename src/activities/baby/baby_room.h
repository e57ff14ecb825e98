#pragma once
// The baby room: four chores put the room right, then the player decorates it.
//
//   bin in -> five trash pieces into it -> bin out -> mop in, three floor patches scrubbed -> mop out
//   -> wiper in, two window patches wiped -> wiper out -> the broken crib: three sticks into their slots
//   -> the decoration grid (eight categories) -> Next: the baby in the new cot -> Next: the hub.
//
// The controller owns the chain; the tools and targets (baby_room_tools.h) report through `instance`.
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class BabyRoomDeco : public kit::FeedbackController {
  public:
    /// The controller of the running room scene; set when the scene starts.
    static cc::Handle<BabyRoomDeco> instance;

    static constexpr int kSticks = 3;
    static constexpr int kToySlots = 4;
    static constexpr int kBlocks = 3;

    // Scene objects (scene data) --------------------------------------------------------------------
    cc::ObjectRef Bin, TrashAnim, Mop, Wiper, PopUpCrib, ArrowCrib, GRid, GridCon, Scroller;
    std::vector<cc::ObjectRef> Trashes;  ///< trash pieces t2 ... t5, their tool and shape off at start
    std::vector<cc::ObjectRef> dirt;     ///< 0..2 the floor patches, 3 and 4 the window's water
    std::vector<cc::ObjectRef> Sticks;   ///< the loose crib sticks, their tool and shape off at start
    std::vector<cc::ObjectRef> Scrollers, Gridshine;
    cc::ObjectRef Floors, Walls, Floor2, Wall2, Mat, Curtains, Hangings;
    std::vector<cc::ObjectRef> Cribs, PositionArray, BLocks;
    std::vector<cc::ObjectRef> FLoorshine, Wallshine, Matshine, Curtainshine, Hangingshine, Cribshine,
        toyshine, Alphashine;
    cc::ObjectRef Next, BabyInCot, StarsClick;
    std::vector<cc::ObjectRef> LockItems, LockImage;
    cc::ObjectRef VideoPanel, UnlockPanel, NotEnoughPanel;
    cc::ObjectRef starstext;

    // Computed --------------------------------------------------------------------------------------
    bool check = false;   ///< the floor is done
    bool check2 = false;  ///< the window is done
    int trashcounter = 0, cribno = 0, PCounter = 0, NextCount = 0;
    cc::Vec3 Pos1, Pos2, Pos3, Pos4;  ///< the toy slots' world positions at the start
    cc::Vec3 Pos;                     ///< where the toy in flight goes
    int shared = 0;                   ///< screenshots shared
    // The lock pattern's fields.
    int count1 = 0, counterBtn = 0;
    cc::ObjectRef Obj, Objbtn;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::vector<std::string> Problems() const override;

    // The chain
    void AddDragOnTrash();
    void MopCome();
    void CribBroken();
    void SticksDrag();
    void AfterCrib();
    // Decoration
    void GridEnter(int i);
    void FloorChange(int i);
    void WallsChange(int i);
    void CarpetsChange(int i);
    void CurtainsChange(int i);
    void CribDecorationsChange(int i);
    void CribChange(int i);
    void ToysClick(int i);
    void Blocks(int i);
    // The end
    void NextBtn();
    /// The star-coin reward screen, a moment after the baby lies in the new cot.
    void ShowReward();
    void Celebrate();
    void NextBtnAfter2star();
    void Home();
    void ShareScreenGame();
    // The lock pattern
    void LockedItems(int price);
    void BuyItems();
    void LockedBrasletIndex(int num);
    void CrossUnlock();
    void CrossNeedMore();
    void CrossVideo();

  private:
    void FloorDone();
    void WindowDone();
    void MopOut();
    void WiperOut();
    /// A tool glides in; once there it becomes draggable and shows its hint (child 2) and the arrows over
    /// the patches it is for.
    void ToolIn(const cc::ObjectRef& tool, cc::Vec3 to, std::vector<std::string> arrows);
    /// The tool's chore is over: no more dragging, its contact off, its arrows and the rubbing sound gone.
    void ToolDone(const cc::ObjectRef& tool, std::initializer_list<const char*> arrows);
    /// Only the chosen item's highlight shows; false (nothing changes) when the category has no item i.
    bool Highlight(const std::vector<cc::ObjectRef>& shines, int i);
    /// Floor and wall: the overlay slides in with the new picture, then the room takes it.
    void SlideIn(const cc::ObjectRef& overlay, const cc::ObjectRef& room, const std::string& sprite,
                 cc::Vec3 in, cc::Vec3 out);
};

}  // namespace game
