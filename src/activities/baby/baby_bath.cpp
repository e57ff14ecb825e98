/*
 * Runs the baby bath as a chain of stages, most of them started when a motion completes. Start
 * slides the magnifier in; GermsKilling counts the germs and calls ObjectBtn for the soap; Update
 * watches the soap counter and runs SoapDone, which goes through SoapBack to the shower.
 * ShowerBack and TowelBack then bring in the towel and the toys, again through ObjectBtn. The soap
 * count lives in GameManager while the other progress is kept in the controller, and check keeps
 * Update from ending the soap stage twice.
 */
#include "activities/baby/baby_bath.h"

#include <functional>
#include <string>

#include "activities/baby/bath_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<BabyBath> BabyBath::instance;

// The strings are the names by which scene data reaches fields and operations, so a member can be
// renamed here only if its string stays as it is.
CC_REGISTER_COMPONENT(BabyBath) {
    kit::RegisterFeedback(r);
    r.Field("Objects", &BabyBath::Objects)
        .Field("button", &BabyBath::button)
        .Field("star1", &BabyBath::star1)
        .Field("star2", &BabyBath::star2)
        .Field("Star3", &BabyBath::Star3)
        .Field("Magnifire", &BabyBath::Magnifire)
        .Field("GermsPop", &BabyBath::GermsPop)
        .Field("germs", &BabyBath::germs)
        .Field("ArrowsForGerms", &BabyBath::ArrowsForGerms)
        .Field("Baby", &BabyBath::Baby)
        .Field("soapmask", &BabyBath::soapmask)
        .Field("Drops", &BabyBath::Drops)
        .Field("SoapBar", &BabyBath::SoapBar)
        .Field("ShowerBar", &BabyBath::ShowerBar)
        .Field("TowelBar", &BabyBath::TowelBar)
        .Field("Bar", &BabyBath::Bar)
        .Field("BarSoap", &BabyBath::BarSoap)
        .Field("BarShower", &BabyBath::BarShower)
        .Field("BarTowel", &BabyBath::BarTowel)
        .Field("Toys", &BabyBath::Toys)
        .Field("ToysContent", &BabyBath::ToysContent)
        .Field("Toybtn", &BabyBath::Toybtn)
        .Field("toys", &BabyBath::toys)
        .Field("NextBtntrue", &BabyBath::NextBtntrue)
        .Field("StarsClick", &BabyBath::StarsClick)
        .Field("Grid", &BabyBath::Grid)
        .Field("KilGerms", &BabyBath::KilGerms)
        .Field("BabyLaugh", &BabyBath::BabyLaugh)
        .Field("starstext", &BabyBath::starstext)
        .Field("germscounter", &BabyBath::germscounter)
        .Field("BarFill", &BabyBath::BarFill)
        .Field("SoapFill", &BabyBath::SoapFill)
        .Field("totalsoap", &BabyBath::totalsoap)
        .Field("check", &BabyBath::check)
        .Field("NextCount", &BabyBath::NextCount);
    // LockItems, LockImage, count1, counterBtn, Obj, Objbtn and the three panels, SoundsArray.
    kit::RegisterLockFields(r);
    r.Op("ObjectBtn", &BabyBath::ObjectBtn)
        .Op("TowelTime", &BabyBath::TowelTime)
        .Op("GermsOpen", &BabyBath::GermsOpen)
        .Op("GermsKilling", &BabyBath::GermsKilling)
        .Op("SoapBack", &BabyBath::SoapBack)
        .Op("ShowerBack", &BabyBath::ShowerBack)
        .Op("TowelBack", &BabyBath::TowelBack)
        .Op("ToysOn", &BabyBath::ToysOn)
        .Op("Celebrate", &BabyBath::Celebrate)
        .Op("NextBtn", &BabyBath::NextBtn)
        .Op("StarsCome", &BabyBath::StarsCome)
        .Op("NextBtnAfter2star", &BabyBath::NextBtnAfter2star)
        .Op("Home", &BabyBath::Home)
        .Op("UnlockItemsPurchased", &BabyBath::UnlockItemsPurchased)
        .Op("LockedItems", &BabyBath::LockedItems)
        .Op("BuyItems", &BabyBath::BuyItems)
        .Op("CrossUnlock", &BabyBath::CrossUnlock)
        .Op("Crossvideo", &BabyBath::Crossvideo)
        .Op("LockedBrasletIndex", &BabyBath::LockedBrasletIndex);
}

namespace {
constexpr const char* kHub = "SelectionScene";
// Only the alpha differs: kHidden makes a sprite invisible while its object stays active.
constexpr cc::Color kShown{1, 1, 1, 1};
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr kit::LockRules kShop{};  // direct purchase, no click before it

// Where the stages put things, in the scene's own units.
constexpr cc::Vec3 kMagnifierRest{415, 169, 0};
constexpr cc::Vec3 kMagnifierGone{1111, -77, 1};
constexpr cc::Vec3 kSoapRest{386, 164, 0};
constexpr cc::Vec3 kSoapGone{-1791, 0, 1};
constexpr cc::Vec3 kShowerRest{-455, -315, 1};
constexpr cc::Vec3 kTowelRest{415, 128, 0};
constexpr cc::Vec3 kTowelGone{-1064, -12, 1};
// The toys travel in two legs, first to y 435 and from there to y -536.1. Both share the same x,
// so the second leg is purely vertical.
constexpr cc::Vec3 kToysPeek{-2.670044f, 435, 0};
constexpr cc::Vec3 kToysShown{-2.670044f, -536.1f, 0};

// Needs a current runtime: the pointer is dereferenced without a test.
cc::Motion& Motion() {
    return cc::Runtime::Current()->motion();
}

using kit::At;
void SetSpriteColour(cc::Object* o, cc::Color c) {
    if (o && o->sprite) o->sprite->color = c;
}

// The amount is the filled share of the bar, so two germs of five arrive here as 0.4.
void SetFill(const cc::ObjectRef& bar, float amount) {
    if (cc::Object* o = bar.get(); o && o->image) o->image->fillAmount = amount;
}

// The button stays visible but takes no more taps. GermsKilling reads the same flag to refuse a
// second count.
void Disable(cc::Object* b) {
    if (b && b->button) b->button->interactable = false;
}

// A child is held by id and has to be resolved through the world; an id that finds no object is
// skipped.
void SetChildActive(cc::Object* o, std::size_t i, bool on) {
    if (!o) return;
    if (cc::Object* c = o->world().Get(o->Child(i))) c->SetActive(on);
}

/// Deactivates the object once a shrink to zero has finished.
std::function<void()> HideWhenDone(cc::Object* o) {
    // Captures a reference instead of the raw pointer, because the object may be gone by the time
    // the motion ends.
    return [ref = cc::ObjectRef(o)] {
        if (cc::Object* x = ref.get()) x->SetActive(false);
    };
}

/// The touch shape a tool gets when it becomes draggable: its drawn size, in its own units.
cc::Vec3 ToolBox(const cc::Object& o) {
    // Both sides must be positive. A missing or flat sprite falls through to a box of 1 by 1 by 1,
    // so the shape never gets a zero side.
    if (o.sprite && o.sprite->size.x > 0 && o.sprite->size.y > 0)
        return {o.sprite->size.x, o.sprite->size.y, 1};
    return {1, 1, 1};
}
}  // namespace

// Start and every frame -------------------------------------------------------------------------------

void BabyBath::Start() {
    instance = this;
    ads::CountScene();
    germscounter = 0;
    totalsoap = kSoapSpots;
    NextCount = 0;
    ads::FirstVisit("BabyBath");
    check = false;
    // The count belongs to GameManager and not to this controller, so it has to be zeroed here: a
    // leftover 38 would make Update end the soap stage on its first frame.
    GameManager::Instance().Soapcounter = 0;
    BabyPlays("babygerms");
    if (cc::Object* glass = Magnifire.get()) {
        cc::ObjectRef ref(glass);
        // The drag component is added only after the one-second move, so the player cannot pull at
        // the magnifier while the motion still sets its position.
        Motion().Move(*glass, kMagnifierRest, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [ref] {
            cc::Object* g = ref.get();
            if (!g) return;
            SetChildActive(g, 0, true);
            g->Add<BathDrag>();  // its own 3D box is the touch shape and the trigger
        });
    }
    UnlockItemsPurchased();
}

void BabyBath::Update() {
    kit::ShowWallet(starstext);
    // At 37 nothing happens yet; the 38th spot passes the test, in line with kSoapSpots. SoapDone
    // sets check, which keeps later frames out.
    if (GameManager::Instance().Soapcounter > 37 && !check) SoapDone();
}

void BabyBath::OnDestroy() {
    // Clears the handle only if it still points here, so a controller that has started in the
    // meantime keeps its registration.
    if (instance.get() == this) instance.reset();
}

void BabyBath::BabyPlays(const char* state) {
    if (cc::Object* b = Baby.get())
        if (auto* anim = b->Get<cc::Animator>()) anim->Play(state);
}

// Germ search -----------------------------------------------------------------------------------------

void BabyBath::GermsOpen() {
    TaskPlay();
    // The magnifier is only made transparent. Its object stays active, and GermsKilling moves it
    // to kMagnifierGone after the fifth germ.
    SetSpriteColour(Magnifire.get(), kHidden);
    kit::SetActive(GermsPop, true);
}

void BabyBath::GermsKilling(int num) {
    // Germs are numbered from 1, so germ 1 is germs[0].
    cc::Object* germ = At(germs, num - 1);
    // A germ counts once: its button goes off with the first tap.
    if (!germ || (germ->button && !germ->button->interactable)) {
        cc::LogWarning("bath: germ " + std::to_string(num) + " is not there to remove");
        return;
    }
    kit::SetActive(ArrowsForGerms, false);
    ++germscounter;
    kit::PlaySound(KilGerms);
    Disable(germ);
    // Shrunk to nothing it is hidden too: a zero-size widget would still take every tap on the screen.
    Motion()
        .Scale(*germ, cc::Vec3{0, 0, 0}, 0.4f)
        .Ease(cc::Easing::Linear)
        .OnComplete(this, HideWhenDone(germ));
    // The cast has to come before the division: in integers 3 / 5 would be 0, here it gives 0.6.
    BarFill = static_cast<float>(germscounter) / kGerms;
    SetFill(Bar, BarFill);
    // The counter rises by one per accepted tap, so equality is met once and the closing steps
    // below run a single time.
    if (germscounter != kGerms) return;
    cc::Log("Done");
    BabyPlays("babydile");
    if (cc::Object* glass = Magnifire.get())
        Motion().Move(*glass, kMagnifierGone, 1.0f).Ease(cc::Easing::Linear);
    // The half-second delay outlasts the 0.4 seconds in which the last germ shrinks, so that is
    // seen to its end before the popup closes.
    if (cc::Object* pop = GermsPop.get())
        Motion()
            .Scale(*pop, cc::Vec3{0, 0, 0}, 0.4f)
            .Delay(0.5f)
            .Ease(cc::Easing::OutBack)
            .OnComplete(this, HideWhenDone(pop));
    // Does not wait for the motions above: the soap's 0.8-second entry overlaps the magnifier's
    // one-second exit.
    ObjectBtn(1);
    StageFeedback();
}

// Bringing in a tool ----------------------------------------------------------------------------------

void BabyBath::ObjectBtn(int num) {
    // 1 is the soap, 2 the towel and 3 the toys. The shower has no number, since it already hangs
    // in the scene and SoapBack turns it into a tool.
    if (num < 1 || num > 3) {
        cc::LogWarning("bath: there is no tool " + std::to_string(num));
        return;
    }
    TaskPlay();
    // Buttons and Objects are indexed differently: tool 2 uses button[1], but the towel is
    // Objects[2], because the shower sits at Objects[1].
    Disable(At(button, num - 1));
    switch (num) {
        case 1: {
            kit::SetActive(star1, false);
            cc::Object* soap = At(Objects, 0);
            if (!soap) return;
            SetSpriteColour(soap, kShown);
            cc::ObjectRef ref(soap), bar = SoapBar;
            Motion().Move(*soap, kSoapRest, 0.8f).Ease(cc::Easing::Linear).OnComplete(this, [ref, bar] {
                kit::SetActive(bar, true);
                if (cc::Object* s = ref.get()) {
                    kit::MakeTool<BathDrag>(*s, ToolBox(*s));
                    // Child 1 is shown while the soap can be used; SoapBack switches it off again.
                    SetChildActive(s, 1, true);
                }
            });
            break;
        }
        case 2: {
            kit::SetActive(star2, false);
            // The towel's bar shows at once, whereas the soap's bar waits until the soap has
            // arrived.
            kit::SetActive(TowelBar, true);
            cc::Object* towel = At(Objects, 2);
            if (!towel) return;
            SetSpriteColour(towel, kShown);
            cc::ObjectRef ref(towel), drops = Drops;
            Motion().Move(*towel, kTowelRest, 0.8f).Ease(cc::Easing::Linear).OnComplete(this, [ref, drops] {
                if (cc::Object* t = ref.get()) {
                    kit::MakeTool<BathDrag>(*t, ToolBox(*t));
                    SetChildActive(t, 0, true);
                }
                // Sits outside the towel's test, so the drops get their shape even if the towel
                // object is gone by then.
                if (cc::Object* d = drops.get(); d && d->shape) d->shape->enabled = true;
            });
            break;
        }
        case 3: {
            kit::SetActive(Star3, false);
            kit::SetActive(Toys, true);
            cc::Object* content = ToysContent.get();
            if (!content) return;
            cc::ObjectRef ref(content);
            Motion().Move(*content, kToysPeek, 0.8f).Ease(cc::Easing::Linear).OnComplete(this, [ref] {
                // The second leg starts from the completion of the first; started together, both
                // would drive the same position.
                if (cc::Object* c = ref.get()) Motion().Move(*c, kToysShown, 0.8f).Ease(cc::Easing::Linear);
            });
            break;
        }
    }
}

void BabyBath::TowelTime() {
    ObjectBtn(2);
}

// Soap ------------------------------------------------------------------------------------------------

void BabyBath::SoapDone() {
    // Shuts down everything tied to soaping before SoapBack sends the soap away: the drag first,
    // then bubbles, sound, mask and arrow. Bubbles and sound are found by object name, and a name
    // that finds nothing is passed over.
    cc::Runtime& rt = *cc::Runtime::Current();
    cc::Object* soap = At(Objects, 0);
    if (soap) kit::RetireTool<BathDrag>(*soap);
    if (cc::Object* p = rt.world().Find("SoapBuble"); p && p->particles) rt.particles().Stop(*p);
    if (cc::Object* s = rt.world().Find("Soapsound"); s && s->sound) rt.audio().Stop(*s);
    kit::SetActive(soapmask, false);
    SetColourOf("Arrow", kHidden);
    // A path motion still running on the soap would compete with the exit move that SoapBack
    // starts next.
    if (soap) rt.motion().StopPaths(*soap);
    cc::Log("soap Done");
    SoapBack();
    // May come last, as all of the above runs within one Update call and the next frame already
    // sees the flag.
    check = true;
}

void BabyBath::SoapBack() {
    cc::Object* soap = At(Objects, 0);
    SetChildActive(soap, 1, false);
    StageFeedback();
    kit::SetActive(SoapBar, false);
    if (!soap) return;
    // Both are copied as references, since the callback that uses them runs a second later.
    cc::ObjectRef shower = At(Objects, 1), bar = ShowerBar;
    Motion().Move(*soap, kSoapGone, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [shower, bar] {
        // Shower time: the shower that hung there all along becomes a tool.
        kit::SetActive(bar, true);
        cc::Object* s = shower.get();
        if (!s) return;
        // The shower keeps the shape it has and only gets it enabled, whereas soap and towel
        // receive a box measured by ToolBox.
        s->Add<ShowerDrag>();
        if (s->shape) s->shape->enabled = true;
        SetChildActive(s, 1, true);
    });
}

// Shower and towel ------------------------------------------------------------------------------------

void BabyBath::ShowerBack() {
    StageFeedback();
    kit::SetActive(ShowerBar, false);
    SetColourOf("Arrow", kHidden);
    SetColourOf("Arrow2", kHidden);
    BabyPlays("babyshower");
    cc::Object* shower = At(Objects, 1);
    if (!shower) return;
    cc::ObjectRef ref(shower);
    Motion().Move(*shower, kShowerRest, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this, ref] {
        // The sorting order goes back to rest only after the move, so the shower does not change
        // its place in the drawing order in mid-flight.
        if (cc::Object* s = ref.get(); s && s->canvas) s->canvas->sortingOrder = ShowerDrag::kRestLayer;
        // Called outside the test, so the towel follows even if the shower object no longer
        // exists.
        ObjectBtn(2);
    });
}

void BabyBath::TowelBack() {
    StageFeedback();
    kit::SetActive(TowelBar, false);
    BabyPlays("babydile");
    cc::Object* towel = At(Objects, 2);
    if (!towel) return;
    // The toys wait for the towel's full one-second exit.
    Motion().Move(*towel, kTowelGone, 1.0f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        ObjectBtn(3);
    });
}

// Toys and the end ------------------------------------------------------------------------------------

void BabyBath::ToysOn(int num) {
    TaskPlay();
    kit::PlaySound(BabyLaugh);
    BabyPlays("babyshower");
    Disable(At(Toybtn, num - 1));
    if (cc::Object* toy = At(toys, num - 1)) toy->SetActive(true);
    // One toy is enough to move on; each further toy only repeats this call.
    kit::SetActive(NextBtntrue, true);
}

void BabyBath::Celebrate() {
    StageFeedback();
    // The string has to match the name under which NextBtn is registered above.
    Invoke("NextBtn", 2.0f);
}

void BabyBath::NextBtn() {
    // The old value is tested: the first call sees 0 and opens the reward screen, the second sees
    // 1 and leaves for the hub. Start sets the count back to 0.
    if (NextCount++ == 0)
        kit::ShowRewardScreen(StarsClick);
    else
        kit::LoadScene(kHub);
}

void BabyBath::StarsCome() {
    // The tool bar and two shop panels are closed first, so that they do not lie over the reward
    // screen.
    kit::SetActive(Grid, false);
    kit::SetActive(VideoPanel, false);
    kit::SetActive(UnlockPanel, false);
    kit::ShowRewardScreen(StarsClick);
}

void BabyBath::NextBtnAfter2star() {
    kit::SetActive(NextBtntrue, true);
}

void BabyBath::Home() {
    kit::LoadScene(kHub);
}

// The shop --------------------------------------------------------------------------------------------

void BabyBath::UnlockItemsPurchased() {
    // The shop logic is shared in the kit. LockFieldsOf hands it this controller's lock fields, so
    // the shop methods here are thin forwards.
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
}
void BabyBath::LockedItems(int price) {
    kit::LockedItems(kit::LockFieldsOf(*this), kShop, price);
}
void BabyBath::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kShop);
}
void BabyBath::CrossUnlock() {
    kit::ClosePanel(&UnlockPanel);
}
void BabyBath::Crossvideo() {
    kit::ClosePanel(&VideoPanel);
}
void BabyBath::LockedBrasletIndex(int num) {
    // Only stores the number; counterBtn is one of the lock fields shared with the kit.
    counterBtn = num;
}

// Feedback --------------------------------------------------------------------------------------------

void BabyBath::StageFeedback() {
    // Marks a finished stage, or the final celebration, with all three effects. A smaller step
    // such as ObjectBtn plays TaskPlay alone.
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
}

}  // namespace game
