/*
 * Turns the tools' contacts into progress for the spa controller. Each contact script first checks
 * what touched what, then the controller's stage, and only then changes the scene, updates the bar
 * and, at its limit, calls the Back method that closes the stage. The drag class adds only the
 * dryer's turning back to the shared tool behaviour.
 */
#include "activities/mother/hair_spa_tools.h"

#include "activities/mother/hair_spa.h"
#include "activities/mother/spa_tools.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(MomHairDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(ShampoColl) {
    r.Field("counter", &ShampoColl::counter).Field("barfill", &ShampoColl::barfill);
}
CC_REGISTER_COMPONENT(ShowerHair) {
    r.Field("WaterDrop", &ShowerHair::WaterDrop);
}
CC_REGISTER_COMPONENT(DryerColl) {
    r.Field("HairLeft", &DryerColl::HairLeft)
        .Field("HairRight", &DryerColl::HairRight)
        .Field("OldHair", &DryerColl::OldHair)
        .Field("WaterDrop", &DryerColl::WaterDrop);
}

namespace {
// Usable only while a runtime is current, as during contact callbacks.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
void Buzz() {
    if (Rt().services().vibration) Rt().services().vibration->Vibrate(50);
}
}  // namespace

void FaceTheHead(cc::Object& dryer, bool onTheLeft) {
    if (dryer.sprite) dryer.sprite->flipX = onTheLeft;
    // The blowing air is the dryer's child 1 with a sprite of its own, so it has to be flipped
    // along with the body.
    if (cc::Object* blowing = dryer.world().Get(dryer.Child(1)); blowing && blowing->sprite)
        blowing->sprite->flipX = onTheLeft;
}

void MomHairDrag::Released() {
    HintedTool::Released();
    // The class also serves the shampoo and the shower, so the name picks out the one tool that
    // turns.
    if (object().name == "Dryer") FaceTheHead(object(), false);
}

void MomHairDrag::Abandoned() {
    HintedTool::Abandoned();
    if (object().name == "Dryer") FaceTheHead(object(), false);
}

// ShampoColl -----------------------------------------------------------------------------------------

void ShampoColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "Shampo", other, "Soap")) return;
    MomHairSpa* spa = MomHairSpa::instance.get();
    // Tested before any effect: the pop that completes the count moves the stage on, so further
    // contacts in the same step stop here.
    if (!spa || spa->stage() != MomHairSpa::Stage::Shampoo) return;
    cc::Log("shampo");
    Buzz();
    // Bubbles can follow each other quickly; a sound still playing is left to run instead of being
    // started over.
    if (cc::Object* s = Rt().world().Find("ShampoSound"); s && s->sound && !Rt().audio().IsPlaying(*s))
        Rt().audio().Play(*s);
    kit::SetAlpha(other, 1);
    Rt().motion().Scale(other, {1, 1, 1}, kPop).Ease(cc::Easing::OutBounce);
    spa->MomPlays("MomHairSpa");
    // With its shape off the bubble cannot be counted twice. ShowerTime switches it on again for
    // rinsing.
    if (other.shape) other.shape->enabled = false;
    // The bar shows the bubbles popped before this one.
    barfill = static_cast<float>(counter) / MomHairSpa::kShampooBubbles;
    // The first pop sets 0/35 = 0 and the last 34/35, about 0.97; ShampoBack then empties the bar.
    spa->SetBarFill(barfill);
    ++counter;
    cc::Log("BubleOn");
    if (counter >= MomHairSpa::kShampooBubbles) {
        spa->ShampoBack();
        counter = 0;
    }
}

// ShowerHair -----------------------------------------------------------------------------------------

void ShowerHair::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "ShowerColl", other, "Soap")) return;
    MomHairSpa* spa = MomHairSpa::instance.get();
    if (!spa || spa->stage() != MomHairSpa::Stage::Shower) return;
    // A bubble that Rinse turns down adds neither to the count nor to the bar.
    if (!Rinse(other, WaterDrop.get())) return;
    int& rinsed = GameManager::Instance().showercounter;
    ++rinsed;
    // The count ends the stage, not the bar: 20 rinses already add 1.0, while the shower goes on
    // to 30.
    spa->SetBarFill(spa->BarFill() + 0.05f);
    if (rinsed >= MomHairSpa::kRinsed) spa->ShowerBack();
}

// DryerColl ------------------------------------------------------------------------------------------

void DryerColl::OnContactBegin(cc::Object& other) {
    if (object().name != "Dryer") return;
    const bool left = other.tag == "Left";
    if (!left && other.tag != "Right") return;
    MomHairSpa* spa = MomHairSpa::instance.get();
    if (!spa || spa->stage() != MomHairSpa::Stage::Dryer) return;
    Buzz();
    if (cc::Object* old = OldHair.get()) kit::SetAlpha(*old, 0);
    if (cc::Object* l = HairLeft.get()) l->SetActive(left);
    if (cc::Object* r = HairRight.get()) r->SetActive(!left);
    FaceTheHead(object(), left);
    cc::Object* wet = WaterDrop.get();
    // Only left passes lower the alpha, though both sides move the bar. From alpha 1, twelve left
    // passes leave 0.04 and the thirteenth takes it to zero or below, which ends the drying.
    if (left && wet) kit::SetAlpha(*wet, kit::Alpha(*wet) - kDry);
    spa->SetBarFill(spa->BarFill() + kDry);
    if (wet && kit::Alpha(*wet) <= 0) {
        cc::Log("done drying");
        spa->DryerBack();
    }
}

}  // namespace game
