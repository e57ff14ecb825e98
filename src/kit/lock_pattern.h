#pragma once
// The lock pattern, written once for every controller that sells items behind lock overlays. The
// controller declares the fields under their own names (so scene data sets them and scripts print
// them) and hands them over as a LockFields view; the rules say how this controller's shop differs.
//
//   class BabyDressing : public cc::Component {
//   public:
//       std::vector<cc::ObjectRef> LockItems, LockImage, SoundsArray;
//       int count1 = 0, counterBtn = 0;
//       cc::ObjectRef Obj, Objbtn, NotEnoughPanel, UnlockPanel, VideoPanel, starstext;
//       void Start() override { kit::UnlockItemsPurchased(kit::LockFieldsOf(*this)); }
//       void LockedItems(int price) { kit::LockedItems(kit::LockFieldsOf(*this), kShop, price); }
//       void BuyItems() { kit::BuyItems(kit::LockFieldsOf(*this), kShop); }
//   };
//   CC_REGISTER_COMPONENT(BabyDressing) { kit::RegisterLockFields(r); r.Op("LockedItems", ...); }
#include <string>
#include <type_traits>
#include <vector>

#include "kit/feedback_controller.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game::kit {

/// Direct: a tap on the overlay buys at once. Dialog: the tap opens a purchase dialog whose buy
/// button buys the item chosen by LockedBrasletIndex.
enum class PurchaseStyle { Direct, Dialog };

struct LockRules {
    PurchaseStyle style = PurchaseStyle::Direct;
    bool soundFirst = false;  ///< LockedItems plays the click sound before anything else
};

/// The dialog's buy label: dull pink-grey when the wallet is short, strong pink when it is enough.
inline constexpr cc::Color kBuyLabelShort{0.5568628f, 0.42352942f, 0.4862745f, 1};
inline constexpr cc::Color kBuyLabelEnough{1, 0.043137256f, 0.4745098f, 1};

/// Pointers to a controller's lock fields; null for the ones it does not have.
struct LockFields {
    std::vector<cc::ObjectRef>* LockItems = nullptr;
    std::vector<cc::ObjectRef>* LockImage = nullptr;
    int* count1 = nullptr;
    int* counterBtn = nullptr;
    cc::ObjectRef* Obj = nullptr;
    cc::ObjectRef* Objbtn = nullptr;
    cc::ObjectRef* NotEnoughPanel = nullptr;
    cc::ObjectRef* UnlockPanel = nullptr;
    cc::ObjectRef* VideoPanel = nullptr;
    std::vector<cc::ObjectRef>* SoundsArray = nullptr;
    cc::ObjectRef* CoinsText1 = nullptr;
    cc::ObjectRef* BuyText = nullptr;
    cc::ObjectRef* BuyBtn = nullptr;
};

template <class C>
LockFields LockFieldsOf(C& c) {
    LockFields f;
    f.LockItems = &c.LockItems;
    f.LockImage = &c.LockImage;
    f.count1 = &c.count1;
    f.counterBtn = &c.counterBtn;
    f.Obj = &c.Obj;
    f.Objbtn = &c.Objbtn;
    if constexpr (requires { c.NotEnoughPanel; }) f.NotEnoughPanel = &c.NotEnoughPanel;
    if constexpr (requires { c.UnlockPanel; }) f.UnlockPanel = &c.UnlockPanel;
    if constexpr (requires { c.VideoPanel; }) f.VideoPanel = &c.VideoPanel;
    if constexpr (requires { c.SoundsArray; }) f.SoundsArray = &c.SoundsArray;
    if constexpr (requires { c.CoinsText1; }) f.CoinsText1 = &c.CoinsText1;
    if constexpr (requires { c.BuyText; }) f.BuyText = &c.BuyText;
    if constexpr (requires { c.BuyBtn; }) f.BuyBtn = &c.BuyBtn;
    return f;
}

/// Registers the lock fields the controller has, under their own names.
template <class C>
void RegisterLockFields(cc::Registrar<C>& r) {
    r.Field("LockItems", &C::LockItems)
        .Field("LockImage", &C::LockImage)
        .Field("count1", &C::count1)
        .Field("counterBtn", &C::counterBtn)
        .Field("Obj", &C::Obj)
        .Field("Objbtn", &C::Objbtn);
    if constexpr (requires { &C::NotEnoughPanel; }) r.Field("NotEnoughPanel", &C::NotEnoughPanel);
    if constexpr (requires { &C::UnlockPanel; }) r.Field("UnlockPanel", &C::UnlockPanel);
    if constexpr (requires { &C::VideoPanel; }) r.Field("VideoPanel", &C::VideoPanel);
    // A controller on the feedback base registers SoundsArray with the other feedback lists.
    if constexpr (requires { &C::SoundsArray; } && !std::is_base_of_v<FeedbackController, C>)
        r.Field("SoundsArray", &C::SoundsArray);
    if constexpr (requires { &C::CoinsText1; }) r.Field("CoinsText1", &C::CoinsText1);
    if constexpr (requires { &C::BuyText; }) r.Field("BuyText", &C::BuyText);
    if constexpr (requires { &C::BuyBtn; }) r.Field("BuyBtn", &C::BuyBtn);
}

/// Scene start: every item whose key already reads 1 gets its button back and loses its overlay.
void UnlockItemsPurchased(const LockFields& f);
/// A tap on a lock overlay with the item's price.
void LockedItems(const LockFields& f, const LockRules& rules, int price);
/// The purchase itself (direct: from LockedItems; dialog: the dialog's buy button).
void BuyItems(const LockFields& f, const LockRules& rules);
/// Dialog shops: which item the next purchase is for.
void LockedBrasletIndex(const LockFields& f, int index);
/// The click and purchase sound: a random entry of the 4.
void LockSound(const LockFields& f);
/// A close handler: deactivates the panel.
void ClosePanel(const cc::ObjectRef* panel);

}  // namespace game::kit
