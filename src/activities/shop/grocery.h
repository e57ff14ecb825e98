#pragma once
// The grocery shop: a list of six products, a shelf of fifteen in two pages, and a bag.
//
//   shelf slides in -> items dragged from the shelf into the bag, each paid from `cashamount`; a bought
//   list product is ticked and its slot refilled with the next product of the catalogue -> nine list
//   products bought: the banner, then the reward screen. Not enough money: a pop-up sends the player
//   back to the cash counter (MiniGameCash) to earn more, so the two scenes make a loop.
//
// The bag (`BagCollider`) takes the items and reports to the controller through `instance`; the shelf's
// items are `ItemsDrag` tools (grocery_tools.h).
#include <optional>
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class GroceryScene : public kit::FeedbackController {
  public:
    /// The controller of the running shop; set when the scene starts.
    static cc::Handle<GroceryScene> instance;

    static constexpr int kListSlots = 6;
    static constexpr int kToBuy = 9;           ///< list products that complete the shopping
    static constexpr int kLastCatalogue = 16;  ///< the last catalogue index the list reaches

    // Scene data
    std::vector<cc::ObjectRef> Panel1;  ///< the catalogue; 0 and 7 are never used
    std::vector<cc::ObjectRef> Grid;    ///< the six list slots; child 0 of each is its tick
    cc::ObjectRef Bar;
    cc::ObjectRef Next, PopUp, StarsClick, Complete, MainGrid, Content;
    cc::ObjectRef Popwromg;
    cc::ObjectRef CashAmountCollected, starstext, Items;

    // Computed: the catalogue index each list slot shows (0: the slot is empty)
    int num1 = 1, num2 = 2, num3 = 3, num4 = 4, num5 = 5, num6 = 6;
    float FillCounter = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Home();
    void NextBtnComplete();
    void NextBtn();  ///< back to the cash counter (the pop-up's button)
    void Celebrate();
    void NectTrue();
    void DelayAdLoad();

    /// The list slot showing the product `item` is (the same picture), or -1.
    int SlotOf(const cc::Object& item) const;
    /// A list product was bought into slot `slot`: tick, refill from the catalogue, count; `nextIndex` is
    /// the catalogue index that comes into the slot (past the catalogue, the slot stays empty).
    void ListProductBought(int slot, int nextIndex);
    /// Not enough money for an item: the pop-up, the error sound and a buzz.
    void NotEnoughMoney();
    /// The bar after a purchase (it shows how much of the list is done).
    void FillBar();

    std::vector<std::string> Problems() const override;

  private:
    int* SlotIndex(int slot);
    const int* SlotIndex(int slot) const;
};

/// The shopping bag: an item with the tag "GroceryItem" arriving is paid for and dropped in.
class BagCollider : public cc::Component {
  public:
    int AgainNum = 7;        ///< the last catalogue index the list has used
    int CheckingAgain1 = 0;  ///< purchases that matched a list slot

    void OnContactBegin(cc::Object& other) override;
};

/// An item's price: the name of its child 0 read as a whole number ("20" is 20); nullopt when that name
/// is not a plain number of at most six digits, or there is no child 0.
std::optional<int> PriceOf(const cc::Object& item);
/// The picture an object shows: its UI image's resource, else its sprite's.
std::string PictureOf(const cc::Object& o);
void SetPicture(cc::Object& o, const std::string& resource);

}  // namespace game
