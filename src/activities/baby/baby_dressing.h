#pragma once
// Dressing the baby: a row of category icons (bib, dress, hat, glasses, soother, toy, shoes) beside
// the baby. An icon dropped on the baby dresses a default item of its category and opens that
// category's strip; an item tapped in the strip dresses it with a happy reaction. The next-item button
// closes the strip and a pointer shows the icon to try next (guided) until dress, hat, glasses,
// soother and shoes are all chosen, then any icon at random (free). The next button leads to the
// reward screen, then the hub.
//
//   BabyDressing      the controller (this file)
//   BabyDressDrag     the icon drag tool (dressing_tools.h), shared with the mother's dressing
//   BabyDressingColl  the baby's contact area "BabyCol" (dressing_tools.h)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

struct GameManager;

/// One category of the dressing, by icon number n ("Image" + n).
struct DressCategory {
    const char* icon;         ///< "Image1" ... "Image7"
    const char* defaultItem;  ///< what a drop on the baby dresses
    int pointerAfterDrop;     ///< IndicationSequence after a drop
    bool GameManager::*dropFlag;
    const char* itemPrefix;       ///< item n is itemPrefix + n
    int pointerAfterItem;         ///< IndicationSequence after an item
    bool GameManager::*itemFlag;  ///< null: an item sets no flag
    bool babble;                  ///< an item makes the baby babble and play its happy state
    int shineOffset;              ///< highlight of item n is element n - shineOffset (the toy's: n)
};

/// The categories, icon number n at index n - 1.
inline constexpr int kDressCategories = 7;
const DressCategory& DressCategoryOf(int n);

/// The number after the first five characters of an icon's name ("Image3" -> 3); nullopt when there is
/// none ("scroller") or it is not a plain number from 1 to 99.
std::optional<int> IconNumber(std::string_view name);

class BabyDressing : public kit::FeedbackController {
  public:
    /// The controller of the running dressing scene; set when the scene starts.
    static cc::Handle<BabyDressing> instance;

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    std::vector<cc::ObjectRef> MainItems;  ///< the icons in pointer order
    cc::ObjectRef IndicationObj;           ///< the pointer; child k points at MainItems[k]
    cc::ObjectRef indication;              ///< the first hint
    cc::ObjectRef HatIndi;
    std::vector<cc::ObjectRef> Scoller;  ///< every item strip
    cc::ObjectRef Scrollers;             ///< the panel holding the strips
    cc::ObjectRef GreyPanel;
    cc::ObjectRef Next;        ///< the next-item button
    cc::ObjectRef Finish;      ///< the button to the reward screen, shown once the pointer runs free
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef UnicornBabby;
    cc::ObjectRef Dress, hat, Glasses, soother, Bib, Shoes, toy;  ///< worn items, hidden until chosen
    std::vector<cc::ObjectRef> DressShine, HatShine, GlassesShine, SootherShine, bibShine, ShoeShine,
        Toyshine;
    std::vector<cc::ObjectRef> ToyCLick;  ///< the shelf toys
    std::vector<cc::ObjectRef> LockItems, LockImage;
    cc::ObjectRef VideoPanel, UnlockPanel, NotEnoughPanel;
    std::vector<cc::ObjectRef> babsounds;
    cc::ObjectRef starstext;

    // Computed --------------------------------------------------------------------------------------
    int IndicationSequence = 0;
    int NextCount = 0;
    int count1 = 0;
    cc::ObjectRef Obj, Objbtn;
    int counterBtn = 0;
    int shared = 0;  ///< screenshots handed to the share sheet

    void Start() override;
    void OnDestroy() override;

    // Item handlers (item buttons of the strips)
    void DressChange(int n);
    void HatChange(int n);
    void GlassesChange(int n);
    void SootherChange(int n);
    void BibChange(int n);
    void ToyChange(int n);
    void ShoesChange(int n);
    // The strips and the pointer
    void GridEnter(int i);
    void FalseObject();
    void NextItembtnClick();
    void ToysClicked(int num);
    void ShareScreenGame();
    // The end
    void Celebrate();
    void NextBtn();
    void NextBtnAfter2star();
    void Home();
    void DelayAdLoad();
    // The shop
    void LockedItems(int price);
    void BuyItems();
    void LockedBrasletIndex(int num);
    void CrossUnlock();
    void CrossNeedMore();
    void CrossVideo();
    // Feedback
    void babysoundsPlay();

    /// Category n's highlight array and worn object (n from 1 to 7; null outside).
    const std::vector<cc::ObjectRef>* ShineOf(int n) const;
    cc::ObjectRef* WornOf(int n);
    /// Puts item `item` of category n on the baby (the item handlers).
    void ChooseItem(int n, int item);
    /// Plays a state of the baby's animation player from its initial pose.
    void BabyPlays(const char* state);
    /// What in the scene data cannot work, one message each (for the validator): icon names without a
    /// category number, item buttons whose number has no highlight.
    std::vector<std::string> Problems() const override;
};

}  // namespace game
