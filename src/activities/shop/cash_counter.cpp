/*
 * Runs a timed round in which bank notes fall, are tapped and pay into GameManager's `cashamount`.
 * MiniGameCash starts one countdown and one spawner per kind of note as sequences, and the end of
 * the countdown stops them together. A tapped note's cashcollect finds the controller through
 * `instance`, destroys the note and hands over its kind for payment. The labels are rewritten from
 * the stored numbers every frame, so the other methods just change the numbers. Note names tie a
 * tapped note to the per-kind counters and decide whether the till animation plays.
 */
#include "activities/shop/cash_counter.h"

#include <array>
#include <string>

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<MiniGameCash> MiniGameCash::instance;

// The countdown value `s` is registered as scene data too, but Start overwrites whatever the scene
// loaded.
CC_REGISTER_COMPONENT(MiniGameCash) {
    kit::RegisterFeedback(r);
    r.Field("second", &MiniGameCash::second)
        .Field("s", &MiniGameCash::s)
        .Field("cash1", &MiniGameCash::cash1)
        .Field("cash2", &MiniGameCash::cash2)
        .Field("cash3", &MiniGameCash::cash3)
        .Field("Temp", &MiniGameCash::Temp)
        .Field("Temp2", &MiniGameCash::Temp2)
        .Field("Temp3", &MiniGameCash::Temp3)
        .Field("Arrows", &MiniGameCash::Arrows)
        .Field("box1", &MiniGameCash::box1)
        .Field("box2", &MiniGameCash::box2)
        .Field("box3", &MiniGameCash::box3)
        .Field("BoxCash1", &MiniGameCash::BoxCash1)
        .Field("BoxCash2", &MiniGameCash::BoxCash2)
        .Field("BoxCash3", &MiniGameCash::BoxCash3)
        .Field("Mom", &MiniGameCash::Mom)
        .Field("PopUp", &MiniGameCash::PopUp)
        .Field("AdsPrefb", &MiniGameCash::AdsPrefb)
        .Field("CashAmountCollected", &MiniGameCash::CashAmountCollected)
        .Field("NoteCoins", &MiniGameCash::NoteCoins)
        .Field("StarsShine", &MiniGameCash::StarsShine)
        .Field("clocksound", &MiniGameCash::clocksound)
        .Op("Home", &MiniGameCash::Home)
        .Op("NextBtn", &MiniGameCash::NextBtn)
        .Op("HomeMain", &MiniGameCash::HomeMain)
        .Op("DelayAdLoad", &MiniGameCash::DelayAdLoad);
}
// These fields share their names with the controller's note templates but hold the animation
// players. The operation names must stay equal to kCollectOps, which Problems compares with the
// button bindings.
CC_REGISTER_COMPONENT(cashcollect) {
    r.Field("cash1", &cashcollect::cash1)
        .Field("cash2", &cashcollect::cash2)
        .Field("cash3", &cashcollect::cash3)
        .Op("CashCollection", &cashcollect::CashCollection)
        .Op("CashCollection2", &cashcollect::CashCollection2)
        .Op("CashCollection3", &cashcollect::CashCollection3);
}
CC_REGISTER_COMPONENT(cashAnimss) {
    r.Op("Cash1True", &cashAnimss::Cash1True)
        .Op("Cash2True", &cashAnimss::Cash2True)
        .Op("Cash3True", &cashAnimss::Cash3True);
}

namespace {
// The scene name in kSelf and the object name in kNoteHolder happen to be the same text; one is
// for loading, the other for finding the notes' parent.
constexpr const char* kHub = "SelectionScene";
constexpr const char* kShop = "GroceryScene";
constexpr const char* kSelf = "MiniGameCash";
/// The object the falling notes are kept under.
constexpr const char* kNoteHolder = "MiniGameCash";

/// How each kind of note falls in: where it appears (world), and the waits of its spawner.
struct Spawn {
    float minX, maxX, y, z;
    float firstWait, thenWait;
};
// Indexed by kind minus one. The two waits add up to the spacing between notes: 1.0 s for kind 1,
// 1.2 s for kind 2 and 0.8 s for kind 3, each kind's first note coming after 0.4 s.
constexpr std::array<Spawn, 3> kSpawns{{
    {-2, 2, 5, 6, 0.4f, 0.6f},
    {-5, 5, 7, 7, 0.4f, 0.8f},
    {-6, 6, 7, 7, 0.4f, 0.4f},
}};
constexpr float kNoteScale = 1.5f;
constexpr float kFallTo = -1100;  // local y, in the holder's units
constexpr float kFallSeconds = 7.0f;

/// The animation trigger of each kind's fly-in.
constexpr std::array<const char*, 3> kTriggers{"cash1trigger1", "cash2trigger", "cash3trigger"};
/// The button operation each kind's template must call.
constexpr std::array<const char*, 3> kCollectOps{"CashCollection", "CashCollection2", "CashCollection3"};

// Returns a reference so that the spawner can increment the shared counter in place. Any kind
// other than 1 or 2 lands on the third counter.
int& NotesMade(int kind) {
    GameManager& gm = GameManager::Instance();
    return kind == 1 ? gm.cash1amount : kind == 2 ? gm.cash2amount : gm.cash3amount;
}

void Trigger(const cc::ObjectRef& player, const char* trigger) {
    if (cc::Object* o = player.get())
        if (auto* anim = o->Get<cc::Animator>()) anim->SetTrigger(trigger);
}
}  // namespace

int NoteValue(int kind) {
    switch (kind) {
        case 1:
            return 10;
        case 2:
            return 20;
        case 3:
            return 50;
        default:
            return 0;
    }
}

// For kind 2 and n = 7 this gives "moneymoney7". The number of repeats separates the kinds, so
// equal counters of two kinds still make different names.
std::string NoteName(int kind, int n) {
    std::string name;
    for (int i = 0; i < kind; ++i) name += "money";
    return name + std::to_string(n);
}

// Start and every frame -------------------------------------------------------------------------------

void MiniGameCash::Start() {
    // Set before the sequences start, because a tapped note reaches the controller through this
    // handle. `cashamount` is left alone, so another round adds to the money already earned.
    instance = this;
    s = kSteps;
    kit::SetText(second, kit::CoinText(s));
    StartSequence(Countdown());
    if (cc::Object* mom = Mom.get())
        if (auto* anim = mom->Get<cc::Animator>()) anim->Play("MomCashIdle");
    for (int kind = 1; kind <= 3; ++kind) StartSequence(Spawner(kind));
    // Counts this start; on the start that brings the counter to 2 the advert pop-up shows.
    if (ads::CashCounterAdDue()) kit::SetActive(AdsPrefb, true);
    ads::StartBanner(*this, kSelf);
}

void MiniGameCash::Update() {
    kit::SetText(CashAmountCollected, std::to_string(GameManager::Instance().cashamount));
    kit::SetText(second, kit::CoinText(s));
}

void MiniGameCash::OnDestroy() {
    // Playing again loads this same scene, so a newer controller may already own the handle;
    // clearing it without the check would disconnect that one.
    if (instance.get() == this) instance.reset();
}

// The countdown and the spawners ----------------------------------------------------------------------

cc::Sequence MiniGameCash::Countdown() {
    for (;;) {
        co_await cc::Wait(kStepSeconds);
        // The test follows the wait, so 0 stays on the label for a full step. From 15, fifteen
        // waits count down to 0 and the sixteenth ends the round, about 16 x 0.7 = 11.2 s after
        // the start.
        if (s <= 0) {
            TimeUp();  // stops this sequence too: nothing may follow
            co_return;
        }
        --s;
    }
}

// Stopping the sequences ends the spawning, but notes already created are not removed here.
void MiniGameCash::TimeUp() {
    s = 0;
    StopAllSequences();
    kit::SetActive(PopUp, true);
    if (cc::Object* clock = clocksound.get(); clock && clock->sound)
        cc::Runtime::Current()->audio().Stop(*clock);
}

// Loops until TimeUp stops it. The references point at the constant table and at this controller's
// own fields, so they stay valid across the waits while the controller lives.
cc::Sequence MiniGameCash::Spawner(int kind) {
    const Spawn& at = kSpawns[static_cast<std::size_t>(kind - 1)];
    const cc::ObjectRef& tmpl = kind == 1 ? cash1 : kind == 2 ? cash2 : cash3;
    cc::ObjectRef& last = kind == 1 ? Temp : kind == 2 ? Temp2 : Temp3;
    for (;;) {
        co_await cc::Wait(at.firstWait);
        cc::Runtime& rt = *cc::Runtime::Current();
        cc::Object* original = tmpl.get();
        cc::Object* holder = rt.world().Find(kNoteHolder);
        // With no template or holder this turn creates nothing and uses up no number, but the loop
        // keeps its rhythm and tries again next time.
        if (original && holder) {
            float x = rt.random().Range(at.minX, at.maxX);
            cc::Object& note = rt.world().Instantiate(*original, {x, at.y, at.z}, holder->id());
            // Incremented before naming, so the newest note's name carries the counter's current
            // value; cashcollect::Collect depends on that match.
            int n = ++NotesMade(kind);
            note.name = NoteName(kind, n);
            note.SetLocalScale({kNoteScale, kNoteScale, kNoteScale});
            rt.motion().MoveY(note, kFallTo, kFallSeconds).Ease(cc::Easing::Linear);
            last = &note;
        }
        co_await cc::Wait(at.thenWait);
    }
}

// Collecting ------------------------------------------------------------------------------------------

void MiniGameCash::Collected(int kind) {
    // The particle effects must already stand at the note's position when this runs, since it
    // plays them wherever they are. Collect moves them first.
    TaskPlay();
    kit::PlayParticles(NoteCoins);
    kit::SetActive(Arrows, false);
    GameManager& gm = GameManager::Instance();
    gm.cashamount += NoteValue(kind);
    kit::SetActive(kind == 1 ? box1 : kind == 2 ? box2 : box3, true);
    kit::PlayParticles(StarsShine);
    kit::Vibrate(50);
}

void cashcollect::CashCollection() {
    Collect(1);
}
void cashcollect::CashCollection2() {
    Collect(2);
}
void cashcollect::CashCollection3() {
    Collect(3);
}

void cashcollect::Collect(int kind) {
    cc::Object& note = object();
    // Without this check a second tap before the note is gone would pay its value twice.
    if (note.removing()) return;  // already collected this frame
    MiniGameCash* game = MiniGameCash::instance.get();
    if (!game) {
        cc::LogWarning("cash counter: a note was tapped with no cash counter running");
        return;
    }
    // The sparkles burst where the note was.
    if (cc::Object* coins = game->NoteCoins.get()) coins->SetWorldPosition(note.worldPosition());
    if (cc::Object* shine = game->StarsShine.get()) shine->SetWorldPosition(note.worldPosition());
    // The name is still read below, so the code relies on the note staying readable until its
    // removal is carried out.
    world().Destroy(note.id());
    // The newest note of a kind flies into the till; the checks go in kind order, the first match wins.
    const std::array<const cc::ObjectRef*, 3> players{&cash1, &cash2, &cash3};
    // The counters hold the latest number of each kind. If five notes of kind 1 have been made,
    // tapping "money5" triggers the fly-in, while tapping the older "money4" pays the same 10
    // without it.
    for (int k = 1; k <= 3; ++k)
        if (note.name == NoteName(k, NotesMade(k))) {
            Trigger(*players[static_cast<std::size_t>(k - 1)], kTriggers[static_cast<std::size_t>(k - 1)]);
            break;
        }
    // The amount paid comes from the button's operation, not from the name, and is added whether
    // or not a fly-in was triggered.
    game->Collected(kind);
}

// Called by name as an operation, possibly when no controller is running; then nothing is shown.
void cashAnimss::Cash1True() {
    if (MiniGameCash* g = MiniGameCash::instance.get()) kit::SetActive(g->BoxCash1, true);
}
void cashAnimss::Cash2True() {
    if (MiniGameCash* g = MiniGameCash::instance.get()) kit::SetActive(g->BoxCash2, true);
}
void cashAnimss::Cash3True() {
    if (MiniGameCash* g = MiniGameCash::instance.get()) kit::SetActive(g->BoxCash3, true);
}

// Pop-up buttons --------------------------------------------------------------------------------------

void MiniGameCash::Home() {
    // Despite its name this reloads the cash counter for another round; HomeMain is the one that
    // goes to the hub.
    kit::LoadScene(kSelf);
    ads::Interstitial(kSelf);
}

void MiniGameCash::NextBtn() {
    kit::LoadScene(kShop);
    ads::Interstitial(kShop);
}

void MiniGameCash::HomeMain() {
    kit::LoadScene(kHub);
}

void MiniGameCash::DelayAdLoad() {
    ads::ShowBanner();
}

// Scene data checks -----------------------------------------------------------------------------------

std::vector<std::string> MiniGameCash::Problems() const {
    // Starts from the base class's findings and collects every further one instead of stopping at
    // the first.
    std::vector<std::string> problems = FeedbackController::Problems();
    const std::array<const cc::ObjectRef*, 3> templates{&cash1, &cash2, &cash3};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const std::string what = "MiniGameCash: note template cash" + std::to_string(i + 1);
        cc::Object* t = templates[i]->get();
        if (!t) {
            problems.push_back(what + " is missing");
            // The remaining checks read the template, so they are skipped for this one while the
            // other templates are still examined.
            continue;
        }
        if (!t->Get<cashcollect>()) problems.push_back(what + " has no cashcollect");
        bool bound = false;
        // A button bound to another kind's operation would pay the wrong value, so the operation
        // must match this template's position: cash2 needs CashCollection2, worth 20.
        if (t->button)
            for (const cc::Binding& b : t->button->onClick)
                bound = bound || (b.component == "cashcollect" && b.operation == kCollectOps[i]);
        if (!bound)
            problems.push_back(what + " must collect its value by a button bound to cashcollect." +
                               kCollectOps[i]);
        if (!t->shape) problems.push_back(what + " has no touch shape to be tapped on");
    }
    if (!world().FindAny(kNoteHolder))
        problems.push_back("MiniGameCash: no object \"MiniGameCash\" to hold the notes");
    for (const auto* label : {&second, &CashAmountCollected})
        if (cc::Object* o = label->get(); !o || !o->text)
            problems.push_back("MiniGameCash: the countdown and the cash amount need text labels");
    if (!PopUp.get()) problems.push_back("MiniGameCash: no result pop-up");
    return problems;
}

}  // namespace game
