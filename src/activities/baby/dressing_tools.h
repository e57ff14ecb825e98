#pragma once
// The dressing's icon drag tool and the baby's contact area.
//
//   BabyDressDrag     a category icon: lifted on its own UI layer (100 while held) with "DragSound";
//                     on release it goes home and opens its strip, wherever it was let go. Shared with
//                     the mother's dressing, whose steps by scene come with that scene.
//   BabyDressingColl  "BabyCol" on the baby: an icon (tag "Items") arriving dresses the category's
//                     default item, moves the pointer and sets the category's flag.
// Both read the category number from the icon's name ("Image" + n); a name without one, or a number
// past the scene's lists, is left alone (the validator refuses it).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/drag_tool_component.h"
#include "kit/feedback.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

// What both dressings do with their icons, strips and item buttons.

/// Entry i of a list of the scene data, or null (past its end, or gone).
cc::Object* ItemAt(const std::vector<cc::ObjectRef>& list, int i);
/// A held icon over the character vanishes and takes no more touches until its release shows it again.
void HideHeldIcon(cc::Object& icon);
void ShowIcon(cc::Object& icon);
/// Category n of an icon, from its own name, when n is at most `categories` and both lists have its
/// entry; nullopt otherwise (logged, naming `who`, for a number the lists do not cover).
std::optional<int> IconCategory(const cc::Object& icon, int categories,
                                const std::vector<cc::ObjectRef>& worn,
                                const std::vector<cc::ObjectRef>& strips, std::string_view who);
/// Checks the item buttons of the scene bound to `component`.`handler`: item n must light a highlight
/// (entry n - shineOffset of `highlights` of them) and put on prefix + n, a sprite that exists.
void CheckItemButtons(const cc::World& world, std::string_view component, std::string_view handler,
                      int highlights, int shineOffset, std::string_view prefix,
                      std::vector<std::string>& out);

/// An icon over the character opens its category n: every strip hidden, the strip panel and the
/// controller's open-strip state, then the category's worn item and strip shown. Returns the worn item
/// (null when the list lacks it).
template <class Dressing>
cc::Object* OpenCategory(Dressing& d, const std::vector<cc::ObjectRef>& worn,
                         const std::vector<cc::ObjectRef>& strips, int n) {
    d.FalseObject();
    kit::SetActive(d.Scrollers, true);
    d.GridEnter(n);
    cc::Object* item = ItemAt(worn, n - 1);
    if (item) item->SetActive(true);
    if (cc::Object* strip = ItemAt(strips, n - 1)) strip->SetActive(true);
    return item;
}
/// An icon let go anywhere opens its strip n: the open-strip state, every strip hidden, the panel and
/// that strip shown.
template <class Dressing>
void OpenStrip(Dressing& d, const std::vector<cc::ObjectRef>& strips, int n) {
    d.GridEnter(n);
    d.FalseObject();
    kit::SetActive(d.Scrollers, true);
    if (cc::Object* strip = ItemAt(strips, n - 1)) strip->SetActive(true);
}

class BabyDressDrag : public kit::DragToolComponent {
  public:
    /// The last icon that started.
    static cc::Handle<BabyDressDrag> instance;
    cc::Vec3 scale;  ///< home scale (local), recorded only

    BabyDressDrag();

  protected:
    void Started() override;
    void Pressed(const cc::PointerEvent&) override;
    void Released() override;
    /// Taken away while held (its scene ends under the finger): the icon shows and takes touches again.
    void Abandoned() override;
};

class BabyDressingColl : public cc::Component {
  public:
    static cc::Handle<BabyDressingColl> instance;
    std::vector<cc::ObjectRef> DressingItems;     ///< worn item of icon n at n - 1
    std::vector<cc::ObjectRef> DressingScroller;  ///< item strip of icon n at n - 1

    void Start() override { instance = this; }
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override;
    /// Hides the controller's first hints.
    void IndiOff();

    /// Category n when the lists have its entries; nullopt (logged) otherwise.
    std::optional<int> CategoryOf(const cc::Object& icon) const;
    std::vector<std::string> Problems() const override;
};

}  // namespace game
