#pragma once
// Dressing the mother: six category icons (hat, hair, glasses, skirt, shirt, bag) beside her. An icon
// dropped on her puts on that category's default item at once, greys the screen and opens the category's
// strip; tapping items in the strip puts them on her. Closing the strip moves a pointing hand to the next
// category to try, and once a shirt, a hat, a skirt or glasses, and a hair style or a bag have all been
// chosen, to a random icon. The next button shows as soon as a strip has been opened: its first press
// opens the star-coin reward screen, its second goes back to the hub.
//
//   MomDressing    the controller (this file)
//   MomDressCol    the mother's contact area "BabyCol" (this file)
//   BabyDressDrag  the icon drag tool, shared with the baby's dressing (activities/baby/dressing_tools.h),
//                  which calls IconPressed / IconReleased here in this scene
#include <optional>
#include <string>
#include <vector>

#include "kit/feedback_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

struct GameManager;
class MomDressing;

/// One category of the mother's dressing, by icon number n ("Image" + n).
struct MomCategory {
    const char* icon;        ///< "Image1" ... "Image6"
    const char* handler;     ///< the item handler its strip's buttons call
    const char* itemPrefix;  ///< item n is itemPrefix + n (the default item too)
    int defaultItem;         ///< what a landing puts on
    int pointer;             ///< IndicationSequence after a landing or an item
    bool GameManager::*flag;
    std::vector<cc::ObjectRef> MomDressing::*shine;  ///< the strip's highlights
    cc::ObjectRef MomDressing::*worn;                ///< the clothing layer on the mother
    cc::ObjectRef MomDressing::*old;                 ///< her own clothes it replaces, or null
};

inline constexpr int kMomCategories = 6;
/// Category n (1 to 6); nullptr outside.
const MomCategory* MomCategoryOf(int n);

class MomDressing : public kit::FeedbackController {
  public:
    /// The controller of the running scene; set when the scene starts.
    static cc::Handle<MomDressing> instance;

    // Scene objects and widgets (scene data) ---------------------------------------------------------
    std::vector<cc::ObjectRef> MainItems;  ///< the icons in pointer order
    cc::ObjectRef Scrollers;               ///< the panel that holds the strips
    std::vector<cc::ObjectRef> Scoller;    ///< every item strip
    cc::ObjectRef GreyLayer;
    cc::ObjectRef IndiObj;  ///< the pointing hand; child k over MainItems[k]
    cc::ObjectRef indication, IndiGLasses, IndiShirt;
    cc::ObjectRef Dress, skirt, Hair, Glasses, Hat, Bag;  ///< the clothing layers on the mother
    cc::ObjectRef OldShirt, OldHair;                      ///< her own shirt and hair
    std::vector<cc::ObjectRef> DressShine, HatShine, Glassesshine, BagShine, HairShine, PantShine;
    std::vector<cc::ObjectRef> Bags;
    cc::ObjectRef Mom;
    cc::ObjectRef Next;
    cc::ObjectRef StarsClick;  ///< carries the disabled reward screen
    cc::ObjectRef VideoPanel, UnlockPanel, NotEnoughPanel;
    std::vector<cc::ObjectRef> LockItems, LockImage;
    std::vector<cc::ObjectRef> MomExp;  ///< the mother's remarks (3)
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

    // The strips and the hand
    void GridEnter(int i);
    void NextItembtnClick();
    void IndicationPlay();
    void FalseObjectDress();
    void FalseObject();
    void FalseObjectbag();
    void BtnsClicked(int i);
    void ShareScreenGame();
    // Item handlers (item buttons of the strips)
    void DressChange(int num);
    void HatChange(int num);
    void GlassesChange(int num);
    void SkirtChange(int num);
    void HairChange(int num);
    void BagsChange(int num);
    // The end
    void NextBtn();
    void Celebrate();
    void Home();
    // The shop
    void LockedItems(int price);
    void BuyItems();
    void UnlockItemsPurchased();
    void LockedBrasletIndex(int num);
    void CrossUnlock();
    void CrossNeedMore();
    void CrossVideo();

    /// Puts item `num` of category n on the mother (every item handler).
    void ChooseItem(int n, int num);
    /// The landing's own part: category n's default item on the mother, the pointer and the flag.
    void PutOnDefault(int n, cc::Object* worn);

    // The shared icon drag tool's steps in this scene.
    void IconPressed(cc::Object& icon);
    void IconReleased(cc::Object& icon);

    std::vector<std::string> Problems() const override;

  private:
    void Remark();
};

class MomDressCol : public cc::Component {
  public:
    /// The contact area started last.
    static cc::Handle<MomDressCol> instance;
    std::vector<cc::ObjectRef> DressingItems;     ///< clothing layer of icon n at n - 1
    std::vector<cc::ObjectRef> DressingScroller;  ///< item strip of icon n at n - 1
    bool once = false;                            ///< one landing per press of an icon

    void Start() override { instance = this; }
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override;
    /// Hides the controller's hints.
    void IndiOff();
    /// Category n of an icon, read from its own name, when this scene has its layer and strip.
    std::optional<int> CategoryOf(const cc::Object& icon) const;
    std::vector<std::string> Problems() const override;
};

/// Carried by the scene's icons next to their drag tool; it does nothing of its own.
class MomDressDrag : public cc::Component {};

}  // namespace game
