#pragma once
// One of a character's own parts (the mother's lips) as an object of the scene, so that a controller can
// fade it like any picture: while the object is active, the part is drawn in the object's image colour;
// inactive, the part is hidden. The make-up drawn over it then shows alone.
//
//   {"name": "OldLipstick", "image": {"resource": "mom/mouth_smile", "enabled": false},
//    "components": [{"type": "OwnPart", "character": "Stage/Mom", "part": "Mouth"}]}
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game::kit {

class OwnPart : public cc::Component {
  public:
    cc::ObjectRef character;  ///< the object carrying the Character
    std::string part;         ///< the part's name in the character's definition

    void Update() override;
    void OnDisable() override;
    std::vector<std::string> Problems() const override;

  private:
    void Tint(cc::Color c) const;
};

}  // namespace game::kit
