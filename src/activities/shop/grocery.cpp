/*
 * Runs the grocery shop, where products dragged into the bag are paid from the money held in
 * GameManager. GroceryScene shows a short list whose slots each remember a catalogue index, and
 * products become buyable by receiving the item tag when they are listed. BagCollider checks tag,
 * price and money, takes the payment, and asks the scene which slot the product filled so that the
 * slot can move on to the next product. Each listed purchase raises GroceryCounter, which drives
 * the bar and, at the target, the closing banner and reward screen.
 */
#include "activities/shop/grocery.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "activities/shop/grocery_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<GroceryScene> GroceryScene::instance;

CC_REGISTER_COMPONENT(GroceryScene) {
    kit::RegisterFeedback(r);
    r.Field("Panel1", &GroceryScene::Panel1)
        .Field("Grid", &GroceryScene::Grid)
        .Field("num1", &GroceryScene::num1)
        .Field("num2", &GroceryScene::num2)
        .Field("num3", &GroceryScene::num3)
        .Field("num4", &GroceryScene::num4)
        .Field("num5", &GroceryScene::num5)
        .Field("num6", &GroceryScene::num6)
        .Field("FillCounter", &GroceryScene::FillCounter)
        .Field("Bar", &GroceryScene::Bar)
        .Field("Next", &GroceryScene::Next)
        .Field("PopUp", &GroceryScene::PopUp)
        .Field("StarsClick", &GroceryScene::StarsClick)
        .Field("Complete", &GroceryScene::Complete)
        .Field("MainGrid", &GroceryScene::MainGrid)
        .Field("Content", &GroceryScene::Content)
        .Field("Popwromg", &GroceryScene::Popwromg)
        .Field("CashAmountCollected", &GroceryScene::CashAmountCollected)
        .Field("starstext", &GroceryScene::starstext)
        .Field("Items", &GroceryScene::Items)
        .Op("Home", &GroceryScene::Home)
        .Op("NextBtnComplete", &GroceryScene::NextBtnComplete)
        .Op("NextBtn", &GroceryScene::NextBtn)
        .Op("Celebrate", &GroceryScene::Celebrate)
        .Op("NectTrue", &GroceryScene::NectTrue)
        .Op("DelayAdLoad", &GroceryScene::DelayAdLoad);
}
// AgainNum is the catalogue index shown last and is raised before use: from 7, the first purchase
// off the list brings in entry 8.
CC_REGISTER_COMPONENT(BagCollider) {
    r.Field("AgainNum", &BagCollider::AgainNum).Field("CheckingAgain1", &BagCollider::CheckingAgain1);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr const char* kCashCounter = "MiniGameCash";
constexpr const char* kItemTag = "GroceryItem";
constexpr cc::Vec3 kSlotScale{0.8f, 0.8f, 1};
constexpr cc::Vec3 kShelfIn{1141, -1.159843e-05f, 0};
constexpr cc::Vec3 kIntoBagFrom{-0.05f, 1.31f, 0};
constexpr cc::Vec3 kIntoBagTo{-0.05f, -0.23f, 0};
constexpr int kInBagOrder = 21;

cc::Motion& Motion() {
    return cc::Runtime::Current()->motion();
}

using kit::At;
// Colours both the image and the sprite when an object has both, unlike SetPicture, which changes
// just the image in that case. A null object is ignored, so a slot without a tick is tolerated.
void SetColour(cc::Object* o, cc::Color c) {
    if (!o) return;
    if (o->image) o->image->color = c;
    if (o->sprite) o->sprite->color = c;
}

cc::Object* Child0(const cc::Object& o) {
    return o.world().Get(o.Child(0));
}
}  // namespace

// The price is the name of the item's first child: "120" gives 120, while an empty name, "-5" or
// "1.5" gives no price at all. The limit of six digits keeps the value at 999999 or less, so the
// conversion cannot overflow an int.
std::optional<int> PriceOf(const cc::Object& item) {
    const cc::Object* tag = Child0(item);
    if (!tag) return std::nullopt;
    const std::string& n = tag->name;
    if (n.empty() || n.size() > 6 ||
        !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int price = 0;
    std::from_chars(n.data(), n.data() + n.size(), price);
    return price;
}

// Pictures serve as product identity in SlotOf, so the image must win over the sprite here exactly
// as it does in SetPicture.
std::string PictureOf(const cc::Object& o) {
    if (o.image) return o.image->resource;
    if (o.sprite) return o.sprite->resource;
    return {};
}

void SetPicture(cc::Object& o, const std::string& resource) {
    if (o.image)
        o.image->resource = resource;
    else if (o.sprite)
        o.sprite->resource = resource;
}

// Start and every frame -------------------------------------------------------------------------------

void GroceryScene::Start() {
    instance = this;
    ads::CountScene();
    // The number bought belongs to one visit and restarts here, while the money carries on from
    // earlier scenes.
    GameManager::Instance().GroceryCounter = 0;
    // Slot 0 shows catalogue entry 1 and so on; entry 0 is not used, which leaves index 0 free to
    // mean an empty slot.
    for (int k = 0; k < kListSlots; ++k) {
        *SlotIndex(k) = k + 1;
        cc::Object* product = At(Panel1, k + 1);
        if (product) product->tag = kItemTag;
        cc::Object* slot = At(Grid, k);
        if (!slot) continue;
        if (product) SetPicture(*slot, PictureOf(*product));
        slot->tag = kItemTag;
        Motion().Scale(*slot, kSlotScale, 0.8f).Delay(0.2f).Ease(cc::Easing::OutBounce);
    }
    // The shelf slides in first, and its parent's scrolling is switched on when the slide
    // completes. The parent is looked up again at that moment because it may be gone by then.
    if (cc::Object* content = Content.get()) {
        cc::ObjectRef view = content->parent();
        Motion().Move(*content, kShelfIn, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [view] {
            if (cc::Object* v = view.get(); v && v->scroll) v->scroll->enabled = true;
        });
    }
    ads::StartBanner(*this, "GroceryScene");
}

void GroceryScene::Update() {
    GameManager& gm = GameManager::Instance();
    kit::SetText(CashAmountCollected, std::to_string(gm.cashamount));
    kit::ShowWallet(starstext);
    kit::SetText(Items, std::to_string(gm.GroceryCounter));
}

void GroceryScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Shares the switch with the const overload. Removing const is valid because this overload can be
// called only on a non-const scene, whose fields are writable.
int* GroceryScene::SlotIndex(int slot) {
    return const_cast<int*>(std::as_const(*this).SlotIndex(slot));
}

// Gives null outside 0 to 5. Start and SlotOf dereference the result unchecked, so kListSlots must
// not grow beyond the cases here.
const int* GroceryScene::SlotIndex(int slot) const {
    switch (slot) {
        case 0:
            return &num1;
        case 1:
            return &num2;
        case 2:
            return &num3;
        case 3:
            return &num4;
        case 4:
            return &num5;
        case 5:
            return &num6;
        default:
            return nullptr;
    }
}

// Buying ----------------------------------------------------------------------------------------------

int GroceryScene::SlotOf(const cc::Object& item) const {
    const std::string picture = PictureOf(item);
    for (int k = 0; k < kListSlots; ++k)
        if (const cc::Object* product = At(Panel1, *SlotIndex(k)); product && *SlotIndex(k) > 0)
            if (PictureOf(*product) == picture) return k;
    return -1;
}

void GroceryScene::NotEnoughMoney() {
    kit::SetActive(PopUp, true);
    kit::PlaySound(Popwromg);
    kit::Vibrate(50);
}

void GroceryScene::FillBar() {
    // The bar shows how much of the list is bought (one ninth a product).
    FillCounter = 1.0f / kToBuy;
    if (cc::Object* bar = Bar.get(); bar && bar->image) {
        // Computed afresh from the counter, so rounding does not build up: three purchases give 3
        // / 9, about 0.33. The cap holds the bar at full if buying continues past the target.
        float to = std::min(1.0f, static_cast<float>(GameManager::Instance().GroceryCounter) / kToBuy);
        Motion().Fill(*bar, to, 0.4f).Ease(cc::Easing::OutQuad);
    }
}

// Expects the purchase to be paid already. The new index is stored at once while the picture
// changes half a second later, so the next product can be bought during the animation. A missing
// slot returns before anything is counted.
void GroceryScene::ListProductBought(int slot, int nextIndex) {
    cc::Object* s = At(Grid, slot);
    int* shown = SlotIndex(slot);
    if (!s || !shown) return;
    TaskPlay();
    // Past the catalogue (a tenth purchase) the slot stays empty instead of reading past the shelf.
    cc::Object* product = At(Panel1, nextIndex);
    *shown = product ? nextIndex : 0;
    if (product) product->tag = kItemTag;
    // The tick shows on the bought product while the slot shrinks away; the next one grows in unticked.
    cc::Object* tick = Child0(*s);
    SetColour(tick, {1, 1, 1, 1});
    cc::ObjectRef slotRef(s), tickRef(tick), productRef(product);
    Motion()
        .Scale(*s, cc::Vec3{0, 0, 0}, 0.5f)
        .Ease(cc::Easing::OutBounce)
        .OnComplete(this, [slotRef, tickRef, productRef] {
            SetColour(tickRef.get(), {1, 1, 1, 0});
            cc::Object* sl = slotRef.get();
            cc::Object* next = productRef.get();
            // With no next product the slot stays at scale zero, which is how an exhausted list
            // looks.
            if (!sl || !next) return;
            SetPicture(*sl, PictureOf(*next));
            Motion().Scale(*sl, kSlotScale, 0.5f).Ease(cc::Easing::OutBounce);
        });
    GameManager& gm = GameManager::Instance();
    ++gm.GroceryCounter;
    FillBar();
    // Tested for equality, so the closing sequence starts on the ninth purchase and not again on
    // later ones.
    if (gm.GroceryCounter == kToBuy) {
        kit::SetActive(Complete, true);
        NectTrue();
    }
}

void BagCollider::OnContactBegin(cc::Object& other) {
    // The tag is the permission to buy: a product gets it when it enters the list and loses it
    // once paid for, so a repeated contact stops here.
    if (object().name != "bag" || other.tag != kItemTag) return;
    GroceryScene* shop = GroceryScene::instance.get();
    if (!shop || other.removing()) return;
    std::optional<int> price = PriceOf(other);
    if (!price) {
        cc::LogWarning("grocery: '" + other.Path() + "' has no price tag; the bag refuses it");
        return;
    }
    GameManager& gm = GameManager::Instance();
    // Having exactly the price is enough: 50 in cash buys an item at 50 and leaves 0. At 60 the
    // pop-up opens and nothing about the item changes, so it can be tried again.
    if (gm.cashamount < *price) {
        shop->NotEnoughMoney();
        return;  // it goes back to the shelf when let go
    }
    gm.cashamount -= *price;
    // Done before the slot is refilled, so further contacts cannot charge for this item a second
    // time.
    other.tag = "Untagged";  // bought: it counts once
    if (other.shape) other.shape->enabled = false;
    if (ItemsDrag* drag = other.Get<ItemsDrag>()) {
        drag->sortingOrder = kInBagOrder;  // what the tool restores as it goes
        other.Remove<ItemsDrag>();
    }
    // AgainNum moves on only for a product found on the list; otherwise a catalogue entry would be
    // passed over without being shown.
    if (int slot = shop->SlotOf(other); slot >= 0) {
        ++AgainNum;
        ++CheckingAgain1;
        shop->ListProductBought(slot, AgainNum);
    }
    // Into the bag: dropped in from just above its opening, keeping the size it is drawn at.
    if (other.canvas) other.canvas->sortingOrder = kInBagOrder;
    // Both scales are read before the parent changes, since afterwards the item's would include
    // the bag's. Drawn at 0.6 in a bag of scale 1.5, it gets 0.6 / 1.5 = 0.4 locally, which
    // multiplies back to 0.6. The bag's x and y scale must not be zero.
    cc::Vec3 drawn = other.lossyScale(), bag = object().lossyScale();
    other.SetParent(object().id(), false);
    other.SetLocalScale({drawn.x / bag.x, drawn.y / bag.y, 1});
    // Local coordinates, so this has to follow SetParent.
    other.SetLocalPosition(kIntoBagFrom);
    cc::Handle<GroceryScene> ref(shop);
    Motion().Move(other, kIntoBagTo, 0.6f).Ease(cc::Easing::Linear).OnComplete(shop, [ref] {
        if (GroceryScene* s = ref.get()) {
            s->AppreciationPlay();
            s->TaskPlay();
        }
    });
}

// The end ---------------------------------------------------------------------------------------------

void GroceryScene::NectTrue() {
    cc::Object* banner = Complete.get();
    if (!banner) return;
    Motion()
        .Scale(*banner, cc::Vec3{0, 0, 0}, 0.4f)
        .Delay(1.5f)
        .Ease(cc::Easing::OutBounce)
        .OnComplete(this, [this] {
            AppreciationPlay();
            TaskPlay();
            ParticlesPlay();
            kit::SetActive(Next, true);
            kit::SetActive(MainGrid, false);
            kit::ShowRewardScreen(StarsClick);
        });
}

void GroceryScene::Home() {
    SoundsPlay();
    kit::LoadScene(kHub);
}

void GroceryScene::NextBtnComplete() {
    SoundsPlay();
    kit::LoadScene(kHub);
}

// Leads to the cash counter to earn more. Coming back runs Start again, so the list and the number
// bought begin anew while the money is kept.
void GroceryScene::NextBtn() {
    SoundsPlay();
    kit::LoadScene(kCashCounter);
}

void GroceryScene::Celebrate() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    // Home is called by its text name after two seconds, so renaming the method or its registered
    // operation means changing this string too.
    Invoke("Home", 2.0f);
}

void GroceryScene::DelayAdLoad() {
    ads::ShowBanner();
}

// Scene data checks -----------------------------------------------------------------------------------

std::vector<std::string> GroceryScene::Problems() const {
    std::vector<std::string> problems = FeedbackController::Problems();
    auto problem = [&](const std::string& p) { problems.push_back("GroceryScene: " + p); };
    // The highest index used is kLastCatalogue, and entry 0 takes up a place as well, hence one
    // entry more than that number.
    if (static_cast<int>(Panel1.size()) <= kLastCatalogue)
        problem("the catalogue Panel1 needs " + std::to_string(kLastCatalogue + 1) + " entries, it has " +
                std::to_string(Panel1.size()));
    std::vector<std::string> pictures;
    for (int i = 1; i <= kLastCatalogue; ++i) {
        if (i == 7) continue;  // the list never shows it: the refills start after it
        const cc::Object* item = At(Panel1, i);
        if (!item) {
            // A gap inside the catalogue is reported one by one; entries beyond its end are
            // already covered by the size message above.
            if (i < static_cast<int>(Panel1.size()))
                problem("catalogue entry " + std::to_string(i) + " is missing");
            continue;
        }
        const std::string where = "item '" + item->Path() + "'";
        // Uses the same PriceOf as the bag, so an item that passes here is not refused at the bag
        // for its price tag.
        if (!PriceOf(*item)) {
            const cc::Object* tag = Child0(*item);
            problem(where + ": its child 0 must be named by its price, a whole number; found " +
                    (tag ? "'" + tag->name + "'" : std::string("no child")));
        }
        if (!item->Get<ItemsDrag>()) problem(where + " has no ItemsDrag to be picked up");
        if (!item->shape) problem(where + " has no touch shape");
        const std::string picture = PictureOf(*item);
        if (picture.empty()) problem(where + " shows no picture");
        // A picture on two products would make one purchase match two list slots.
        else if (std::find(pictures.begin(), pictures.end(), picture) != pictures.end())
            problem(where + ": another product already shows '" + picture + "'");
        // An empty picture is stored too but does not count as a duplicate, because the empty case
        // is tested first.
        pictures.push_back(picture);
    }
    if (static_cast<int>(Grid.size()) != kListSlots)
        problem("the list Grid needs " + std::to_string(kListSlots) + " slots, it has " +
                std::to_string(Grid.size()));
    for (int k = 0; k < static_cast<int>(Grid.size()); ++k) {
        const cc::Object* slot = At(Grid, k);
        if (!slot || !Child0(*slot))
            problem("list slot " + std::to_string(k + 1) + " needs a tick as its child 0");
    }
    // The name must be exactly "bag", since BagCollider ignores contacts on an object called
    // anything else.
    const cc::Object* bag = world().FindAny("bag");
    if (!bag || !bag->Get<BagCollider>() || !bag->shape)
        problem("no object \"bag\" with a BagCollider and a touch shape");
    // The parent needs the scroll part because Start enables scrolling there; without it the shelf
    // would slide in and then not scroll.
    if (const cc::Object* content = Content.get(); !content || !content->world().Get(content->parent()) ||
                                                   !content->world().Get(content->parent())->scroll)
        problem("Content must sit in the shelf's scroll view");
    return problems;
}

}  // namespace game
