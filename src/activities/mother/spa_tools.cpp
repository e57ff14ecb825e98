/*
 * Turns contacts between the held tools and the mother into progress through the spa chain. Each
 * handler filters the pair of objects, then looks up the running MomSpa; the soap, shower and
 * towel handlers also drop the contact unless their own stage is current. Progress goes to the
 * bar, and the contact that finishes a stage calls back into MomSpa to move the chain on. Placing
 * the second face slice is what starts the soap stage.
 */
#include "activities/mother/spa_tools.h"

#include <string>

#include "activities/mother/spa.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/soap_spots.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(MomSpaDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(SoapColl) {
    r.Field("SoapMasks", &SoapColl::SoapMasks);
}
CC_REGISTER_COMPONENT(ShowerColl) {
    r.Field("WaterDrop", &ShowerColl::WaterDrop);
}
CC_REGISTER_COMPONENT(TowelCol) {}
CC_REGISTER_COMPONENT(SliceColl) {}

namespace {
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Object* Named(const char* name) {
    return Rt().world().Find(name);
}
// Replaces the whole colour, so any tint is lost along with the old alpha.
void SetWhite(cc::Object& o, float alpha) {
    if (o.sprite) o.sprite->color = {1, 1, 1, alpha};
    if (o.image) o.image->color = {1, 1, 1, alpha};
}
void StopSound(const char* name) {
    if (cc::Object* s = Named(name); s && s->sound) Rt().audio().Stop(*s);
}
}  // namespace

// Alpha is tested before the fade, so the sweep that takes it below zero still answers false.
// Wetness can pass 1 in between: water at 1 goes to 1.5 on a fade and returns to 1 on the counted
// sweep.
bool Rinse(cc::Object& bubble, cc::Object* water) {
    const float alpha = kit::Alpha(bubble);
    if (alpha > 0) {
        SetWhite(bubble, alpha - kRinseFade);
        if (water) SetWhite(*water, kit::Alpha(*water) + kRinseWet);
        return false;
    }
    if (bubble.shape) bubble.shape->enabled = false;
    if (water) SetWhite(*water, 1);
    return true;
}

// SoapColl -------------------------------------------------------------------------------------------

void SoapColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "soapColl", other, "Soap")) return;
    MomSpa* spa = MomSpa::instance.get();
    if (!spa || spa->stage() != MomSpa::Stage::Soap) return;
    const int soaped = kit::UncoverSoapSpot(other);
    // The last needed spot gives 27 / 32 = 0.84375, so the stage ends before this fill reaches 1.
    spa->Barfill = static_cast<float>(soaped) / spa->total;
    spa->SetBarFill(spa->Barfill);
    if (soaped > MomSpa::kSoapSpots - 1) {
        if (cc::Object* masks = SoapMasks.get()) masks->SetActive(false);
        cc::Log("Done");
        spa->SoapBack();
    }
}

// ShowerColl -----------------------------------------------------------------------------------------

void ShowerColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "ShowerColl", other, "Shower")) return;
    MomSpa* spa = MomSpa::instance.get();
    if (!spa || spa->stage() != MomSpa::Stage::Shower) return;
    cc::Log(" Color.a == " + std::to_string(kit::Alpha(other)));
    if (!Rinse(other, WaterDrop.get())) return;
    // A reference, so the increment lands in the shared GameManager tally, which this handler does
    // not clear. Twenty counted bubbles at 0.05 each add up to one full bar.
    int& rinsed = GameManager::Instance().showercounter;
    ++rinsed;
    spa->SetBarFill(spa->BarFill() + 0.05f);
    if (rinsed >= MomSpa::kBubbles) {
        cc::Log("DoneShower");
        spa->ShowerBack();
    }
}

// TowelCol -------------------------------------------------------------------------------------------

void TowelCol::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "Towel", other, "water")) return;
    MomSpa* spa = MomSpa::instance.get();
    if (!spa || spa->stage() != MomSpa::Stage::Towel) return;
    cc::Log("Water Drop");
    const float alpha = kit::Alpha(other);
    // From alpha 1, five wipes bring it to about zero; the stage ends on a later contact that
    // already finds it at or below zero.
    if (alpha > 0) {
        SetWhite(other, alpha - kWipe);
        spa->SetBarFill(spa->BarFill() + kWipe);
        if (cc::Object* s = Named("TowelSound"); s && s->sound) Rt().audio().PlayFromStart(*s);
        return;
    }
    if (other.shape) other.shape->enabled = false;
    SetWhite(other, 0);
    spa->ToweBack();
    StopSound("TowelSound");
}

// SliceColl ------------------------------------------------------------------------------------------

void SliceColl::OnContactBegin(cc::Object& other) {
    // The roles are reversed here: the script sits on the face spot and `other` is the slice being
    // dragged.
    const std::string& spot = object().name;
    if ((spot != "Slice1Face" && spot != "Slice2Face") || other.tag != "Slice") return;
    MomSpa* spa = MomSpa::instance.get();
    if (!spa) return;
    kit::RetireTool<MomSpaDrag>(other);
    kit::ShowHint(other, false);
    other.SetActive(false);
    SetWhite(object(), 1);
    if (object().shape) object().shape->enabled = false;
    spa->TaskPlay();
    spa->AppreciationPlay();
    if (spot == "Slice2Face") spa->SoapTime();
}

}  // namespace game
