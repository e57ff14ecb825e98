/*
 * Runs a small activity: a sponge wipes mud, a star is dragged onto its outline, and a shop and a
 * reward screen answer to buttons. The controller publishes itself through a static handle when it
 * starts; the sponge's contact and the star report finished work through that handle and skip the
 * report when it is empty. Both tools pass their pointer events to a DragTool, which reads and
 * writes their fields by reference. Placing enough stars shows the next button, whose presses lead
 * to the reward screen and then to the selection scene.
 */
#include "kit/demo/kit_demo.h"

#include "kit/contact.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<KitDemo> KitDemo::instance;

namespace {
constexpr kit::LockRules kShop{};  // direct purchase, no click before it
constexpr kit::GradedWork kMud{.step = -0.25f, .limit = 0.0f};
}  // namespace

CC_REGISTER_COMPONENT(KitDemo) {
    kit::RegisterLockFields(r);
    r.Field("starstext", &KitDemo::starstext)
        .Field("TaskParticles", &KitDemo::TaskParticles)
        .Field("Appreciation", &KitDemo::Appreciation)
        .Field("TaskArray", &KitDemo::TaskArray)
        .Field("StarsClick", &KitDemo::StarsClick)
        .Field("Next", &KitDemo::Next)
        .Field("NextCount", &KitDemo::NextCount)
        .Field("placed", &KitDemo::placed)
        .Field("totalStars", &KitDemo::totalStars)
        .Field("scrubbed", &KitDemo::scrubbed)
        .Field("Achiv", &KitDemo::Achiv)
        .Op("ToggleAchiv", &KitDemo::ToggleAchiv)
        .Op("LockedItems", &KitDemo::LockedItems)
        .Op("BuyItems", &KitDemo::BuyItems)
        .Op("CrossUnlock", &KitDemo::CrossUnlock)
        .Op("CrossNeedMore", &KitDemo::CrossNeedMore)
        .Op("CrossVideo", &KitDemo::CrossVideo)
        .Op("SoundsPlay", &KitDemo::SoundsPlay)
        .Op("ParticlesPlay", &KitDemo::ParticlesPlay)
        .Op("AppreciationPlay", &KitDemo::AppreciationPlay)
        .Op("TaskPlay", &KitDemo::TaskPlay)
        .Op("Celebrate", &KitDemo::Celebrate)
        .Op("NextBtn", &KitDemo::NextBtn)
        .Op("NextBtnAfter2star", &KitDemo::NextBtnAfter2star)
        .Op("Home", &KitDemo::Home);
}
CC_REGISTER_COMPONENT(KitDemoTool) {
    r.Field("offset", &KitDemoTool::offset)
        .Field("position", &KitDemoTool::position)
        .Field("sortingOrder", &KitDemoTool::sortingOrder);
}
CC_REGISTER_COMPONENT(KitDemoScrub) {
    r.Field("Bar", &KitDemoScrub::Bar).Field("counter", &KitDemoScrub::counter);
}
CC_REGISTER_COMPONENT(KitDemoPlacer) {
    r.Field("offset", &KitDemoPlacer::offset)
        .Field("pos", &KitDemoPlacer::pos)
        .Field("sortingOrder", &KitDemoPlacer::sortingOrder);
}

// The controller ---------------------------------------------------------------------------------------

void KitDemo::Start() {
    // If several controllers start, the last one takes the handle over and receives the reports of
    // the sponge and the star.
    instance = this;
    NextCount = 0;
    placed = 0;
    scrubbed = false;
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void KitDemo::LockedItems(int price) {
    kit::LockedItems(kit::LockFieldsOf(*this), kShop, price);
}
void KitDemo::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kShop);
}
void KitDemo::CrossUnlock() {
    kit::ClosePanel(&UnlockPanel);
}
void KitDemo::CrossNeedMore() {
    kit::ClosePanel(&NotEnoughPanel);
}
void KitDemo::CrossVideo() {
    kit::ClosePanel(&VideoPanel);
}

void KitDemo::SoundsPlay() {
    kit::PlayRandomSound(SoundsArray, 4);
}
void KitDemo::ParticlesPlay() {
    kit::PlayRandomParticles(TaskParticles, 6);
}
void KitDemo::AppreciationPlay() {
    kit::PlayRandomSound(Appreciation, 5);
}
void KitDemo::TaskPlay() {
    kit::PlayRandomSound(TaskArray, 5);
}

void KitDemo::Celebrate() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    Invoke("NextBtn", 2.0f);
}

void KitDemo::NextBtn() {
    // The count goes up before the test, so 1 means the first press; every later value takes the
    // Home branch.
    ++NextCount;
    if (NextCount == 1)
        kit::ShowRewardScreen(StarsClick);
    else
        Home();
}

void KitDemo::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}
void KitDemo::Home() {
    kit::LoadScene("SelectionScene");
}

void KitDemo::ToggleAchiv() {
    if (cc::Object* panel = Achiv.get()) panel->SetActive(!panel->activeSelf());
}

// The caller passes the home position in because the sponge's tool component, which remembered it,
// is already retired when this runs.
void KitDemo::ScrubDone(cc::Object& sponge, cc::Vec3 home) {
    scrubbed = true;
    // The finger may still hold it, but a retired tool gets no release: glide it home.
    if (cc::Runtime* rt = cc::Runtime::Current()) rt->motion().Move(sponge, home, 0.5f);
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
}

void KitDemo::StarPlaced() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    // With totalStars at 1 the first star gives 1 >= 1 and shows the button. A star beyond the
    // goal repeats the call, which leaves the button active.
    if (++placed >= totalStars) NextBtnAfter2star();
}

// The sponge -------------------------------------------------------------------------------------------

void KitDemoTool::Start() {
    tool_.Start(object(), kit::ToolFieldsOf(*this));
}

void KitDemoTool::OnPointerDown(const cc::PointerEvent& e) {
    tool_.Press(object(), kit::ToolFieldsOf(*this), e);
    ActionDownEvent.Raise();
}

void KitDemoTool::OnDrag(const cc::PointerEvent& e) {
    tool_.Drag(object(), kit::ToolFieldsOf(*this), e);
}

void KitDemoTool::OnPointerUp(const cc::PointerEvent&) {
    tool_.Release(object(), kit::ToolFieldsOf(*this));
    ActionUpEvent.Raise();
}

void KitDemoTool::OnDestroy() {
    // The scrub contact can retire this component in the middle of a drag. The press is undone
    // here, while moving the sponge is left to the glide in ScrubDone.
    tool_.Abandon(object(), kit::ToolFieldsOf(*this));
}

void KitDemoScrub::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "Sponge", other, "Dirt")) return;
    ++counter;
    if (kit::GradeStep(other, kMud, Bar.get()) != kit::Grade::Finished) return;
    // Home has to be read before RetireTool removes the component that holds it. Without a tool
    // component, the sponge's current local position stands in.
    cc::Vec3 home = object().localPosition();
    if (auto* tool = object().Get<KitDemoTool>()) home = tool->position;
    kit::RetireTool<KitDemoTool>(object());
    if (KitDemo* c = KitDemo::instance.get()) c->ScrubDone(object(), home);
}

// The star ---------------------------------------------------------------------------------------------

void KitDemoPlacer::Start() {
    tool_.Start(object(), kit::ToolFieldsOf(*this));
}

void KitDemoPlacer::OnPointerDown(const cc::PointerEvent& e) {
    tool_.Press(object(), kit::ToolFieldsOf(*this), e);
    if (cc::Object* outline = kit::OutlineOf(object()); outline && outline->sprite)
        outline->sprite->color = {1, 1, 1, 0.5f};
    ActionDownEvent.Raise();
}

void KitDemoPlacer::OnDrag(const cc::PointerEvent& e) {
    // The placed star's object lasts until the end of the frame, so another drag event may still
    // arrive. The flag keeps one star from being counted twice.
    if (placed_) return;
    tool_.Drag(object(), kit::ToolFieldsOf(*this), e);
    cc::Object* outline = kit::OutlineOf(object());
    // The test runs on each drag, not on release, so the star snaps in under the finger. With the
    // outline at x 3.3, a star at x 2.0 is 1.3 away and near enough on that axis; at x 1.8 it is
    // 1.5 away and keeps following.
    if (!outline || !kit::OnOutline(object().worldPosition(), outline->worldPosition())) return;
    placed_ = true;
    // This removes the star's own component, so the code after it uses only the static handle and
    // no member.
    kit::PlaceOnOutline<KitDemoPlacer>(object(), *outline, kit::ToolStyle::Order::Sprite, 1);
    if (KitDemo* c = KitDemo::instance.get()) c->StarPlaced();
}

void KitDemoPlacer::OnPointerUp(const cc::PointerEvent&) {
    // After placement the outline is the visible star; going on would set its alpha to 0 and send
    // the dragged object home.
    if (placed_) return;
    if (cc::Object* outline = kit::OutlineOf(object()); outline && outline->sprite)
        outline->sprite->color.a = 0;
    tool_.Release(object(), kit::ToolFieldsOf(*this));
    ActionUpEvent.Raise();
}

}  // namespace game
