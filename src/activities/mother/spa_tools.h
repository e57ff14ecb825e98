#pragma once
// The spa's tools and their contact scripts.
//
//   MomSpaDrag  soap, shower, towel and the face slices: the UI tool contract with a hint and, for the
//               shower and the towel, an in-use picture
//   SoapColl    the soap's contact object on a "Soap" spot: counts each spot once
//   ShowerColl  the shower's contact object on a "Shower" bubble: fades it, counts it at the third sweep
//   TowelCol    the towel on the "water": wipes it by 0.2 a sweep
//   SliceColl   a face spot meeting a "Slice": the slice is put in place
// The hair spa's shower rinses its foam the same way (Rinse).
#include <array>

#include "kit/hinted_tool.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

/// The spa's tools by name: what each shows and sounds while held.
inline constexpr std::array<kit::ToolLook, 5> kSpaLooks{{
    {.name = "slice1"},
    {.name = "slice2"},
    {.name = "Soap", .sound = "Soapsound"},
    {.name = "Shower", .inUse = true, .sound = "ShowerSound", .soundOnPress = true},
    {.name = "Towel", .inUse = true},
}};

class MomSpaDrag : public kit::HintedTool {
  protected:
    std::span<const kit::ToolLook> Looks() const override { return kSpaLooks; }
};

class SoapColl : public cc::Component {
  public:
    cc::ObjectRef SoapMasks;  ///< holder of every soap spot
    void OnContactBegin(cc::Object& other) override;
};

class ShowerColl : public cc::Component {
  public:
    cc::ObjectRef WaterDrop;
    void OnContactBegin(cc::Object& other) override;
};

class TowelCol : public cc::Component {
  public:
    static constexpr float kWipe = 0.2f;
    void OnContactBegin(cc::Object& other) override;
};

class SliceColl : public cc::Component {
  public:
    void OnContactBegin(cc::Object& other) override;
};

/// One shower sweep over a foam bubble: a bubble still showing fades by 0.55 and the water on the
/// skin or hair gets 0.5 wetter; one faded out is rinsed (its shape off, the water back to exactly 1)
/// and answers true so the caller counts it. 32-bit arithmetic: from 1 it takes two fades (0.45, then
/// -0.1) and is counted at the third sweep.
bool Rinse(cc::Object& bubble, cc::Object* water);
inline constexpr float kRinseFade = 0.55f;
inline constexpr float kRinseWet = 0.5f;

}  // namespace game
