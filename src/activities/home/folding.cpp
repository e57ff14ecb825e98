/*
 * Takes garments one at a time round a loop of callbacks: DressCome moves one in, taps counted by
 * FoldingStart swap its pictures, and the last tap calls MovetoPosition, whose coroutine and jump
 * end by calling DressCome again. DressCounter, counted from 1, is the shared state that decides
 * which garment Current returns, while Foldingcounter restarts with each garment. Since a step
 * starts the next only on completion, a missing garment or folded picture ends the chain where it
 * stands. Problems looks for such gaps in the scene data.
 */
#include "activities/home/folding.h"

#include "ads/adverts.h"
#include "kit/feedback.h"
#include "kit/scene_checks.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<FoldingScene> FoldingScene::instance;

CC_REGISTER_COMPONENT(FoldingScene) {
    kit::RegisterFeedback(r);
    r.Field("Dresses", &FoldingScene::Dresses)
        .Field("Folded", &FoldingScene::Folded)
        .Field("Arrow", &FoldingScene::Arrow)
        .Field("Next", &FoldingScene::Next)
        .Field("StarsClick", &FoldingScene::StarsClick)
        .Field("starstext", &FoldingScene::starstext)
        .Field("DressCounter", &FoldingScene::DressCounter)
        .Field("Foldingcounter", &FoldingScene::Foldingcounter)
        .Field("NextCount", &FoldingScene::NextCount);
    r.Op("FoldingStart", &FoldingScene::FoldingStart)
        .Op("Home", &FoldingScene::Home)
        .Op("NextBtn", &FoldingScene::NextBtn)
        .Op("NextBtnAfter2star", &FoldingScene::NextBtnAfter2star)
        .Op("Celebrate", &FoldingScene::Celebrate)
        .Op("DelayAdLoad", &FoldingScene::DelayAdLoad)
        .Op("DressCome", &FoldingScene::DressCome)
        .Op("MovetoPosition", &FoldingScene::MovetoPosition);
}

namespace {
constexpr const char* kSelf = "FoldingScene";
constexpr const char* kHub = "SelectionScene";
constexpr float kComeSeconds = 0.5f;

// Callable only while a runtime is current, since the pointer is dereferenced as it comes.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

// Passing null through lets lookups be nested, such as child 0 of child 0, without a check at each
// level.
cc::Object* ChildOf(const cc::Object* o, std::size_t i) {
    return o ? Rt().world().Get(o->Child(i)) : nullptr;
}

/// Shows (alpha 1) or hides (alpha 0) an object's picture; nothing when it is gone.
void Show(cc::Object* o, bool on) {
    // Only the tint changes, so the object stays active and its children can still be seen while
    // it is invisible. FoldingStart depends on this when it hides a half and shows that half's
    // child.
    kit::Tint(o, {1, 1, 1, on ? 1.0f : 0.0f});
}
}  // namespace

void FoldingScene::Start() {
    instance = this;
    // Must be 0 before DressCome runs, which raises it to 1 and so brings in Dresses[0].
    DressCounter = 0;
    Foldingcounter = 0;
    NextCount = 0;
    DressCome();
    ads::CountScene();
    ads::StartBanner(*this, kSelf);
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void FoldingScene::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void FoldingScene::DelayAdLoad() {
    ads::ShowBanner();
}

cc::Object* FoldingScene::Current() const {
    // Outside 1 … size there is no current garment: with four garments, both 0 before the first
    // arrival and 5 after the last one give null.
    if (DressCounter < 1 || DressCounter > static_cast<int>(Dresses.size())) return nullptr;
    return Dresses[static_cast<std::size_t>(DressCounter) - 1].get();
}

void FoldingScene::DressCome() {
    ++DressCounter;
    // The counter has just been raised, so with four garments it is the fifth call that ends up
    // here.
    if (DressCounter > kDresses) {
        cc::Log("Fold Done");
        CelebrationFeedback();
        kit::ShowRewardScreen(StarsClick);
        return;
    }
    Foldingcounter = 0;
    cc::Object* g = Current();
    // No move is started, so no completion follows and the chain stops at this garment.
    if (!g) {
        cc::LogWarning(std::string("FoldingScene: garment ")
                           .append(std::to_string(DressCounter))
                           .append(" is not in the scene"));
        return;
    }
    Rt().motion().Move(*g, kOnTable, kComeSeconds).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        kit::SetActive(Arrow, true);
    });
}

void FoldingScene::FoldingStart() {
    SoundsPlay();
    ++Foldingcounter;
    cc::Object* g = Current();
    if (!g) return;
    cc::Object* first = ChildOf(g, 0);
    cc::Object* second = ChildOf(g, 1);
    switch (Foldingcounter) {
        case 1:
            // Taps 1 and 2 each trade one half for its folded look, tap 3 clears both folded
            // looks, and tap 4 trades the garment's own picture for the whole folded one. A
            // missing child is skipped without holding up the count.
            Show(first, false);
            Show(ChildOf(first, 0), true);
            break;
        case 2:
            Show(second, false);
            Show(ChildOf(second, 0), true);
            break;
        case 3:
            Show(ChildOf(first, 0), false);
            Show(ChildOf(second, 0), false);
            break;
        case kTaps:
            kit::SetActive(Arrow, false);
            Show(g, false);
            Show(ChildOf(g, 2), true);
            // MovetoPosition should run once per garment, because each run ends in another
            // DressCome; switching the button off keeps late taps away from a garment that is
            // leaving.
            if (g->button) g->button->interactable = false;
            MovetoPosition();
            break;
        default:
            break;  // the button is off by now: only the click
    }
}

void FoldingScene::MovetoPosition() {
    if (DressCounter == 3) kit::SetActive(Next, true);
    cc::Object* whole = ChildOf(Current(), 2);
    if (!whole) return;
    StartSequence(Hop(whole, DressCounter));
}

// Both arguments are copies because the coroutine outlives the call that started it. The reference
// is resolved again after the wait, and if the picture has gone by then the chain ends.
cc::Sequence FoldingScene::Hop(cc::ObjectRef whole, int n) {
    co_await cc::Wait(kHopDelay);
    cc::Object* w = whole.get();
    if (!w) co_return;
    Rt().motion()
        .LocalJump(*w, kPile, kHopPower, 1, kHopSeconds)
        .Ease(cc::Easing::Linear)
        .OnComplete(this, [this, whole, n] {
            // n was fixed when the hop began and is at least 1, since Current had found a garment.
            // For n = 2 the place Folded[1] appears. A short list only skips the pile picture; the
            // chain goes on.
            if (n - 1 < static_cast<int>(Folded.size()))
                kit::SetActive(Folded[static_cast<std::size_t>(n) - 1], true);
            Show(whole.get(), false);
            CelebrationFeedback();
            // Comes last because it raises DressCounter and may open the reward screen, so the
            // landed garment has to be dealt with first.
            DressCome();
        });
}

void FoldingScene::Home() {
    kit::LoadScene(kHub);
}

void FoldingScene::NextBtn() {
    ++NextCount;
    kit::LoadScene(kHub);
}

void FoldingScene::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void FoldingScene::Celebrate() {
    CelebrationFeedback();
    // The string has to match the name the op is registered under. The hub loads 2 s after the
    // celebration starts.
    Invoke("NextBtn", 2.0f);
}

std::vector<std::string> FoldingScene::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // The test follows kDresses, but the 4 in this message and the next is plain text and has to
    // be edited along with it.
    if (Dresses.size() != static_cast<std::size_t>(kDresses))
        out.push_back(std::string("'Dresses' lists ")
                          .append(std::to_string(Dresses.size()))
                          .append(" garments; folding brings exactly 4"));
    if (Folded.size() != static_cast<std::size_t>(kDresses))
        out.push_back(std::string("'Folded' lists ")
                          .append(std::to_string(Folded.size()))
                          .append(" places on the pile; it takes 4"));
    for (const auto& ref : Dresses) {
        const cc::Object* g = ref.get();
        if (!g) {
            out.push_back("a 'Dresses' entry is not set");
            continue;
        }
        const cc::Object* a = ChildOf(g, 0);
        const cc::Object* b = ChildOf(g, 1);
        if (!g->button) out.push_back("garment '" + g->name + "' has no button (its taps fold it)");
        // Mirrors the children that FoldingStart and MovetoPosition look up. Those methods skip a
        // missing child without a message, and without child 2 the garment would never hop.
        if (!a || !b || !ChildOf(g, 2) || !ChildOf(a, 0) || !ChildOf(b, 0))
            out.push_back("garment '" + g->name +
                          "' needs two halves (children 0 and 1, each with its folded look as child 0) and "
                          "its folded picture (child 2)");
    }
    kit::NeedObject(Arrow, "Arrow", "Arrow", out);
    kit::NeedObject(Next, "Next", "Next", out);
    if (!StarsClick.get()) out.push_back("'StarsClick' is not set (the reward screen)");
    return out;
}

}  // namespace game
