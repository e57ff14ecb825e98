#pragma once
// A worn item: an object of the scene that stands for what a character wears in one category (the
// baby's bib, its shoes). The drawing itself is the character's: the item fills the character's
// clothes slots, so it follows every pose and draws between the character's own layers. The object
// being active is the item being worn.
//
//   {"name": "Shoes", "active": false,
//    "components": [{"type": "Worn", "character": "Room/Baby", "slots": ["ShoeL", "ShoeR"]}]}
//
// An item drawn in several pieces gives each slot its own: with "suffixes": ["/back", "/front"], wearing
// "hairMom/hair2" fills "HairBack" with "hairMom/hair2/back" and "HairFront" with "hairMom/hair2/front".
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game::kit {

class Worn : public cc::Component {
  public:
    cc::ObjectRef character;            ///< the object carrying the Character
    std::vector<std::string> slots;     ///< the clothes slots this item fills
    std::vector<std::string> suffixes;  ///< empty, or per slot: what its piece adds to the item's name
    std::string item;                   ///< the sprite worn now (empty: nothing chosen yet)

    /// Wears `sprite`: the object is activated and every slot shows it.
    void Put(std::string_view sprite);
    /// The sprite slot i shows for `sprite` ("" for nothing).
    std::string PieceOf(std::string_view sprite, std::size_t i) const;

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
