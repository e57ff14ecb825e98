/*
 * Turns contacts between the bath's tools and their targets into progress of the bath. Soap fills
 * a bar from the number of uncovered spots, while shower and towel move the same kind of drops up
 * and down through kit::GradeStep. For those two, a SweepGate follows the tool in Update, hears of
 * each matching contact end, and decides whether a new contact counts as a sweep. A finished
 * shower or towel loses its drag component, has its arrows hidden and is handed to BabyBath.
 * Without a BabyBath instance these three contacts do no work, whereas the scanner still settles
 * on its spot.
 */
#include "activities/baby/bath_tools.h"

#include <string>

#include "activities/baby/baby_bath.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/effects.h"
#include "kit/soap_spots.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(BathDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(ShowerDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(scanner) {}
CC_REGISTER_COMPONENT(RazorCollider) {
    r.Field("Baby", &RazorCollider::Baby);
}
CC_REGISTER_COMPONENT(ShowerCollider) {
    // Start sets counter back to 0, so a value stored in this field does not last past the start.
    r.Field("counter", &ShowerCollider::counter)
        .Field("WaterP", &ShowerCollider::WaterP)
        .Field("bubles", &ShowerCollider::bubles);
}
CC_REGISTER_COMPONENT(TowelCollider) {}

namespace {
// Hiding by alpha leaves the object active. Named looks up active objects only, so an arrow that
// was switched off instead could not be found and shown again by name.
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr cc::Color kShown{1, 1, 1, 1};

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

cc::Object* Named(const char* name) {
    return Rt().world().Find(name);
}

void PlayUnlessPlaying(const char* name) {
    if (cc::Object* o = Named(name); o && o->sound && !Rt().audio().IsPlaying(*o)) Rt().audio().Play(*o);
}
void StopIfPlaying(const char* name) {
    if (cc::Object* o = Named(name); o && o->sound && Rt().audio().IsPlaying(*o)) Rt().audio().Stop(*o);
}
void SetChildActive(cc::Object& o, std::size_t i, bool on) {
    if (cc::Object* c = o.world().Get(o.Child(i))) c->SetActive(on);
}
}  // namespace

void SetColourOf(const char* name, cc::Color c) {
    cc::Object* o = Named(name);
    if (!o) return;
    if (o->sprite)
        o->sprite->color = c;
    else if (o->image)
        o->image->color = c;
}

// BathDrag -------------------------------------------------------------------------------------------

cc::Object* BathDrag::HintOf(const cc::Object& tool) {
    // No initial value is needed because the last branch returns before index is read. A new tool
    // name must set it in a branch of its own.
    std::size_t index;
    if (tool.name == "scanner" || tool.name == "towel")
        index = 0;
    else if (tool.name == "Soap")
        index = 1;
    else
        return nullptr;
    return tool.world().Get(tool.Child(index));
}

void BathDrag::Pressed(const cc::PointerEvent&) {
    if (cc::Object* hint = HintOf(object())) hint->SetActive(false);
}

void BathDrag::Released() {
    if (cc::Object* hint = HintOf(object())) hint->SetActive(true);
}

// ShowerDrag -----------------------------------------------------------------------------------------

void ShowerDrag::PressLook(bool held) {
    cc::Object& o = object();
    if (o.name == "shower") {
        // Child 1 goes the opposite way to the press: off while the shower is held, on again at
        // release.
        SetChildActive(o, 1, !held);
        if (o.canvas) o.canvas->sortingOrder = held ? kHeldLayer : kRestLayer;
    } else if (o.name == "WashingPowder") {
        SetColourOf("Arrow", held ? kShown : kHidden);
    }
}

void ShowerDrag::Abandoned() {
    // Puts back the layer only; child 1 stays as PressLook left it.
    if (object().name == "shower" && object().canvas) object().canvas->sortingOrder = kRestLayer;
}

// scanner --------------------------------------------------------------------------------------------

void scanner::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "scanner", other, "suit")) return;
    cc::Log("scanner collide");
    cc::Object& glass = object();
    // Without its shape the spot can start no further contact, so each spot opens the germs once.
    other.RemoveShape();
    kit::RetireTool<BathDrag>(glass);
    glass.Remove<ButtonEffect>();
    // A movement still running would pull the glass away from the position set below, so it is
    // stopped first. A spot with any other name leaves the glass where it touched.
    Rt().motion().StopPaths(glass);
    SetColourOf("Arrowmeg", kHidden);
    if (other.name == "rightbtn")
        glass.SetLocalPosition(kRight);
    else if (other.name == "leftbtn")
        glass.SetLocalPosition(kLeft);
    cc::Log("x positio" + std::to_string(glass.localPosition().x));
    if (BabyBath* bath = BabyBath::instance.get()) bath->GermsOpen();
}

// RazorCollider --------------------------------------------------------------------------------------

void RazorCollider::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "Soap", other, "Soap")) return;
    BabyBath* bath = BabyBath::instance.get();
    if (!bath) return;
    cc::Log("Soap collide");
    if (cc::Object* baby = Baby.get())
        if (auto* anim = baby->Get<cc::Animator>()) anim->Play("babysoap");
    const int soaped = kit::UncoverSoapSpot(other);
    cc::Log("soap Counter is" + std::to_string(soaped));
    // The cast keeps the division in floating point: 2 spots out of a totalsoap of 8 fill the bar
    // to 0.25. totalsoap must not be 0.
    bath->SoapFill = static_cast<float>(soaped) / bath->totalsoap;
    if (cc::Object* bar = bath->BarSoap.get(); bar && bar->image) bar->image->fillAmount = bath->SoapFill;
}

// ShowerCollider -------------------------------------------------------------------------------------

void ShowerCollider::OnContactEnd(cc::Object& other) {
    if (kit::Guard(object(), "shower", other, "Shower")) sweep_.Left(object());
}

void ShowerCollider::OnContactBegin(cc::Object& other) {
    // The guard comes first, so a contact with anything but the drops does not reach the gate.
    // OnContactEnd uses the same pair, which keeps the gate's entries and exits matched.
    if (!kit::Guard(object(), "shower", other, "Shower") || !sweep_.Entered(object())) return;
    BabyBath* bath = BabyBath::instance.get();
    if (!bath) return;
    cc::Log("Shower collide");
    cc::Object* bar = bath->BarShower.get();
    // Drops that start at 0.5 reach the limit after three sweeps, and the fourth takes the
    // finishing path below. That last sweep is not added to counter, which would then stand at 3.
    const kit::GradedWork wetting{.step = kStep, .limit = 1.0f, .alsoChild0 = true};
    if (kit::GradeStep(other, wetting, bar) == kit::Grade::Stepped) {
        if (cc::Object* water = WaterP.get(); water && water->particles) Rt().particles().Play(*water);
        PlayUnlessPlaying("ShowerSound");
        ++counter;
        cc::Log("counter" + std::to_string(counter));
        if (cc::Object* foam = bubles.get()) {
            // Each wetting sweep asks for this fade again. The target is the same, so foam that
            // has already faded stays hidden.
            Rt().motion().ColourSprite(*foam, kHidden, 1.29f);
            if (cc::Object* more = foam->world().Get(foam->Child(0)))
                Rt().motion().ColourSprite(*more, kHidden, 1.29f);
        }
        return;
    }
    // Fully wet: GradeStep has switched the drops' shape off; the shower is done for good.
    kit::RetireTool<ShowerDrag>(object());
    SetColourOf("Arrow", kHidden);
    SetColourOf("Arrow2", kHidden);
    // The drag component is already gone at this point, so the finger has no hold on the shower
    // when the bath takes it over.
    bath->ShowerBack();
    StopIfPlaying("ShowerSound");
}

// TowelCollider --------------------------------------------------------------------------------------

void TowelCollider::OnContactEnd(cc::Object& other) {
    if (kit::Guard(object(), "towel", other, "Shower")) sweep_.Left(object());
}

void TowelCollider::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "towel", other, "Shower") || !sweep_.Entered(object())) return;
    BabyBath* bath = BabyBath::instance.get();
    if (!bath) return;
    cc::Log("Towel collide");
    // The step is half the shower's, so taking off the same amount needs about twice as many
    // sweeps. Drops at 0.25 reach the limit after three sweeps, and the fourth retires the towel.
    const kit::GradedWork drying{.step = -kStep, .limit = 0.0f, .alsoChild0 = true};
    if (kit::GradeStep(other, drying, bath->BarTowel.get()) == kit::Grade::Stepped) {
        PlayUnlessPlaying("TowelSound");
        return;
    }
    // The type must be the drag component the tool really carries: BathDrag for the towel,
    // ShowerDrag for the shower.
    kit::RetireTool<BathDrag>(object());
    SetColourOf("Arrow", kHidden);
    bath->TowelBack();
    StopIfPlaying("TowelSound");
}

}  // namespace game
