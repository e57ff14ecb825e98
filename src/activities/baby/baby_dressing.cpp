/*
 * Lets the player dress the baby from seven strips of items and leads a hint pointer from strip to
 * strip. What differs between strips stands in kCategories, so the seven item handlers all end in
 * ChooseItem, which lights the button, changes the worn picture, may set a pick flag and stores
 * the next pointer index. NextItembtnClick then closes the strip and uses that index or, once five
 * flags are set, a random mark and the finish button. The flags live in GameManager and are
 * cleared in Start. Problems checks the scene's buttons against the same table.
 */
#include "activities/baby/baby_dressing.h"

#include <charconv>
#include <functional>
#include <string>

#include "activities/baby/dressing_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "kit/worn.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

cc::Handle<BabyDressing> BabyDressing::instance;

CC_REGISTER_COMPONENT(BabyDressing) {
    kit::RegisterFeedback(r);
    r.Field("MainItems", &BabyDressing::MainItems)
        .Field("IndicationObj", &BabyDressing::IndicationObj)
        .Field("indication", &BabyDressing::indication)
        .Field("HatIndi", &BabyDressing::HatIndi)
        .Field("Scoller", &BabyDressing::Scoller)
        .Field("Scrollers", &BabyDressing::Scrollers)
        .Field("GreyPanel", &BabyDressing::GreyPanel)
        .Field("Next", &BabyDressing::Next)
        .Field("Finish", &BabyDressing::Finish)
        .Field("StarsClick", &BabyDressing::StarsClick)
        .Field("UnicornBabby", &BabyDressing::UnicornBabby)
        .Field("Dress", &BabyDressing::Dress)
        .Field("hat", &BabyDressing::hat)
        .Field("Glasses", &BabyDressing::Glasses)
        .Field("soother", &BabyDressing::soother)
        .Field("Bib", &BabyDressing::Bib)
        .Field("Shoes", &BabyDressing::Shoes)
        .Field("toy", &BabyDressing::toy)
        .Field("DressShine", &BabyDressing::DressShine)
        .Field("HatShine", &BabyDressing::HatShine)
        .Field("GlassesShine", &BabyDressing::GlassesShine)
        .Field("SootherShine", &BabyDressing::SootherShine)
        .Field("bibShine", &BabyDressing::bibShine)
        .Field("ShoeShine", &BabyDressing::ShoeShine)
        .Field("Toyshine", &BabyDressing::Toyshine)
        .Field("ToyCLick", &BabyDressing::ToyCLick)
        .Field("babsounds", &BabyDressing::babsounds)
        .Field("starstext", &BabyDressing::starstext)
        .Field("IndicationSequence", &BabyDressing::IndicationSequence)
        .Field("NextCount", &BabyDressing::NextCount)
        .Field("shared", &BabyDressing::shared);
    // LockItems, LockImage, count1, counterBtn, Obj, Objbtn, the three panels, SoundsArray.
    kit::RegisterLockFields(r);
    // Item buttons in scene data name these strings together with a number. Problems compares them
    // with kHandlers, so the names of the item handlers must be the same in both places.
    r.Op("DressChange", &BabyDressing::DressChange)
        .Op("HatChange", &BabyDressing::HatChange)
        .Op("GlassesChange", &BabyDressing::GlassesChange)
        .Op("SootherChange", &BabyDressing::SootherChange)
        .Op("BibChange", &BabyDressing::BibChange)
        .Op("ToyChange", &BabyDressing::ToyChange)
        .Op("ShoesChange", &BabyDressing::ShoesChange)
        .Op("GridEnter", &BabyDressing::GridEnter)
        .Op("FalseObject", &BabyDressing::FalseObject)
        .Op("NextItembtnClick", &BabyDressing::NextItembtnClick)
        .Op("ToysClicked", &BabyDressing::ToysClicked)
        .Op("ShareScreenGame", &BabyDressing::ShareScreenGame)
        .Op("Celebrate", &BabyDressing::Celebrate)
        .Op("NextBtn", &BabyDressing::NextBtn)
        .Op("NextBtnAfter2star", &BabyDressing::NextBtnAfter2star)
        .Op("Home", &BabyDressing::Home)
        .Op("DelayAdLoad", &BabyDressing::DelayAdLoad)
        .Op("LockedItems", &BabyDressing::LockedItems)
        .Op("BuyItems", &BabyDressing::BuyItems)
        .Op("LockedBrasletIndex", &BabyDressing::LockedBrasletIndex)
        .Op("CrossUnlock", &BabyDressing::CrossUnlock)
        .Op("CrossNeedMore", &BabyDressing::CrossNeedMore)
        .Op("CrossVideo", &BabyDressing::CrossVideo)
        .Op("babysoundsPlay", &BabyDressing::babysoundsPlay);
}

namespace {
constexpr const char* kHub = "SelectionScene";
// Used for both LockedItems and BuyItems, so the offer and the purchase follow the same rules.
constexpr kit::LockRules kShop{};  // direct purchase, no click before it
constexpr const char* kIdle = "BabyDressUpIdel";
constexpr const char* kHappy = "BabyDressUpHappy";

using G = GameManager;
// clang-format off
constexpr DressCategory kCategories[kDressCategories] = {
    //  icon     default item        drop  flag       item prefix         item  item flag  babble shine
    {"Image1", "bib/8",              4, &G::pick6, "bib/",              4, nullptr,   true,  1},
    {"Image2", "dressbaby/shirt1",   1, &G::pick1, "dressbaby/shirt",   1, &G::pick1, true,  1},
    {"Image3", "hat/hat3",           2, &G::pick2, "hat/hat",           2, &G::pick2, true,  1},
    {"Image4", "glasses/1",          3, &G::pick3, "glasses/",          3, &G::pick3, true,  1},
    {"Image5", "Soother/1",          4, &G::pick4, "Soother/",          4, &G::pick4, false, 1},
    {"Image6", "toy/toy9",           0, &G::pick1, "toy/toy",           0, nullptr,   true,  0},
    {"Image7", "shoes/1",            0, &G::pick5, "shoes/",            0, &G::pick5, true,  1},
};
// clang-format on

// The handler each category's item buttons call, for the validator.
constexpr const char* kHandlers[kDressCategories] = {
    "BibChange", "DressChange", "HatChange", "GlassesChange", "SootherChange", "ToyChange", "ShoesChange"};

// The index is signed so that a number of 0, passed on as 0 - 1, arrives as -1 and gives null
// instead of wrapping round to a huge index.
cc::Object* At(const std::vector<cc::ObjectRef>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

// NextItembtnClick uses this to put out all the pointer's marks before it lights a single one.
void SetChildrenActive(cc::Object& o, bool on) {
    for (cc::ObjectId c : o.children())
        if (cc::Object* child = o.world().Get(c)) child->SetActive(on);
}

// Never ends by itself: waits of 1 and 6 seconds make a round of 7, so the sounds come about 1, 8
// and 15 seconds after the start. The handle is passed by value, which gives the suspended
// sequence its own copy, and it is read again after the wait because the controller may be gone by
// then.
cc::Sequence Babble(cc::Handle<BabyDressing> self) {
    for (;;) {
        co_await cc::Wait(1.0f);
        if (BabyDressing* d = self.get()) d->babysoundsPlay();
        co_await cc::Wait(6.0f);
    }
}
}  // namespace

const DressCategory& DressCategoryOf(int n) {
    // No range check: n must be 1 to 7. Row n - 1 belongs to category n, so 3 gives the hat row.
    return kCategories[n - 1];
}

std::optional<int> IconNumber(std::string_view name) {
    // Six or seven characters leave one or two after the first five, which are skipped without
    // being compared. "Image7" gives 7 and "Image12" gives 12, while "Image" alone gives nothing.
    if (name.size() <= 5 || name.size() > 7) return std::nullopt;
    std::string_view digits = name.substr(5);
    int n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // Parsing stops at the first character that is no digit, so the end must be the end of the
    // text: "Image3a" reads a 3 but is refused. The last test turns away "Image0" and "Image-1".
    if (ec != std::errc{} || end != digits.data() + digits.size() || n < 1) return std::nullopt;
    return n;
}

// Start ------------------------------------------------------------------------------------------------

void BabyDressing::Start() {
    instance = this;
    NextCount = 0;
    IndicationSequence = 0;
    GameManager& gm = GameManager::Instance();
    // The flags are held by GameManager, so they do not start afresh with this controller. If they
    // were still set, NextItembtnClick would offer the finish button after the very first strip.
    gm.pick1 = gm.pick2 = gm.pick3 = gm.pick4 = gm.pick5 = gm.pick6 = false;
    ads::CountScene();
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
    StartSequence(Babble(cc::Handle<BabyDressing>(this)));
    BabyPlays(kIdle);
    ads::FirstVisit("BabyDressing");
    ads::StartBanner(*this, "BabyDressing");
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void BabyDressing::OnDestroy() {
    // Another dressing controller may have taken the handle over already; its entry must survive
    // this one's end.
    if (instance.get() == this) instance.reset();
}

void BabyDressing::BabyPlays(const char* state) {
    if (cc::Object* b = UnicornBabby.get())
        if (auto* anim = b->Get<cc::Animator>()) {
            anim->Reset();
            anim->Play(state, true);
        }
}

// Choosing an item -------------------------------------------------------------------------------------

const std::vector<cc::ObjectRef>* BabyDressing::ShineOf(int n) const {
    // The order here, in WornOf, in kCategories and in kHandlers must agree, as all four are
    // indexed by n - 1. For n = 3 they give HatShine, hat, the "Image3" row and "HatChange".
    const std::vector<cc::ObjectRef>* shines[kDressCategories] = {
        &bibShine, &DressShine, &HatShine, &GlassesShine, &SootherShine, &Toyshine, &ShoeShine};
    return n >= 1 && n <= kDressCategories ? shines[n - 1] : nullptr;
}

cc::ObjectRef* BabyDressing::WornOf(int n) {
    cc::ObjectRef* worn[kDressCategories] = {&Bib, &Dress, &hat, &Glasses, &soother, &toy, &Shoes};
    return n >= 1 && n <= kDressCategories ? worn[n - 1] : nullptr;
}

void BabyDressing::ChooseItem(int n, int item) {
    const DressCategory& c = DressCategoryOf(n);
    // Dereferenced without a test, which holds because the handlers below pass fixed numbers from
    // 1 to 7.
    const std::vector<cc::ObjectRef>& shine = *ShineOf(n);
    // Most strips count their items from 1 and have an offset of 1, so HatChange(3) lights
    // HatShine[2]. Toys count from 0, so ToyChange(3) lights Toyshine[3].
    int lit = item - c.shineOffset;
    // A number the strip has no button for would light nothing and dress a picture that is not there.
    if (lit < 0 || lit >= static_cast<int>(shine.size())) {
        cc::LogWarning("dressing: " + std::string(kHandlers[n - 1]) + "(" + std::to_string(item) +
                       ") has no item button");
        return;
    }
    // The item lit before is not remembered, so the whole strip is cleared and exactly one
    // highlight remains.
    for (const auto& s : shine) kit::SetActive(s, false);
    kit::SetActive(shine[static_cast<std::size_t>(lit)], true);
    // False only in the soother's row: choosing a soother plays neither a baby sound nor the happy
    // state.
    if (c.babble) {
        babysoundsPlay();
        BabyPlays(kHappy);
    }
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    // The picture name takes the item number as it came, without the offset: hat item 3 becomes
    // "hat/hat3".
    kit::Wear(WornOf(n)->get(), c.itemPrefix + std::to_string(item));
    kit::SetActive(IndicationObj, false);
    // Stored now and used when NextItembtnClick closes the strip. It counts from 0: a dress sets
    // 1, a soother 4, and shoes go back to 0.
    IndicationSequence = c.pointerAfterItem;
    // The field is a pointer to a GameManager member and is null for bib and toy, which set no
    // flag here. For a hat this line sets pick2.
    if (c.itemFlag) GameManager::Instance().*c.itemFlag = true;
}

void BabyDressing::BibChange(int n) {
    // The seven handlers differ only in the category number, which must be the handler's place in
    // kHandlers counted from 1.
    ChooseItem(1, n);
}
void BabyDressing::DressChange(int n) {
    ChooseItem(2, n);
}
void BabyDressing::HatChange(int n) {
    ChooseItem(3, n);
}
void BabyDressing::GlassesChange(int n) {
    ChooseItem(4, n);
}
void BabyDressing::SootherChange(int n) {
    ChooseItem(5, n);
}
void BabyDressing::ToyChange(int n) {
    ChooseItem(6, n);
}
void BabyDressing::ShoesChange(int n) {
    ChooseItem(7, n);
}

// The strips and the pointer ---------------------------------------------------------------------------

void BabyDressing::GridEnter(int) {
    // The number that comes with the call is not used. The grey panel and the next button shown
    // here are taken away again by NextItembtnClick.
    FalseObject();
    TaskPlay();
    kit::SetActive(Next, true);
    kit::SetActive(GreyPanel, true);
    kit::SetActive(IndicationObj, false);
}

void BabyDressing::FalseObject() {
    // Scoller is a list whose entries go off one by one; the similarly named Scrollers is a single
    // object that NextItembtnClick turns off.
    for (const auto& s : Scoller) kit::SetActive(s, false);
}

void BabyDressing::NextItembtnClick() {
    SoundsPlay();
    kit::SetActive(GreyPanel, false);
    kit::SetActive(Scrollers, false);
    kit::SetActive(Next, false);  // it belongs to the open strip
    cc::Object* pointer = IndicationObj.get();
    if (!pointer) return;
    SetChildrenActive(*pointer, false);
    const GameManager& gm = GameManager::Instance();
    // pick6, the flag named in the bib's row, is not asked for, so finishing does not depend on
    // the bib.
    if (gm.pick1 && gm.pick2 && gm.pick3 && gm.pick4 && gm.pick5) {
        pointer->SetActive(true);
        int r = cc::Runtime::Current()->random().Range(0, 4);
        if (cc::Object* mark = pointer->world().Get(pointer->Child(static_cast<std::size_t>(r))))
            mark->SetActive(true);
        cc::Log("coming in Random");
        // Everything has been tried once: the child may finish whenever it likes.
        kit::SetActive(Finish, true);
        // Leaves before the part that enables an icon: on this path IndicationSequence is not
        // consulted and the random mark is a mere hint.
        return;
    }
    pointer->SetActive(true);
    // One index serves two lists, so the pointer's children and MainItems must be in the same
    // order. After a dress the index is 1, which lights child 1 here and enables MainItems[1]
    // below.
    if (cc::Object* mark = pointer->world().Get(pointer->Child(static_cast<std::size_t>(IndicationSequence))))
        mark->SetActive(true);
    if (cc::Object* icon = At(MainItems, IndicationSequence)) {
        // The icon needs both: the shape to be touched and the drag component to follow the
        // finger. Either may be absent and is then skipped.
        if (icon->shape) icon->shape->enabled = true;
        if (auto* drag = icon->Get<BabyDressDrag>()) drag->SetEnabled(true);
    }
}

void BabyDressing::ToysClicked(int num) {
    // Shelf toys are numbered from 1. A number of 0 or one past the list gives null and ends in
    // the warning.
    cc::Object* t = At(ToyCLick, num - 1);
    if (!t) {
        cc::LogWarning("dressing: there is no shelf toy " + std::to_string(num));
        return;
    }
    if (auto* anim = t->Get<cc::Animator>()) {
        anim->SetEnabled(true);
        anim->Reset();
    }
}

void BabyDressing::ShareScreenGame() {
    SoundsPlay();
    // Counts a share only when ShareScreen returns true.
    if (kit::ShareScreen("Look how I dressed the baby!")) ++shared;
}

// The end ----------------------------------------------------------------------------------------------

void BabyDressing::Celebrate() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    // Leaves two seconds for the effects before the next step, which is looked up by its
    // registered name.
    Invoke("NextBtn", 2.0f);
}

void BabyDressing::NextBtn() {
    // Tests the count before raising it: the first call shows the rewards and hides the pointer,
    // and every later one loads the hub.
    if (NextCount++ == 0) {
        kit::ShowRewardScreen(StarsClick);
        kit::SetActive(IndicationObj, false);
    } else {
        kit::LoadScene(kHub);
    }
}

void BabyDressing::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void BabyDressing::Home() {
    kit::LoadScene(kHub);
}

void BabyDressing::DelayAdLoad() {
    ads::ShowBanner();
}

// The shop ---------------------------------------------------------------------------------------------

void BabyDressing::LockedItems(int price) {
    kit::LockedItems(kit::LockFieldsOf(*this), kShop, price);
}
void BabyDressing::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kShop);
}
void BabyDressing::LockedBrasletIndex(int num) {
    counterBtn = num;
}
void BabyDressing::CrossUnlock() {
    kit::ClosePanel(&UnlockPanel);
}
void BabyDressing::CrossNeedMore() {
    kit::ClosePanel(&NotEnoughPanel);
}
void BabyDressing::CrossVideo() {
    kit::ClosePanel(&VideoPanel);
}

// Feedback ---------------------------------------------------------------------------------------------

void BabyDressing::babysoundsPlay() {
    // Called by the timer in Babble and by ChooseItem, so a choice can add a sound at any point of
    // the timed round.
    kit::PlayRandomSound(babsounds, 7);
}
// Checks -----------------------------------------------------------------------------------------------

std::vector<std::string> BabyDressing::Problems() const {
    // Starts from the base class's findings so that they are not lost, and adds a line for each
    // fault instead of stopping at the first.
    std::vector<std::string> out = FeedbackController::Problems();
    for (const auto& ref : MainItems) {
        const cc::Object* icon = ref.get();
        if (!icon) continue;
        std::optional<int> n = IconNumber(icon->name);
        // IconNumber accepts values up to 99, so the upper limit is tested here: "Image8" parses
        // but has no row in the table.
        if (!n || *n > kDressCategories)
            out.push_back("icon '" + icon->name + "' names no category (\"Image1\" to \"Image7\")");
    }
    // Every item button must light a highlight of its own strip and dress a picture that exists.
    cc::Runtime* rt = cc::Runtime::Current();
    // Stays empty without a runtime or when no lookup has been set; the sprite check is then left
    // out, while the highlight check still runs.
    std::function<bool(std::string_view, std::string_view)> known;
    if (rt) known = rt->scenes().loadOptions.resourceKnown;
    // Goes through the whole world and picks the item buttons by what they call; bindings to other
    // components or operations are passed over.
    world().ForEach([&](cc::Object& o) {
        if (!o.button) return;
        for (const auto& b : o.button->onClick) {
            if (b.component != "BabyDressing") continue;
            for (int n = 1; n <= kDressCategories; ++n) {
                // The place in kHandlers is also the category number, so a matching name finds the
                // row as well: "HatChange" stands at index 2, hence n = 3.
                if (b.operation != kHandlers[n - 1]) continue;
                const DressCategory& c = DressCategoryOf(n);
                // The same sum as in ChooseItem, so the two must change together. With 5
                // highlights, ShoesChange(5) gives 4 and passes, while ShoesChange(6) gives 5 and
                // is reported.
                int lit = b.argument - c.shineOffset;
                int size = static_cast<int>(ShineOf(n)->size());
                // Built by appending: GCC 12 takes "literal" + string for an overlapping copy at -O3.
                std::string where = std::string(1, '\'').append(o.Path()).append("': ").append(b.operation);
                if (!b.hasArgument || lit < 0 || lit >= size)
                    out.push_back(where + "(" + std::to_string(b.argument) + ") has no highlight (" +
                                  std::to_string(size) + " of them" +
                                  (c.shineOffset == 0 ? ", counted from 0" : "") + ")");
                std::string sprite = c.itemPrefix + std::to_string(b.argument);
                // Asks about the same string that ChooseItem hands to Wear. The test of known has
                // to come first, because calling an empty std::function throws.
                if (known && !known("sprite", sprite))
                    out.push_back(where + " dresses '" + sprite + "', which is no sprite");
            }
        }
    });
    return out;
}

}  // namespace game
