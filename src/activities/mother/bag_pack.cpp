/*
 * Runs two packing scenes from the callbacks of their drag tools. A placing arrives in the tool's
 * Placed, which finds the running scene through its static handle, raises the shared count in
 * GameManager::bagint and compares it with kPackItems to choose between carrying on and ending. In
 * the first scene the tool itself fills the bar and has DragAdd unlock the next item; in the
 * second it hands everything to Packed. Start must run before the first placing, because it sets
 * the handle and clears the count.
 */
#include "activities/mother/bag_pack.h"

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<BagPack> BagPack::instance;
cc::Handle<Packing> Packing::instance;

// Invoke("IndicationPlay") in Start finds its method by the string given to Op here, so the two
// spellings must change together.
CC_REGISTER_COMPONENT(BagPack) {
    kit::RegisterFeedback(r);
    r.Field("Item1", &BagPack::Item1)
        .Field("Objects", &BagPack::Objects)
        .Field("Indication", &BagPack::Indication)
        .Field("Bar", &BagPack::Bar)
        .Field("count", &BagPack::count)
        .Op("IndicationPlay", &BagPack::IndicationPlay)
        .Op("DragAdd", &BagPack::DragAdd)
        .Op("Nextbtn", &BagPack::Nextbtn)
        .Op("Home", &BagPack::Home)
        .Op("DelayAdLoad", &BagPack::DelayAdLoad);
}
CC_REGISTER_COMPONENT(Packing) {
    kit::RegisterFeedback(r);
    r.Field("Item1", &Packing::Item1)
        .Field("Arrow", &Packing::Arrow)
        .Field("OpenLid", &Packing::OpenLid)
        .Field("closeLid", &Packing::closeLid)
        .Field("Next", &Packing::Next)
        .Field("StarsClick", &Packing::StarsClick)
        .Field("oncead", &Packing::oncead)
        .Field("starstext", &Packing::starstext)
        .Field("NextCount", &Packing::NextCount)
        .Op("Nextbtn", &Packing::Nextbtn)
        .Op("Home", &Packing::Home)
        .Op("DelayAdLoad", &Packing::DelayAdLoad);
}
CC_REGISTER_COMPONENT(BagPackDrag) {
    kit::RegisterOutlineToolFields(r);
}
CC_REGISTER_COMPONENT(PackingDrag) {
    kit::RegisterOutlineToolFields(r);
}
CC_REGISTER_COMPONENT(BagDrag) {
    kit::RegisterToolFields(r);
}

namespace {
constexpr const char* kHub = "SelectionScene";
// The two colours differ only in alpha, so an outline is hidden by making it transparent while its
// object stays active.
constexpr cc::Color kOutlineHidden{1, 1, 1, 0};
constexpr cc::Color kOutlineHalf{1, 1, 1, 0.5f};

// A missing object or a missing first child is passed over silently, so callers need no checks of
// their own.
void SetChild0(const cc::ObjectRef& ref, bool on) {
    if (cc::Object* o = ref.get())
        if (cc::Object* c = o->world().Get(o->Child(0))) c->SetActive(on);
}
void SetChild0(cc::Object& o, bool on) {
    if (cc::Object* c = o.world().Get(o.Child(0))) c->SetActive(on);
}

/// A placing's shared part: praise, a jingle, a burst, and one more in the scene's count.
int CountPlaced(kit::FeedbackController& scene) {
    scene.StageFeedback();
    // The raised value is returned: the first placing gives 1 and the sixth gives 6. Callers test
    // this result for both their first-item and their last-item steps.
    int placed = ++GameManager::Instance().bagint;
    if (placed == kPackItems) cc::Log("Done");
    return placed;
}

/// Every item N of a packing scene needs its outline N + "a".
void NeedOutline(const cc::World& world, const cc::Object& item, std::vector<std::string>& out) {
    if (!world.Find(item.name + "a"))
        out.push_back(std::string("item '")
                          .append(item.name)
                          .append("' has no outline '")
                          .append(item.name)
                          .append("a'"));
}

// The pack's items lift above everything while held and rest at order 1 once placed.
kit::ToolStyle PackStyle() {
    kit::ToolStyle s{.followLocal = true, .worldHome = true};
    s.pressOrder = 100;
    s.pressSound = true;
    return s;
}
constexpr int kPlacedOrder = 1;
}  // namespace

// BagPack ----------------------------------------------------------------------------------------------

void BagPack::Start() {
    instance = this;
    // The count belongs to GameManager rather than to this scene, so a value from an earlier visit
    // would still be there without this.
    GameManager::Instance().bagint = 0;
    ads::FirstVisit("BagPack");
    Invoke("IndicationPlay", 2.0f);
    ads::StartBanner(*this, "BagPack");
}

void BagPack::OnDestroy() {
    // The handle is cleared only while it still points here; if another BagPack has already
    // started and taken it over, that one stays reachable.
    if (instance.get() == this) instance.reset();
}

void BagPack::IndicationPlay() {
    kit::SetActive(Indication, true);
}

void BagPack::DragAdd() {
    ++count;
    // Item1 is not in Objects, so the first placing makes count 1 and unlocks Objects[0], and the
    // fifth unlocks Objects[4]. Both limits matter: a shorter list ends the unlocking early
    // instead of reading past its end, and a longer one is cut off after five.
    if (count > static_cast<int>(Objects.size()) || count > kPackItems - 1) return;
    cc::Object* next = Objects[static_cast<std::size_t>(count - 1)].get();
    if (!next) return;
    // The touch shape, the drag component and the hint are switched on together, so the hint
    // appears on the item that has just become available.
    if (next->shape) next->shape->enabled = true;
    if (auto* drag = next->Get<BagPackDrag>()) drag->SetEnabled(true);
    SetChild0(*next, true);
}

void BagPack::Nextbtn() {
    TaskPlay();
    kit::LoadScene("BagPacking");
}

void BagPack::Home() {
    TaskPlay();
    kit::LoadScene(kHub);
}

void BagPack::DelayAdLoad() {
    ads::ShowBanner();
}

std::vector<std::string> BagPack::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    if (Objects.size() != kPackItems - 1)
        out.push_back("'Objects' lists " + std::to_string(Objects.size()) +
                      " items; the bag takes 5 after 'Item1'");
    // Item1 is put in front of the list so that all the bag's items go through the same checks.
    std::vector<cc::ObjectRef> all{Item1};
    all.insert(all.end(), Objects.begin(), Objects.end());
    for (const auto& ref : all) {
        const cc::Object* o = ref.get();
        if (!o || !o->Get<BagPackDrag>() || !o->shape)
            out.push_back(std::string("item '")
                              .append(o ? o->name : "(none)")
                              .append("' needs a touch shape and a BagPackDrag"));
        // The outline is looked up by the item's name, so an empty reference is reported above and
        // skipped here.
        if (o) NeedOutline(world(), *o, out);
    }
    kit::NeedNamed(world(), {"DragSound"}, out);
    return out;
}

// Packing ----------------------------------------------------------------------------------------------

void Packing::Start() {
    instance = this;
    // The first packing scene ends with the count at 6. Carried over, the first placing here would
    // give 7, and the test for exactly 6 in Packed would never match.
    GameManager::Instance().bagint = 0;
    if (oncead) ads::Interstitial("Packing");
    ads::StartBanner(*this, "BagPacking");
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void Packing::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void Packing::Nextbtn() {
    TaskPlay();
    ++NextCount;
    kit::LoadScene(kHub);
}

void Packing::Home() {
    TaskPlay();
    kit::LoadScene(kHub);
}

void Packing::DelayAdLoad() {
    ads::ShowBanner();
}

void Packing::Packed() {
    int placed = CountPlaced(*this);
    // Letting go while the count is still 0 shows this hint again, so the first placing hides it
    // whichever of the two callbacks comes first.
    if (placed == 1) SetChild0(Item1, false);
    // Placings 1 to 5 stop here. Testing for equality lets the ending below run at the sixth
    // alone.
    if (placed != kPackItems) return;
    kit::SetActive(Arrow, false);
    kit::SetActive(OpenLid, false);
    kit::SetActive(closeLid, true);
    kit::ShowRewardScreen(StarsClick);
    kit::SetActive(Next, true);
}

std::vector<std::string> Packing::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    int items = 0;
    // The suitcase items are in no list of the controller, so they are found by walking the world
    // for objects that carry a PackingDrag.
    world().ForEach([&](cc::Object& o) {
        if (!o.Get<PackingDrag>()) return;
        ++items;
        if (!world().Find(o.name + "a"))
            out.push_back(std::string("item '")
                              .append(o.name)
                              .append("' has no outline '")
                              .append(o.name)
                              .append("a'"));
    });
    if (items != kPackItems)
        out.push_back(std::to_string(items) + " items carry a PackingDrag; the case takes 6");
    kit::NeedNamed(world(), {"DragSound"}, out);
    return out;
}

// The tools --------------------------------------------------------------------------------------------

BagPackDrag::BagPackDrag() : OutlineToolComponent(PackStyle(), kPlacedOrder) {}

void BagPackDrag::Cue(cc::Object& outline, bool held) {
    // Picking the item up leaves the outline's tint as it is; only letting go makes it
    // transparent.
    if (!held) kit::Tint(&outline, kOutlineHidden);
}

void BagPackDrag::Pressed() {
    SetChild0(object(), false);
}

void BagPackDrag::Released() {
    SetChild0(object(), true);
}

void BagPackDrag::Placed(cc::Object&) {
    BagPack* scene = BagPack::instance.get();
    if (!scene) return;
    int placed = CountPlaced(*scene);
    // The step is added to the bar's present fill, so the result depends on where the bar starts:
    // from 0, five placings give 0.85 and the sixth passes 1.
    kit::SetFill(scene->Bar, kit::FillOf(scene->Bar) + BagPack::kBarStep);
    if (placed == 1) SetChild0(scene->Item1, false);
    // After the sixth placing there is nothing left to unlock, so the scene moves on through the
    // same method as its next button, click sound included.
    if (placed != kPackItems)
        scene->DragAdd();
    else
        scene->Nextbtn();
}

PackingDrag::PackingDrag() : OutlineToolComponent(PackStyle(), kPlacedOrder) {}

void PackingDrag::Cue(cc::Object& outline, bool held) {
    kit::Tint(&outline, held ? kOutlineHalf : kOutlineHidden);
}

void PackingDrag::Pressed() {
    Packing* scene = Packing::instance.get();
    if (!scene) return;
    kit::SetActive(scene->Arrow, false);
    if (GameManager::Instance().bagint == 0) SetChild0(scene->Item1, false);
}

void PackingDrag::Released() {
    Packing* scene = Packing::instance.get();
    // A count of 0 means no item has been placed yet, so the hint returns for another try. From
    // the first placing on, it stays hidden.
    if (scene && GameManager::Instance().bagint == 0) SetChild0(scene->Item1, true);
}

void PackingDrag::Placed(cc::Object&) {
    if (Packing* scene = Packing::instance.get()) scene->Packed();
}

// A wrong item keeps its local home and lifts to order 10 with its buzz.
BagDrag::BagDrag() : DragToolComponent({.pressOrder = 10, .wrongItem = true}) {}

}  // namespace game
