/*
 * Runs the hands-on steps of the feeding as chains of contact, motion and callback: a dragged
 * object touches a target, the target takes it over, and timed motions lead to the next step.
 * Contacts are matched by object name and tag, and the pours are driven by two tables of steps.
 * Progress is handed to the controller through BabyFeeding::instance, looked up afresh when needed
 * because callbacks can outlive it. The tissue works differently: contacts lower the stains'
 * alpha, while Update polls for the moment they are all clean. It must be armed first, and its
 * finish sets the fed flag before asking for the reload.
 */
#include "activities/baby/feeding_tools.h"

#include <algorithm>
#include <string>

#include "activities/baby/feeding.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace game {

cc::Handle<TissueColl> TissueColl::instanxe;

CC_REGISTER_COMPONENT(FeedingDrag) {
    kit::RegisterToolFields(r);
}
// The registered name is what the animation event in the scene data refers to, so renaming the
// string breaks the handover after stirring; the same goes for "Aftershak" below.
CC_REGISTER_COMPONENT(CerelaceCol) {
    r.Op("SpoonOut", &CerelaceCol::SpoonOut);
}
CC_REGISTER_COMPONENT(FeederColl) {
    r.Op("Aftershak", &FeederColl::Aftershak);
}
CC_REGISTER_COMPONENT(TissueColl) {
    r.Field("dirt", &TissueColl::dirt)
        .Field("Bar", &TissueColl::Bar)
        .Field("Barbg", &TissueColl::Barbg)
        .Field("Check2", &TissueColl::Check2)
        .Field("Check", &TissueColl::Check);
}

namespace feeding {
// Passes null through, so calls can be nested, as in ChildOf(ChildOf(bottle, 5), 0), with one
// check at the end.
cc::Object* ChildOf(cc::Object* o, std::size_t i) {
    return o ? o->world().Get(o->Child(i)) : nullptr;
}
void AnimatorOn(cc::Object* o, bool on) {
    if (o)
        if (auto* anim = o->Get<cc::Animator>()) anim->SetEnabled(on);
}
void ImageOn(cc::Object* o, bool on) {
    if (o && o->image) o->image->enabled = on;
}
void ShapeOn(cc::Object* o, bool on) {
    if (o && o->shape) o->shape->enabled = on;
}
void SetColour(cc::Object* o, cc::Color c) {
    if (!o) return;
    if (o->image) o->image->color = c;
    if (o->sprite) o->sprite->color = c;
}
}  // namespace feeding

namespace {
using feeding::AnimatorOn;
using feeding::ChildOf;
using feeding::ImageOn;
using feeding::ShapeOn;

constexpr float kTilt = 50;

cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Motion& Motion() {
    return Rt().motion();
}
// Null when no feeding controller is alive; callers test the result before use.
BabyFeeding* Controller() {
    return BabyFeeding::instance.get();
}

// One object may carry a sound, particles or both, and whichever it has follows the flag. Playing
// restarts the sound from its beginning.
void PlayOrStop(const cc::ObjectRef& ref, bool play) {
    cc::Object* o = ref.get();
    if (!o) return;
    if (o->sound) play ? Rt().audio().PlayFromStart(*o) : Rt().audio().Stop(*o);
    if (o->particles) play ? Rt().particles().Play(*o) : Rt().particles().Stop(*o);
}

void SoundOf(const char* name, bool play) {
    if (cc::Object* o = Rt().world().Find(name)) PlayOrStop(cc::ObjectRef(o), play);
}

void SetLayer(cc::Object& o, int order) {
    if (o.canvas) o.canvas->sortingOrder = order;
}

/// The item's tool lets go and goes: it is the target's now.
void TakeFromFinger(cc::Object& item) {
    // The shape goes off first: the item is about to be moved across its target, and a further
    // contact could start the same step twice.
    ShapeOn(&item, false);
    if (auto* drag = item.Get<FeedingDrag>()) {
        // Letting go has to precede the removal, while the tool component still exists to release
        // the finger.
        drag->LetGo();
        item.Remove<FeedingDrag>();
    }
    // Last, so that nothing done while letting go leaves the animator running against the motions
    // that follow.
    AnimatorOn(&item, false);
}

// One pour: where the item tips, which layer it fills and how, where it goes and who is told.
struct PourStep {
    const char* tag;
    cc::Vec3 spot;
    // Pointers to members rather than objects: the tables stay constant, and the scene's own sound
    // and layer are looked up on the live controller at pouring time.
    cc::ObjectRef BabyFeeding::*sound;
    cc::ObjectRef BabyFeeding::*layer;
    bool fill;  ///< the layer's fill goes to 1; otherwise its scale goes to `grown`
    cc::Vec3 grown;
    float backDelay;  ///< before the item tips back upright
    cc::Vec3 away;
    bool handOverOnArrival;  ///< otherwise as it starts to move away
    void (*handOver)(BabyFeeding&);
    int layerOrder;  ///< the item's own layer while it moves to the spot (-1: unchanged)
};

// The table has static storage, which lets the motion callbacks keep references to its rows long
// after the contact has returned.
constexpr PourStep kBowlPours[] = {
    {"Flour",
     {-15, 40, 0},
     &BabyFeeding::FlourPour,
     &BabyFeeding::FLoorLayer,
     false,
     {1, 1, 1},
     0,
     {1035, -123, 0},
     true,
     [](BabyFeeding& c) { c.AddWater(); },
     -1},
    {"water",
     {-13, 4, 0},
     &BabyFeeding::WaterPour,
     &BabyFeeding::WaterLayer,
     false,
     {1, 1, 1},
     0,
     {1035, -126, 0},
     false,
     [](BabyFeeding& c) { c.spooncome(); },
     -1},
};
// The same two tags as the bowl's table, with other spots and layers; which table applies depends
// on the target that was touched. Here the powder layer grows by scale while the water layer rises
// by fill.
constexpr PourStep kBottlePours[] = {
    {"Flour",
     {-47, 81, 0},
     &BabyFeeding::FlourPour,
     &BabyFeeding::MilkPowderLayer,
     false,
     {0.5729066f, 0.5729066f, 1.5f},
     0,
     {1035, -123, 0},
     true,
     [](BabyFeeding& c) { c.AddWaterInFeeder(); },
     2},
    {"water",
     {-40, 42, 0},
     &BabyFeeding::WaterPour,
     &BabyFeeding::WaterFeederLayer,
     true,
     {},
     0.2f,
     {1035, -126, 0},
     false,
     [](BabyFeeding& c) {
         c.TaskPlay();
         c.CapOnFeeder();
     },
     1},
};

// Returns null for a tag outside the table, and the callers then ignore the contact.
template <std::size_t N>
const PourStep* PourFor(const PourStep (&table)[N], const cc::Object& item) {
    for (const PourStep& p : table)
        if (item.tag == p.tag) return &p;
    return nullptr;
}

// The flour rows wait for the 0.4 s exit to end before the controller hears of it; the water rows
// tell it at once, so the next step overlaps the exit.
void MoveAway(cc::ComponentId owner, const cc::ObjectRef& item, const PourStep& p) {
    cc::Object* o = item.get();
    if (!o) return;
    auto move = Motion().Move(*o, p.away, 0.4f).Ease(cc::Easing::Linear);
    if (p.handOverOnArrival)
        move.OnComplete(owner, [&p] {
            if (BabyFeeding* c = Controller()) p.handOver(*c);
        });
    else if (BabyFeeding* c = Controller())
        p.handOver(*c);
}

// Stops the item's own effect (child 0) and the shared pouring sound before it tips upright. The
// sound belongs to the controller, so it is stopped even if the item has gone.
void PourDone(cc::ComponentId owner, const cc::ObjectRef& item, const PourStep& p) {
    PlayOrStop(cc::ObjectRef(ChildOf(item.get(), 0)), false);
    if (BabyFeeding* c = Controller()) PlayOrStop(c->*p.sound, false);
    cc::Object* o = item.get();
    if (!o) return;
    Motion()
        .Rotate(*o, 0, 0.2f)
        .Ease(cc::Easing::OutBack)
        .Delay(p.backDelay)
        .OnComplete(owner, [owner, item, &p] { MoveAway(owner, item, p); });
}

// The layer's growth is the clock of the pour: 0.5 s of delay plus 2 s of growth, then PourDone.
// For the bowl's flour the whole chain is 0.4 + 0.4 + 2.5 + 0.2 + 0.4 = 3.9 s from contact to
// AddWater.
void Pouring(cc::ComponentId owner, const cc::ObjectRef& item, const PourStep& p) {
    PlayOrStop(cc::ObjectRef(ChildOf(item.get(), 0)), true);
    BabyFeeding* c = Controller();
    if (!c) return;
    PlayOrStop(c->*p.sound, true);
    cc::Object* layer = (c->*p.layer).get();
    if (!layer) return;
    auto grow = p.fill ? Motion().Fill(*layer, 1, 2.0f) : Motion().Scale(*layer, p.grown, 2.0f);
    grow.Delay(0.5f).OnComplete(owner, [owner, item, &p] { PourDone(owner, item, p); });
}

/// The pouring chain of the bowl and the bottle: the item moves to its spot, tips, pours into the
/// layer, tips back and leaves, and the controller is told.
void Pour(cc::Component& target, cc::Object& item, const PourStep& p, bool bottle) {
    TakeFromFinger(item);
    if (!bottle) {
        if (cc::Object* hint = ChildOf(&item, 1)) hint->SetLocalScale({0, 0, 0});
    } else if (p.layerOrder >= 0) {
        // Set after TakeFromFinger, because letting go restores the resting order and would
        // overwrite this one.
        SetLayer(item, p.layerOrder);
    }
    const cc::ComponentId owner = target.id();
    // A reference is captured instead of the raw pointer, and each later step resolves it again,
    // since the item may be gone by then.
    cc::ObjectRef ref(&item);
    Motion().Move(item, p.spot, 0.4f).Ease(cc::Easing::Linear).OnComplete(owner, [owner, ref, &p, bottle] {
        cc::Object* o = ref.get();
        if (!o) return;
        // On arrival the item drops to order 0 for the tipping and pouring; the row's order (2 for
        // powder, 1 for water) holds only during the approach.
        if (bottle) SetLayer(*o, 0);
        Motion().Rotate(*o, kTilt, 0.4f).Ease(cc::Easing::OutBack).OnComplete(owner, [owner, ref, &p] {
            Pouring(owner, ref, p);
        });
    });
}
}  // namespace

// FeedingDrag ------------------------------------------------------------------------------------------

kit::ToolStyle FeedingDrag::Style() {
    kit::ToolStyle s;
    s.order = kit::ToolStyle::Order::Canvas;
    s.pressOrder = kHeldOrder;
    s.pressSound = true;
    // The same numbers as kSpoonStrip. Both ends of the second range are -0.8, so the spoon has
    // 1.29 units of travel along one axis and none along the other.
    s.clamp = kit::DragBounds{"Spoon", -2.6f, -1.31f, -0.8f, -0.8f};
    return s;
}

void FeedingDrag::LetGo() {
    tool_.Abandon(object(), kit::ToolFieldsOf(*this));
}

// The object's name picks the branch, so these strings must match the scene. Any other name keeps
// its look when pressed or released.
void FeedingDrag::Look(bool held) {
    cc::Object& self = object();
    const std::string& name = self.name;
    if (name == "FlourPack" || name == "waterJug") {
        AnimatorOn(&self, !held);
        cc::Object* hint = ChildOf(&self, 1);
        ImageOn(hint, !held);
        // The hint is hidden by scale as well as by its image, which also hides anything below it;
        // release puts the scale back to 1, not to an earlier value.
        if (hint) hint->SetLocalScale(held ? cc::Vec3{0, 0, 0} : cc::Vec3{1, 1, 1});
    } else if (name == "Spoon") {
        AnimatorOn(&self, !held);
        ImageOn(ChildOf(&self, 0), !held);
        // Stirring: the bowl's animation runs only while the spoon is held, and holds its pose between.
        if (BabyFeeding* c = Controller()) AnimatorOn(c->BowlAnim.get(), held);
        SoundOf("StiringSound", held);
    } else if (name == "Feeder") {
        if (cc::Object* hint = ChildOf(&self, FeederColl::kHint)) hint->SetActive(!held);
    } else if (name == "TissuePaper") {
        AnimatorOn(&self, !held);
        if (cc::Object* hint = ChildOf(&self, 0)) hint->SetActive(!held);
        // The tissue swaps pictures: its own image shows at rest, child 1 while held. Finish
        // restores the resting pair.
        ImageOn(&self, !held);
        ImageOn(ChildOf(&self, 1), held);
    }
}

// CerelaceCol ------------------------------------------------------------------------------------------

void CerelaceCol::OnContactBegin(cc::Object& other) {
    // The component reacts only on the object named "bowl"; on any other object contacts do
    // nothing.
    if (object().name != "bowl") return;
    if (const PourStep* p = PourFor(kBowlPours, other)) Pour(*this, other, *p, false);
}

void CerelaceCol::SpoonOut() {
    if (BabyFeeding* c = Controller()) c->SpoonOut();
}

// FeederColl -------------------------------------------------------------------------------------------

void FeederColl::OnContactBegin(cc::Object& other) {
    if (object().name != "Feeder") return;
    if (other.tag == "Toy") {
        // The bottle drinks once it is ready in the hand, not while it is still being prepared.
        if (object().Get<FeedingDrag>()) Drink();
        return;
    }
    if (const PourStep* p = PourFor(kBottlePours, other)) Pour(*this, other, *p, true);
}

void FeederColl::Aftershak() {
    if (BabyFeeding* c = Controller()) c->AfterShaking();
}

void FeederColl::Drink() {
    cc::Object& bottle = object();
    TakeFromFinger(bottle);
    if (cc::Object* hint = ChildOf(&bottle, kHint)) hint->SetActive(false);
    bottle.SetLocalPosition({-3, -103, 0});
    // The bottle is hidden by alpha and its parts by zero scale rather than by deactivating it,
    // because the drinking child below it has to stay visible.
    if (bottle.image) bottle.image->color = {1, 1, 1, 0};
    for (std::size_t i : {0, 1, 2, 3, kCapPart})
        if (cc::Object* part = ChildOf(&bottle, i)) part->SetLocalScale({0, 0, 0});
    if (cc::Object* drinking = ChildOf(&bottle, kDrinking)) drinking->SetActive(true);
    if (cc::Object* teat = ChildOf(ChildOf(&bottle, kCapPart), 0)) teat->SetLocalScale({0, 0, 0});
    if (auto* anim = bottle.Get<cc::Animator>()) {
        // TakeFromFinger has just switched the animator off, so it must be enabled again before
        // the drinking clip can play.
        anim->SetEnabled(true);
        anim->Play("FeederDrinking", true);
    }
    BabyFeeding* c = Controller();
    if (!c) return;
    kit::PlaySound(c->DrinkSound);
    c->BabyPlays("UnicornDrinking");
    // The stains begin with the drinking, so they are already under way when the tissue box is
    // called 2.5 s later.
    c->DirtOn();
    cc::Object* milk = c->MilkFinalLAyer.get();
    if (!milk) return;
    cc::ObjectRef ref(&bottle);
    // The emptying milk times the scene: after 0.5 s of delay and 2 s of draining, the bottle
    // leaves, the baby turns happy and the tissue box comes.
    Motion().Fill(*milk, 0, 2.0f).Delay(0.5f).OnComplete(this, [ref] {
        cc::Object* b = ref.get();
        BabyFeeding* f = Controller();
        if (!b || !f) return;
        // Empty, it leaves the table; gone from sight it is put away for good.
        Motion().Move(*b, {-916, -151, 0}, 0.4f).Ease(cc::Easing::Linear).OnComplete([ref] {
            if (cc::Object* gone = ref.get()) gone->SetActive(false);
        });
        PlayOrStop(f->DrinkSound, false);
        f->BabyPlays("UnicornHappy");
        f->FullFeedback();
        AnimatorOn(b, false);
        f->TissueboxCome();
    });
}

// TissueColl -------------------------------------------------------------------------------------------

void TissueColl::Start() {
    instanxe = this;
    // Overrides whatever the scene data holds, so the stains are not watched until Arm is called.
    Check2 = Check = false;
}

void TissueColl::OnDestroy() {
    // Clears the handle only if it still points here; a newer tissue may have registered itself
    // already.
    if (instanxe.get() == this) instanxe.reset();
}

void TissueColl::Arm() {
    // Watching must wait for this call: stains not yet shown may have no alpha, and AllClean would
    // take them for wiped.
    Check2 = true;
    Check = false;
    kit::SetActive(Barbg, true);
    if (cc::Object* bar = Bar.get(); bar && bar->image) bar->image->fillAmount = 0;
}

void TissueColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "TissuePaper", other, "Dirt")) return;
    cc::Log("TissuePaper collide");
    cc::Object* rub = Rt().world().Find("TowelSound");
    const bool rubbing = rub && Rt().audio().IsPlaying(*rub);
    const float alpha = kit::Alpha(other);
    // Negative alpha marks a stain that is wiped out: the rubbing sound stops and the bar does not
    // move. At exactly 0 a stain already counts as clean for AllClean, yet a sweep would still
    // take it below 0.
    if (alpha < 0) {
        if (rubbing) Rt().audio().Stop(*rub);
        return;
    }
    // Started only when silent, so quick sweeps share one continuous sound instead of restarting
    // it.
    if (rub && !rubbing) Rt().audio().PlayFromStart(*rub);
    if (cc::Vibration* v = Rt().services().vibration.get()) v->Vibrate(kBuzzMs);
    // 32-bit steps: ten wipes from opaque end just below 0, thirty fill the bar to 0.89999962.
    if (other.image) other.image->color = {1, 1, 1, alpha - kWipe};
    // A stain darkened again by a fade still running can take more sweeps than the bar has room for.
    if (cc::Object* bar = Bar.get(); bar && bar->image)
        bar->image->fillAmount = std::min(1.0f, bar->image->fillAmount + kBarStep);
}

// A stain whose object is gone counts as clean, and so does an empty list, which would end the
// clean-up on the first Update after arming.
bool TissueColl::AllClean() const {
    for (const auto& ref : dirt) {
        const cc::Object* stain = ref.get();
        if (stain && kit::Alpha(*stain) > 0) return false;
    }
    return true;
}

void TissueColl::Update() {
    // Polled instead of checked on contact, because a fade still running can darken a stain again
    // between sweeps. The two flags let Finish run once per arming.
    if (Check2 && !Check && AllClean()) Finish();
}

void TissueColl::Finish() {
    cc::Object& tissue = object();
    // The last stain can vanish while the finger still holds the tissue, so the tool lets go
    // before it is removed.
    if (auto* drag = tissue.Get<FeedingDrag>()) drag->LetGo();
    tissue.Remove<FeedingDrag>();
    ShapeOn(&tissue, false);
    AnimatorOn(&tissue, false);
    if (cc::Object* hint = ChildOf(&tissue, 0)) hint->SetActive(false);
    ImageOn(ChildOf(&tissue, 1), false);
    ImageOn(&tissue, true);
    // The flags change before the motion starts; otherwise Update would call Finish again on each
    // frame of the 0.4 s move.
    Check2 = false;
    Check = true;
    cc::ObjectRef ref(&tissue);
    Motion().Move(tissue, {7, 60, 0}, 0.4f).Ease(cc::Easing::Linear).OnComplete(this, [ref] {
        cc::Object* t = ref.get();
        if (!t) return;
        // The tissue is a child of the box, so moving the box carries both away.
        if (cc::Object* box = t->world().Get(t->parent()))
            Motion().Move(*box, {857, -157, 0}, 0.4f).Ease(cc::Easing::Linear);
        // Set before SceneReplay, so the flag is in place by the time the scene is loaded again in
        // its fed state.
        GameManager::Instance().feedcounter = true;
        if (BabyFeeding* c = Controller()) c->SceneReplay();
    });
}

std::vector<std::string> TissueColl::Problems() const {
    std::vector<std::string> out;
    // The count must match kStains: too few entries would let the clean-up end with a stain still
    // on the face.
    if (dirt.size() != static_cast<std::size_t>(BabyFeeding::kStains))
        out.push_back("'dirt' lists " + std::to_string(dirt.size()) + " stains; the face has 3");
    const cc::Object* bar = Bar.get();
    if (!bar || !bar->image) out.push_back("'Bar' needs an image (the wipe bar)");
    return out;
}

}  // namespace game
