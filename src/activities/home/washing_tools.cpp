/*
 * Runs the hand-held steps of the washing: pouring the detergent, placing dirty cloths, collecting
 * clean ones in a basket, then hanging and pegging them. Drag tools move the objects and toggle
 * hint arrows, while contact and placement handlers give feedback, count and report to the shared
 * CloseWashing instance, which opens what follows. The three outline drags share one counting
 * routine and differ in the arrow, counter and next step they hand to it. Their counters live in
 * GameManager, the basket's in CloseWashing, and each stage ends when its count equals kLoad, so a
 * counter has to start at zero for a full load.
 */
#include "activities/home/washing_tools.h"

#include <algorithm>

#include "activities/home/washing.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<PowderCol> PowderCol::instance;

CC_REGISTER_COMPONENT(WashingDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(SuitDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(PowderCol) {
    r.Field("Powder", &PowderCol::Powder)
        .Field("Soap", &PowderCol::Soap)
        .Field("pouringsound", &PowderCol::pouringsound)
        .Op("surfADD", &PowderCol::surfADD)
        .Op("OutCleaner", &PowderCol::OutCleaner);
}
CC_REGISTER_COMPONENT(suitcol) {}
CC_REGISTER_COMPONENT(DecorationDrag) {
    kit::RegisterOutlineToolFields(r);
}
CC_REGISTER_COMPONENT(DryingDrag) {
    kit::RegisterOutlineToolFields(r);
}
CC_REGISTER_COMPONENT(DryingDrag2) {
    kit::RegisterOutlineToolFields(r);
}

namespace washing {

// An empty or expired reference is skipped, so callers can pass their fields unchecked. Sound and
// particles are tested separately, so an object that has just one of them still works.
void PlayOrStop(const cc::ObjectRef& ref, bool play) {
    cc::Runtime* rt = cc::Runtime::Current();
    cc::Object* o = ref.get();
    if (!o || !rt) return;
    if (o->sound) play ? rt->audio().PlayFromStart(*o) : rt->audio().Stop(*o);
    if (o->particles) play ? rt->particles().Play(*o) : rt->particles().Stop(*o);
}

void AnimatorOn(const cc::ObjectRef& ref, bool on) {
    if (cc::Object* o = ref.get())
        if (auto* anim = o->Get<cc::Animator>()) anim->SetEnabled(on);
}
}  // namespace washing

namespace {
using kit::Tint;
using kit::TintNamed;
using washing::AnimatorOn;
using washing::PlayOrStop;
constexpr cc::Color kShown{1, 1, 1, 1};
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr cc::Color kHalf{1, 1, 1, 0.5f};

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

void EnableShapeOf(const char* name, bool on) {
    if (cc::Object* o = Rt().world().Find(name); o && o->shape) o->shape->enabled = on;
}

// One place-on-outline stage of the washing: its hint arrow, its counter and the step at six.
struct OutlineStage {
    // These are pointers to members, not to objects, so the stage tables can be constants and are
    // applied to whichever controller is alive at the moment of use.
    cc::ObjectRef CloseWashing::*arrow;
    int GameManager::*count;
    void (CloseWashing::*done)();
};
constexpr OutlineStage kLoading{&CloseWashing::ArowOfDityCloth, &GameManager::suitno,
                                &CloseWashing::BasketOut};
constexpr OutlineStage kHanging{&CloseWashing::ArrowDrycloth, &GameManager::Dryno, &CloseWashing::Basket3Out};
constexpr OutlineStage kPegging{&CloseWashing::PinsArrow, &GameManager::Pinno, &CloseWashing::NextTrueTime};

void StageArrow(const OutlineStage& s, bool on) {
    if (CloseWashing* c = CloseWashing::instance.get()) kit::SetActive(c->*s.arrow, on);
}

/// A tool of the stage is on its place: feedback, one more counted, and the next step at six.
void CountPlaced(const OutlineStage& s) {
    CloseWashing* c = CloseWashing::instance.get();
    if (!c) return;
    // The arrow goes off first and comes back only if the stage continues. With a load of six,
    // going from 4 to 5 shows it again, while going from 5 to 6 leaves it hidden and calls the
    // stage's done step.
    kit::SetActive(c->*s.arrow, false);
    c->AppreciationPlay();
    c->TaskPlay();
    c->ParticlesPlay();
    // A reference, so the increment lands in the shared GameManager counter and not in a copy.
    int& n = GameManager::Instance().*s.count;
    ++n;
    if (n != CloseWashing::kLoad)
        kit::SetActive(c->*s.arrow, true);
    else
        (c->*s.done)();
}

void HalfShown(cc::Object& outline, bool held) {
    Tint(&outline, held ? kHalf : kHidden);
}
}  // namespace

bool ScannerRail::Hold(cc::Object& o) {
    if (o.name != "ScannerObj") return false;
    // An x of 80 becomes 63 and one of -5 becomes 2, while y and z are overwritten on every call.
    // The true result lets SuitDrag skip its own depth change.
    o.SetLocalPosition({std::clamp(o.localPosition().x, kMinX, kMaxX), kY, 0});
    return true;
}

// WashingDrag ------------------------------------------------------------------------------------------

void WashingDrag::PressLook(bool held) {
    const std::string& name = object().name;
    // The object's name picks the effect. Release and abandonment both arrive here with false, so
    // an interrupted drag cannot leave the spot touchable or the arrow showing.
    if (name == "gel")
        EnableShapeOf("gelend", held);
    else if (name == "WashingPowder")
        TintNamed("Arrow", held ? kShown : kHidden);
}

void WashingDrag::Dragged() {
    ScannerRail::Hold(object());
}

// SuitDrag ---------------------------------------------------------------------------------------------

void SuitDrag::ShowArrow(bool on) {
    // A substring test: "suit3" passes, a name without lower-case "suit" does not, so dragging the
    // scanner leaves the cloth arrow alone.
    if (object().name.find("suit") == std::string::npos) return;
    if (CloseWashing* c = CloseWashing::instance.get()) kit::SetActive(c->ArrowOfWashCloth, on);
}

void SuitDrag::Dragged() {
    // The rail has already fixed the scanner's local z at 0, so it must leave before the world z
    // of 1 below is applied.
    if (ScannerRail::Hold(object())) return;
    cc::Vec3 p = object().worldPosition();
    object().SetWorldPosition({p.x, p.y, 1});
}

// PowderCol --------------------------------------------------------------------------------------------

void PowderCol::OnDestroy() {
    // Clears the handle only while it still points here, so a later PowderCol that has taken it
    // over stays registered.
    if (instance.get() == this) instance.reset();
}

void PowderCol::OnContactBegin(cc::Object& other) {
    // The pouring_ test comes before anything is changed, so a box touching the drawer during or
    // after its pour keeps its state.
    if (!kit::Guard(object(), "PowederCol", other, "Gel") || pouring_) return;
    // The box is done with the finger: without its tool it gets no release that would send it home
    // in the middle of the pour.
    kit::RetireTool<WashingDrag>(other);
    Rt().motion().StopPaths(other);
    TintNamed("Arrow", kHidden);
    // Only the hand-dragged route reports this; surfADD is the controller's own call and goes
    // straight to the pour.
    if (CloseWashing* c = CloseWashing::instance.get()) c->PouredByHand();
    Pour();
}

void PowderCol::surfADD() {
    Pour();
}

void PowderCol::Pour() {
    cc::Object* box = Powder.get();
    // The powder pours once, whether the drawer's tap slid the box in or the finger brought it.
    if (!box || pouring_) return;
    // Set before the tilt starts, not when it ends, so a second trigger within that half second is
    // refused. A missing box returns earlier and leaves the flag false, so a later call can still
    // pour.
    pouring_ = true;
    box->SetLocalPosition(kPourAt);
    // Counted from here, the tilt ends at 0.5 s, the heap grows from 1.1 s to 2.0 s and OutCleaner
    // runs at 2.8 s, so the heap is full before the pouring stops.
    Rt().motion().Rotate(*box, kTilt, 0.5f).OnComplete(this, [this] {
        PlayOrStop(Soap, true);
        PlayOrStop(pouringsound, true);
        if (CloseWashing* c = CloseWashing::instance.get())
            if (cc::Object* heap = c->LayerDetergent.get())
                Rt().motion().Scale(*heap, kPowderHeap, 0.9f).Delay(0.6f).Ease(cc::Easing::Linear);
        AnimatorOn(Powder, true);
        Invoke("OutCleaner", 2.3f);
    });
}

void PowderCol::OutCleaner() {
    // Sound and particles stop before the box is checked, so they end even if the box has gone.
    PlayOrStop(Soap, false);
    PlayOrStop(pouringsound, false);
    AnimatorOn(Powder, false);
    cc::Object* box = Powder.get();
    if (!box) return;
    // The box is looked up again through this reference when the turn ends, since it may be
    // destroyed in the meantime.
    cc::ObjectRef ref(box);
    Rt().motion().Rotate(*box, 0, 0.5f).OnComplete(this, [ref] {
        cc::Object* b = ref.get();
        if (!b) return;
        // The slide waits until the box is upright, and the drawer closes only after the box has
        // left.
        Rt().motion().Move(*b, kGone, 0.6f).Ease(cc::Easing::Linear).OnComplete([] {
            if (CloseWashing* c = CloseWashing::instance.get()) c->DrawerCloseTime();
        });
    });
}

// suitcol ----------------------------------------------------------------------------------------------

void suitcol::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "SuitCol", other, "suit")) return;
    CloseWashing* c = CloseWashing::instance.get();
    if (!c) return;
    cc::Object* basket = c->Basket2.get();
    // The cloth is the basket's now: it counts once and cannot be picked up again.
    other.RemoveShape();
    // A cloth let go of by its tool keeps the basket's order, not the one it had in the drum.
    if (auto* tool = other.Get<SuitDrag>()) tool->sortingOrder = kOrderInBasket;
    other.Remove<SuitDrag>();
    other.Remove<ButtonEffect>();
    Rt().motion().StopPaths(other);
    if (other.sprite) other.sprite->sortingOrder = kOrderInBasket;
    kit::SetActive(c->ArrowOfWashCloth, false);
    // Parenting comes before the position and scale below, because those are local values meant
    // for the basket's space.
    if (basket) other.SetParent(basket->id(), false);
    other.SetLocalPosition(kDropFrom);
    other.SetLocalScale(kInBasket);
    c->AppreciationPlay();
    c->TaskPlay();
    c->ParticlesPlay();
    Rt().motion().Move(other, kDropTo, 0.8f).Ease(cc::Easing::Linear);
    // The first five cloths bring the arrow back and return; the sixth leaves it hidden and goes
    // on to send the basket off.
    if (++c->suitcount != CloseWashing::kLoad) {
        kit::SetActive(c->ArrowOfWashCloth, true);
        return;
    }
    if (!basket) return;
    // Checked when the slide ends, so DryingOn is not called on a controller that has been
    // destroyed.
    cc::Handle<CloseWashing> owner(c);
    Rt().motion().Move(*basket, kBasketGone, 1.0f).Ease(cc::Easing::Linear).OnComplete(c, [owner] {
        if (CloseWashing* w = owner.get()) w->DryingOn();
    });
}

// The place-on-outline drags ---------------------------------------------------------------------------

void DecorationDrag::Pressed() {
    // The arrow is hidden while a cloth is in the hand and returns on release; after a placement
    // CountPlaced decides whether it shows.
    StageArrow(kLoading, false);
}
void DecorationDrag::Released() {
    StageArrow(kLoading, true);
}
// The count is read before CountPlaced raises it: the first cloth gets 0 + 7 = 7 and the sixth 5 +
// 7 = 12.
void DecorationDrag::Placed(cc::Object& outline) {
    // Each cloth lands on top of the ones before it.
    if (outline.sprite) outline.sprite->sortingOrder = GameManager::Instance().suitno + 7;
    CountPlaced(kLoading);
}

void DryingDrag::Cue(cc::Object& outline, bool held) {
    HalfShown(outline, held);
}
void DryingDrag::Pressed() {
    StageArrow(kHanging, false);
}
void DryingDrag::Released() {
    StageArrow(kHanging, true);
}
void DryingDrag::Placed(cc::Object&) {
    CountPlaced(kHanging);
}

void DryingDrag2::Cue(cc::Object& outline, bool held) {
    HalfShown(outline, held);
}
void DryingDrag2::Pressed() {
    StageArrow(kPegging, false);
}
void DryingDrag2::Released() {
    StageArrow(kPegging, true);
}
void DryingDrag2::Placed(cc::Object&) {
    CountPlaced(kPegging);
}

}  // namespace game
