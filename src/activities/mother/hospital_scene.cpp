/*
 * Runs the check-up as a chain of four numbered checks. CheckUpBtn brings a tool in and, when its
 * movement ends, arms it for dragging; the method that ends a check ticks it and either starts the
 * next one or enables its button. Btnint holds the current check, counted from 1, and the arming
 * methods and BtnTrue read it, while the lists are indexed from 0. Completion handlers carry the
 * chain forward, so a step begins only after the movement before it is over.
 */
#include "activities/mother/hospital_scene.h"

#include <string>

#include "activities/mother/hospital_tools.h"
#include "ads/adverts.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<HospitalScene> HospitalScene::instance;

CC_REGISTER_COMPONENT(HospitalScene) {
    kit::RegisterFeedback(r);
    r.Field("Mom", &HospitalScene::Mom)
        .Field("LightOn", &HospitalScene::LightOn)
        .Field("Meter", &HospitalScene::Meter)
        .Field("GelImage", &HospitalScene::GelImage)
        .Field("GelImage1", &HospitalScene::GelImage1)
        .Field("GelImage2", &HospitalScene::GelImage2)
        .Field("GelImage3", &HospitalScene::GelImage3)
        .Field("Scanner", &HospitalScene::Scanner)
        .Field("Next", &HospitalScene::Next)
        .Field("StarsClick", &HospitalScene::StarsClick)
        .Field("Barfill", &HospitalScene::Barfill)
        .Field("Scannerfill", &HospitalScene::Scannerfill)
        .Field("ChecingObjects", &HospitalScene::ChecingObjects)
        .Field("Tick", &HospitalScene::Tick)
        .Field("Btns", &HospitalScene::Btns)
        .Field("Shine", &HospitalScene::Shine)
        .Field("Bpvoice", &HospitalScene::Bpvoice)
        .Field("Temper", &HospitalScene::Temper)
        .Field("Tubevoice", &HospitalScene::Tubevoice)
        .Field("Scannervoice", &HospitalScene::Scannervoice)
        .Field("BpPhus", &HospitalScene::BpPhus)
        .Field("pump", &HospitalScene::pump)
        .Field("bprate", &HospitalScene::bprate)
        .Field("starstext", &HospitalScene::starstext)
        .Field("light", &HospitalScene::light)
        .Field("Bp", &HospitalScene::Bp)
        .Field("Btnint", &HospitalScene::Btnint)
        .Field("Gelint", &HospitalScene::Gelint)
        .Field("bpint", &HospitalScene::bpint);
    r.Op("CheckUpBtn", &HospitalScene::CheckUpBtn)
        .Op("BpPress", &HospitalScene::BpPress)
        .Op("OperatusOut", &HospitalScene::OperatusOut)
        .Op("ThermoOut", &HospitalScene::ThermoOut)
        .Op("gelout", &HospitalScene::gelout)
        .Op("GelClick", &HospitalScene::GelClick)
        .Op("BtnTrue", &HospitalScene::BtnTrue)
        .Op("CheckUpcomplete", &HospitalScene::CheckUpcomplete)
        .Op("WaitForEnd", &HospitalScene::WaitForEnd)
        .Op("Celebrate", &HospitalScene::Celebrate)
        .Op("NextBtn", &HospitalScene::NextBtn)
        .Op("LightOnOff", &HospitalScene::LightOnOff)
        .Op("Home", &HospitalScene::Home)
        .Op("DelayAdLoad", &HospitalScene::DelayAdLoad)
        .Op("DragAdd", &HospitalScene::DragAdd)
        .Op("DragAddTemp", &HospitalScene::DragAddTemp)
        .Op("DragAddTube", &HospitalScene::DragAddTube)
        .Op("DragAddOnScanner", &HospitalScene::DragAddOnScanner);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr const char* kDelivery = "DeliveryScene";
// Both colours are white and differ only in alpha, so tinting hides or shows a picture without
// deactivating its object.
constexpr cc::Color kShown{1, 1, 1, 1};
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr cc::Vec3 kToolGone{-314, -537, 0};
constexpr cc::Vec3 kMachineIn{-29, 38, 1};
constexpr cc::Vec3 kGelPictureScale{80, 80, 80};

/// Where each tool of the first three checks jumps to, then settles on the bedside table.
struct Arrival {
    float x;
};
// Indexed by check number minus one, so check 2 arrives at x 155. The fourth tool has no entry; it
// goes to kMachineIn.
constexpr Arrival kArrivals[3] = {{157}, {155}, {131}};

cc::Motion& Motion() {
    return cc::Runtime::Current()->motion();
}

using kit::At;
// A null parent gives a null child, so a list lookup can be passed straight in and one test at the
// end covers both.
cc::Object* ChildOf(cc::Object* o, std::size_t i) {
    return o ? o->world().Get(o->Child(i)) : nullptr;
}

void PlayFromStart(const cc::ObjectRef& source) {
    kit::PlaySound(source);
}

void StopSound(cc::Object* o) {
    if (o && o->sound) cc::Runtime::Current()->audio().Stop(*o);
}

cc::Animator* AnimatorOf(const cc::ObjectRef& o) {
    cc::Object* x = o.get();
    return x ? x->Get<cc::Animator>() : nullptr;
}

/// The touch shape a tool gets when it is armed: its drawn size, in its own units.
cc::Vec3 ToolBox(const cc::Object& o) {
    // Without a sprite, or with one of no size, the box falls back to one unit each way, so the
    // tool still gets a shape with some extent.
    if (o.sprite && o.sprite->size.x > 0 && o.sprite->size.y > 0)
        return {o.sprite->size.x, o.sprite->size.y, 1};
    return {1, 1, 1};
}
}  // namespace

// Start -----------------------------------------------------------------------------------------------

void HospitalScene::Start() {
    instance = this;
    ads::CountScene();
    light = kLightOff;
    Bp = 0;
    Btnint = 0;
    Gelint = 0;
    completing_ = false;
    // Must be cleared before CheckUpBtn(1) below; a bit left set would make that call return
    // without bringing in the cuff.
    broughtIn_ = 0;
    MomPlays("MomIdle");
    CheckUpBtn(1);
    ads::StartBanner(*this, "HospitalScene");
    StartCoinRefresh();
}

void HospitalScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void HospitalScene::StartCoinRefresh() {
    // Kept apart from Start because BpPress stops all sequences and has to start this one again.
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void HospitalScene::MomPlays(const char* state) {
    if (cc::Animator* anim = AnimatorOf(Mom)) anim->Play(state);
}

bool HospitalScene::GelChecked() const {
    // The check mark itself is the record that the gel check is over: mark 2 belongs to check 3.
    // With no mark there the answer is false.
    cc::Object* t = At(Tick, 2);
    return t && t->activeSelf();
}

void HospitalScene::TickOn(int n) {
    if (cc::Object* t = At(Tick, n)) t->SetActive(true);
}

// Bringing in a tool ----------------------------------------------------------------------------------

void HospitalScene::CheckUpBtn(int i) {
    // Stored before the early returns, so a repeated call still makes i the current check even
    // though it brings in no tool.
    Btnint = i;
    if (i < 1 || i > 4) return;
    // Each tool comes in once: the gel check can end by rubbing and by tapping, and only the first
    // of them brings the scanner.
    const unsigned bit = 1u << i;
    if (broughtIn_ & bit) return;
    // Bit 0 stays unused because checks count from 1: after checks 1 and 2 the mask is 2 + 4 = 6.
    broughtIn_ |= bit;
    const cc::ObjectRef* voices[] = {&Bpvoice, &Temper, &Tubevoice, &Scannervoice};
    PlayFromStart(*voices[i - 1]);
    cc::Object* tool = At(ChecingObjects, i - 1);
    if (!tool) {
        cc::LogWarning("hospital: there is no tool for check " + std::to_string(i));
        return;
    }
    if (i == 4) {
        // The machine slides in as one piece, but it is the separate Scanner probe that becomes
        // draggable afterwards.
        Motion().Move(*tool, kMachineIn, 0.8f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
            DragAddOnScanner();
        });
        return;
    }
    const float x = kArrivals[i - 1].x;
    // The handlers run later, when the tool may be gone, so they hold a reference and look the
    // object up again instead of keeping the raw pointer.
    cc::ObjectRef ref(tool);
    Motion()
        .LocalJump(*tool, cc::Vec3{x, 30, 1}, 0.125f, 1, 0.5f)
        .Ease(cc::Easing::Linear)
        .OnComplete(this, [this, ref, x, i] {
            cc::Object* t = ref.get();
            if (!t) return;
            Motion()
                .Move(*t, cc::Vec3{x, -207, 1}, 0.6f)
                .Ease(cc::Easing::Linear)
                .OnComplete(this, [this, ref, i] {
                    // The arming methods find their tool through Btnint, not through this i, so
                    // Btnint must still name the same check when the movement ends.
                    switch (i) {
                        case 1:
                            // The cuff's hint is its child 2 and is started by enabling its
                            // animator; the thermometer and the tube have theirs activated as
                            // whole objects.
                            if (cc::Object* hint = ChildOf(ref.get(), 2))
                                if (auto* anim = hint->Get<cc::Animator>()) anim->SetEnabled(true);
                            DragAdd();
                            break;
                        case 2:
                            DragAddTemp();
                            break;
                        default:
                            DragAddTube();
                            break;
                    }
                });
        });
}

void HospitalScene::ArmTool(int index) {
    cc::Object* tool = At(ChecingObjects, index);
    // The DragFood component doubles as the armed mark, so a second call adds nothing.
    if (!tool || tool->Get<DragFood>()) return;  // a tool is armed once
    kit::MakeTool<DragFood>(*tool, ToolBox(*tool));
}

void HospitalScene::DragAdd() {
    ArmTool(Btnint - 1);
}

void HospitalScene::DragAddTemp() {
    ArmTool(Btnint - 1);
    // The hint's place among the children differs by tool, 1 for the thermometer and 0 for the gel
    // tube, so reordering children in the scene breaks these lookups.
    if (cc::Object* hint = ChildOf(At(ChecingObjects, Btnint - 1), 1)) hint->SetActive(true);
}

void HospitalScene::DragAddTube() {
    ArmTool(Btnint - 1);
    if (cc::Object* hint = ChildOf(At(ChecingObjects, Btnint - 1), 0)) hint->SetActive(true);
}

void HospitalScene::DragAddOnScanner() {
    cc::Object* probe = Scanner.get();
    // Here ScannerDrag is the armed mark, as DragFood is for the other tools.
    if (!probe || probe->Get<ScannerDrag>()) return;
    probe->Add<ScannerDrag>();
    if (cc::Object* hint = ChildOf(probe, 1)) hint->SetActive(true);
}

// Blood pressure --------------------------------------------------------------------------------------

void HospitalScene::BpPress() {
    if (Bp >= kPumpPresses) return;  // the check is over; a stray binding changes nothing
    PlayFromStart(BpPhus);
    if (cc::Animator* anim = AnimatorOf(pump)) {
        anim->SetEnabled(true);
        anim->Reset();
    }
    ++Bp;
    // Every press starts a count of its own. The fourth one is stopped further down in this same
    // call, before its first wait is over, so it writes no value.
    StartSequence(BloodPressureCount());
    if (Bp != kPumpPresses) return;
    // The last press also passed through the enabling above, so the bulb's animator is switched
    // off only now, together with its arrow, button and sound.
    if (cc::Animator* anim = AnimatorOf(pump)) anim->SetEnabled(false);
    TintNamed("Arrow1", kHidden);
    if (cc::Object* p = pump.get(); p && p->button) p->button->interactable = false;
    StopSound(ChildOf(pump.get(), 0));
    // Every count still running ends here. The wallet label's refresh is one of them: it starts again,
    // so the label keeps following the coins the reward screen pays.
    StopAllSequences();
    StartCoinRefresh();
    // Comes after the stop, so that a sequence started by the closing feedback would not be ended
    // along with the counts.
    OperatusOut();
}

cc::Sequence HospitalScene::BloodPressureCount() {
    // Left to run, a count shows 40 after 0.5 s, 60 after 1 s, 90 after 1.5 s and 98 after 2 s,
    // then silences the pump.
    for (int value : {40, 60, 90, 98}) {
        co_await cc::Wait(0.5f);
        bpint = value;
        kit::SetText(bprate, std::to_string(value));
    }
    StopSound(BpPhus.get());
    co_await cc::Wait(0.5f);
}

void HospitalScene::OperatusOut() {
    // The counts that would have stopped this sound were ended by the last press, so it is stopped
    // here as well.
    StopSound(BpPhus.get());
    cc::Object* cuff = At(ChecingObjects, 0);
    StageFeedback();
    // The rest hangs on the cuff's movement: without a cuff the feedback plays, but no tick
    // appears and the next check does not start. Problems asks for all four tools for this reason.
    if (!cuff) return;
    // Tick and next check wait until the cuff has left, so the thermometer does not arrive while
    // it is still on its way out.
    Motion().Move(*cuff, kToolGone, 0.6f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        if (cc::Object* m = Meter.get())
            Motion().Scale(*m, cc::Vec3{0, 0, 0}, 0.8f).Ease(cc::Easing::OutBounce);
        TickOn(0);
        CheckUpBtn(2);
    });
}

// Temperature -----------------------------------------------------------------------------------------

void HospitalScene::ThermoOut() {
    StageFeedback();
    cc::Object* thermometer = At(ChecingObjects, 1);
    if (!thermometer) return;
    // Same handover as for the cuff, except that the mother also goes back to her idle state
    // before the tube is called in.
    Motion().Move(*thermometer, kToolGone, 0.6f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        MomPlays("MomIdle");
        TickOn(1);
        CheckUpBtn(3);
    });
}

// Gel -------------------------------------------------------------------------------------------------

void HospitalScene::gelout() {
    kit::SetActive(Barfill, false);
}

void HospitalScene::GelClick() {
    // Played before the test, so a tap outside the gel check is still heard although it changes
    // nothing.
    SoundsPlay();
    // The pad is there all along; it spreads gel only during the gel check, before it is ticked.
    if (Btnint != 3 || GelChecked()) return;
    // Holds the number of taps before this one: the first tap sees 0 and swaps GelImage for
    // GelImage1, the third sees 2 and brings GelImage3, and the fourth sees 3 and ends the check.
    const int taps = Gelint++;
    auto grow = [](const cc::ObjectRef& shown, const cc::ObjectRef& next) {
        // The old picture vanishes at once while the next one grows to full scale in its place.
        Tint(shown.get(), kHidden);
        if (cc::Object* n = next.get()) Motion().Scale(*n, kGelPictureScale, 0.4f).Ease(cc::Easing::Linear);
    };
    switch (taps) {
        case 0:
            grow(GelImage, GelImage1);
            break;
        case 1:
            grow(GelImage1, GelImage2);
            break;
        case 2:
            grow(GelImage2, GelImage3);
            break;
        case 3:
            TintNamed("Arrow3", kHidden);
            StageFeedback();
            // Lighting this mark makes GelChecked true, so later taps stop at the guard above. The
            // default case is reached only when there is no mark to light.
            TickOn(2);
            BtnTrue();
            break;
        default:
            break;
    }
}

void HospitalScene::BtnTrue() {
    // Btnint counts from 1 and the list from 0, so this is the button of the following check:
    // after the gel, Btnint 3 picks entry 3, the fourth button.
    cc::Object* button = At(Btns, Btnint);
    if (!button) {
        cc::LogWarning("hospital: no check button " + std::to_string(Btnint) + " to enable");
    } else {
        if (button->button) button->button->interactable = true;
        // Added only when absent, so enabling the same button again does not stack a second
        // effect.
        if (!button->Get<ButtonEffect>()) button->Add<ButtonEffect>();
    }
    if (cc::Object* shine = At(Shine, Btnint); shine && shine->image) shine->image->color = kShown;
}

// The end ---------------------------------------------------------------------------------------------

void HospitalScene::CheckUpcomplete() {
    if (completing_) return;  // the completion plays once
    // Set before the sequence starts, so a further call during its 3 s wait, directly or through
    // WaitForEnd, does not run the ending twice.
    completing_ = true;
    StartSequence(Completion());
}

cc::Sequence HospitalScene::Completion() {
    // The last tick shows immediately; the next button and the reward screen follow 3 s later.
    TickOn(3);
    co_await cc::Wait(3.0f);
    MomPlays("MomIdle");
    kit::SetActive(Next, true);
    kit::ShowRewardScreen(StarsClick);
    StageFeedback();
}

void HospitalScene::WaitForEnd() {
    CheckUpcomplete();
}

void HospitalScene::Celebrate() {
    CelebrationFeedback();
    // Leaves the celebration 2 s on screen before the move to the delivery.
    Invoke("NextBtn", 2.0f);
}

void HospitalScene::NextBtn() {
    SoundsPlay();
    kit::LoadScene(kDelivery);
    ads::Interstitial(kDelivery);
}

void HospitalScene::LightOnOff() {
    // A value that is neither kLightOn nor kLightOff would match no branch, and the press would
    // only make its sound. Start sets the light to off.
    SoundsPlay();
    // One branch per press: on when off, off when on.
    if (light == kLightOn) {
        kit::SetActive(LightOn, false);
        light = kLightOff;
    } else if (light == kLightOff) {
        kit::SetActive(LightOn, true);
        light = kLightOn;
    }
}

void HospitalScene::Home() {
    SoundsPlay();
    kit::LoadScene(kHub);
}

void HospitalScene::DelayAdLoad() {
    ads::ShowBanner();
}

std::vector<std::string> HospitalScene::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    if (ChecingObjects.size() != 4) out.push_back("HospitalScene: 'ChecingObjects' must list the four tools");
    // TickOn uses entries 0 to 3, one for each check.
    if (Tick.size() != 4) out.push_back("HospitalScene: 'Tick' must list four check marks");
    // More than four buttons are accepted, because BtnTrue only needs its index to exist.
    if (Btns.size() < 4) out.push_back("HospitalScene: 'Btns' must list the four check buttons");
    // The short-circuit matters: the name is read only when the probe exists, so a missing probe
    // and a misnamed one give the same message.
    if (cc::Object* probe = Scanner.get(); !probe || probe->name != "ScannerObj")
        out.push_back("HospitalScene: 'Scanner' must be the probe \"ScannerObj\"");
    return out;
}

}  // namespace game
