/*
 * Runs the contact side of the check-up: when a dragged tool touches its target, it stops being a
 * tool, snaps into place and starts the next step through tweens, a timed sequence or
 * HospitalScene. The gel stages share one object, "gelend2". GellColider grows its scale as the
 * blob is rubbed, and Gelcol later lowers its alpha as the probe wipes it. The gel tube has to
 * land first, because the callback of its landing enables the blob's shape and shows the smear at
 * full alpha. Steps that need HospitalScene are skipped when its instance is gone.
 */
#include "activities/mother/hospital_tools.h"

#include <algorithm>
#include <string>

#include "activities/home/washing_tools.h"
#include "activities/mother/hospital_scene.h"
#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(DragFood) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(ScannerDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(BpCollider) {
    r.Field("Meter", &BpCollider::Meter).Field("BpOperates", &BpCollider::BpOperates);
}
CC_REGISTER_COMPONENT(ThermoCollider) {
    r.Field("Mom", &ThermoCollider::Mom)
        .Field("temprate", &ThermoCollider::temprate)
        .Field("tempint", &ThermoCollider::tempint);
}
CC_REGISTER_COMPONENT(Gelcol) {
    r.Field("Gel1", &Gelcol::Gel1)
        .Field("GelObj", &Gelcol::GelObj)
        .Field("BabyImage", &Gelcol::BabyImage)
        .Field("Machine", &Gelcol::Machine)
        .Field("Mom", &Gelcol::Mom)
        .Field("Arrow3", &Gelcol::Arrow3)
        .Field("Bar", &Gelcol::Bar);
}
CC_REGISTER_COMPONENT(GellColider) {
    r.Field("Bar", &GellColider::Bar).Field("Arrow3", &GellColider::Arrow3);
}

namespace {
constexpr cc::Color kShown{1, 1, 1, 1};
constexpr cc::Color kHidden{1, 1, 1, 0};
// The three resting places below go through Place, which sets local positions, so they are
// relative to each tool's parent and not to the world.
constexpr cc::Vec3 kCuffOnArm{-311, -19, 0};
constexpr cc::Vec3 kThermoOnHead{-136.7f, 186.9f, 0};
constexpr cc::Vec3 kTubeOnBelly{-29.5f, -59.7f, 0};
// Shares its x with kTubeOnBelly, so a tube moved from there to here keeps x at -29.5 while y runs
// from -59.7 to -727.
constexpr cc::Vec3 kTubeGone{-29.5f, -727, 1};
constexpr cc::Vec3 kMachineGone{1103, 38, 1};
constexpr cc::Vec3 kPlacedScale{80, 80, 80};

// Dereferences the current runtime without a test, so call it only while a runtime is current.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

cc::Object* ChildOf(const cc::Object& o, std::size_t i) {
    return o.world().Get(o.Child(i));
}

void SetAnimatorEnabled(cc::Object* o, bool on) {
    if (!o) return;
    if (auto* anim = o->Get<cc::Animator>()) anim->SetEnabled(on);
}

void AddFill(const cc::ObjectRef& bar, float amount) {
    // A fill is a share of the bar: the last wipe of the scan (1.04 in all) leaves it full, not past it.
    if (cc::Object* o = bar.get(); o && o->image)
        o->image->fillAmount = std::min(1.0f, o->image->fillAmount + amount);
}

void Buzz() {
    if (auto& v = Rt().services().vibration) v->Vibrate(50);
}

void Place(cc::Object& o, cc::Vec3 at, float degrees) {
    o.SetLocalPosition(at);
    o.SetLocalRotation({0, 0, degrees});
}

/// The tool has reached its target: it is a tool no more, and it settles there grown to full size.
template <class Tool>
void Settle(cc::Object& tool, std::size_t hint, cc::Vec3 at) {
    kit::RetireTool<Tool>(tool);
    // The hint is a child index and must agree with the one in DragFood's style: 1 for the
    // thermometer, 0 for the gel tube. Reordering a tool's children means changing both places.
    if (cc::Object* h = ChildOf(tool, hint)) h->SetActive(false);
    // Only the scale is animated, over 0.2 s; Place then sets position and rotation at once, so
    // the tool does not glide to its target.
    Rt().motion().Scale(tool, kPlacedScale, 0.2f).Ease(cc::Easing::Linear);
    Place(tool, at, 0);
}
}  // namespace

// DragFood and ScannerDrag -----------------------------------------------------------------------

void DragFood::HintPlays(bool on) {
    // DragFood also drives the thermometer and the gel tube. The name test keeps their presses and
    // releases from touching an animation player.
    if (object().name == "BPOperatus") SetAnimatorEnabled(kit::HintOf(object(), tool_.style), on);
}

// Child 1 of "ScannerObj" is the probe's hint, the same child that Gelcol::ProbeTouches hides when
// the scan ends, so the two indices must stay equal.
ScannerDrag::ScannerDrag()
    : DragToolComponent(kit::ToolStyle{.order = kit::ToolStyle::Order::None,
                                       .pressSound = true,
                                       .onlyMoves = "ScannerObj",
                                       .clamp = kit::DragBounds{"ScannerObj", kMinX, kMaxX, kMinY, kMaxY},
                                       .hints = {{"ScannerObj", 1}}}) {}

// BpCollider ------------------------------------------------------------------------------------------

void BpCollider::OnContactBegin(cc::Object& other) {
    // The cuff is retired as a tool before it is placed, so that a drag still in progress does not
    // compete with the position set below.
    if (!kit::Guard(object(), "BpCollider", other, "Operatus")) return;
    cc::Log("BpCollider collide");
    cc::Object& cuff = other;
    kit::RetireTool<DragFood>(cuff);
    if (cc::Object* hint = ChildOf(cuff, 2)) {
        SetAnimatorEnabled(hint, false);
        hint->SetActive(false);
    }
    Place(cuff, kCuffOnArm, 15);
    cc::Object* meter = Meter.get();
    if (!meter) return;
    // The pump's button becomes interactable only in the completion callback, 0.8 s on, so it
    // cannot be used through this path while the meter is still growing. The callback holds the
    // reference and looks the pump up again, which covers a pump that has gone by then.
    Rt().motion()
        .Scale(*meter, cc::Vec3{kMeterScale, kMeterScale, kMeterScale}, 0.8f)
        .Ease(cc::Easing::OutBounce)
        .OnComplete(this, [pump = BpOperates] {
            TintNamed("Arrow1", kShown);
            if (cc::Object* p = pump.get(); p && p->button) p->button->interactable = true;
        });
}

// ThermoCollider --------------------------------------------------------------------------------------

void ThermoCollider::OnContactBegin(cc::Object& other) {
    // Settling the thermometer retires its drag before the count starts. The ticking begun here
    // runs until TemperatureCount stops it, so the two belong together.
    if (!kit::Guard(object(), "ThermoColl", other, "Therma")) return;
    cc::Log("ThermoCollider collide");
    Settle<DragFood>(other, 1, kThermoOnHead);
    TintNamed("Arrow2", kHidden);
    if (cc::Object* tick = Rt().world().Find("tickSound"); tick && tick->sound)
        Rt().audio().PlayFromStart(*tick);
    if (cc::Object* mom = Mom.get())
        if (auto* anim = mom->Get<cc::Animator>()) anim->Play("MomTemIdle");
    StartSequence(TemperatureCount());
}

// Waits before each value: 40 shows after 1 s, 60 after 2 s, 90 after 3 s and 98 after 4 s. The
// ticking stops as 98 appears, and ThermoOut follows at 5 s, which leaves the final reading up for
// a second.
cc::Sequence ThermoCollider::TemperatureCount() {
    for (int value : {40, 60, 90, 98}) {
        co_await cc::Wait(1.0f);
        tempint = value;
        kit::SetText(temprate, std::to_string(value));
    }
    if (cc::Object* tick = Rt().world().Find("tickSound"); tick && tick->sound) Rt().audio().Stop(*tick);
    co_await cc::Wait(1.0f);
    if (HospitalScene* scene = HospitalScene::instance.get()) scene->ThermoOut();
}

std::vector<std::string> ThermoCollider::Problems() const {
    if (!temprate.get() || !temprate.get()->text) return {"ThermoCollider: 'temprate' must be a text label"};
    return {};
}

// Gelcol ----------------------------------------------------------------------------------------------

void Gelcol::OnContactBegin(cc::Object& other) {
    // The belly serves two stages and tells them apart by the tag of what touches it. Other tags
    // are ignored.
    if (object().name != "GelCol") return;
    if (other.tag == "Gel") {
        cc::Log("Gel collide");
        GelArrives(other);
    } else if (other.tag == "Scanner") {
        cc::Log("Scanner collide");
        ProbeTouches();
    }
}

void Gelcol::OnContactEnd(cc::Object& other) {
    if (kit::Guard(object(), "GelCol", other, "Scanner")) HideBaby();
}

// The rubbing hint appears at once, but the rest waits for the blob's 0.1 s growth. The tube then
// rests 1 s and takes 0.6 s to leave, so it is gone about 1.7 s after the contact.
void Gelcol::GelArrives(cc::Object& tube) {
    Settle<DragFood>(tube, 0, kTubeOnBelly);
    kit::SetActive(Arrow3, true);
    cc::Object* blob = Gel1.get();
    if (!blob) return;
    Rt().motion().Scale(*blob, kPlacedScale, 0.1f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        if (cc::Object* leaving = GelObj.get())
            Rt().motion().Move(*leaving, kTubeGone, 0.6f).Delay(1.0f).Ease(cc::Easing::Linear);
        if (HospitalScene* scene = HospitalScene::instance.get()) kit::SetActive(scene->Barfill, true);
        // Enabling the shape is what lets the blob make contacts in GellColider, so it is left
        // until the blob has its full size.
        if (cc::Object* b = Gel1.get(); b && b->shape) b->shape->enabled = true;
        // The scan counts its wipes from this alpha of 1; a different starting alpha would change
        // how many contacts the scan takes.
        TintNamed("gelend2", kShown);
    });
}

// Each call is one contact of the probe, so progress goes by contacts begun, not by time or
// distance. The smear's alpha is the only counter: above 0 the call wipes, otherwise it ends the
// scan. A missing smear counts as alpha 0.
void Gelcol::ProbeTouches() {
    SetAnimatorEnabled(BabyImage.get(), true);
    cc::Object* smear = Rt().world().Find("gelend2");
    float alpha = smear ? kit::Alpha(*smear) : 0.0f;
    HospitalScene* scene = HospitalScene::instance.get();
    // An alpha above 0 also proves that smear is not null, which is why it is dereferenced here
    // without a test.
    if (alpha > 0) {
        // 32-bit steps: thirteen wipes of 0.08 from 1 end just below 0, the fourteenth contact ends the scan.
        kit::SetAlpha(*smear, alpha - kWipe);
        if (scene) kit::SetActive(scene->Scannerfill, true);
        AddFill(Bar, kWipe);
        Buzz();
        return;
    }
    if (scene) {
        if (cc::Object* probe = scene->Scanner.get()) {
            // The contact shape sits on a child tagged "Scanner", not on the probe itself.
            // Removing it keeps the head from starting further contacts that would run this ending
            // again.
            for (cc::ObjectId id : probe->children())
                if (cc::Object* head = probe->world().Get(id); head && head->tag == "Scanner")
                    head->RemoveShape();
            kit::RetireTool<ScannerDrag>(*probe);
        }
    }
    TintNamed("Arrow3", kHidden);
    if (cc::Object* machine = Machine.get())
        Rt().motion().Move(*machine, kMachineGone, 0.6f).Delay(1.0f).Ease(cc::Easing::Linear);
    // Called directly, because with the head's shape removed the ending should not depend on a
    // later OnContactEnd.
    HideBaby();
    if (!scene) return;
    Tint(scene->GelImage3.get(), kHidden);
    scene->MomPlays("MomyMenuIdle");
    kit::SetActive(scene->Scannerfill, false);
    scene->CheckUpcomplete();
    if (cc::Object* probe = scene->Scanner.get())
        if (cc::Object* hint = ChildOf(*probe, 1)) hint->SetActive(false);
}

void Gelcol::HideBaby() {
    // The player is stopped before the colour is set, so that a running animation cannot write
    // over the hidden colour.
    SetAnimatorEnabled(BabyImage.get(), false);
    Tint(BabyImage.get(), kHidden);
}

std::vector<std::string> Gelcol::Problems() const {
    std::vector<std::string> out;
    // The name matters because GellColider ignores contacts on an object not called "gel", and the
    // shape because GelArrives has to enable it.
    if (cc::Object* blob = Gel1.get(); !blob || blob->name != "gel" || !blob->shape || !blob->shape->Is3D())
        out.push_back("Gelcol: 'Gel1' must be the object \"gel\" with a 3D box");
    if (cc::Object* baby = BabyImage.get(); !baby || !baby->Get<cc::Animator>())
        out.push_back("Gelcol: 'BabyImage' needs an animation player");
    return out;
}

// GellColider -----------------------------------------------------------------------------------------

void GellColider::OnContactBegin(cc::Object& other) {
    if (object().name != "gel") return;
    cc::Object& blob = object();
    if (blob.sprite) blob.sprite->color = kHidden;  // spread on the skin
    if (other.name != "gelend") return;
    cc::Object* smear = Rt().world().Find("gelend2");
    if (!smear) return;
    // The smear may still be growing from the last rub: it grows on from where it stands now.
    cc::Vec3 now = smear->localScale();
    HospitalScene* scene = HospitalScene::instance.get();
    // The smear's x scale decides when the rubbing is done; the bar only displays progress. From
    // 70 a rub aims at 80, and the next contact that finds 80 finishes. A rub that comes at 42,
    // during growth from 40 to 50, aims at 52 and not 60, so hurried rubs add less.
    if (now.x < kFull) {
        Tint(smear, kShown);
        // The last rub's growth gives way to this one, so the newest target is the one reached.
        Rt().motion().Kill(growth_);
        growth_ = Rt().motion()
                      .Scale(*smear, cc::Vec3{now.x + kGrow, now.y + kGrow, kFull}, 0.4f)
                      .Ease(cc::Easing::Linear);
        AddFill(Bar, 0.1f);
        Buzz();
        return;
    }
    cc::Log("Done Gel");
    kit::SetActive(Arrow3, false);
    // Retiring the blob's drag comes before the scene test, so the rubbing ends even when there is
    // no scene to tell.
    kit::RetireTool<WashingDrag>(blob);
    if (!scene) return;
    scene->StageFeedback();
    scene->TickOn(2);
    scene->CheckUpBtn(4);
    scene->gelout();
}

std::vector<std::string> GellColider::Problems() const {
    // The scan hides the object named "Arrow3" when it ends; the rubbing hint must be another one.
    if (cc::Object* hint = Arrow3.get(); hint && hint->name == "Arrow3")
        return {"GellColider: 'Arrow3' must not be the object named \"Arrow3\" (the scan's hint)"};
    return {};
}

}  // namespace game
