/*
 * Runs the mother's bath as a chain of stages: soap, shower, towel, then the reward. Each tool has
 * a Time method that arms it and a Back method that ends its stage, sends it gliding to its rest
 * and names the next step as the follow-up. The shared stage_ guards this order, because calls
 * that arrive in the wrong stage return without effect. The two face slices run beside the chain
 * with their own counter, and the scene is left for the hair spa or the hub.
 */
#include "activities/mother/spa.h"

#include <string>

#include "activities/mother/spa_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/character.h"
#include "kit/feedback.h"
#include "kit/hinted_tool.h"
#include "kit/remarks.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

// Set in Start and cleared in OnDestroy, so it is empty before the spa has started and after it
// has gone.
cc::Handle<MomSpa> MomSpa::instance;

CC_REGISTER_COMPONENT(MomSpa) {
    kit::RegisterFeedback(r);
    r.Field("Soap", &MomSpa::Soap)
        .Field("Shower", &MomSpa::Shower)
        .Field("Towel", &MomSpa::Towel)
        .Field("SoapBubble", &MomSpa::SoapBubble)
        .Field("WaterDrop", &MomSpa::WaterDrop)
        .Field("BarBg", &MomSpa::BarBg)
        .Field("Bar", &MomSpa::Bar)
        .Field("MomSlice1", &MomSpa::MomSlice1)
        .Field("MomSlice2", &MomSpa::MomSlice2)
        .Field("Arrow1", &MomSpa::Arrow1)
        .Field("Arrow2", &MomSpa::Arrow2)
        .Field("NextbtnImage", &MomSpa::NextbtnImage)
        .Field("StarsClick", &MomSpa::StarsClick)
        .Field("MomExp", &MomSpa::MomExp)
        .Field("starstext", &MomSpa::starstext)
        .Field("Mom", &MomSpa::Mom)
        .Field("total", &MomSpa::total)
        .Field("Barfill", &MomSpa::Barfill)
        .Field("count", &MomSpa::count)
        .Op("SoapTime", &MomSpa::SoapTime)
        .Op("SoapBack", &MomSpa::SoapBack)
        .Op("ShowerTime", &MomSpa::ShowerTime)
        .Op("ShowerBack", &MomSpa::ShowerBack)
        .Op("TowelTime", &MomSpa::TowelTime)
        .Op("ToweBack", &MomSpa::ToweBack)
        .Op("sliceOut", &MomSpa::sliceOut)
        .Op("NextBtn", &MomSpa::NextBtn)
        .Op("HairspaTime", &MomSpa::HairspaTime)
        .Op("Home", &MomSpa::Home)
        .Op("DelayAdLoad", &MomSpa::DelayAdLoad)
        .Op("After1slice", &MomSpa::After1slice);
}

namespace {
constexpr const char* kHub = "SelectionScene";
// Used both as the scene to load and as the name handed to the interstitial, so the two cannot
// drift apart.
constexpr const char* kHairSpa = "MomHairSpa";
// Seconds for a tool's way back to its rest and for a face slice's way out.
constexpr float kGlide = 0.5f;

// Where each tool rests when its stage is over, in the scene's own units.
constexpr cc::Vec3 kSoapRest{-3, 27.5f, 0};
constexpr cc::Vec3 kShowerRest{11, -179, 0};
constexpr cc::Vec3 kTowelRest{303, -174, 0};
constexpr cc::Vec3 kSliceGone{-80, 702, 0};

cc::Motion& Motion() {
    return cc::Runtime::Current()->motion();
}

}  // namespace

// Start -----------------------------------------------------------------------------------------------

void MomSpa::Start() {
    GameManager& gm = GameManager::Instance();
    // The counters live in the game manager, which outlasts this scene, so a second visit would
    // otherwise begin with the old counts.
    gm.Soapcounter = 0;
    gm.showercounter = 0;
    instance = this;
    // Must be set before SoapTime below, which arms the soap only from this stage.
    stage_ = Stage::Start;
    count = 0;
    ads::FirstVisit("MomSpa");
    total = kSoapTotal;
    SoapTime();
    StartSequence(kit::Remarks(MomExp, 3));
    ads::StartBanner(*this, "MomSpa");
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

// Adds the spa's own needs to the base class's list: the three tools, the soap's masked spots, the
// bubbles and the named sounds and particles. WaterDrop is a single object, wrapped in a list so
// that the same count check serves it.
std::vector<std::string> MomSpa::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    kit::NeedObject(Soap, "Soap", "Soap", out);
    kit::NeedObject(Shower, "Shower", "Shower", out);
    kit::NeedObject(Towel, "Towel", "Towel", out);
    kit::NeedMaskedSpots(world(), "Soap", kSoapSpots, out);
    kit::NeedCount(SoapBubble, "SoapBubble", "Shower", kBubbles, out);
    kit::NeedCount({WaterDrop}, "WaterDrop", "water", 1, out);
    kit::NeedNamed(world(), {"Soapsound", "ShowerSound", "TowelSound", "DragSound", "SoapBuble"}, out);
    return out;
}

void MomSpa::OnDestroy() {
    // Clears the handle only if it still points here, so a spa that has started in the meantime
    // keeps its own entry.
    if (instance.get() == this) instance.reset();
}

float MomSpa::BarFill() const {
    return kit::FillOf(Bar);
}

void MomSpa::SetBarFill(float f) {
    kit::SetFill(Bar, f);
}

// Does nothing when the mother is absent or carries no Character, so the stages go on without her
// mood.
void MomSpa::MomMood(const char* mood) {
    if (cc::Object* m = Mom.get())
        if (auto* c = m->Get<Character>()) c->SetMood(mood);
}

// Ends a tool's stage once. The first SoapBack moves Soap to SoapLeaving and returns true; a
// second finds SoapLeaving, returns false and gives no second praise or glide.
bool MomSpa::Leave(Stage from, const char* mood) {
    if (stage_ != from) return false;
    // Relies on the enum listing each leaving stage directly after its tool's stage; a value
    // inserted between them would break the chain.
    stage_ = static_cast<Stage>(static_cast<int>(from) + 1);
    StageFeedback();
    MomMood(mood);
    // The bar is hidden and emptied here, so the next tool's Time method can simply show it again
    // at zero.
    kit::SetActive(BarBg, false);
    SetBarFill(0);
    return true;
}

// Soap ------------------------------------------------------------------------------------------------

void MomSpa::SoapTime() {
    // The soap is armed from the start; a later call (a face slice put in place) finds it armed already.
    if (stage_ != Stage::Start) return;
    // Moving the stage on before arming makes a repeated call return at the check above.
    stage_ = Stage::Soap;
    kit::Arm<MomSpaDrag>(Soap.get());
    kit::SetActive(BarBg, true);
}

void MomSpa::SoapBack() {
    if (!Leave(Stage::Soap, "happy")) return;
    // The foam stops bubbling with the soap gone (it loops for as long as the soap rubs).
    kit::StopParticlesOf("SoapBuble");
    // The shower is passed as the follow-up to the glide. Until it runs, the stage stays at
    // SoapLeaving, so neither tool's Back method has any effect in between.
    kit::PutAwayAndGlide<MomSpaDrag>(*this, Soap.get(), kit::LookOf(kSpaLooks, "Soap"), 0, kSoapRest, kGlide,
                                     [this] { ShowerTime(); });
}

// Shower ----------------------------------------------------------------------------------------------

void MomSpa::ShowerTime() {
    // Only the soap's end arms the shower: the face slices cannot start it out of turn or twice.
    if (stage_ != Stage::SoapLeaving) return;
    stage_ = Stage::Shower;
    kit::Arm<MomSpaDrag>(Shower.get());
    kit::SetActive(BarBg, true);
    // The water is shown now, but its shape is switched on only in TowelTime, when the towel's
    // turn comes.
    kit::SetActive(WaterDrop, true);
    // The bubbles' shapes are enabled only from this stage on; a bubble without a shape is passed
    // over.
    for (const cc::ObjectRef& b : SoapBubble)
        if (cc::Object* o = b.get(); o && o->shape) o->shape->enabled = true;
}

void MomSpa::ShowerBack() {
    if (!Leave(Stage::Shower, "laughing")) return;
    // Hides all the foam at once, so bubbles still showing at the end of the shower do not remain
    // for the towel.
    for (const cc::ObjectRef& b : SoapBubble) kit::SetActive(b, false);
    kit::PutAwayAndGlide<MomSpaDrag>(*this, Shower.get(), kit::LookOf(kSpaLooks, "Shower"), std::nullopt,
                                     kShowerRest, kGlide, [this] { TowelTime(); });
}

// Towel -----------------------------------------------------------------------------------------------

void MomSpa::TowelTime() {
    // Reached through the follow-up of ShowerBack; from any other stage it neither arms the towel
    // nor shows the bar.
    if (stage_ != Stage::ShowerLeaving) return;
    stage_ = Stage::Towel;
    if (cc::Object* w = WaterDrop.get(); w && w->shape) w->shape->enabled = true;
    kit::Arm<MomSpaDrag>(Towel.get());
    kit::SetActive(BarBg, true);
}

void MomSpa::ToweBack() {
    if (!Leave(Stage::Towel, "relieved")) return;
    kit::PutAwayAndGlide<MomSpaDrag>(*this, Towel.get(), kit::LookOf(kSpaLooks, "Towel"), std::nullopt,
                                     kTowelRest, kGlide, [this] {
                                         // The end, the next button and the reward wait for the
                                         // towel's follow-up. Leave has already set the mood to
                                         // relieved, so the mother turns happy only with this last
                                         // step.
                                         stage_ = Stage::End;
                                         MomMood("happy");
                                         kit::SetActive(NextbtnImage, true);
                                         kit::ShowRewardScreen(StarsClick);
                                     });
}

// Face slices -----------------------------------------------------------------------------------------

void MomSpa::sliceOut(int num) {
    SoundsPlay();
    ++count;
    // Only 1 and 2 have an arrow and a slice. Another number still plays the sound and adds to the
    // count, but hides and moves nothing.
    const cc::ObjectRef* arrow = num == 1 ? &Arrow1 : num == 2 ? &Arrow2 : nullptr;
    const cc::ObjectRef* slice = num == 1 ? &MomSlice1 : num == 2 ? &MomSlice2 : nullptr;
    if (arrow) kit::SetActive(*arrow, false);
    if (cc::Object* s = slice ? slice->get() : nullptr) {
        // The callback checks the reference again, since the slice may no longer exist when its
        // half second is over.
        cc::ObjectRef ref(s);
        Motion().Move(*s, kSliceGone, kGlide).Ease(cc::Easing::Linear).OnComplete(this, [ref] {
            if (cc::Object* o = ref.get()) o->SetActive(false);
        });
    }
    // The second slice only asks for the shower; while the soap is still in use ShowerTime returns
    // and the soap's own end starts it later.
    if (count == 2) ShowerTime();
}

// The end ---------------------------------------------------------------------------------------------

void MomSpa::NextBtn() {
    kit::LoadScene(kHairSpa);
    ads::Interstitial(kHairSpa);
}

// Goes to the same scene as NextBtn, but without the interstitial.
void MomSpa::HairspaTime() {
    kit::LoadScene(kHairSpa);
}

void MomSpa::Home() {
    kit::LoadScene(kHub);
}

void MomSpa::DelayAdLoad() {
    ads::ShowBanner();
}

// Feedback --------------------------------------------------------------------------------------------

void MomSpa::StageFeedback() {
    TaskPlay();
    ParticlesPlay();
    AppreciationPlay();
}

}  // namespace game
