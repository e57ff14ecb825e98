/*
 * Plays the milk dish as a chain in which each finished glide, turn or pour starts the next step.
 * MilkBoiling holds the refs and the knob count and moves things in and out, while Stovecoll and
 * GlassColl pose whatever is carried to them and start the pouring. Both reach the dish through
 * MilkBoiling::instance, so Start has to run before a contact can carry the chain on. An unset ref
 * on the main path ends the chain at that point, which is why Problems() lists the required ones.
 */
#include "activities/kitchen/milk_boiling.h"

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/cooking_tools.h"
#include "activities/kitchen/kitchen_parts.h"
#include "activities/kitchen/kitchen_stove.h"
#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "platform/scene/registry.h"

namespace game {

using namespace kitchen;

cc::Handle<MilkBoiling> MilkBoiling::instance;

CC_REGISTER_COMPONENT(MilkBoiling) {
    r.Field("Stove", &MilkBoiling::Stove)
        .Field("Arrow1", &MilkBoiling::Arrow1)
        .Field("Fire", &MilkBoiling::Fire)
        .Field("btnoff", &MilkBoiling::btnoff)
        .Field("btnon", &MilkBoiling::btnon)
        .Field("Pan", &MilkBoiling::Pan)
        .Field("Milk", &MilkBoiling::Milk)
        .Field("PanMilk", &MilkBoiling::PanMilk)
        .Field("Glass", &MilkBoiling::Glass)
        .Field("Straw", &MilkBoiling::Straw)
        .Field("Steam", &MilkBoiling::Steam)
        .Field("firecount", &MilkBoiling::firecount);
    r.Op("StoveBtn", &MilkBoiling::StoveBtn)
        .Op("Milkcome", &MilkBoiling::Milkcome)
        .Op("MilkBack", &MilkBoiling::MilkBack)
        .Op("PankBack", &MilkBoiling::PankBack)
        .Op("Boiled", &MilkBoiling::Boiled);
}
CC_REGISTER_COMPONENT(PanDraq) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(Stovecoll) {
    r.Field("PanMilk", &Stovecoll::PanMilk);
}
CC_REGISTER_COMPONENT(GlassColl) {}

namespace {
constexpr cc::Vec3 kMilkWaits{144, 0, 0};
constexpr cc::Vec3 kGone{1032, 0, 0};
constexpr cc::Vec3 kGlassWaits{36, -103, 0};
constexpr cc::Vec3 kPanOnStove{-322, -53, 0};
constexpr cc::Vec3 kCartonPours{-140, 56, 0};
constexpr cc::Vec3 kPanPours{-71, 61, 0};
constexpr cc::Vec3 kStrawIn{-0.2f, 0.93f, 0};
constexpr cc::Vec3 kCartonBox{100, 160, 1};
constexpr cc::Vec3 kGlassBox{1.28f, 4, 1};
constexpr float kBoilSeconds = 3.0f;
}  // namespace

// MilkBoiling ---------------------------------------------------------------------------------------

void MilkBoiling::Start() {
    // firecount is a registered field too; zeroing it makes the next knob use count as the first,
    // whatever value it held.
    firecount = 0;
    instance = this;
    StoveComes(*this, {Stove, Arrow1, Fire, btnoff, btnon, Pan, Steam});
}

void MilkBoiling::OnDestroy() {
    // Cleared only while it still points here, so a newer dish that has already put itself in
    // `instance` is not wiped out by an older one going away.
    if (instance.get() == this) instance.reset();
}

void MilkBoiling::StoveBtn() {
    // KnobUsed does the work of every use; only the second goes on to the glass. The first has
    // already sent the pan in.
    if (KnobUsed(*this, {Stove, Arrow1, Fire, btnoff, btnon, Pan, Steam}, firecount) != 2) return;
    cc::Object* glass = Glass.get();
    if (!glass) return;
    Glide(*glass, kGlassWaits, 1.7f).OnComplete(this, [this] {
        cc::Object* pan = Pan.get();
        if (!pan) return;
        // Stovecoll took away the pan's CookingDrag and switched its shape off. The pan gets both
        // abilities back here, now with PanDraq, whose Lift hides child 5 while the pan is held.
        kit::AddOnce<PanDraq>(*pan);
        SetChildActive(pan, 5, true);
        ShapeOn(pan, true);
    });
}

void MilkBoiling::Milkcome() {
    Click();
    cc::Object* milk = Milk.get();
    if (!milk) return;
    Glide(*milk, kMilkWaits, 0.6f).OnComplete(this, [this] {
        // Fetched again through the ref, since the carton may be gone by the time the glide ends.
        cc::Object* m = Milk.get();
        if (!m) return;
        kit::MakeTool<CookingDrag>(*m, kCartonBox);
        SetChildActive(m, 1, true);
    });
}

void MilkBoiling::MilkBack() {
    Feedback();
    cc::Object* milk = Milk.get();
    if (!milk) return;
    // The carton's exit, the steam and the timer all start when the turn ends. Boiled therefore
    // comes about 0.4 + 0.4 + 3 = 3.8 s after this call.
    Turn(*milk, -44, 0.4f).Delay(0.4f).OnComplete(this, [this] {
        if (cc::Object* m = Milk.get()) Glide(*m, kGone, 0.6f);
        Play(Steam);
        Invoke("Boiled", kBoilSeconds);
    });
}

// KnobUsed switched btnoff's button off at the first use. Without this step the second use, which
// brings the glass, could not be tapped.
void MilkBoiling::Boiled() {
    kit::SetActive(Arrow1, true);
    ButtonOn(btnoff.get(), true);
}

// Runs once the glass is full: the pan straightens and leaves, the straw drops in, and only then
// does the glass become a tool, so it can't be carried off without its straw.
void MilkBoiling::PankBack() {
    Feedback();
    cc::Object* pan = Pan.get();
    if (!pan) return;
    Turn(*pan, 0, 0.4f).Delay(0.5f).OnComplete(this, [this] {
        cc::Object* p = Pan.get();
        if (!p) return;
        Glide(*p, kGone, 0.6f).OnComplete(this, [this] {
            cc::Object* straw = Straw.get();
            if (!straw) return;
            // Made visible just before it moves; OutBack carries it slightly past kStrawIn and
            // lets it settle back.
            Tint(straw, kShown);
            Motion().Move(*straw, kStrawIn, 0.6f).Ease(cc::Easing::OutBack).OnComplete(this, [this] {
                cc::Object* glass = Glass.get();
                if (!glass) return;
                kit::MakeTool<CookingDrag>(*glass, kGlassBox);
                SetChildActive(glass, 4, true);
            });
        });
    });
}

std::vector<std::string> MilkBoiling::Problems() const {
    std::vector<std::string> out;
    NeedSet(out, {{&Stove, "Stove"},
                  {&Fire, "Fire"},
                  {&btnoff, "btnoff"},
                  {&btnon, "btnon"},
                  {&Pan, "Pan"},
                  {&Milk, "Milk"},
                  {&Glass, "Glass"},
                  {&PanMilk, "PanMilk"},
                  {&Straw, "Straw"}});
    // An unset btnoff is reported above already, so this speaks up only for a knob that exists but
    // can't be tapped.
    if (const cc::Object* knob = btnoff.get(); knob && !knob->button)
        out.push_back("the knob 'btnoff' has no tap button");
    return out;
}

// PanDraq -------------------------------------------------------------------------------------------

void PanDraq::Lift(bool held) {
    cc::Object& o = object();
    if (o.name != "pan") return;
    // Held, the two parts are drawn at 401 and 402, above the rest of the dish; let go, they
    // return to 15 and 17.
    SetChildOrder(&o, 0, held ? 401 : 15);
    SetChildOrder(&o, 1, held ? 402 : 17);
    SetChildActive(&o, 5, !held);
}

// Stovecoll -----------------------------------------------------------------------------------------

void Stovecoll::OnContactBegin(cc::Object& other) {
    if (object().name != "StoveColl") return;
    MilkBoiling* milk = MilkBoiling::instance.get();
    if (other.tag == "Bn") {
        // With the shape off and the drag gone, the pan stays where it is put until StoveBtn frees
        // it for the glass.
        ShapeOn(&other, false);
        other.Remove<CookingDrag>();
        SetChildActive(&other, 4, false);
        SetOrder(&other, 14);
        other.SetLocalRotation({0, 0, 0});
        other.SetLocalPosition(kPanOnStove);
        TintNamed("Arrow1", kHidden);
        Feedback();
        if (milk) milk->Milkcome();
    } else if (other.tag == "milk") {
        ShapeOn(&other, false);
        // The carton is the last thing the stove takes, so the stove's own shape goes off too. The
        // pan's branch leaves it on because the carton still has to land here.
        ShapeOn(&object(), false);
        other.Remove<CookingDrag>();
        SetOrder(&other, 15);
        SetChildActive(&other, 1, false);
        other.SetLocalPosition(kCartonPours);
        cc::ObjectRef carton(&other);
        cc::ObjectRef panMilk = PanMilk;
        Turn(other, 6, 0.4f).OnComplete(this, [this, carton, panMilk] {
            CookingScene* kitchen = CookingScene::instance.get();
            cc::Object* inPan = panMilk.get();
            // Without the kitchen or PanMilk nothing is poured and MilkBack is not called, so the
            // dish waits here.
            if (!kitchen || !inPan) return;
            Pour(*this, cc::ObjectRef(ChildOf(carton.get(), 2)), kitchen->MilkPour, *inPan,
                 {1.25f, 1.25f, 1.25f}, 1.2f, 0.5f, [] {
                     if (MilkBoiling* m = MilkBoiling::instance.get()) m->MilkBack();
                 });
        });
    }
}

// GlassColl -----------------------------------------------------------------------------------------

void GlassColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "glass-front", other, "Bn")) return;
    ShapeOn(&other, false);
    other.Remove<PanDraq>();
    SetChildActive(&other, 5, false);
    // PanDraq is gone, so its Lift no longer sets these orders. For pouring, the pan lies at 13
    // with child 0 at 15 and child 1 at 16 above it.
    SetOrder(&other, 13);
    SetChildOrder(&other, 1, 16);
    SetChildOrder(&other, 0, 15);
    other.SetLocalRotation({0, 0, 0});
    other.SetLocalPosition(kPanPours);
    cc::ObjectRef pan(&other);
    Turn(other, -28.34f, 0.4f).Delay(0.5f).OnComplete(this, [this, pan] {
        CookingScene* kitchen = CookingScene::instance.get();
        MilkBoiling* m = MilkBoiling::instance.get();
        // The pan's milk shrinks to nothing while Pour fills the glass's child 1. A missing
        // PanMilk skips just the shrinking; a missing kitchen or child 1 ends the chain before
        // PankBack.
        if (m)
            if (cc::Object* inPan = m->PanMilk.get()) Grow(*inPan, {0, 0, 0}, 1.2f);
        cc::Object* inGlass = ChildOf(&object(), 1);
        if (!kitchen || !inGlass) return;
        Pour(*this, cc::ObjectRef(ChildOf(pan.get(), 6)), kitchen->MilkPour, *inGlass, {0.88f, 1, 1}, 1.01f,
             0, [] {
                 if (MilkBoiling* mb = MilkBoiling::instance.get()) mb->PankBack();
             });
    });
}

}  // namespace game
