/*
 * Runs the mother's dressing scene, where an icon dragged onto her puts on a default item and
 * opens a strip of alternatives. MomDressCol handles the landing and MomDressing keeps the scene's
 * state; they find each other through static handles that may be empty. One table, kCategories,
 * drives both ways of dressing: PutOnDefault after a landing and ChooseItem after a tap in a
 * strip. Both set a flag in GameManager and the next hand position, which IndicationPlay reads
 * when it shows the hand again. Problems checks that the scene's icons, buttons and pictures fit
 * the table.
 */
#include "activities/mother/mom_dressing.h"

#include <functional>

#include "activities/baby/baby_dressing.h"
#include "activities/baby/dressing_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/remarks.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "kit/worn.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

cc::Handle<MomDressing> MomDressing::instance;
cc::Handle<MomDressCol> MomDressCol::instance;

CC_REGISTER_COMPONENT(MomDressing) {
    kit::RegisterFeedback(r);
    // LockItems, LockImage, count1, counterBtn, Obj, Objbtn and the three panels.
    kit::RegisterLockFields(r);
    r.Field("MainItems", &MomDressing::MainItems)
        .Field("Scrollers", &MomDressing::Scrollers)
        .Field("Scoller", &MomDressing::Scoller)
        .Field("GreyLayer", &MomDressing::GreyLayer)
        .Field("IndiObj", &MomDressing::IndiObj)
        .Field("indication", &MomDressing::indication)
        .Field("IndiGLasses", &MomDressing::IndiGLasses)
        .Field("IndiShirt", &MomDressing::IndiShirt)
        .Field("Dress", &MomDressing::Dress)
        .Field("skirt", &MomDressing::skirt)
        .Field("Hair", &MomDressing::Hair)
        .Field("Glasses", &MomDressing::Glasses)
        .Field("Hat", &MomDressing::Hat)
        .Field("Bag", &MomDressing::Bag)
        .Field("OldShirt", &MomDressing::OldShirt)
        .Field("OldHair", &MomDressing::OldHair)
        .Field("DressShine", &MomDressing::DressShine)
        .Field("HatShine", &MomDressing::HatShine)
        .Field("Glassesshine", &MomDressing::Glassesshine)
        .Field("BagShine", &MomDressing::BagShine)
        .Field("HairShine", &MomDressing::HairShine)
        .Field("PantShine", &MomDressing::PantShine)
        .Field("Bags", &MomDressing::Bags)
        .Field("Mom", &MomDressing::Mom)
        .Field("Next", &MomDressing::Next)
        .Field("StarsClick", &MomDressing::StarsClick)
        .Field("MomExp", &MomDressing::MomExp)
        .Field("starstext", &MomDressing::starstext)
        .Field("IndicationSequence", &MomDressing::IndicationSequence)
        .Field("NextCount", &MomDressing::NextCount)
        .Field("shared", &MomDressing::shared)
        .Op("GridEnter", &MomDressing::GridEnter)
        .Op("NextItembtnClick", &MomDressing::NextItembtnClick)
        .Op("IndicationPlay", &MomDressing::IndicationPlay)
        .Op("FalseObjectDress", &MomDressing::FalseObjectDress)
        .Op("FalseObject", &MomDressing::FalseObject)
        .Op("FalseObjectbag", &MomDressing::FalseObjectbag)
        .Op("BtnsClicked", &MomDressing::BtnsClicked)
        .Op("ShareScreenGame", &MomDressing::ShareScreenGame)
        .Op("DressChange", &MomDressing::DressChange)
        .Op("HatChange", &MomDressing::HatChange)
        .Op("GlassesChange", &MomDressing::GlassesChange)
        .Op("SkirtChange", &MomDressing::SkirtChange)
        .Op("HairChange", &MomDressing::HairChange)
        .Op("BagsChange", &MomDressing::BagsChange)
        .Op("NextBtn", &MomDressing::NextBtn)
        .Op("Celebrate", &MomDressing::Celebrate)
        .Op("Home", &MomDressing::Home)
        .Op("LockedItems", &MomDressing::LockedItems)
        .Op("BuyItems", &MomDressing::BuyItems)
        .Op("UnlockItemsPurchased", &MomDressing::UnlockItemsPurchased)
        .Op("LockedBrasletIndex", &MomDressing::LockedBrasletIndex)
        .Op("CrossUnlock", &MomDressing::CrossUnlock)
        .Op("CrossNeedMore", &MomDressing::CrossNeedMore)
        .Op("CrossVideo", &MomDressing::CrossVideo);
}
CC_REGISTER_COMPONENT(MomDressCol) {
    r.Field("DressingItems", &MomDressCol::DressingItems)
        .Field("DressingScroller", &MomDressCol::DressingScroller)
        .Field("once", &MomDressCol::once)
        .Op("IndiOff", &MomDressCol::IndiOff);
}
CC_REGISTER_COMPONENT(MomDressDrag) {}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr const char* kIdle = "MomDressIdle";
// Shared by LockedItems and BuyItems, so the press and the purchase follow the same rules.
constexpr kit::LockRules kShop{};  // direct purchase, no click at the press

using G = GameManager;
using M = MomDressing;
// clang-format off
constexpr MomCategory kCategories[kMomCategories] = {
    // icon    handler          item prefix       default pointer flag    highlights        layer     her own
    {"Image1", "HatChange",     "hatMom/",        6,      2,      &G::pick2, &M::HatShine,     &M::Hat,     nullptr},
    {"Image2", "HairChange",    "hairMom/hair",   1,      0,      &G::pick4, &M::HairShine,    &M::Hair,    &M::OldHair},
    {"Image3", "GlassesChange", "glassesMom/",    1,      3,      &G::pick3, &M::Glassesshine, &M::Glasses, nullptr},
    {"Image4", "SkirtChange",   "skirtMom/",      5,      1,      &G::pick3, &M::PantShine,    &M::skirt,   nullptr},
    {"Image5", "DressChange",   "dress/shirt",    1,      1,      &G::pick1, &M::DressShine,   &M::Dress,   &M::OldShirt},
    {"Image6", "BagsChange",    "bag/",           1,      0,      &G::pick4, &M::BagShine,     &M::Bag,     nullptr},
};
// clang-format on

std::string ItemSprite(const MomCategory& c, int num) {
    // The number goes straight after the prefix, so the prefix must carry any slash or stem: hat 6
    // gives "hatMom/6", hair 1 gives "hairMom/hair1".
    return std::string(c.itemPrefix).append(std::to_string(num));
}
}  // namespace

const MomCategory* MomCategoryOf(int n) {
    // Categories count from 1, as the icon names do: 1 gives the first row, while 0 and 7 give
    // null. The table is static, so the returned pointer stays valid.
    return n >= 1 && n <= kMomCategories ? &kCategories[n - 1] : nullptr;
}

// Start ------------------------------------------------------------------------------------------------

void MomDressing::Start() {
    NextCount = 0;
    // Set before the rest of the start-up, so that code looking for the scene through the handle
    // finds this object.
    instance = this;
    IndicationSequence = 0;
    UnlockItemsPurchased();
    GameManager& gm = GameManager::Instance();
    gm.btnindex = 0;
    ads::StartBanner(*this, "MomDressing");
    ads::Interstitial("MomDressing");  // asked for on every start
    // These flags live in the shared GameManager, not in this component. Without the reset,
    // choices made earlier could send IndicationPlay straight to its random branch.
    gm.pick1 = gm.pick2 = gm.pick3 = gm.pick4 = gm.pick5 = gm.pick6 = false;
    if (cc::Object* m = Mom.get())
        if (auto* anim = m->Get<cc::Animator>()) anim->Play(kIdle, true);
    StartSequence(kit::Remarks(MomExp, 3));
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void MomDressing::OnDestroy() {
    // Clears the handle only if it still refers to this object, so a late destruction cannot wipe
    // out a successor that has already set it.
    if (instance.get() == this) instance.reset();
}

void MomDressing::Remark() {
    kit::PlayRandomSound(MomExp, 3);
}

// The strips and the hand ------------------------------------------------------------------------------

void MomDressing::GridEnter(int i) {
    // The strip number is only logged here. This method sets what surrounds an open strip, and
    // NextItembtnClick later takes the grey layer away and brings the hand back.
    cc::Log("no o scroller" + std::to_string(i));
    TaskPlay();
    kit::SetActive(Next, true);
    kit::SetActive(IndiObj, false);
    kit::SetActive(GreyLayer, true);
}

void MomDressing::NextItembtnClick() {
    SoundsPlay();
    kit::SetActive(GreyLayer, false);
    kit::SetActive(Scrollers, false);
    // Comes last because it shows the hand at the position that the latest choice left in
    // IndicationSequence.
    IndicationPlay();
}

void MomDressing::IndicationPlay() {
    cc::Object* hand = IndiObj.get();
    if (!hand) return;
    // All marks are switched off first, so that the one chosen below is the only one showing.
    for (cc::ObjectId c : hand->children())
        if (cc::Object* child = hand->world().Get(c)) child->SetActive(false);
    const GameManager& gm = GameManager::Instance();
    hand->SetActive(true);
    // Six categories share four flags: pick1 is the dress, pick2 the hat, pick3 glasses or skirt,
    // pick4 hair or bag. A dress, a hat, glasses and a bag are therefore enough to reach this
    // branch, without skirt or hair.
    if (gm.pick1 && gm.pick2 && gm.pick3 && gm.pick4) {
        cc::Log("comin in random");
        int r = cc::Runtime::Current()->random().Range(0, 3);
        if (cc::Object* mark = hand->world().Get(hand->Child(static_cast<std::size_t>(r))))
            mark->SetActive(true);
        // Returning here leaves the icons alone; the random mark is only a suggestion and enables
        // nothing.
        return;
    }
    cc::Log("Button Position index is = " + std::to_string(IndicationSequence));
    if (cc::Object* mark = hand->world().Get(hand->Child(static_cast<std::size_t>(IndicationSequence))))
        mark->SetActive(true);
    // The same index picks the mark and the icon. Its shape and drag are enabled so that the icon
    // the hand points at can be picked up even if it was disabled until now.
    if (cc::Object* icon = ItemAt(MainItems, IndicationSequence)) {
        if (icon->shape) icon->shape->enabled = true;
        if (auto* drag = icon->Get<BabyDressDrag>()) drag->SetEnabled(true);
    }
}

void MomDressing::FalseObjectDress() {
    // Clears the highlights of all six strips, not just the open one. As ChooseItem calls it
    // first, a choice leaves one item lit in the whole scene.
    for (const auto* list : {&DressShine, &HatShine, &Glassesshine, &BagShine, &HairShine, &PantShine})
        for (const auto& s : *list) kit::SetActive(s, false);
}

void MomDressing::FalseObject() {
    // Scoller is the list of strips; Scrollers, which NextItembtnClick hides, is a single object.
    for (const auto& s : Scoller) kit::SetActive(s, false);
}

void MomDressing::FalseObjectbag() {
    for (const auto& b : Bags) kit::SetActive(b, false);
}

void MomDressing::BtnsClicked(int i) {
    GameManager::Instance().btnindex = i;
}

void MomDressing::ShareScreenGame() {
    SoundsPlay();
    // Counts only the shares for which ShareScreen reports success.
    if (kit::ShareScreen("Look how I dressed Mom!")) ++shared;
}

// Choosing an item -------------------------------------------------------------------------------------

void MomDressing::ChooseItem(int n, int num) {
    // The row is dereferenced without a test, so n must be from 1 to 6. The six handlers below
    // pass fixed numbers in that range.
    const MomCategory& c = *MomCategoryOf(n);
    const std::vector<cc::ObjectRef>& shine = this->*c.shine;
    // A number the strip has no button for would light nothing and put on a picture that is not there.
    if (num < 1 || num > static_cast<int>(shine.size())) {
        cc::LogWarning("mother dressing: " + std::string(c.handler) + "(" + std::to_string(num) +
                       ") has no item button");
        return;
    }
    FalseObjectDress();
    // Highlights count from 0 and pictures from 1: HatChange(3) lights HatShine[2] and puts on
    // "hatMom/3".
    kit::SetActive(shine[static_cast<std::size_t>(num - 1)], true);
    // Only hair and dress have a layer of her own to hide; the other rows hold null here and skip
    // this.
    if (c.old) kit::SetActive(this->*c.old, false);
    kit::Wear((this->*c.worn).get(), ItemSprite(c, num));
    ParticlesPlay();
    TaskPlay();
    kit::SetActive(IndiObj, false);
    // Stores where the hand goes next but does not show it. A hat stores 2, so the next
    // IndicationPlay uses the third mark and the third entry of MainItems.
    IndicationSequence = c.pointer;
    GameManager::Instance().*c.flag = true;
    Remark();
}

// Does the same bookkeeping as ChooseItem, but lights no highlight and plays nothing, since the
// landing in MomDressCol gives its own feedback. A number outside the table changes nothing.
void MomDressing::PutOnDefault(int n, cc::Object* worn) {
    const MomCategory* c = MomCategoryOf(n);
    if (!c) return;
    if (c->old) kit::SetActive(this->*c->old, false);
    kit::Wear(worn, ItemSprite(*c, c->defaultItem));
    IndicationSequence = c->pointer;
    GameManager::Instance().*c->flag = true;
}

void MomDressing::HatChange(int num) {
    // The number passed is the row in kCategories counted from 1. The row's handler text must name
    // this method too, because Problems looks up the item buttons by it.
    ChooseItem(1, num);
}
void MomDressing::HairChange(int num) {
    ChooseItem(2, num);
}
void MomDressing::GlassesChange(int num) {
    ChooseItem(3, num);
}
void MomDressing::SkirtChange(int num) {
    ChooseItem(4, num);
}
void MomDressing::DressChange(int num) {
    ChooseItem(5, num);
}
void MomDressing::BagsChange(int num) {
    ChooseItem(6, num);
}

// The icon drag tool in this scene ---------------------------------------------------------------------

void MomDressing::IconPressed(cc::Object& icon) {
    // The hand is out of the way while an icon is held; IconReleased shows it again.
    kit::SetActive(IndiObj, false);
    if (icon.name == "Image1") kit::SetActive(indication, false);
}

void MomDressing::IconReleased(cc::Object& icon) {
    kit::SetActive(IndiObj, true);
    MomDressCol* col = MomDressCol::instance.get();
    // A value in n implies that col was found, so the branch below uses col without another test.
    std::optional<int> n = col ? col->CategoryOf(icon) : std::nullopt;
    if (n) {
        // Let go anywhere, the icon opens its strip; only a landing on the mother puts something on.
        OpenStrip(*this, col->DressingScroller, *n);
    }
    if (icon.name == "Image1") kit::SetActive(indication, false);
}

// The end ----------------------------------------------------------------------------------------------

void MomDressing::NextBtn() {
    // The first call shows the rewards and the second leaves for the hub. Later calls only raise
    // the count, so repeated taps do not load the scene again.
    ++NextCount;
    if (NextCount == 1) {
        kit::ShowRewardScreen(StarsClick);
        kit::SetActive(IndiObj, false);
    } else if (NextCount == 2) {
        kit::LoadScene(kHub);
    }
}

void MomDressing::Celebrate() {
    CelebrationFeedback();
    // This delayed call counts like a press of the button: if NextBtn has not run before, it
    // brings up the reward screen after 2 s. The method is named by string, so a rename must reach
    // the Op entry as well.
    Invoke("NextBtn", 2.0f);
}

void MomDressing::Home() {
    kit::LoadScene(kHub);
}

// The shop ---------------------------------------------------------------------------------------------

void MomDressing::LockedItems(int price) {
    // The shop logic lives in kit and works on this scene's own fields, which LockFieldsOf gathers
    // from this object.
    kit::LockedItems(kit::LockFieldsOf(*this), kShop, price);
}
void MomDressing::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kShop);
}
void MomDressing::UnlockItemsPurchased() {
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
}
void MomDressing::LockedBrasletIndex(int num) {
    // counterBtn is one of the lock fields, so the index stored here is within reach of the kit's
    // shop calls.
    counterBtn = num;
}
void MomDressing::CrossUnlock() {
    kit::ClosePanel(&UnlockPanel);
}
void MomDressing::CrossNeedMore() {
    kit::ClosePanel(&NotEnoughPanel);
}
void MomDressing::CrossVideo() {
    kit::ClosePanel(&VideoPanel);
}

// Checks -----------------------------------------------------------------------------------------------

std::vector<std::string> MomDressing::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // Every icon the drag tool carries must name its category and be one the mother's area answers to.
    world().ForEach([&](const cc::Object& icon) {
        if (!icon.Get<BabyDressDrag>()) return;
        std::optional<int> n = IconNumber(icon.name);
        std::string m = std::string("icon '").append(icon.name);
        // The upper bound is tested separately, because an icon name can yield a number beyond
        // this scene's six categories.
        if (!n || *n > kMomCategories) out.push_back(m + "' names no category (\"Image1\" to \"Image6\")");
        if (icon.tag != "Items") out.push_back(m + "' is not tagged \"Items\", so it cannot land");
    });
    for (const auto& ref : MainItems)
        if (const cc::Object* icon = ref.get(); !icon || !icon->Get<BabyDressDrag>())
            out.push_back("'MainItems' lists an object that is no icon");
    // IndicationSequence indexes both the hand's children and MainItems, so an icon without a
    // matching mark could not be pointed at.
    if (const cc::Object* hand = IndiObj.get(); hand && hand->children().size() < MainItems.size())
        out.push_back("'IndiObj' has fewer hand positions than 'MainItems' has icons");
    // Every item button must light a highlight of its own strip and put on a picture that exists.
    for (const MomCategory& c : kCategories)
        CheckItemButtons(world(), "MomDressing", c.handler, static_cast<int>((this->*c.shine).size()), 1,
                         c.itemPrefix, out);
    cc::Runtime* rt = cc::Runtime::Current();
    std::function<bool(std::string_view, std::string_view)> known;
    // With no runtime the function stays empty, and the loop below then skips its sprite test.
    if (rt) known = rt->scenes().loadOptions.resourceKnown;
    // Default items are put on by a landing without any item button, so the button check above
    // does not stand in for this one.
    for (const MomCategory& c : kCategories)
        if (known && !known("sprite", ItemSprite(c, c.defaultItem)))
            out.push_back(std::string("the default item '")
                              .append(ItemSprite(c, c.defaultItem))
                              .append("' is no sprite"));
    return out;
}

// MomDressCol ------------------------------------------------------------------------------------------

void MomDressCol::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

std::optional<int> MomDressCol::CategoryOf(const cc::Object& icon) const {
    // Used by both the landing and the release, so the item put on and the strip opened come from
    // the same reading of the icon.
    return IconCategory(icon, kMomCategories, DressingItems, DressingScroller, "mother dressing");
}

void MomDressCol::IndiOff() {
    if (MomDressing* d = MomDressing::instance.get()) {
        kit::SetActive(d->indication, false);
        kit::SetActive(d->IndiGLasses, false);
        kit::SetActive(d->IndiShirt, false);
    }
}

void MomDressCol::OnContactBegin(cc::Object& other) {
    // Only a held category icon lands, and its category is read from its own name: a hint, a strip or
    // any other shape that brushes the mother cannot open a category.
    if (!once || !kit::Guard(object(), "BabyCol", other, "Items") || !other.Get<BabyDressDrag>()) return;
    MomDressing* d = MomDressing::instance.get();
    std::optional<int> n = CategoryOf(other);
    if (!d || !n) return;
    // Cleared only after every test has passed, so a refused contact does not use up the landing.
    // Further contacts are then ignored until the flag is set again.
    once = false;
    cc::Log(" Index is = " + std::to_string(*n));
    // The icon vanishes while it is held; its release brings it back.
    HideHeldIcon(other);
    kit::SetActive(d->indication, false);
    d->TaskPlay();
    d->ParticlesPlay();
    d->AppreciationPlay();
    IndiOff();
    // OpenCategory runs first, being an argument, and returns the object that will wear the
    // default. For "Image1" this is category 1: "hatMom/6" goes on, the hand's next position
    // becomes 2 and pick2 is set.
    d->PutOnDefault(*n, OpenCategory(*d, DressingItems, DressingScroller, *n));
}

std::vector<std::string> MomDressCol::Problems() const {
    std::vector<std::string> out;
    // The contact handler's guard tests for this name, so under another one no icon could land.
    if (object().name != "BabyCol") out.push_back("the contact area must be named \"BabyCol\"");
    if (DressingItems.size() < kMomCategories || DressingScroller.size() < kMomCategories)
        out.push_back("'DressingItems' and 'DressingScroller' need an entry for each of the 6 categories");
    return out;
}

}  // namespace game
