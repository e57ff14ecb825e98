#pragma once
// The hair spa's tools and their contact scripts.
//
//   MomHairDrag  shampoo, shower, dryer: the UI tool contract with a hint; the shower and the dryer show
//                their running water or their blowing air while held
//   ShampoColl   the shampoo on a "Soap" bubble: pops it up on the hair, once each
//   ShowerHair   the shower's contact object on a bubble: rinses it (as the spa's shower does)
//   DryerColl    the dryer on the "Left" or "Right" of the head: swings the hair there; the left dries it
#include <array>

#include "kit/hinted_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

inline constexpr std::array<kit::ToolLook, 3> kHairLooks{{
    {.name = "Shampo", .sound = "ShampoSound"},
    {.name = "Shower", .inUse = true, .sound = "ShowerSound", .soundOnPress = true},
    {.name = "Dryer", .inUse = true, .sound = "DryerSound", .soundOnPress = true},
}};

/// The dryer's nozzle is drawn on its left: on the left of the head it turns round to blow at her, and
/// it turns back when it is let go.
void FaceTheHead(cc::Object& dryer, bool onTheLeft);

class MomHairDrag : public kit::HintedTool {
  protected:
    std::span<const kit::ToolLook> Looks() const override { return kHairLooks; }
    void Released() override;
    void Abandoned() override;
};

class ShampoColl : public cc::Component {
  public:
    static constexpr float kPop = 0.6f;  ///< seconds a bubble takes to bounce up
    int counter = 0;                     ///< bubbles popped, 0..35
    float barfill = 0;                   ///< the fill last set
    void OnContactBegin(cc::Object& other) override;
};

class ShowerHair : public cc::Component {
  public:
    cc::ObjectRef WaterDrop;  ///< the wet look of the hair
    void OnContactBegin(cc::Object& other) override;
};

class DryerColl : public cc::Component {
  public:
    static constexpr float kDry = 0.08f;
    cc::ObjectRef HairLeft, HairRight, OldHair, WaterDrop;
    void OnContactBegin(cc::Object& other) override;
};

}  // namespace game
