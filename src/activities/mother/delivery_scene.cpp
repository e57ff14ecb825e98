/*
 * Plays the birth as one timed chain that starts with a tap on the curtain. CurtainCLose locks the
 * curtain, slides it shut and starts Birth, which waits and then calls BabyCome. That swaps the
 * two mother objects and slides the curtain open again, and the end of that motion brings the next
 * button and the reward screen. The clock and the sounds begun in the first half are stopped in
 * the second.
 */
#include "activities/mother/delivery_scene.h"

#include "ads/adverts.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<DeliveryScene> DeliveryScene::instance;

CC_REGISTER_COMPONENT(DeliveryScene) {
    kit::RegisterFeedback(r);
    r.Field("Cutain", &DeliveryScene::Cutain)
        .Field("Arrow", &DeliveryScene::Arrow)
        .Field("Mom1", &DeliveryScene::Mom1)
        .Field("Mom2", &DeliveryScene::Mom2)
        .Field("clock", &DeliveryScene::clock)
        .Field("Next", &DeliveryScene::Next)
        .Field("StarsClick", &DeliveryScene::StarsClick)
        .Field("clocksound", &DeliveryScene::clocksound)
        .Field("Crying", &DeliveryScene::Crying)
        .Field("Boy", &DeliveryScene::Boy)
        .Field("BabyLaugh", &DeliveryScene::BabyLaugh)
        .Field("starstext", &DeliveryScene::starstext)
        .Field("NextCount", &DeliveryScene::NextCount);
    r.Op("CurtainCLose", &DeliveryScene::CurtainCLose)
        .Op("BabyCome", &DeliveryScene::BabyCome)
        .Op("NextBtn", &DeliveryScene::NextBtn)
        .Op("NextBtnAfter2star", &DeliveryScene::NextBtnAfter2star)
        .Op("Celebrate", &DeliveryScene::Celebrate)
        .Op("Home", &DeliveryScene::Home);
}

namespace {
constexpr const char* kHub = "SelectionScene";
// The two positions differ only in x, so the curtain slides 472 units sideways.
constexpr cc::Vec3 kCurtainClosed{-90, -345, 0};
constexpr cc::Vec3 kCurtainOpen{382, -345, 0};

// An empty reference or an object without a sound is ignored.
void Stop(const cc::ObjectRef& source) {
    if (cc::Object* o = source.get(); o && o->sound) cc::Runtime::Current()->audio().Stop(*o);
}
}  // namespace

void DeliveryScene::Start() {
    ads::ShowBanner();
    instance = this;
    NextCount = 0;
    ads::CountScene();
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void DeliveryScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void DeliveryScene::CurtainCLose() {
    cc::Object* curtain = Cutain.get();
    // The curtain works once. Its button is switched off, not greyed: the curtain keeps its colours.
    if (!curtain || (curtain->button && !curtain->button->enabled)) return;
    SoundsPlay();
    kit::SetActive(Arrow, false);
    // The guard at the top tests this flag, so a second tap returns early and cannot start another
    // Birth beside the first.
    if (curtain->button) curtain->button->enabled = false;
    cc::Runtime::Current()->motion().Move(*curtain, kCurtainClosed, 1.0f).Ease(cc::Easing::Linear);
    kit::SetActive(clock, true);
    kit::PlaySound(clocksound);
    StartSequence(Birth());
}

cc::Sequence DeliveryScene::Birth() {
    // Counted from the tap, the curtain is shut after 1 s, the crying starts at 3 s and BabyCome
    // runs at 7 s. The waits together must stay longer than the closing slide, or the mothers
    // would be swapped in view.
    co_await cc::Wait(3.0f);
    kit::PlaySound(Crying);
    co_await cc::Wait(4.0f);
    BabyCome();
}

void DeliveryScene::BabyCome() {
    Stop(clocksound);
    kit::SetActive(clock, false);
    Stop(Crying);
    CelebrationFeedback();
    kit::PlaySound(Boy);
    kit::SetActive(Mom1, false);
    kit::SetActive(Mom2, true);
    if (cc::Object* m = Mom2.get())
        if (auto* anim = m->Get<cc::Animator>()) anim->Play("Momwithbaby");
    cc::Object* curtain = Cutain.get();
    if (!curtain) return;
    cc::Runtime::Current()
        ->motion()
        .Move(*curtain, kCurtainOpen, 1.0f)
        .Ease(cc::Easing::Linear)
        .OnComplete(this, [this] {
            // These wait for the opening slide to finish, so they come about one second after the
            // mothers are swapped.
            kit::SetActive(Next, true);
            kit::PlaySound(BabyLaugh);
            kit::ShowRewardScreen(StarsClick);
        });
}

void DeliveryScene::NextBtn() {
    SoundsPlay();
    ++NextCount;
    kit::LoadScene(kHub);
}

void DeliveryScene::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void DeliveryScene::Celebrate() {
    CelebrationFeedback();
    // The delay leaves the celebration two seconds on screen before NextBtn loads the hub. The
    // string must match the name registered with Op.
    Invoke("NextBtn", 2.0f);
}

void DeliveryScene::Home() {
    SoundsPlay();
    kit::LoadScene(kHub);
}

std::vector<std::string> DeliveryScene::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // The button's enabled flag is what makes the curtain work once, so a curtain without a button
    // is reported as well as a missing one.
    if (cc::Object* c = Cutain.get(); !c || !c->button)
        out.push_back("DeliveryScene: 'Cutain' needs a button");
    if (cc::Object* m = Mom2.get(); !m || !m->Get<cc::Animator>())
        out.push_back("DeliveryScene: 'Mom2' needs an animation player");
    return out;
}

}  // namespace game
