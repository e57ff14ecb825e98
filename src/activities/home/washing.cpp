/*
 * Drives the washing scene as a chain in which one step moves or reveals scene objects and then
 * unlocks the next by enabling a button or handing out drag tools. Control comes in through the
 * ops registered below, through calls that tools and targets make on `instance`, and through
 * motion callbacks and timed sequences started here. The press counters decide what a repeated tap
 * on the door or start button means, so the steps depend on running in order from `Start`. Many
 * objects are found by numbered name rather than by reference, and `Problems` checks that those
 * names exist.
 */
#include "activities/home/washing.h"

#include <algorithm>
#include <map>

#include "activities/home/washing_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/drag_tool.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

cc::Handle<CloseWashing> CloseWashing::instance;

// The strings are the keys the scene data uses, so a member can be renamed in C++ but its string
// has to stay. The three counters are fields too, yet `Start` zeroes them, so a value from the
// scene data does not last.
CC_REGISTER_COMPONENT(CloseWashing) {
    kit::RegisterFeedback(r);
    r.Field("Drawer1", &CloseWashing::Drawer1)
        .Field("Drawer2", &CloseWashing::Drawer2)
        .Field("Cleaner", &CloseWashing::Cleaner)
        .Field("LayerDetergent", &CloseWashing::LayerDetergent)
        .Field("Basket", &CloseWashing::Basket)
        .Field("Door", &CloseWashing::Door)
        .Field("Machine", &CloseWashing::Machine)
        .Field("MachineAnim", &CloseWashing::MachineAnim)
        .Field("Bubbles", &CloseWashing::Bubbles)
        .Field("bubble", &CloseWashing::bubble)
        .Field("On", &CloseWashing::On)
        .Field("Basket2", &CloseWashing::Basket2)
        .Field("Canvas2", &CloseWashing::Canvas2)
        .Field("Basket3", &CloseWashing::Basket3)
        .Field("Bird", &CloseWashing::Bird)
        .Field("StarsClick", &CloseWashing::StarsClick)
        .Field("Next", &CloseWashing::Next)
        .Field("ArowOfDityCloth", &CloseWashing::ArowOfDityCloth)
        .Field("ArrowOfWashCloth", &CloseWashing::ArrowOfWashCloth)
        .Field("ArrowDrycloth", &CloseWashing::ArrowDrycloth)
        .Field("PinsArrow", &CloseWashing::PinsArrow)
        .Field("starstext", &CloseWashing::starstext)
        .Field("starstext2", &CloseWashing::starstext2)
        .Field("suit", &CloseWashing::suit)
        .Field("Drawropensound", &CloseWashing::Drawropensound)
        .Field("CLoseDoorSound", &CloseWashing::CLoseDoorSound)
        .Field("MachineSound", &CloseWashing::MachineSound)
        .Field("MachineAlarm", &CloseWashing::MachineAlarm)
        .Field("counter", &CloseWashing::counter)
        .Field("doorcount", &CloseWashing::doorcount)
        .Field("suitcount", &CloseWashing::suitcount);
    // "BasketCome", "Basket2Come" and "NextBtn" are also passed as strings to `Invoke` in this
    // class, so a changed op name must be changed there as well.
    r.Op("DrawerOpen", &CloseWashing::DrawerOpen)
        .Op("DrawerClose", &CloseWashing::DrawerClose)
        .Op("CloseDoor", &CloseWashing::CloseDoor)
        .Op("OnMachine", &CloseWashing::OnMachine)
        .Op("NextBtn", &CloseWashing::NextBtn)
        .Op("Home", &CloseWashing::Home)
        .Op("NextBtnAfter2star", &CloseWashing::NextBtnAfter2star)
        .Op("Celebrate", &CloseWashing::Celebrate)
        .Op("DelayAdLoad", &CloseWashing::DelayAdLoad)
        .Op("DrawerCloseTime", &CloseWashing::DrawerCloseTime)
        .Op("BasketCome", &CloseWashing::BasketCome)
        .Op("BasketOut", &CloseWashing::BasketOut)
        .Op("DryingOn", &CloseWashing::DryingOn)
        .Op("Basket2Come", &CloseWashing::Basket2Come)
        .Op("Basket3Out", &CloseWashing::Basket3Out)
        .Op("NextTrueTime", &CloseWashing::NextTrueTime);
}

namespace {
using kit::Tint;
using washing::AnimatorOn;
constexpr const char* kHub = "SelectionScene";
constexpr cc::Color kShown{1, 1, 1, 1};
// Hiding by alpha leaves the object active, so a lookup by name still finds it when it has to be
// shown again.
constexpr cc::Color kHidden{1, 1, 1, 0};

// Where the steps put things, in the scene's own units.
constexpr cc::Vec3 kCleanerIn{-16, 227, 0};
constexpr cc::Vec3 kBasketIn{363, -162, 0};
constexpr cc::Vec3 kBasketOut{1118, -135, 0};
// Used as the size on all three axes; `CloseDoor` flips the sign of x alone, which mirrors the
// door between shut and open.
constexpr float kDoorScale = 110.60251f;
constexpr cc::Vec3 kBasket2In{363, -198, 0};
// From one end to the other is 1382 + 1322 = 2704 units, so a 9 second flight runs at about 300
// units a second.
constexpr cc::Vec3 kBirdRight{1382, 229, 0};
constexpr cc::Vec3 kBirdLeft{-1322, 229, 0};
constexpr cc::Vec3 kBasket3In{10, -150, 0};
constexpr cc::Vec3 kBasket3Out{1118, -198, 0};
constexpr float kVibrateEvery = 0.2f;
constexpr int kVibrateMs = 50;

// Needs a current runtime, since the pointer is dereferenced unchecked. `Problems` therefore asks
// for the runtime itself and tests it.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Motion& Motion() {
    return Rt().motion();
}

/// The hint sprites the steps find by name ("Arrow", "Arrow4", "Arrow5", "Arrow6").
void Hint(const char* name, bool on) {
    Tint(Rt().world().Find(name), on ? kShown : kHidden);
}
void Play(const cc::ObjectRef& ref) {
    washing::PlayOrStop(ref, true);
}
void Stop(const cc::ObjectRef& ref) {
    washing::PlayOrStop(ref, false);
}
// An empty reference or an object without a button is skipped, so steps can call this without
// checking.
void SetInteractable(const cc::ObjectRef& ref, bool on) {
    if (cc::Object* o = ref.get(); o && o->button) o->button->interactable = on;
}

/// The touch shape a cloth or peg gets when it becomes draggable: its drawn size.
cc::Vec3 DrawnBox(const cc::Object& o) {
    // A 120 by 80 sprite gives {120, 80, 1}. With no sprite, or a zero width or height, the unit
    // box is used so that the touch shape never collapses to nothing.
    if (o.sprite && o.sprite->size.x > 0 && o.sprite->size.y > 0)
        return {o.sprite->size.x, o.sprite->size.y, 1};
    return {1, 1, 1};
}

/// "suit1a" ... "suit6a", "s1" ... "s6", "pin1a": a stage's numbered objects.
std::string Numbered(const char* prefix, int n, const char* suffix = "") {
    return std::string(prefix).append(std::to_string(n)).append(suffix);
}

/// Each numbered object of a stage that is there (active), for n = 1 to 6.
template <class Fn>
void EachOfLoad(const char* prefix, const char* suffix, Fn fn) {
    // A missing number is skipped without ending the loop, and `n` stays the number in the name:
    // if the third object is absent, the fourth still arrives as 4.
    for (int n = 1; n <= CloseWashing::kLoad; ++n)
        if (cc::Object* o = Rt().world().Find(Numbered(prefix, n, suffix))) fn(*o, n);
}
}  // namespace

// Start -----------------------------------------------------------------------------------------------

void CloseWashing::Start() {
    instance = this;
    // `CloseDoor` and `OnMachine` compare these with exactly 1 and 2, so a count left above zero
    // would skip a step.
    counter = doorcount = suitcount = 0;
    ads::CountScene();
    GameManager& gm = GameManager::Instance();
    // These stage counts live in the game manager, not in this component, so they have to be
    // cleared for each new run of the scene.
    gm.Pinno = gm.Dryno = gm.suitno = 0;
    ads::FirstVisit("CloseWashing");
    ads::StartBanner(*this, "CloseWashing");
    StartSequence(kit::RefreshWalletLabels({starstext, starstext2}));
}

void CloseWashing::OnDestroy() {
    // Cleared only while it still points here, so a controller that has started in the meantime
    // keeps its registration.
    if (instance.get() == this) instance.reset();
}

void CloseWashing::DelayAdLoad() {
    ads::ShowBanner();
}

// The drawer ------------------------------------------------------------------------------------------

void CloseWashing::OpenDrawerLook() {
    // Both ways of opening, the tap and the pour by hand, test this flag, so the sound and the
    // swap of drawers happen once.
    drawerOpened_ = true;
    Play(Drawropensound);
    Hint("Arrow", false);
    SetInteractable(Drawer1, false);
    // The closed drawer is both deactivated and made transparent, so `DrawerClose` has to undo
    // both to bring it back.
    if (cc::Object* d = Drawer1.get()) {
        d->SetActive(false);
        Tint(d, kHidden);
    }
    if (cc::Object* d = Drawer2.get()) {
        d->SetActive(true);
        Tint(d, kShown);
    }
}

// The tap route: the drawer opens, the box slides in for one second, and only then is the pour
// reported through `surfADD`. Without a `Cleaner` object it ends once the drawer is open.
void CloseWashing::DrawerOpen() {
    if (drawerOpened_) return;
    OpenDrawerLook();
    cc::Object* box = Cleaner.get();
    if (!box) return;
    // The box slides in by itself now; a finger that held it lets go of it.
    kit::RetireTool<WashingDrag>(*box);
    Motion().Move(*box, kCleanerIn, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [] {
        if (PowderCol* drawer = PowderCol::instance.get()) drawer->surfADD();
    });
}

void CloseWashing::PouredByHand() {
    // Starts neither the slide nor `surfADD`, because on this route the player's drag already
    // brings the box and the pour.
    if (!drawerOpened_) OpenDrawerLook();
}

void CloseWashing::DrawerCloseTime() {
    // "Arrow" serves both drawer steps: `OpenDrawerLook` hides it, this shows it again for
    // closing, and `DrawerClose` hides it for good.
    Hint("Arrow", true);
    SetInteractable(Drawer2, true);
}

void CloseWashing::DrawerClose() {
    Tint(LayerDetergent.get(), kHidden);
    Play(Drawropensound);
    Hint("Arrow", false);
    // Disabled before the delayed call below, so a second tap cannot schedule `BasketCome` twice.
    SetInteractable(Drawer2, false);
    Tint(Drawer2.get(), kHidden);
    if (cc::Object* d = Drawer1.get()) {
        d->SetActive(true);
        Tint(d, kShown);
    }
    // Half a second here plus the basket's half second slide means the clothes can be dragged
    // about one second after the tap.
    Invoke("BasketCome", 0.5f);
}

// Loading ---------------------------------------------------------------------------------------------

void CloseWashing::BasketCome() {
    cc::Object* basket = Basket.get();
    if (!basket) return;
    // Tools are handed out in the callback, so no cloth can be picked up while the basket is still
    // moving. A cloth that already has the tool is passed over and never gets a second one.
    Motion().Move(*basket, kBasketIn, 0.5f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        kit::SetActive(ArowOfDityCloth, true);
        for (const auto& ref : suit)
            if (cc::Object* cloth = ref.get(); cloth && !cloth->Get<DecorationDrag>())
                kit::MakeTool<DecorationDrag>(*cloth, DrawnBox(*cloth));
    });
}

void CloseWashing::BasketOut() {
    // A cloth left over (more in the basket than the drum takes) goes back and leaves with the basket:
    // none may be picked up once the basket is gone.
    for (const auto& ref : suit) {
        cc::Object* cloth = ref.get();
        DecorationDrag* tool = cloth ? cloth->Get<DecorationDrag>() : nullptr;
        // Clothes already placed in the drum stay there. With seven listed and six placed, only
        // the seventh is sent back.
        if (!tool || tool->placed()) continue;
        // The home position is stored in the tool, so it must be read before the tool is retired.
        cloth->SetWorldPosition(tool->pos);
        kit::RetireTool<DecorationDrag>(*cloth);
    }
    cc::Object* basket = Basket.get();
    if (!basket) return;
    // The door accepts its first tap only after the basket has left, which keeps loading and
    // closing apart.
    Motion().Move(*basket, kBasketOut, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        Hint("Arrow4", true);
        SetInteractable(Door, true);
    });
}

// The door and the wash -------------------------------------------------------------------------------

void CloseWashing::CloseDoor() {
    Play(CLoseDoorSound);
    // One op serves both taps: the first shuts the door, the second opens it. Any further tap
    // would only play the sound and disable the button.
    ++doorcount;
    SetInteractable(Door, false);
    cc::Object* door = Door.get();
    if (!door) return;
    if (doorcount == 1) {
        Hint("Arrow4", false);
        Motion()
            .Scale(*door, {kDoorScale, kDoorScale, kDoorScale}, 0.6f)
            .Ease(cc::Easing::Linear)
            .OnComplete(this, [this] {
                Hint("Arrow5", true);
                SetInteractable(On, true);
            });
    } else if (doorcount == 2) {
        // Second tap, after the machine was stopped. The door opens in 0.6 s and the basket
        // arrives in 1 s, so the clean clothes become draggable about 1.6 s after the tap.
        Feedback();
        kit::SetActive(MachineAnim, false);
        Hint("Arrow6", false);
        Motion()
            .Scale(*door, {-kDoorScale, kDoorScale, kDoorScale}, 0.6f)
            .Ease(cc::Easing::Linear)
            .OnComplete(this, [this] {
                // Not waited for: the foam fades over 1.1 s while the basket is already sliding
                // in.
                if (cc::Object* foam = Bubbles.get()) Motion().Colour(*foam, kHidden, 1.1f);
                cc::Object* basket = Basket2.get();
                if (!basket) return;
                Motion().Move(*basket, kBasket2In, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
                    kit::SetActive(ArrowOfWashCloth, true);
                    EachOfLoad("suit", "a", [](cc::Object& cloth, int) {
                        kit::MakeTool<SuitDrag>(cloth, DrawnBox(cloth));
                    });
                });
            });
    }
}

void CloseWashing::OnMachine() {
    // First press starts the wash, second stops it. The button goes dead at once below, and
    // `Washing` revives it after its two waits, so the stop cannot come before about 1 + 3 = 4
    // seconds.
    ++counter;
    SetInteractable(On, false);
    Hint("Arrow5", false);
    if (counter == 1) {
        Play(MachineSound);
        Tint(On.get(), kShown);
        AnimatorOn(Machine, true);
        StartSequence(Washing());
    } else if (counter == 2) {
        StopMachineLoops();
    }
}

cc::Sequence CloseWashing::Washing() {
    // Started alongside rather than awaited, because its loop never returns and the steps below
    // would not be reached.
    StartSequence(Vibrating());
    if (cc::Object* foam = Bubbles.get()) Motion().Colour(*foam, kShown, 1.97f);
    kit::SetActive(MachineAnim, true);
    // The drum washes them: every cloth in it comes out clean.
    EachOfLoad("suit", "a", [](cc::Object& cloth, int n) {
        // The swap happens as the foam begins its 1.97 s fade-in. The object "suit3a" gets the
        // sprite "Suit/3", the same name that `Problems` checks.
        if (cloth.sprite) cloth.sprite->resource = Numbered("Suit/", n);
    });
    co_await cc::Wait(1.0f);
    kit::PlayParticles(bubble);
    co_await cc::Wait(3.0f);
    // Makes the second press possible; that press runs `StopMachineLoops`, which silences the
    // alarm started here.
    SetInteractable(On, true);
    Play(MachineAlarm);
    Hint("Arrow5", true);
}

cc::Sequence CloseWashing::Vibrating() {
    // Has no exit of its own and ends through `StopAllSequences` in `StopMachineLoops`. On a
    // device without a vibration service it just keeps waiting.
    for (;;) {
        if (cc::Vibration* v = Rt().services().vibration.get()) {
            v->Vibrate();
            v->Vibrate(kVibrateMs);
        }
        co_await cc::Wait(kVibrateEvery);
    }
}

void CloseWashing::StopMachineLoops() {
    Stop(MachineSound);
    Stop(MachineAlarm);
    Tint(On.get(), kHidden);
    AnimatorOn(Machine, false);
    // Enables the door for its second tap, which `CloseDoor` recognises by `doorcount` reaching 2.
    SetInteractable(Door, true);
    Hint("Arrow6", true);
    Stop(bubble);
    kit::SetActive(MachineAnim, false);
    // The vibration stops, and every other timed sequence with it; the coin labels start again, or they
    // would show a stale wallet while the reward screen pays out.
    StopAllSequences();
    // Has to come after `StopAllSequences`, which would otherwise end this new sequence too.
    StartSequence(kit::RefreshWalletLabels({starstext, starstext2}));
}

// The yard --------------------------------------------------------------------------------------------

void CloseWashing::DryingOn() {
    // The yard must be active before `Basket2Come` hands out tools, because the lookup by name
    // finds active objects only. With the 1.5 s delay and the 1 s slide, the clothes can be hung
    // about 2.5 s from here.
    kit::SetActive(Door, false);
    TaskPlay();
    kit::SetActive(Canvas2, true);
    // Runs after the machine was stopped; started earlier, the bird would be ended by
    // `StopAllSequences`.
    StartSequence(BirdFlying());
    Invoke("Basket2Come", 1.5f);
}

cc::Sequence CloseWashing::BirdFlying() {
    for (;;) {
        cc::Object* bird = Bird.get();
        if (!bird) co_return;
        Motion().Move(*bird, kBirdRight, 9.0f).Ease(cc::Easing::Linear);
        co_await cc::Wait(9.0f);
        // Fetched anew after each wait, since the object may have gone during the nine seconds.
        // The sequence then simply ends.
        if (!(bird = Bird.get())) co_return;
        // A negative x scale mirrors the bird for the way back. Both scale calls set unit size, so
        // any other size given in the scene is overwritten after the first leg.
        bird->SetLocalScale({-1, 1, 1});
        Motion().Move(*bird, kBirdLeft, 9.0f).Ease(cc::Easing::Linear);
        co_await cc::Wait(9.0f);
        if (!(bird = Bird.get())) co_return;
        bird->SetLocalScale({1, 1, 1});
    }
}

void CloseWashing::Basket2Come() {
    // Moves `Basket3`, not `Basket2`; the latter is the basket `CloseDoor` brings for unloading
    // the drum.
    cc::Object* basket = Basket3.get();
    if (!basket) return;
    Motion().Move(*basket, kBasket3In, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        TaskPlay();
        kit::SetActive(ArrowDrycloth, true);
        EachOfLoad("s", "",
                   [](cc::Object& cloth, int) { kit::MakeTool<DryingDrag>(cloth, DrawnBox(cloth)); });
    });
}

void CloseWashing::Basket3Out() {
    TaskPlay();
    // Shown before the pegs are handed out, so the player can move on without placing them.
    kit::SetActive(Next, true);
    kit::SetActive(ArrowDrycloth, false);
    cc::Object* basket = Basket3.get();
    if (!basket) return;
    Motion().Move(*basket, kBasket3Out, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        kit::SetActive(PinsArrow, true);
        // The empty suffix selects "pin1" to "pin6", the pegs themselves; "pin1a" and its like are
        // their places on the line. Pegs get a fixed unit touch box instead of their drawn size.
        EachOfLoad("pin", "", [](cc::Object& peg, int) {
            kit::MakeTool<DryingDrag2>(peg, {1, 1, 1});
            peg.Add<ButtonEffect>();
        });
    });
}

void CloseWashing::NextTrueTime() {
    kit::ShowRewardScreen(StarsClick);
}

// The end ---------------------------------------------------------------------------------------------

void CloseWashing::NextBtn() {
    // The achievement pop-ups draw above the hub's board.
    if (cc::Object* handler = Rt().world().Find("Achievement Handler"))
        if (cc::Object* layer = Rt().world().Get(handler->Child(0)); layer && layer->canvas)
            layer->canvas->sortingOrder = 5;
    // Reached whether or not the pop-up layer was found, so leaving the scene does not depend on
    // it.
    kit::LoadScene(kHub);
}

void CloseWashing::Home() {
    NextBtn();
}

void CloseWashing::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void CloseWashing::Celebrate() {
    Feedback();
    // The two seconds let the feedback play before the scene changes.
    Invoke("NextBtn", 2.0f);
}

// Feedback --------------------------------------------------------------------------------------------

void CloseWashing::Feedback() {
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
}

// Scene data ------------------------------------------------------------------------------------------

std::vector<std::string> CloseWashing::Problems() const {
    std::vector<std::string> out = FeedbackController::Problems();
    // Every numbered object the steps look up by name, active or not (the yard waits inactive).
    std::map<std::string, int> names;
    // Walks the whole world instead of using `Find`, which would miss the inactive yard and report
    // its objects as absent.
    world().ForEach([&](cc::Object& o) { ++names[o.name]; });
    // Reports absence only; a name that occurs twice passes.
    auto need = [&](const std::string& name, const char* what) {
        if (!names.count(name))
            out.push_back(std::string("no object '").append(name).append("' (").append(what).append(")"));
    };
    // One cloth per place in the drum: a seventh would have nowhere to go and nothing to come out as.
    if (suit.size() != static_cast<std::size_t>(kLoad))
        out.push_back(std::string("'suit' lists ")
                          .append(std::to_string(suit.size()))
                          .append(" dirty clothes; the drum takes exactly 6"));
    // A cloth named "suit1" needs an object "suit1a". Empty references are skipped here, though
    // they do count towards the list size tested above.
    for (const auto& ref : suit)
        if (const cc::Object* cloth = ref.get())
            need(std::string(cloth->name).append("a"), "the place of a dirty cloth in the drum");
    cc::Runtime* rt = cc::Runtime::Current();
    for (int n = 1; n <= kLoad; ++n) {
        need(Numbered("suit", n, "a"), "a cloth in the drum");
        need(Numbered("s", n), "a cloth to hang");
        need(Numbered("s", n, "a"), "its place on the line");
        need(Numbered("pin", n), "a peg");
        need(Numbered("pin", n, "a"), "its place on the line");
        std::string clean = Numbered("Suit/", n);
        // The sprite check is left out when there is no runtime or no `resourceKnown` callback is
        // set, so unknown sprites are then not reported.
        if (rt && rt->scenes().loadOptions.resourceKnown &&
            !rt->scenes().loadOptions.resourceKnown("sprite", clean))
            out.push_back(std::string("no sprite '").append(clean).append("' (a washed cloth)"));
    }
    // These are the four names passed to `Hint`. The other arrows are object references and need
    // no lookup by name.
    for (const char* hint : {"Arrow", "Arrow4", "Arrow5", "Arrow6"}) need(hint, "a hint");
    return out;
}

}  // namespace game
