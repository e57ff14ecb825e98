/*
 * Carries out the baby room's chores: trash goes into the bin, floor and window patches are wiped
 * away, crib sticks go onto their slots. The drag components only change hints, arrows and
 * particles around a press; the work is done when a contact begins or a stick is placed.
 * Bincoll::counter and GameManager's Stcikno decide when the trash and the crib are done, and the
 * last step hands over to BabyRoomDeco through its instance handle. The handle is tested before
 * use, so without a room the hand-over is skipped.
 */
#include "activities/baby/baby_room_tools.h"

#include <string>

#include "activities/baby/baby_room.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(TrashDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(Bincoll) {
    r.Field("counter", &Bincoll::counter);
}
CC_REGISTER_COMPONENT(BabyRoomDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(CleanerCollider) {
    r.Field("DustP", &CleanerCollider::DustP);
}
CC_REGISTER_COMPONENT(wipercol) {
    r.Field("Water", &wipercol::Water);
}
CC_REGISTER_COMPONENT(StickDrag) {
    kit::RegisterOutlineToolFields(r);
}

namespace {
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr cc::Color kShown{1, 1, 1, 1};

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Object* Named(const char* name) {
    return Rt().world().Find(name);
}
void ChildActive(cc::Object& o, std::size_t i, bool on) {
    if (cc::Object* c = o.world().Get(o.Child(i))) c->SetActive(on);
}
void PlayEffect(const cc::ObjectRef& ref, bool play) {
    if (cc::Object* p = ref.get(); p && p->particles)
        play ? Rt().particles().Play(*p) : Rt().particles().Stop(*p);
}
}  // namespace

namespace babyroom {
int TrashNumber(const std::string& name) {
    // Both the length and the digit range are tested: "t3" gives '3' - '0' = 3, while "t6" and
    // "t12" fall through to 0.
    if (name.size() == 2 && name[0] == 't' && name[1] >= '1' && name[1] <= '5') return name[1] - '0';
    return 0;
}

void StopRubbing() {
    if (cc::Object* o = Named("rubingSound"); o && o->sound && Rt().audio().IsPlaying(*o))
        Rt().audio().Stop(*o);
}
}  // namespace babyroom

// TrashDrag ---------------------------------------------------------------------------------------------

void TrashDrag::FirstPieceHint(bool on) {
    if (babyroom::TrashNumber(object().name) == 1)
        if (BabyRoomDeco* room = BabyRoomDeco::instance.get()) kit::SetActive(room->TrashAnim, on);
}

// Bincoll -----------------------------------------------------------------------------------------------

void Bincoll::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "bin", other, "trash")) return;
    cc::Log("trash collide");
    if (cc::Object* s = Named("trashsound"); s && s->sound) Rt().audio().PlayFromStart(*s);
    kit::TintNamed("Arrow6", kHidden);
    // The piece is the bin's now: it counts once and no finger can take it out again (a held piece gets no
    // release, so its hint stays as the press left it).
    kit::RetireTool<TrashDrag>(other);
    other.Remove<ScaleBtnEffect>();
    Rt().motion().StopPaths(other);
    if (other.sprite) other.sprite->sortingOrder = kOrderInBin;
    // The parent is set first because kDropFrom is a position in the bin's space. As a child, the
    // piece also leaves with the bin later.
    other.SetParent(object().id(), false);
    other.SetLocalPosition(kDropFrom);
    // The fall waits 0.2 s and lasts 0.6 s, while the shrinking starts at once and lasts 0.5 s.
    // The piece is therefore down to nothing halfway through its fall.
    Rt().motion().Move(other, kDropTo, 0.6f).Delay(0.2f).Ease(cc::Easing::Linear);
    Rt().motion().Scale(other, {0, 0, 0}, 0.5f).Ease(cc::Easing::Linear);
    if (babyroom::TrashNumber(other.name) != 1) ChildActive(other, 0, false);
    BabyRoomDeco* room = BabyRoomDeco::instance.get();
    // Pieces one to four leave counter at 1 to 4 and ask the room for AddDragOnTrash; the fifth
    // goes on to the exit below. Contacts are counted, not names, so the pieces may come in any
    // order.
    if (++counter != kPieces) {
        if (room) room->AddDragOnTrash();
        return;
    }
    cc::Log("basket out");
    counter = 0;
    // The delay and the travel put MopCome about 1.4 s after the fifth piece. The room is looked
    // up again in the callback because it may be gone by then.
    Rt().motion().Move(object(), kGone, 0.7f).Delay(0.7f).Ease(cc::Easing::Linear).OnComplete(this, [] {
        if (BabyRoomDeco* r = BabyRoomDeco::instance.get()) r->MopCome();
    });
}

// BabyRoomDrag ------------------------------------------------------------------------------------------

void BabyRoomDrag::Look(bool held) {
    cc::Object& o = object();
    if (!held && o.name == "dirt_cleaner") {
        if (cc::Object* dust = o.world().Get(o.Child(1)); dust && dust->particles)
            Rt().particles().Stop(*dust);
    } else if (o.name == "towel") {
        kit::TintNamed("Arrow", held ? kShown : kHidden);
    }
}

// The wiping rule ---------------------------------------------------------------------------------------

bool Wiping::Wipe(cc::Object& patch, const cc::ObjectRef& effect) {
    // The null pointer means that no progress bar goes with this work. A patch that starts at 0.5
    // is at 0 or less after three contacts, and the fourth returns true.
    const kit::GradedWork wiping{.step = -kStep, .limit = 0.0f};
    if (kit::GradeStep(patch, wiping, nullptr) == kit::Grade::Stepped) {
        PlayEffect(effect, true);
        // A sound that is already running is left alone, so quick contacts do not restart it.
        if (cc::Object* s = Named("rubingSound"); s && s->sound && !Rt().audio().IsPlaying(*s))
            Rt().audio().Play(*s);
        return false;
    }
    // Clean already: GradeStep has switched the patch's shape off.
    babyroom::StopRubbing();
    return true;
}

void CleanerCollider::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "ClenerCollider", other, "Dirt")) return;
    cc::Log("CleanerCollider collide");
    Wiping::Wipe(other, DustP);
}

void wipercol::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "wipercol", other, "Shower")) return;
    cc::Log("wipercol collide");
    if (!Wiping::Wipe(other, Water)) return;
    PlayEffect(Water, false);
    // Reached only on the contact that finds a patch clean. Both windows are tested by their own
    // alpha, so it does not matter which of them was just wiped.
    if (cc::Object* w = Named("water1"); w && kit::Alpha(*w) <= 0) kit::TintNamed("Arrow4", kHidden);
    if (cc::Object* w = Named("water2"); w && kit::Alpha(*w) <= 0) kit::TintNamed("Arrow5", kHidden);
}

// StickDrag ---------------------------------------------------------------------------------------------

void StickDrag::Cue(cc::Object& outline, bool held) {
    cc::Color c = kSilhouette;
    if (!held) c.a = 0;
    kit::Tint(&outline, c);
}

void StickDrag::HintShown(bool on) {
    ChildActive(object(), 0, on);
}

void StickDrag::Placed(cc::Object&) {
    BabyRoomDeco* room = BabyRoomDeco::instance.get();
    if (!room) return;
    room->StageFeedback();
    // The count lives in GameManager and is not reset here. The test below is for equality, so
    // AfterCrib runs only when the count lands exactly on kSticks.
    int& placed = GameManager::Instance().Stcikno;
    ++placed;
    if (placed != BabyRoomDeco::kSticks) {
        room->SticksDrag();
        return;
    }
    cc::Log("DoneCrib");
    room->StageFeedback();
    room->AfterCrib();
}

}  // namespace game
