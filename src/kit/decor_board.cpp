/*
 * Runs a decorating board: category strips, item highlights, purchases and the way out. Strips and
 * items are numbered from 1 by their buttons, and the lists behind them count from 0, so each
 * lookup subtracts one. Categories() ties a handler name to its highlights and sprite lists; Item
 * checks a number against them at run time, and Problems checks the same limits on the scene's
 * button bindings beforehand. Purchases go to the shared lock functions under the kShop rules, and
 * the coin balance around the call tells what to log.
 */
#include "kit/decor_board.h"

#include <functional>

#include "ads/adverts.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"

namespace game::kit {

namespace {
constexpr const char* kHub = "SelectionScene";
// A tap on a lock buys at once; the click plays before anything else.
constexpr LockRules kShop{.style = PurchaseStyle::Direct, .soundFirst = true};

void SetImage(cc::Object* o, bool on) {
    if (o && o->image) o->image->enabled = on;
}
}  // namespace

void DecorBoard::Start() {
    NextCount = 0;
    UnlockItemsPurchased();
    ads::FirstVisit(activity_);
    ads::StartBanner(*this, activity_);
    StartSequence(RefreshWalletLabels({starstext}));
}

// The strips -------------------------------------------------------------------------------------------

bool DecorBoard::OpenStrip(int num) {
    // Looked up before anything is hidden, so a wrong number leaves the open strip as it was.
    cc::Object* strip = At(Scrollers, num - 1);
    if (!strip) {
        cc::LogWarning(activity_ + ": there is no category " + std::to_string(num));
        return false;
    }
    FalseObject();
    SetActive(GridSelection, true);
    strip->SetActive(true);
    return true;
}

void DecorBoard::FalseObject() {
    for (const auto& s : Scrollers) SetActive(s, false);
}

// Checks an item number against the highlights and every sprite list of the category, so the
// shortest list decides: with 6 highlights and 5 sprites, item 6 is refused and logged. The
// category index itself is not softened; at() throws on a bad one.
bool DecorBoard::Item(int index, int num) const {
    const std::vector<Category> categories = Categories();
    const Category& c = categories.at(static_cast<std::size_t>(index));
    bool ok = num >= 1 && num <= static_cast<int>(c.shine->size());
    for (const auto* list : c.sprites) ok = ok && num <= static_cast<int>(list->size());
    if (!ok) cc::LogWarning(activity_ + ": " + c.handler + "(" + std::to_string(num) + ") has no such item");
    return ok;
}

void DecorBoard::ClearHighlights(const std::vector<cc::ObjectRef>& list) {
    for (const auto& s : list) SetImage(s.get(), false);
}

void DecorBoard::Highlight(const std::vector<cc::ObjectRef>& list, int num) {
    ClearHighlights(list);
    LightOne(list, num);
}

// Lights one item without clearing the others, so several can stay lit; Highlight is the variant
// that leaves a single one.
void DecorBoard::LightOne(const std::vector<cc::ObjectRef>& list, int num) {
    SetImage(At(list, num - 1), true);
}

// Needs a number Item has accepted: 0 wraps to a huge index and at() throws, as it does past the
// end. The reference points into the list, so it lasts only while that list is unchanged.
const std::string& DecorBoard::ItemSprite(const std::vector<std::string>& list, int num) {
    return list.at(static_cast<std::size_t>(num - 1));
}

// The end ----------------------------------------------------------------------------------------------

void DecorBoard::NextBtn() {
    // The post-increment makes the first press after Start see 0 and show the reward; every later
    // press sees 1 or more and loads the hub. The effects below run on both.
    if (NextCount++ == 0)
        ShowRewardScreen(StarsClick);
    else
        LoadScene(kHub);
    TaskPlay();
    AppreciationPlay();
    ParticlesPlay();  // the order the design gives, neither of the base's two
}

void DecorBoard::Home() {
    SoundsPlay();
    LoadScene(kHub);
}

void DecorBoard::DelayAdLoad() {
    ads::ShowBanner();
}

// The shop ---------------------------------------------------------------------------------------------

void DecorBoard::LockedItems(int price) {
    // Read before the call, because a direct purchase may already have changed the balance by the
    // time it returns.
    const int before = Coins();
    // The kit:: prefix is required: inside the class the bare name finds this one-argument member
    // and hides the free function.
    kit::LockedItems(LockFieldsOf(*this), kShop, price);
    ReportPurchase(before);
}

void DecorBoard::BuyItems() {
    const int before = Coins();
    kit::BuyItems(LockFieldsOf(*this), kShop);
    ReportPurchase(before);
}

// Judges the outcome from its traces: 500 coins before and 300 after logs a purchase, while an
// unchanged 500 with the panel open logs a shortage. An unchanged balance with the panel closed
// logs nothing.
void DecorBoard::ReportPurchase(int coinsBefore) const {
    if (Coins() < coinsBefore)
        cc::Log("Item Purchased by Coin");
    else if (cc::Object* panel = NotEnoughPanel.get(); panel && panel->activeSelf())
        cc::Log("Not enough coins");
}

void DecorBoard::UnlockItemsPurchased() {
    kit::UnlockItemsPurchased(LockFieldsOf(*this));
}

void DecorBoard::CrossNeedMore() {
    SoundsPlay();
    ClosePanel(&NotEnoughPanel);
}

// Checks -----------------------------------------------------------------------------------------------

std::vector<std::string> DecorBoard::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    const std::vector<Category> categories = Categories();
    cc::Runtime* rt = cc::Runtime::Current();
    std::function<bool(std::string_view, std::string_view)> known;
    // Without a runtime or a resource check, known stays empty and the sprite names are skipped;
    // the button checks below still run.
    if (rt) known = rt->scenes().loadOptions.resourceKnown;
    for (const Category& c : categories)
        for (const auto* list : c.sprites)
            for (const std::string& sprite : *list)
                if (known && !known("sprite", sprite))
                    out.push_back(
                        std::string(c.handler).append(": '").append(sprite).append("' is no sprite"));
    // Every item button must reach a highlight and a picture of its own category.
    world().ForEach([&](cc::Object& o) {
        if (!o.button) return;
        for (const auto& b : o.button->onClick) {
            // Bindings name their component by text, so only those aimed at this board's activity
            // are judged.
            if (b.component != activity_) continue;
            for (const Category& c : categories) {
                if (b.operation != c.handler) continue;
                // The same limits as Item, plus a required argument, since a binding without one
                // carries no item number.
                bool ok = b.hasArgument && b.argument >= 1 && b.argument <= static_cast<int>(c.shine->size());
                for (const auto* list : c.sprites) ok = ok && b.argument <= static_cast<int>(list->size());
                if (!ok)
                    out.push_back(std::string(1, '\'')
                                      .append(o.Path())
                                      .append("': ")
                                      .append(c.handler)
                                      .append("(")
                                      .append(std::to_string(b.argument))
                                      .append(") has no highlight or picture"));
            }
            // rfind with position 0 can match only at the start, so this is a prefix test and
            // covers any operation whose name begins this way.
            if (b.operation.rfind("GridSelection", 0) == 0)
                if (!b.hasArgument || b.argument < 1 || b.argument > static_cast<int>(Scrollers.size()))
                    out.push_back(std::string(1, '\'')
                                      .append(o.Path())
                                      .append("': ")
                                      .append(b.operation)
                                      .append("(")
                                      .append(std::to_string(b.argument))
                                      .append(") opens no strip"));
        }
    });
    return out;
}

}  // namespace game::kit
