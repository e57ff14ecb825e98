/*
 * Runs the baby's feeding as chains of timed moves, in which the end of one move sets up the next
 * step. The player chooses one food from a grid, and chosen_ then blocks the others until the
 * scene is loaded again. A snack is bitten, porridge is mixed and spooned, and milk is mixed in a
 * bottle; the snack and porridge chains finish by bringing in the tissue box. Steps that no move
 * starts are entered through the operation names registered here. GameManager's feedcounter
 * carries the fed state over a replay of the scene and is cleared on other ways out.
 */
#include "activities/baby/feeding.h"

#include <string>

#include "activities/baby/feeding_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

cc::Handle<BabyFeeding> BabyFeeding::instance;

CC_REGISTER_COMPONENT(BabyFeeding) {
    kit::RegisterFeedback(r);
    // The strings are the names the scene data binds to, so a changed spelling here breaks the
    // binding even though the code still compiles.
    r.Field("Gird", &BabyFeeding::Gird)
        .Field("FoodBtn", &BabyFeeding::FoodBtn)
        .Field("FoodItems", &BabyFeeding::FoodItems)
        .Field("Dirt", &BabyFeeding::Dirt)
        .Field("UnicornBaby", &BabyFeeding::UnicornBaby)
        .Field("handindi", &BabyFeeding::handindi)
        .Field("Next", &BabyFeeding::Next)
        .Field("StarsClick", &BabyFeeding::StarsClick)
        .Field("VoiceOver", &BabyFeeding::VoiceOver)
        .Field("CerelacMaking", &BabyFeeding::CerelacMaking)
        .Field("FLoorLayer", &BabyFeeding::FLoorLayer)
        .Field("WaterLayer", &BabyFeeding::WaterLayer)
        .Field("WaterJug", &BabyFeeding::WaterJug)
        .Field("spoon", &BabyFeeding::spoon)
        .Field("BowlAnim", &BabyFeeding::BowlAnim)
        .Field("EatingSpoon", &BabyFeeding::EatingSpoon)
        .Field("MilkMaking", &BabyFeeding::MilkMaking)
        .Field("FeederCap", &BabyFeeding::FeederCap)
        .Field("ArrowCap", &BabyFeeding::ArrowCap)
        .Field("MilkPowder", &BabyFeeding::MilkPowder)
        .Field("MilkPowderLayer", &BabyFeeding::MilkPowderLayer)
        .Field("WaterFeeder", &BabyFeeding::WaterFeeder)
        .Field("WaterFeederLayer", &BabyFeeding::WaterFeederLayer)
        .Field("Feeder", &BabyFeeding::Feeder)
        .Field("FeederDrink", &BabyFeeding::FeederDrink)
        .Field("MilkFinalLAyer", &BabyFeeding::MilkFinalLAyer)
        .Field("Tissuebox", &BabyFeeding::Tissuebox)
        .Field("babsounds", &BabyFeeding::babsounds)
        .Field("EatingSound", &BabyFeeding::EatingSound)
        .Field("Eating2Sound", &BabyFeeding::Eating2Sound)
        .Field("DrinkSound", &BabyFeeding::DrinkSound)
        .Field("FlourPour", &BabyFeeding::FlourPour)
        .Field("WaterPour", &BabyFeeding::WaterPour)
        .Field("FeederShaking", &BabyFeeding::FeederShaking)
        .Field("starstext", &BabyFeeding::starstext)
        .Field("once_ad", &BabyFeeding::once_ad)
        .Field("cupcakeCounter", &BabyFeeding::cupcakeCounter)
        .Field("DonutCounter", &BabyFeeding::DonutCounter)
        .Field("IceLollyPopCounter", &BabyFeeding::IceLollyPopCounter)
        .Field("icecreamCounter", &BabyFeeding::icecreamCounter)
        .Field("watermelonCounter", &BabyFeeding::watermelonCounter)
        .Field("eatingcount", &BabyFeeding::eatingcount)
        .Field("NextCount", &BabyFeeding::NextCount);
    // Start reaches Delayhand through Invoke by this same string, so the two must stay equal.
    r.Op("FoodSelectionClicked", &BabyFeeding::FoodSelectionClicked)
        .Op("CupCakeClick", &BabyFeeding::CupCakeClick)
        .Op("DonutClick", &BabyFeeding::DonutClick)
        .Op("IceLollyPopClick", &BabyFeeding::IceLollyPopClick)
        .Op("IcecreamClick", &BabyFeeding::IcecreamClick)
        .Op("WaterMelonClick", &BabyFeeding::WaterMelonClick)
        .Op("CerelacMaker", &BabyFeeding::CerelacMaker)
        .Op("AddWater", &BabyFeeding::AddWater)
        .Op("spooncome", &BabyFeeding::spooncome)
        .Op("SpoonOut", &BabyFeeding::SpoonOut)
        .Op("TapSpoon", &BabyFeeding::TapSpoon)
        .Op("MilkMaker", &BabyFeeding::MilkMaker)
        .Op("FeederCapOut", &BabyFeeding::FeederCapOut)
        .Op("AddWaterInFeeder", &BabyFeeding::AddWaterInFeeder)
        .Op("CapOnFeeder", &BabyFeeding::CapOnFeeder)
        .Op("AfterShaking", &BabyFeeding::AfterShaking)
        .Op("TissueboxCome", &BabyFeeding::TissueboxCome)
        .Op("DirtOn", &BabyFeeding::DirtOn)
        .Op("SceneReplay", &BabyFeeding::SceneReplay)
        .Op("NextBtn", &BabyFeeding::NextBtn)
        .Op("Home", &BabyFeeding::Home)
        .Op("Delayhand", &BabyFeeding::Delayhand)
        .Op("DelayAdLoad", &BabyFeeding::DelayAdLoad)
        .Op("babysoundsPlay", &BabyFeeding::babysoundsPlay);
}

namespace {
using feeding::AnimatorOn;
using feeding::ChildOf;
using feeding::ImageOn;
using feeding::SetColour;

constexpr const char* kHub = "SelectionScene";
constexpr const char* kSelf = "BabyFeeding";
constexpr cc::Color kOpaque{1, 1, 1, 1};
constexpr cc::Color kClear{0, 0, 0, 0};
constexpr const char* kHappy = "UnicornHappy";
constexpr const char* kEating = "UnicornEating";
// Indices in FoodBtn counted from 0. The snacks hold 0 to 4, although their buttons pass 1 to 5.
constexpr int kCereal = 5, kMilk = 6;  // grid buttons

// Where the steps put things, in the scene's own units (local positions).
constexpr cc::Vec3 kGridAway{891, 23, 0};
constexpr cc::Vec3 kSnackOnTable{-1, -60, 0};
constexpr cc::Vec3 kStirSpot{-150, -93, 0};
constexpr cc::Vec3 kSpoonAside{-203, -77, 0};
constexpr cc::Vec3 kBowlServed{-6, -137, 0};
constexpr cc::Vec3 kBowlGone{-1179, -137, 0};
constexpr cc::Vec3 kSpoonAtMouth{60, 472, 0};
constexpr cc::Vec3 kSpoonInBowl{31.04161f, 74.49991f, 0};
constexpr float kPorridgeBite = 0.25f;
constexpr cc::Vec3 kCapOff{66, -86, 0};
constexpr cc::Vec3 kCapOn{-1, 114, 0};
constexpr cc::Vec3 kBottleServed{-9, -151, 0};
constexpr cc::Vec3 kTissueboxIn{80, -105, 0};
constexpr int kSpoonful = 1;    // child of the feeding spoon
constexpr int kToolLayer = 12;  // the layer order of the scene's dragged things at rest

/// The stain sprites each food leaves on the three stains.
constexpr const char* kSnackStains[BabyFeeding::kStains] = {"bag/00LC", "bag/11LC", "bag/22LC"};
constexpr const char* kPorridgeStains[BabyFeeding::kStains] = {"bag/00L", "bag/11L", "bag/22L"};
constexpr const char* kMilkStains[BabyFeeding::kStains] = {"bag/0L", "bag/1L", "bag/2L"};

/// One snack: its bite counter, its place in FoodItems, its bitten pictures.
struct Snack {
    int BabyFeeding::*counter;
    const char* folder;
    const char* done;  ///< the log line of the last bite
};
// Row i belongs to FoodItems entry i and to grid button i, and the click handlers pass that same i
// to Bite. Reordering one of them alone would count bites on the wrong snack.
constexpr Snack kSnackTable[BabyFeeding::kSnacks] = {
    {&BabyFeeding::cupcakeCounter, "cupcake/", "DoneEating Cake"},
    {&BabyFeeding::DonutCounter, "dounut/", "DoneEating dounut"},
    {&BabyFeeding::IceLollyPopCounter, "Ice_lolly/", "DoneEating Ice_lolly"},
    {&BabyFeeding::icecreamCounter, "Icecream/", "DoneEating Icecream"},
    {&BabyFeeding::watermelonCounter, "watermelon/", "DoneEating watermelon"},
};

/// The stain sequence's steps: wait, then show stain i and darken it over `fade` seconds.
struct StainStep {
    float wait, fade;
};
// The fades are not awaited, so only the waits add up: the stains start at 0.5, 1.0 and 1.5 s and
// are fully dark at 1.5, 2.3 and 2.5 s.
constexpr StainStep kStainSteps[BabyFeeding::kStains] = {{0.5f, 1.0f}, {0.5f, 1.3f}, {0.5f, 1.0f}};
// Used by the last bite of a snack. It is shorter than the 0.4 s the tissue box needs to slide in,
// so the stains are dark before wiping can start.
constexpr float kStainsAtOnce = 0.1f;

// Needs a current runtime. Problems can be asked without one and therefore tests for it itself.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Motion& Motion() {
    return Rt().motion();
}

using kit::At;
void SetInteractable(cc::Object* o, bool on) {
    if (o && o->button) o->button->interactable = on;
}

void Stop(const cc::ObjectRef& ref) {
    if (cc::Object* o = ref.get(); o && o->sound) Rt().audio().Stop(*o);
}

/// Moves an object (local, linear) and runs `then` on arrival, unless the controller is gone.
void MoveThen(const BabyFeeding* owner, cc::Object* o, cc::Vec3 to, float seconds,
              std::function<void()> then) {
    // A missing object ends the chain here: `then` is not run, so the steps that would follow the
    // move do not happen either.
    if (!o) return;
    auto t = Motion().Move(*o, to, seconds).Ease(cc::Easing::Linear);
    if (then) t.OnComplete(owner, std::move(then));
}

/// Marks a grid button used: it takes no more taps and shows its mark.
void MarkUsed(cc::Object* button) {
    SetInteractable(button, false);
    if (cc::Object* mark = ChildOf(button, 0)) mark->SetActive(true);
}

// Takes a reference and not a pointer, because the callbacks that use it run later, when the
// object may already be gone.
void Hide(cc::ObjectRef ref) {
    if (cc::Object* o = ref.get()) o->SetActive(false);
}
}  // namespace

// Start -----------------------------------------------------------------------------------------------

void BabyFeeding::Start() {
    instance = this;
    GameManager& gm = GameManager::Instance();
    // With the fed state set, as after a replay, the scene opens on the happy baby with the next
    // button ready. Otherwise the voice-over plays first and the pointing hand follows 1.4 s
    // later.
    if (gm.feedcounter) {
        kit::SetActive(Next, true);
        BabyPlays(kHappy);
        TaskPlay();
        AppreciationPlay();
        ParticlesPlay();
        babysoundsPlay();
    } else {
        kit::SetActive(Next, false);
        kit::SetActive(VoiceOver, true);
        kit::PlaySound(VoiceOver);
        Invoke("Delayhand", 1.4f);
    }
    if (once_ad) ads::Interstitial("BabyFeeding");
    // The controller is passed as a parameter and not captured: a coroutine keeps its parameters
    // in its own frame, while captures live in the lambda object, which is gone once this
    // statement ends.
    StartSequence([](BabyFeeding* self) -> cc::Sequence {
        for (;;) {
            // This wait is part of every round, so the sounds come at 1, 8 and 15 s, and so on
            // every 7 s.
            co_await cc::Wait(1.0f);
            self->babysoundsPlay();
            co_await cc::Wait(6.0f);
        }
    }(this));
    ads::StartBanner(*this, kSelf);
    StartSequence(kit::RefreshWalletLabels({starstext}));
}

void BabyFeeding::OnDestroy() {
    if (instance.get() == this) instance.reset();
    // The fed state is for the reload only: whichever way the player leaves (the reward screen's own
    // next step included), the next visit starts fresh.
    if (!replaying_) GameManager::Instance().feedcounter = false;
}

void BabyFeeding::Delayhand() {
    kit::SetActive(handindi, true);
}

void BabyFeeding::DelayAdLoad() {
    ads::ShowBanner();
}

// A missing baby or animator costs only the picture; the calling step carries on.
void BabyFeeding::BabyPlays(const char* state) {
    if (cc::Object* b = UnicornBaby.get())
        if (auto* anim = b->Get<cc::Animator>()) {
            anim->Reset();
            anim->Play(state, true);
        }
}

// The grid --------------------------------------------------------------------------------------------

bool BabyFeeding::Choose(int button) {
    // One food per load: a second tap while the grid slides away would start a second chain.
    if (chosen_) {
        // Logged counted from 1, which for a snack is the number its button passes.
        cc::Log("feeding: a food is already chosen; grid button " + std::to_string(button + 1) + " ignored");
        return false;
    }
    chosen_ = true;
    kit::SetActive(handindi, false);
    // This switches off the tapped button only. The others can still be tapped while the grid
    // slides away, and chosen_ is what stops those.
    MarkUsed(At(FoodBtn, button));
    return true;
}

// The grid is hidden on arrival, not at the start, so that it is seen sliding out.
void BabyFeeding::GridAway(float seconds) {
    MoveThen(this, Gird.get(), kGridAway, seconds, [ref = Gird] { Hide(ref); });
}

// The parameter is a reference to an array of exactly kStains names, so a list of another length
// does not compile. Only the pictures change here; showing and darkening them is left to Stains.
void BabyFeeding::PutStains(const char* const (&sprites)[kStains]) {
    for (int i = 0; i < kStains; ++i)
        if (cc::Object* s = At(Dirt, i); s && s->image) s->image->resource = sprites[i];
}

// `t` counts from 1: 3 means entry 2, the snack that IceLollyPopClick bites. The number is checked
// before Choose, so a wrong one does not use up the single choice of this load.
void BabyFeeding::FoodSelectionClicked(int t) {
    cc::Object* snack = At(FoodItems, t - 1);
    if (t < 1 || t > kSnacks || !snack) {
        cc::LogWarning("feeding: no snack " + std::to_string(t));
        return;
    }
    // Played before the choice is tested, so a tap that Choose refuses still makes its sound.
    SoundsPlay();
    if (!Choose(t - 1)) return;
    snack->SetActive(true);
    PutStains(kSnackStains);
    // The snack arrives after 0.6 s, when the grid has been away for 0.2 s. Its hint waits for the
    // arrival so that it appears at the final place.
    MoveThen(this, snack, kSnackOnTable, 0.6f, [ref = cc::ObjectRef(snack)] {
        if (cc::Object* hint = ChildOf(ref.get(), 1)) hint->SetActive(true);
    });
    GridAway(0.4f);
}

// The snacks ------------------------------------------------------------------------------------------

void BabyFeeding::CupCakeClick() {
    Bite(0);
}
void BabyFeeding::DonutClick() {
    Bite(1);
}
void BabyFeeding::IceLollyPopClick() {
    Bite(2);
}
void BabyFeeding::IcecreamClick() {
    Bite(3);
}
void BabyFeeding::WaterMelonClick() {
    Bite(4);
}

// One bite of snack i. Below kBites the picture follows the count, as in "cupcake/1" after one
// bite and "cupcake/2" after two; the last bite ends the snack and starts the clean-up.
void BabyFeeding::Bite(int i) {
    const Snack& s = kSnackTable[i];
    // A reference through the table's member pointer, so the increment lands in the snack's own
    // field, such as cupcakeCounter.
    int& bites = this->*s.counter;
    cc::Object* snack = At(FoodItems, i);
    // A snack is eaten once; a bite after the last (an operation run by hand) changes nothing.
    if (bites >= kBites || !snack) return;
    kit::PlaySound(EatingSound);
    kit::SetActive(handindi, false);
    ++bites;
    StartSequence(Stains());
    BabyPlays(kEating);
    if (bites < kBites) {
        if (snack->image) snack->image->resource = s.folder + std::to_string(bites);
        return;
    }
    // The sequence started above reaches the third stain only after 1.5 s. The tissue can be used
    // sooner than that, so the last bite shows all the stains now.
    for (const auto& ref : Dirt)
        if (cc::Object* stain = ref.get()) {
            stain->SetActive(true);
            Motion().Colour(*stain, kOpaque, kStainsAtOnce);
        }
    FullFeedback();
    TissueboxCome();
    if (snack->image) snack->image->resource = std::string(s.folder) + "3";
    snack->SetActive(false);
    BabyPlays(kHappy);
    cc::Log(s.done);
}

// Stains ----------------------------------------------------------------------------------------------

void BabyFeeding::DirtOn() {
    StartSequence(Stains());
}

cc::Sequence BabyFeeding::Stains() {
    for (int i = 0; i < kStains; ++i) {
        co_await cc::Wait(kStainSteps[i].wait);
        // A missing stain still takes its wait, so the later ones keep their times.
        if (cc::Object* stain = At(Dirt, i)) {
            stain->SetActive(true);
            Motion().Colour(*stain, kOpaque, kStainSteps[i].fade);  // the default ease
        }
    }
}

// The porridge ----------------------------------------------------------------------------------------

void BabyFeeding::CerelacMaker() {
    // Comes before the choice is tested, so even a refused tap gets this feedback; MilkMaker tests
    // first.
    TaskPlay();
    if (!Choose(kCereal)) return;
    GridAway(0.6f);
    kit::SetActive(CerelacMaking, true);
}

void BabyFeeding::AddWater() {
    if (cc::Object* jug = WaterJug.get()) {
        // The jug gets its drag tool only at this step, so this tool cannot move it earlier. The
        // test keeps a repeated call from adding a second one.
        if (!jug->Get<FeedingDrag>()) jug->Add<FeedingDrag>();
        AnimatorOn(jug, true);
    }
    TaskPlay();
    AppreciationPlay();
    ParticlesPlay();
}

void BabyFeeding::spooncome() {
    TaskPlay();
    AppreciationPlay();
    ParticlesPlay();
    // The spoon becomes draggable on arrival, so the player's drag and this move do not both set
    // its position.
    MoveThen(this, spoon.get(), kStirSpot, 0.6f, [ref = spoon] {
        cc::Object* s = ref.get();
        if (!s) return;
        if (!s->Get<FeedingDrag>()) s->Add<FeedingDrag>();
        AnimatorOn(s, true);
    });
}

void BabyFeeding::SpoonOut() {
    // The drag tool added by spooncome doubles as the sign that stirring is going on; retiring it
    // below is what makes a second signal end here.
    cc::Object* s = spoon.get();
    // Stirring ends once; the bowl's signal after that (or without a spoon) does nothing.
    if (!s || !s->Get<FeedingDrag>()) return;
    TaskPlay();
    AppreciationPlay();
    // The player may still be holding the spoon when stirring ends. The hold is ended before the
    // tool is retired, and the move aside then has the spoon to itself.
    if (auto* drag = s->Get<FeedingDrag>()) drag->LetGo();
    kit::RetireTool<FeedingDrag>(*s);
    if (cc::Object* stir = Rt().world().Find("StiringSound"); stir && stir->sound) Rt().audio().Stop(*stir);
    AnimatorOn(s, false);
    ImageOn(ChildOf(s, 0), false);
    // Made transparent but left active, because its own move has to carry the chain on.
    // EatingCerelac switches it off once the bowl is served.
    SetColour(s, kClear);
    MoveThen(this, s, kSpoonAside, 0.3f, [this] {
        AnimatorOn(BowlAnim.get(), false);
        EatingCerelac();
    });
}

void BabyFeeding::EatingCerelac() {
    TaskPlay();
    // The spoon for feeding replaces the stirring one only when the bowl has arrived, and the
    // stain pictures are set at that moment, ahead of the first spoonful.
    MoveThen(this, BowlAnim.get(), kBowlServed, 0.3f, [this] {
        kit::SetActive(spoon, false);
        kit::SetActive(EatingSpoon, true);
        PutStains(kPorridgeStains);
    });
}

// One spoonful: 0.4 s to the mouth, 1 s to empty and 0.4 s back, so the next tap is accepted after
// about 1.8 s. The button's interactable state marks the flight, and SpoonfulEaten switches it on
// again.
void BabyFeeding::TapSpoon() {
    cc::Object* s = EatingSpoon.get();
    // The button is off while a spoonful is in flight; one run by hand then is refused too.
    if (!s || !s->button || !s->button->interactable || eatingcount >= kSpoonfuls) return;
    // Counted at the start of the flight, so SpoonfulEaten already finds this spoonful included
    // when it compares with kSpoonfuls.
    ++eatingcount;
    StartSequence(Stains());
    SetInteractable(s, false);
    AnimatorOn(s, false);
    ImageOn(ChildOf(s, 0), false);
    if (cc::Object* porridge = ChildOf(BowlAnim.get(), 4)) {
        // Each spoonful takes kPorridgeBite off the current width and height: from 1 to 0.75, then
        // to 0.5. The shrinking lasts 0.4 s and is over well before another tap can read the
        // scale.
        cc::Vec3 now = porridge->localScale();
        Motion().Scale(*porridge, {now.x - kPorridgeBite, now.y - kPorridgeBite, 0}, 0.4f);
    }
    MoveThen(this, s, kSpoonAtMouth, 0.4f, [this] {
        BabyPlays(kEating);
        kit::PlaySound(Eating2Sound);
        cc::Object* full = ChildOf(EatingSpoon.get(), kSpoonful);
        if (!full) return;
        // The food on the spoon vanishes by shrinking to nothing, and the way back starts only
        // when it is gone. SpoonfulEaten sets the scale to 1 again for the next round.
        Motion().Scale(*full, {0, 0, 0}, 1.0f).OnComplete(this, [this] {
            MoveThen(this, EatingSpoon.get(), kSpoonInBowl, 0.4f, [this] { SpoonfulEaten(); });
        });
    });
}

void BabyFeeding::SpoonfulEaten() {
    cc::Object* s = EatingSpoon.get();
    cc::Object* full = ChildOf(s, kSpoonful);
    // After the last spoonful the button stays off and the food stays at scale 0, so the spoon
    // leaves empty. The porridge group is hidden only when the bowl has slid out.
    if (eatingcount == kSpoonfuls) {
        SetInteractable(s, false);
        AnimatorOn(s, false);
        if (full) full->SetLocalScale({0, 0, 0});
        MoveThen(this, BowlAnim.get(), kBowlGone, 0.4f, [ref = CerelacMaking] { Hide(ref); });
        BabyPlays(kHappy);
        TissueboxCome();
        FullFeedback();
        return;
    }
    // Reached with the spoon back in the bowl: the button, animation, food and hint image that
    // TapSpoon turned off all return together.
    SetInteractable(s, true);
    AnimatorOn(s, true);
    if (full) full->SetLocalScale({1, 1, 1});
    ImageOn(ChildOf(s, 0), true);
}

// The milk --------------------------------------------------------------------------------------------

void BabyFeeding::MilkMaker() {
    if (!Choose(kMilk)) return;
    TaskPlay();
    GridAway(0.6f);
    kit::SetActive(MilkMaking, true);
}

void BabyFeeding::FeederCapOut() {
    cc::Object* cap = FeederCap.get();
    // A cap whose button is off has already been taken off, so a second tap is ignored. A cap
    // without a button has no such mark and moves on each call.
    if (!cap || (cap->button && !cap->button->interactable)) return;
    SoundsPlay();
    kit::SetActive(ArrowCap, false);
    SetInteractable(cap, false);
    MoveThen(this, cap, kCapOff, 0.4f, [ref = MilkPowder] {
        cc::Object* powder = ref.get();
        if (!powder) return;
        // The powder can be picked up only once the cap is out of the way. Its drag tool is
        // switched on here, not added as on the jugs, so the powder has to bring one along.
        feeding::ShapeOn(powder, true);
        if (auto* drag = powder->Get<FeedingDrag>()) drag->SetEnabled(true);
        AnimatorOn(powder, true);
    });
}

void BabyFeeding::AddWaterInFeeder() {
    if (cc::Object* jug = WaterFeeder.get()) {
        if (!jug->Get<FeedingDrag>()) jug->Add<FeedingDrag>();
        AnimatorOn(jug, true);
    }
}

void BabyFeeding::CapOnFeeder() {
    SoundsPlay();
    // The shaking starts when the cap is back on. AfterShaking stops the sound at once and the
    // animation when the bottle has been served.
    MoveThen(this, FeederCap.get(), kCapOn, 0.4f, [this] {
        AnimatorOn(Feeder.get(), true);
        kit::PlaySound(FeederShaking);
    });
}

void BabyFeeding::AfterShaking() {
    Stop(FeederShaking);
    TaskPlay();
    AppreciationPlay();
    MoveThen(this, Feeder.get(), kBottleServed, 0.4f, [this] {
        cc::Object* bottle = Feeder.get();
        if (!bottle) return;
        // The animator goes off before the rotation is reset, since a running one could tilt the
        // bottle again.
        AnimatorOn(bottle, false);
        bottle->SetLocalRotation({0, 0, 0});
        // Its own layer, so that the bottle held over the baby draws above the table.
        if (!bottle->canvas) bottle->canvas = cc::Canvas{kToolLayer};
        // From here the bottle is a tool: drag, hint and drinking object appear together on
        // arrival, with the milk stains already chosen.
        if (!bottle->Get<FeedingDrag>()) bottle->Add<FeedingDrag>();
        if (cc::Object* hint = ChildOf(bottle, FeederColl::kHint)) hint->SetActive(true);
        kit::SetActive(FeederDrink, true);
        PutStains(kMilkStains);
    });
}

// The clean-up and the end ----------------------------------------------------------------------------

void BabyFeeding::TissueboxCome() {
    // Shown before the tissue arrives, so the player can go on without wiping the baby.
    kit::SetActive(Next, true);
    TaskPlay();
    MoveThen(this, Tissuebox.get(), kTissueboxIn, 0.4f, [ref = Tissuebox] {
        // The tissue is a child of the box and is carried along by its move. Drag, touch shape and
        // wiping are therefore set up only once the box stands still.
        cc::Object* tissue = ChildOf(ref.get(), 0);
        if (!tissue) return;
        if (!tissue->Get<FeedingDrag>()) tissue->Add<FeedingDrag>();
        AnimatorOn(tissue, true);
        feeding::ShapeOn(tissue, true);
        if (auto* wipe = tissue->Get<TissueColl>()) wipe->Arm();
    });
}

void BabyFeeding::SceneReplay() {
    // Set before loading, because OnDestroy reads it: the fed state then survives, and the
    // reloaded scene opens with the next button ready.
    replaying_ = true;
    kit::LoadScene(kSelf);
}

void BabyFeeding::LeaveFor(const char* scene) {
    // Cleared before the load, so the scene that follows already finds the fed state off.
    GameManager::Instance().feedcounter = false;
    kit::LoadScene(scene);
}

void BabyFeeding::NextBtn() {
    // The first press, at count 1, opens the reward screen, and the next one leaves for the hub.
    ++NextCount;
    if (NextCount == 1)
        kit::ShowRewardScreen(StarsClick);
    else
        LeaveFor(kHub);
    // Written on the first press too, so the keys are already 0 if the player leaves from the
    // reward screen.
    for (const char* key : {keys::kFoodLock1, keys::kFoodLock2, keys::kFoodLock3}) kit::WriteKey(key, 0);
}

// Leaves at once, without the reward screen, and resets the same keys as NextBtn.
void BabyFeeding::Home() {
    for (const char* key : {keys::kFoodLock1, keys::kFoodLock2, keys::kFoodLock3}) kit::WriteKey(key, 0);
    LeaveFor(kHub);
}

// Feedback --------------------------------------------------------------------------------------------

void BabyFeeding::babysoundsPlay() {
    // The 7 is the number of sounds to pick from, and Problems reports a shorter list.
    kit::PlayRandomSound(babsounds, 7);
}
void BabyFeeding::FullFeedback() {
    TaskPlay();
    AppreciationPlay();
    ParticlesPlay();
    babysoundsPlay();
}

// Scene data ------------------------------------------------------------------------------------------

std::vector<std::string> BabyFeeding::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // Only a list that is too short is reported; extra entries are accepted.
    auto count = [&](const std::vector<cc::ObjectRef>& list, std::size_t n, const char* what) {
        if (list.size() < n)
            out.push_back(std::string("'")
                              .append(what)
                              .append("' lists ")
                              .append(std::to_string(list.size()))
                              .append("; the feeding needs ")
                              .append(std::to_string(n)));
    };
    count(FoodBtn, kGridButtons, "FoodBtn");
    count(FoodItems, kSnacks, "FoodItems");
    count(Dirt, kStains, "Dirt");
    count(babsounds, 7, "babsounds");
    for (const auto& ref : Dirt)
        if (const cc::Object* s = ref.get(); s && (s->tag != "Dirt" || !s->shape || !s->image))
            out.push_back("stain '" + s->name + "' needs the tag \"Dirt\", an image and a touch shape");
    cc::Runtime* rt = cc::Runtime::Current();
    // Reports nothing without a runtime or a resource check, so the sprite names go unchecked in
    // that case.
    auto known = [&](const std::string& sprite, const char* what) {
        if (rt && rt->scenes().loadOptions.resourceKnown &&
            !rt->scenes().loadOptions.resourceKnown("sprite", sprite))
            out.push_back("no sprite '" + sprite + "' (" + what + ")");
    };
    // Builds the names as Bite does, folder plus number, so a missing picture is found before a
    // bite asks for it.
    for (const Snack& s : kSnackTable)
        for (int n = 1; n <= kBites; ++n) known(s.folder + std::to_string(n), "a bitten snack");
    for (const auto* set : {&kSnackStains, &kPorridgeStains, &kMilkStains})
        for (const char* sprite : *set) known(sprite, "a stain");
    // SpoonOut looks this object up by name and not through a field, so a renamed one would
    // otherwise go unnoticed and its sound would not be stopped.
    if (!world().Find("StiringSound")) out.push_back("no object 'StiringSound' (the stirring sound)");
    return out;
}

}  // namespace game
