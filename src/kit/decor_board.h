#pragma once
// A decorating board: category buttons open strips of items, a tap on an item puts it on at once and
// lights its highlight, some items sit behind coin-priced locks, and the next button opens the reward
// screen on its first press and goes back to the hub on its second. There is no required order and no
// end condition. The makeover and the mother's room are boards; each states only its categories.
//
//   class MomMakeOver : public kit::DecorBoard {
//     public:
//       MomMakeOver() : DecorBoard("MomMakeOver") {}
//       std::vector<cc::ObjectRef> BlushShine;
//       std::vector<std::string> Blushes;
//       void ChangesBlueshes(int num) {
//           if (!Item(kBlush, num)) return;                 // a number the lists lack: logged, nothing
//           Highlight(BlushShine, num);
//           kit::Wear(Blush.get(), ItemSprite(Blushes, num));
//       }
//     protected:
//       std::vector<Category> Categories() const override;   // handler, highlights, sprite lists
//   };
//   CC_REGISTER_COMPONENT(MomMakeOver) { kit::RegisterDecorBoard(r); r.Field(...); r.Op(...); }
#include <string>
#include <string_view>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace game::kit {

class DecorBoard : public FeedbackController {
  public:
    // Scene objects and widgets (scene data) -----------------------------------------------------------
    cc::ObjectRef GridSelection;           ///< the panel holding the item strips
    std::vector<cc::ObjectRef> Scrollers;  ///< the strips; category n opens element n - 1
    cc::ObjectRef Nextbtn;                 ///< hidden until the key item is chosen
    cc::ObjectRef StarsClick;              ///< carries the disabled reward screen
    cc::ObjectRef NotEnoughPanel;          ///< shown when the coins are short
    std::vector<cc::ObjectRef> LockItems;  ///< the lockable item buttons, disabled until bought
    std::vector<cc::ObjectRef> LockImage;  ///< the lock overlays; each one's name is its key
    cc::ObjectRef starstext;               ///< the coin total

    // Computed ---------------------------------------------------------------------------------------
    int NextCount = 0;   ///< presses of the next button so far
    int count1 = 0;      ///< price of the lock being bought
    int counterBtn = 0;  ///< unused by a direct shop; the lock pattern's view has it
    cc::ObjectRef Obj, Objbtn;

    /// `activity` names the controller for the advert rules and for the log lines.
    explicit DecorBoard(std::string_view activity) : activity_(activity) {}

    void Start() override;

    // The end and the shop (bound to buttons)
    void NextBtn();
    void Home();
    void LockedItems(int price);
    void BuyItems();
    void UnlockItemsPurchased();
    void CrossNeedMore();
    void DelayAdLoad();

    /// Opens category `num` (1-based): deactivates every strip, shows the panel and strip num - 1. False
    /// (logged) for a number without a strip, with nothing changed.
    bool OpenStrip(int num);
    /// Deactivates every strip (a board may clear more).
    virtual void FalseObject();

    /// The feedback lists' checks, then item buttons whose number has no highlight or picture, one message
    /// each (for the validator).
    std::vector<std::string> Problems() const override;

  protected:
    /// A category as the item buttons reach it: the handler they call, its highlights and its sprite
    /// lists (the lists that run in step, e.g. the eye shadow and its closed-eye picture).
    struct Category {
        const char* handler;
        const std::vector<cc::ObjectRef>* shine;
        std::vector<const std::vector<std::string>*> sprites;
    };
    virtual std::vector<Category> Categories() const = 0;

    /// Whether item `num` of category `index` (into Categories()) exists in all its lists; logged if not.
    bool Item(int index, int num) const;
    /// Disables the image of every highlight in `list`.
    static void ClearHighlights(const std::vector<cc::ObjectRef>& list);
    /// Enables the image of element num - 1 only (ClearHighlights first).
    static void Highlight(const std::vector<cc::ObjectRef>& list, int num);
    /// Enables the image of element num - 1, leaving the others.
    static void LightOne(const std::vector<cc::ObjectRef>& list, int num);
    /// Element num - 1 of a sprite list (Item() has checked it).
    static const std::string& ItemSprite(const std::vector<std::string>& list, int num);

  private:
    /// The shop's log line: what the last tap on a lock did.
    void ReportPurchase(int coinsBefore) const;
    std::string activity_;
};

/// Registers the board's fields and operations under their own names, for the controller `C`.
template <class C>
void RegisterDecorBoard(cc::Registrar<C>& r) {
    using B = DecorBoard;
    r.Field("GridSelection", static_cast<cc::ObjectRef C::*>(&B::GridSelection))
        .Field("Scrollers", static_cast<std::vector<cc::ObjectRef> C::*>(&B::Scrollers))
        .Field("Nextbtn", static_cast<cc::ObjectRef C::*>(&B::Nextbtn))
        .Field("StarsClick", static_cast<cc::ObjectRef C::*>(&B::StarsClick))
        .Field("NotEnoughPanel", static_cast<cc::ObjectRef C::*>(&B::NotEnoughPanel))
        .Field("LockItems", static_cast<std::vector<cc::ObjectRef> C::*>(&B::LockItems))
        .Field("LockImage", static_cast<std::vector<cc::ObjectRef> C::*>(&B::LockImage))
        .Field("starstext", static_cast<cc::ObjectRef C::*>(&B::starstext))
        .Field("NextCount", static_cast<int C::*>(&B::NextCount))
        .Field("count1", static_cast<int C::*>(&B::count1))
        .Field("Obj", static_cast<cc::ObjectRef C::*>(&B::Obj))
        .Field("Objbtn", static_cast<cc::ObjectRef C::*>(&B::Objbtn));
    RegisterFeedback(r);  // SoundsArray, TaskArray, Appreciation, TaskParticles and their four draws
    r.Op("NextBtn", &B::NextBtn)
        .Op("Home", &B::Home)
        .Op("LockedItems", &B::LockedItems)
        .Op("BuyItems", &B::BuyItems)
        .Op("UnlockItemsPurchased", &B::UnlockItemsPurchased)
        .Op("CrossNeedMore", &B::CrossNeedMore)
        .Op("DelayAdLoad", &B::DelayAdLoad)
        .Op("FalseObject", &B::FalseObject);
}

}  // namespace game::kit
