#pragma once
// A worn item: an object of the scene that stands for what a character wears in one category (the
// baby's bib, its shoes). The drawing itself is the character's: the item fills the character's
// clothes slots, so it follows every pose and draws between the character's own layers. The object
// being active is the item being worn.
//
//   {"name": "Shoes", "active": false,
//    "components": [{"type": "Worn", "character": "Room/Baby", "slots": ["ShoeL", "ShoeR"]}]}
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game::kit {

class Worn : public cc::Component {
  public:
    cc::ObjectRef character;         ///< the object carrying the Character
    std::vector<std::string> slots;  ///< the clothes slots this item fills
    std::string item;                ///< the sprite worn now (empty: nothing chosen yet)

    /// Wears `sprite`: the object is activated and every slot shows it.
    void Put(std::string_view sprite);

    void OnEnable() override { Apply(item); }
    void OnDisable() override { Apply({}); }

    /// What in the scene data cannot work, one message each (for the validator).
    std::vector<std::string> Problems() const override;

  private:
    void Apply(std::string_view sprite) const;
};

/// Wears `sprite` on the worn object `o`: through its Worn component, or (an object without one) as
/// the sprite or image of the object itself. Nothing when `o` is gone.
void Wear(cc::Object* o, std::string_view sprite);

}  // namespace game::kit
