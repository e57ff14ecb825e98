#pragma once
// The mother's room decoration: eight categories (floor, wall, curtains, bed sheet, pillow, lamp, carpet,
// side table). A category button opens its strip and lights its own highlight; an item tapped goes into
// the room at once with praise, lighting its highlight after clearing those of every strip. A new floor
// or wall slides in over the old one; the lamp and the carpet play a short animation when placed. The
// next button shows once a floor is chosen. A switch turns the room light on and off.
#include <string>
#include <vector>

#include "kit/decor_board.h"

namespace game {

class MomRoomDecoration : public kit::DecorBoard {
  public:
    MomRoomDecoration() : DecorBoard("MomRoomDecoration") {}

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    std::vector<cc::ObjectRef> MainShine;  ///< the category buttons' highlights, as Scrollers
    cc::ObjectRef Floor, Wall;             ///< the room's floor and wall
    cc::ObjectRef Floor2, Wall2;           ///< the overlays that slide a new floor or wall in
    cc::ObjectRef Curtains;                ///< the curtain back; child 0 the left, child 1 the right curtain
    cc::ObjectRef BedSheet, Pillow, Lamp, Carpet, SideTable;
    cc::ObjectRef OldBedsheet, OldPillow;  ///< the room's own, hidden when a new one is chosen
    std::vector<std::string> Floors, Walls, CurtainsBacks, CurtainsLeft, CurtainsRight, BedSheets, Pillows,
        Lamps, Carpets, Tables;
    std::vector<cc::ObjectRef> floorShine, WallShine, CurtainShine, BedShine, PillowsShine, LampShine,
        CarpetShine, TableShine;
    cc::ObjectRef Arrow2;  ///< the first hint, gone with the first item
    cc::ObjectRef Light;   ///< the room light

    // Computed ---------------------------------------------------------------------------------------
    int co = 0;  ///< the light switch: 0 off (initial), 1 on

    void GridSelectionDecoration(int num);
    void FloorChange(int i);
    void WallsChange(int i);
    void CurtainsChange(int num);
    void BedSheetChange(int num);
    void PillowChange(int num);
    void LampChange(int num);
    void CarpetsChange(int num);
    void SideTableChange(int num);
    void FalseObject() override;
    void FalseFloorShine();
    void lightOff();

    /// Where the overlays rest and slide to, in the room's reference pixels.
    static constexpr float kFloorIn = -377, kFloorOut = -1013, kWallIn = 317, kWallOut = 1093;

  protected:
    std::vector<Category> Categories() const override;

  private:
    /// What every item handler does first: every strip's highlights off, its own on, the praise.
    bool Choose(int category, int num);
    /// Slides `overlay` in with `sprite`, then shows it on `base` and takes the overlay back out.
    void SlideIn(const cc::ObjectRef& overlay, const cc::ObjectRef& base, const std::string& sprite, float in,
                 float out, float seconds);
    static void PlayAnimation(const cc::ObjectRef& o, const char* state);
};

}  // namespace game
