/*
 * Drives garments through a cycle of arrival, pressing and departure. DressCome slides one in and
 * arms the iron on completion; the components in ironing_tools do the pressing and call DressOut
 * when a garment is finished; DressOut disarms the iron, slides the garment away and schedules the
 * next DressCome. Whether IronDrag is attached to the iron is the state that joins these steps: it
 * marks a garment as waiting, and DressOut refuses to run without it. DressCounter, counted from
 * 1, selects the garment.
 */
#include "activities/home/ironing.h"

#include "activities/home/ironing_tools.h"
#include "ads/adverts.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<IronScene> IronScene::instance;

CC_REGISTER_COMPONENT(IronScene) {
    kit::RegisterFeedback(r);
    r.Field("Dresses", &IronScene::Dresses)
        .Field("Iron", &IronScene::Iron)
        .Field("ArrowPress", &IronScene::ArrowPress)
        .Field("shower", &IronScene::shower)
        .Field("ShowerSound", &IronScene::ShowerSound)
        .Field("PressSound", &IronScene::PressSound)
        .Field("StarsClick", &IronScene::StarsClick)
        .Field("Next", &IronScene::Next)
        .Field("starstext", &IronScene::starstext)
        .Field("DressCounter", &IronScene::DressCounter)
        .Field("NextCount", &IronScene::NextCount);
    // "NextBtn" and "DressCome" are also invoked by string further down, so a changed name here
    // has to be changed there too.
    r.Op("ShowerClick", &IronScene::ShowerClick)
        .Op("Home", &IronScene::Home)
        .Op("NextBtn", &IronScene::NextBtn)
        .Op("Celebrate", &IronScene::Celebrate)
        .Op("DelayAdLoad", &IronScene::DelayAdLoad)
        .Op("DressCome", &IronScene::DressCome)
        .Op("DressOut", &IronScene::DressOut);
}

namespace {
constexpr const char* kSelf = "IronScene";
constexpr const char* kHub = "SelectionScene";
constexpr const char* kFolding = "FoldingScene";
constexpr float kComeSeconds = 0.6f, kOutSeconds = 0.8f, kPauseSeconds = 1.3f;

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

void StopSound(const cc::ObjectRef& ref) {
    if (cc::Object* o = ref.get(); o && o->sound) Rt().audio().Stop(*o);
}

/// The bar every garment shares, held by the last pixel-pressed garment started.
void EmptyBar() {
    // Leaves the bar as it is when no pixel-pressed garment holds the handle.
    if (DrawablePressing* p = DrawablePressing::instance.get()) kit::SetFill(p->BarFill, 0);
}
}  // namespace

void IronScene::Start() {
    instance = this;
    // Has to be reset before the call below, which raises it to 1 at once and uses it to pick the
    // first garment.
    DressCounter = 0;
    DressCome();
    NextCount = 0;
    ads::CountScene();
    ads::Interstitial(kSelf);
    ads::StartBanner(*this, kSelf);
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void IronScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void IronScene::DelayAdLoad() {
    ads::ShowBanner();
}

// The chain ------------------------------------------------------------------------------------------

void IronScene::DressCome() {
    SoundsPlay();
    ++DressCounter;
    // With five garments this is the sixth call, made after the last one has slid out.
    if (DressCounter > kDresses) {
        StopSound(PressSound);
        if (cc::Object* arrow = ArrowPress.get()) {
            arrow->SetActive(false);
            // IronDrag::Released switches this arrow back on; at zero scale it stays invisible
            // even if that happens now.
            arrow->SetLocalScale({0, 0, 0});
        }
        CelebrationFeedback();
        kit::ShowRewardScreen(StarsClick);
        return;
    }
    // The counter was raised just above, so the index is at least 0, and a list that is too short
    // gives null instead of a read past its end.
    cc::Object* dress =
        DressCounter - 1 < static_cast<int>(Dresses.size()) ? Dresses[DressCounter - 1].get() : nullptr;
    // Without a garment the iron is not armed and no move completes, so the chain rests here.
    if (!dress) {
        cc::LogWarning(std::string("IronScene: garment ")
                           .append(std::to_string(DressCounter))
                           .append(" is not in the scene"));
        return;
    }
    Rt().motion().Move(*dress, kOnBoard, kComeSeconds).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        // Arming waits for the arrival because DressOut accepts any garment under an armed iron,
        // even one still sliding in.
        ArmIron();
        EmptyBar();
        kit::SetActive(ArrowPress, true);
    });
}

void IronScene::ArmIron() {
    cc::Object* iron = Iron.get();
    // An attached IronDrag means the iron is armed already; returning here keeps a second call
    // from sending it home in the middle of a stroke.
    if (!iron || iron->Get<IronDrag>()) return;
    if (iron->shape) iron->shape->enabled = true;
    iron->SetLocalPosition(kIronHome);
    kit::AddOnce<IronDrag>(*iron);
}

void IronScene::DisarmIron() {
    cc::Object* iron = Iron.get();
    if (!iron) return;
    if (iron->shape) iron->shape->enabled = false;
    iron->SetLocalPosition(kIronHome);
    // Removing the component is what makes a repeated DressOut for the same garment fall into its
    // guard.
    iron->Remove<IronDrag>();
}

void IronScene::DressOut() {
    cc::Object* iron = Iron.get();
    // Only a garment that waits under an armed iron can be finished, and only once.
    if (!iron || !iron->Get<IronDrag>() || DressCounter < 1 || DressCounter > kDresses ||
        DressCounter > static_cast<int>(Dresses.size())) {
        cc::Log("IronScene: no garment is being ironed; DressOut ignored");
        return;
    }
    if (DressCounter == 2) kit::SetActive(Next, true);
    kit::SetActive(ArrowPress, false);
    EmptyBar();
    // Done before the garment is looked up, so the iron is put away even when the garment itself
    // has gone.
    DisarmIron();
    StopSound(PressSound);
    cc::Object* dress = Dresses[DressCounter - 1].get();
    if (!dress) return;
    Rt().motion().Move(*dress, kGone, kOutSeconds).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        // From DressOut until the next garment lies on the board it takes 0.8 s out, 1.3 s of
        // pause and 0.6 s in, 2.7 s in all. DressCounter still names the departed garment until
        // the pause ends.
        Invoke("DressCome", kPauseSeconds);
        CelebrationFeedback();
    });
}

// Buttons --------------------------------------------------------------------------------------------

void IronScene::ShowerClick() {
    SoundsPlay();
    kit::PlayParticles(shower);
}

void IronScene::Home() {
    kit::LoadScene(kHub);
}

void IronScene::NextBtn() {
    ++NextCount;
    kit::LoadScene(kFolding);
}

void IronScene::Celebrate() {
    CelebrationFeedback();
    // Goes through the registered op name, so the folding scene loads 2 s after the celebration
    // starts.
    Invoke("NextBtn", 2.0f);
}

// Scene data ------------------------------------------------------------------------------------------

std::vector<std::string> IronScene::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    if (Dresses.size() != static_cast<std::size_t>(kDresses))
        out.push_back(std::string("'Dresses' lists ")
                          .append(std::to_string(Dresses.size()))
                          .append(" garments; ironing brings exactly 5"));
    for (std::size_t i = 0; i < Dresses.size(); ++i) {
        const cc::Object* d = Dresses[i].get();
        if (!d) {
            // Entries are counted from 0 here: entry 0 is the garment that DressCounter calls 1.
            out.push_back(std::string("'Dresses' entry ").append(std::to_string(i)).append(" is not set"));
            continue;
        }
        // A garment is pressed by its pixels or by fading its crumple overlay: without either it never ends.
        bool overlay = false;
        // Looks for what DressColl::Pressing accepts: the "suit" tag and a touch shape, whose
        // enabled flag also serves there as the mark for unfinished.
        for (cc::ObjectId c : d->children())
            if (const cc::Object* o = world().Get(c); o && o->tag == "suit" && o->shape) overlay = true;
        if (!d->Get<DrawablePressing>() && !overlay)
            out.push_back("garment '" + d->name +
                          "' has neither a DrawablePressing nor a crumple overlay (a child tagged 'suit' "
                          "with a touch shape)");
    }
    kit::NeedObject(Iron, "Iron", "Iron", out);
    if (const cc::Object* iron = Iron.get()) {
        if (!iron->shape) out.push_back("'Iron' has no touch shape (arming the iron enables it)");
        // The list is tested for being empty before it is indexed. Child 0 is where IronDrag finds
        // the steam that it starts and stops.
        const cc::Object* steam = iron->children().empty() ? nullptr : world().Get(iron->children()[0]);
        if (!steam || !steam->particles) out.push_back("'Iron' needs its steam effect as child 0");
    }
    kit::NeedObject(ArrowPress, "ArrowPress", "ArrowPress", out);
    kit::NeedObject(Next, "Next", "Next", out);
    if (!StarsClick.get()) out.push_back("'StarsClick' is not set (the reward screen)");
    return out;
}

}  // namespace game
