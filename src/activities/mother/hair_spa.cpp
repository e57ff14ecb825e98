/*
 * Moves the mother's hair through shampoo, shower and dryer as a one-way chain whose position is
 * stage_. A contact script counts progress and calls the matching Back method; Leave then advances
 * stage_, and the end of the tool's glide calls the Time method that arms the next tool. In
 * between, stage_ holds a leaving value, so late contacts and repeated calls fail their stage
 * tests. The bar and the bubbles serve more than one stage, so each handover must leave them as
 * the next stage needs them.
 */
#include "activities/mother/hair_spa.h"

#include "activities/mother/hair_spa_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "kit/hinted_tool.h"
#include "kit/remarks.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<MomHairSpa> MomHairSpa::instance;

CC_REGISTER_COMPONENT(MomHairSpa) {
    kit::RegisterFeedback(r);
    r.Field("Shampo", &MomHairSpa::Shampo)
        .Field("Shower", &MomHairSpa::Shower)
        .Field("Dryer", &MomHairSpa::Dryer)
        .Field("Bubbles", &MomHairSpa::Bubbles)
        .Field("BarBg", &MomHairSpa::BarBg)
        .Field("Bar", &MomHairSpa::Bar)
        .Field("Mom", &MomHairSpa::Mom)
        .Field("NextbtnImage", &MomHairSpa::NextbtnImage)
        .Field("StarsClick", &MomHairSpa::StarsClick)
        .Field("MomExp", &MomHairSpa::MomExp)
        .Field("starstext", &MomHairSpa::starstext)
        .Field("NextCount", &MomHairSpa::NextCount)
        .Op("ShampoBack", &MomHairSpa::ShampoBack)
        .Op("ShowerTime", &MomHairSpa::ShowerTime)
        .Op("ShowerBack", &MomHairSpa::ShowerBack)
        .Op("DryerTime", &MomHairSpa::DryerTime)
        .Op("DryerBack", &MomHairSpa::DryerBack)
        .Op("NextBtn", &MomHairSpa::NextBtn)
        .Op("Home", &MomHairSpa::Home);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr float kGlide = 0.5f;
constexpr cc::Vec3 kToolRest{0, 0, 0};  // each tool's place on the shelf is its holder's origin

// Entries that do not resolve to an object are skipped. The parameter is a plain function pointer,
// so only lambdas without captures can be passed.
void SetBubbles(const std::vector<cc::ObjectRef>& bubbles, void (*fn)(cc::Object&)) {
    for (const cc::ObjectRef& b : bubbles)
        if (cc::Object* o = b.get()) fn(*o);
}
}  // namespace

void MomHairSpa::Start() {
    instance = this;
    stage_ = Stage::Shampoo;
    NextCount = 0;
    // The rinse count lives in the GameManager, not in this scene, and ShowerHair adds to it.
    // Without this reset a second visit would start from the old count and end the shower early.
    GameManager::Instance().showercounter = 0;
    StartSequence(kit::Remarks(MomExp, 3));
    ads::StartBanner(*this, "MomHairSpa");
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

std::vector<std::string> MomHairSpa::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    kit::NeedObject(Shampo, "Shampo", "Shampo", out);
    kit::NeedObject(Shower, "Shower", "Shower", out);
    kit::NeedObject(Dryer, "Dryer", "Dryer", out);
    // A popped bubble loses its touch shape, so 35 pops need 35 different bubbles; with fewer in
    // the list the shampoo could not end.
    kit::NeedCount(Bubbles, "Bubbles", "Soap", kShampooBubbles, out);
    // Drying ends only on the left: a scene without both zones could never finish or never swing back.
    bool left = false, right = false;
    world().ForEach([&](const cc::Object& o) {
        // A zone counts only with a shape, since the dryer notices it through contact; the tag
        // alone is not enough.
        left = left || (o.tag == "Left" && o.shape);
        right = right || (o.tag == "Right" && o.shape);
    });
    if (!left || !right) out.push_back("the dryer needs a \"Left\" and a \"Right\" zone with a touch shape");
    kit::NeedNamed(world(), {"ShampoSound", "ShowerSound", "DryerSound", "DragSound"}, out);
    return out;
}

void MomHairSpa::OnDestroy() {
    // Cleared only while it still points here, so a controller that has since taken the handle
    // keeps it.
    if (instance.get() == this) instance.reset();
}

float MomHairSpa::BarFill() const {
    return kit::FillOf(Bar);
}

void MomHairSpa::SetBarFill(float f) {
    kit::SetFill(Bar, f);
}

void MomHairSpa::MomPlays(const char* state) {
    if (cc::Object* m = Mom.get())
        if (auto* anim = m->Get<cc::Animator>()) anim->Play(state);
}

bool MomHairSpa::Leave(Stage from, const char* momState) {
    if (stage_ != from) return false;
    // Relies on the enum order: each working stage is directly followed by its leaving stage, so
    // Shampoo (0) becomes ShampooLeaving (1) and Dryer (4) becomes DryerLeaving (5). A new stage
    // must be added as such a pair.
    stage_ = static_cast<Stage>(static_cast<int>(from) + 1);
    StageFeedback();
    kit::SetActive(BarBg, false);
    SetBarFill(0);
    MomPlays(momState);
    kit::PlayRandomSound(MomExp, 3);  // a remark
    return true;
}

// Shampoo ---------------------------------------------------------------------------------------------

void MomHairSpa::ShampoBack() {
    if (!Leave(Stage::Shampoo, "MomHappy2")) return;
    cc::Log("DoneShampo");
    kit::SetActive(BarBg, true);  // the bar stays up from the shampoo into the shower
    // Bubbles the shampoo missed show as fully as the rest.
    SetBubbles(Bubbles, [](cc::Object& b) {
        // A bubble may be drawn by a sprite or by an image, so both are set when present.
        if (b.sprite) b.sprite->color = {1, 1, 1, 1};
        if (b.image) b.image->color = {1, 1, 1, 1};
    });
    kit::PutAwayAndGlide<MomHairDrag>(*this, Shampo.get(), kit::LookOf(kHairLooks, "Shampo"), 0, kToolRest,
                                      kGlide, [this] { ShowerTime(); });
}

// Shower ----------------------------------------------------------------------------------------------

void MomHairSpa::ShowerTime() {
    // Only the value set by Leave lets the shower begin, so a second call cannot arm it again.
    if (stage_ != Stage::ShampooLeaving) return;
    stage_ = Stage::Shower;
    // Popping switched these shapes off one by one; the shower needs them back on, or its contacts
    // with the foam would not be reported.
    SetBubbles(Bubbles, [](cc::Object& b) {
        if (b.shape) b.shape->enabled = true;
    });
    kit::SetActive(BarBg, true);
    kit::Arm<MomHairDrag>(Shower.get());
}

void MomHairSpa::ShowerBack() {
    if (!Leave(Stage::Shower, "MomHappy2")) return;
    cc::Log("DoneShower");
    // Rinsing ends at 30 of the 35 bubbles, so the ones not yet rinsed are hidden here.
    SetBubbles(Bubbles, [](cc::Object& b) { b.SetActive(false); });
    kit::PutAwayAndGlide<MomHairDrag>(*this, Shower.get(), kit::LookOf(kHairLooks, "Shower"), 0, kToolRest,
                                      kGlide, [this] { DryerTime(); });
}

// Dryer -----------------------------------------------------------------------------------------------

void MomHairSpa::DryerTime() {
    if (stage_ != Stage::ShowerLeaving) return;
    stage_ = Stage::Dryer;
    kit::SetActive(BarBg, true);
    kit::Arm<MomHairDrag>(Dryer.get());
}

void MomHairSpa::DryerBack() {
    if (!Leave(Stage::Dryer, "MomHappy")) return;
    // The button shows at once, while the reward screen waits for the dryer to finish its glide.
    kit::SetActive(NextbtnImage, true);
    kit::PutAwayAndGlide<MomHairDrag>(*this, Dryer.get(), kit::LookOf(kHairLooks, "Dryer"), 0, kToolRest,
                                      kGlide, [this] {
                                          stage_ = Stage::End;
                                          kit::ShowRewardScreen(StarsClick);
                                      });
}

// The end ---------------------------------------------------------------------------------------------

void MomHairSpa::NextBtn() {
    ++NextCount;
    kit::LoadScene(kHub);
}

void MomHairSpa::Home() {
    kit::LoadScene(kHub);
}

void MomHairSpa::StageFeedback() {
    TaskPlay();
    ParticlesPlay();
    AppreciationPlay();
}

}  // namespace game
