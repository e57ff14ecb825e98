/*
 * Plays the sandwich dish, from plates popping up to the last bite. SandwichMaking steps through
 * its lists by index and hands out one filling at a time; VegDrag reports each one laid and asks
 * for the next or for the plates to go, and sancoll pours the sauce and calls for the top slice.
 * Two counters run side by side: Itemno counts fillings handed out, and the GameManager's VegCount
 * counts fillings laid. TapTap then eats the sandwich part by part and ends the dish with
 * NextTrue.
 */
#include "activities/kitchen/sandwich_making.h"

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/cooking_tools.h"
#include "activities/kitchen/kitchen_parts.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "platform/motion/animator.h"
#include "platform/scene/registry.h"

namespace game {

using namespace kitchen;

cc::Handle<SandwichMaking> SandwichMaking::instance;

CC_REGISTER_COMPONENT(SandwichMaking) {
    r.Field("plates", &SandwichMaking::plates)
        .Field("Items", &SandwichMaking::Items)
        .Field("VegAnim", &SandwichMaking::VegAnim)
        .Field("UpperBread", &SandwichMaking::UpperBread)
        .Field("Arrow6", &SandwichMaking::Arrow6)
        .Field("Sandwich", &SandwichMaking::Sandwich)
        .Field("OldSAndwich", &SandwichMaking::OldSAndwich)
        .Field("Mom", &SandwichMaking::Mom)
        .Field("count", &SandwichMaking::count)
        .Field("Itemno", &SandwichMaking::Itemno);
    r.Op("AddDrag", &SandwichMaking::AddDrag)
        .Op("PlatesOut", &SandwichMaking::PlatesOut)
        .Op("Katchup", &SandwichMaking::Katchup)
        .Op("UpperBreadCome", &SandwichMaking::UpperBreadCome)
        .Op("TapTap", &SandwichMaking::TapTap)
        .Op("MomNorml", &SandwichMaking::MomNorml);
}
CC_REGISTER_COMPONENT(VegDrag) {
    kit::RegisterOutlineToolFields(r);
}
CC_REGISTER_COMPONENT(sancoll) {
    r.Field("SauceLayer", &sancoll::SauceLayer).Field("SauceP", &sancoll::SauceP);
}

namespace {
constexpr cc::Vec3 kPlateUp{80, 80, 80};
constexpr cc::Vec3 kBottleReady{-238, -117, 0};
constexpr cc::Vec3 kBottlePours{-168, -9, 0};
constexpr cc::Vec3 kBottleSqueeze{-19, -33, 0};
constexpr cc::Vec3 kBottleGone{1146, -9, 0};
constexpr cc::Vec3 kUpperBreadOn{-0.3f, 0.9f, 0};
/// The bottle's touch box (x, y and depth), in its own units.
constexpr cc::Vec3 kBottleBox{0.8f, 1.8f, 1};
constexpr int kSauce = 5;

// Serves for growing and for shrinking to zero. It returns the builder so that callers can add
// their own delay and completion.
cc::TweenBuilder Pop(cc::Object& o, cc::Vec3 to) {
    return Motion().Scale(o, to, 0.6f).Ease(cc::Easing::OutBounce);
}
}  // namespace

// SandwichMaking ------------------------------------------------------------------------------------

void SandwichMaking::Start() {
    instance = this;
    // VegCount sits in the GameManager rather than in the dish. A count left from before would
    // give wrong draw orders in Placed and miss the moment when the sixth filling is laid.
    GameManager::Instance().VegCount = 0;
    count = 1;
    PlateIn(0);
}

void SandwichMaking::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

// Calls itself from each completion, so the plates come strictly one by one: 0, 1, 2, 3, 4, then
// AddDrag. The bottle at index 5 is not reached here, and a missing plate ends the chain.
void SandwichMaking::PlateIn(int i) {
    cc::Object* plate = At(plates, i);
    if (!plate) return;
    Pop(*plate, kPlateUp).OnComplete(this, [this, i] {
        Click();
        if (i + 1 < kPlates)
            PlateIn(i + 1);
        else
            AddDrag();
    });
}

void SandwichMaking::AddDrag() {
    // Raised before use, so Itemno - 1 is the index in both lists: the first call gives 1 and
    // serves Items[0] with VegAnim[0]. A seventh call gets 7 and hands out nothing.
    ++Itemno;
    if (Itemno > kFillings) return;
    if (cc::Object* filling = At(Items, Itemno - 1)) kit::AddOnce<VegDrag>(*filling);
    kit::SetActive(At(VegAnim, Itemno - 1), true);
}

// Meaningful once AddDrag has run, since Itemno - 1 is -1 before that. VegDrag may rely on it
// because AddDrag is what puts VegDrag on a filling.
cc::Object* SandwichMaking::CurrentHint() const {
    return At(VegAnim, Itemno - 1);
}

void SandwichMaking::PlatesOut() {
    // Starts at index 1, so plates[0] stays while 1 to 4 shrink away. The 1 s delay is for the
    // first of them; the others follow at once.
    PlateAway(1, 1.0f);
}

void SandwichMaking::PlateAway(int i, float delay) {
    cc::Object* plate = At(plates, i);
    if (!plate) return;
    Pop(*plate, {0, 0, 0}).Delay(delay).OnComplete(this, [this, i] {
        Click();
        if (i + 1 < kPlates) {
            PlateAway(i + 1, 0);
            return;
        }
        // Reached after plate 4. The bottle is in the same list, just past the plates.
        cc::Object* bottle = At(plates, kSauce);
        if (!bottle) return;
        Pop(*bottle, kPlateUp).OnComplete(this, [this] {
            Click();
            Katchup();
        });
    });
}

void SandwichMaking::Katchup() {
    cc::Object* bottle = At(plates, kSauce);
    if (!bottle) return;
    Glide(*bottle, kBottleReady, 0.6f).OnComplete(this, [this] {
        cc::Object* b = At(plates, kSauce);
        if (!b) return;
        kit::MakeTool<CookingDrag>(*b, kBottleBox, cc::ShapeKind::Box3D);
        SetChildActive(b, 2, true);
    });
}

void SandwichMaking::UpperBreadCome() {
    cc::Object* bread = UpperBread.get();
    if (!bread) return;
    Glide(*bread, kUpperBreadOn, 0.6f).OnComplete(this, [this] {
        // All four switches happen in one callback, so the finished sandwich takes the place of
        // the loose slice and the open one without a gap.
        kit::SetActive(Arrow6, true);
        kit::SetActive(UpperBread, false);
        kit::SetActive(OldSAndwich, false);
        kit::SetActive(Sandwich, true);
        Feedback();
    });
}

void SandwichMaking::MomPlays(const char* state) {
    if (cc::Object* mom = Mom.get())
        if (auto* anim = mom->Get<cc::Animator>()) anim->Play(state, true);
}

void SandwichMaking::MomNorml() {
    MomPlays("MomyMenuIdle");
}

void SandwichMaking::TapTap() {
    cc::Object* sandwich = Sandwich.get();
    CookingScene* kitchen = CookingScene::instance.get();
    // Taps one to three hide children 1, 2 and 3. The fourth finds count at 4, hides child 0 and
    // makes count 5, so a later tap falls through both tests.
    if (count < kBites) {
        MomPlays("MomEating");
        if (kitchen) Play(kitchen->Eatsound);
        SetChildActive(sandwich, static_cast<std::size_t>(count), false);
        Invoke("MomNorml", 2.0f);
        ++count;
        return;
    }
    if (count != kBites) return;
    ++count;  // the last bite is taken once
    kit::SetActive(Arrow6, false);
    SetChildActive(sandwich, 0, false);
    MomPlays("MomEating");
    ButtonOn(sandwich, false);
    Feedback();
    if (kitchen) kitchen->NextTrue();
}

std::vector<std::string> SandwichMaking::Problems() const {
    std::vector<std::string> out;
    NeedCount(out, plates, kPlates + 1, "plates");
    // One more than kPlates, for the sauce bottle at index 5.
    NeedCount(out, Items, kFillings, "Items");
    NeedCount(out, VegAnim, kFillings, "VegAnim");
    NeedSet(
        out,
        {{&UpperBread, "UpperBread"}, {&Sandwich, "Sandwich"}, {&OldSAndwich, "OldSAndwich"}, {&Mom, "Mom"}});
    if (const cc::Object* s = Sandwich.get(); s && (s->children().size() < kBites || !s->button))
        out.push_back("the sandwich needs a tap button and four parts to eat");
    // Each filling needs its outline "X" + "a" somewhere in the dish.
    auto holds = [](auto& self, const cc::Object& o, const std::string& name) -> bool {
        // Searches depth first, at any level below the dish. The lambda is handed itself as `self`
        // because it can't call itself by its own name.
        for (cc::ObjectId c : o.children())
            if (const cc::Object* child = o.world().Get(c);
                child && (child->name == name || self(self, *child, name)))
                return true;
        return false;
    };
    for (const auto& ref : Items)
        if (const cc::Object* item = ref.get(); item && !holds(holds, object(), item->name + "a"))
            out.push_back("filling '" + item->name + "' has no outline '" + item->name + "a'");
    return out;
}

// VegDrag -------------------------------------------------------------------------------------------

void VegDrag::Cue(cc::Object& outline, bool held) {
    // The outline is lifted to 399 while its filling is held, then goes back to the tool's own
    // sortingOrder.
    SetOrder(&outline, held ? 399 : sortingOrder);
}

void VegDrag::Pressed() {
    if (SandwichMaking* s = SandwichMaking::instance.get()) kit::SetActive(s->CurrentHint(), false);
}

void VegDrag::Released() {
    if (SandwichMaking* s = SandwichMaking::instance.get()) kit::SetActive(s->CurrentHint(), true);
}

void VegDrag::Placed(cc::Object& outline) {
    GameManager& gm = GameManager::Instance();
    // VegCount still excludes this filling: the first is laid at order 9, the sixth at 14.
    SetOrder(&outline, gm.VegCount + 9);  // each filling above the one before
    Feedback();
    // Every hint goes off before AddDrag turns on the next one; done afterwards, this would hide
    // the new hint as well.
    SandwichMaking* s = SandwichMaking::instance.get();
    if (s)
        for (const auto& hint : s->VegAnim) kit::SetActive(hint, false);
    ++gm.VegCount;
    if (!s) return;
    // Tested after the increment: counts 1 to 5 ask for another filling, and 6 sends the plates
    // away.
    if (gm.VegCount != SandwichMaking::kFillings)
        s->AddDrag();
    else
        s->PlatesOut();
}

// sancoll -------------------------------------------------------------------------------------------

void sancoll::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "plate1", other, "Bn")) return;
    // The bottle is not carried again after this, so its shape is removed for good rather than
    // switched off.
    other.RemoveShape();
    other.Remove<CookingDrag>();
    SetChildActive(&other, 2, false);
    other.SetLocalPosition(kBottlePours);
    cc::ObjectRef bottle(&other);
    Turn(other, -120, 0.4f).OnComplete(this, [this, bottle] {
        if (cc::Object* layer = SauceLayer.get()) Motion().Colour(*layer, kShown, 1.79f);
        Play(SauceP);
        cc::Object* b = bottle.get();
        if (!b) return;
        // Five squeezes along the bread, there and back.
        Glide(*b, kBottleSqueeze, 0.8f).Loops(5, cc::LoopType::Yoyo).OnComplete(this, [this, bottle] {
            // Five legs of 0.8 s take 4 s, and the odd number leaves the bottle at kBottleSqueeze,
            // where it turns upright. The sauce layer has been fully coloured since 1.79 s.
            Stop(SauceP);
            cc::Object* bt = bottle.get();
            if (!bt) return;
            Turn(*bt, 0, 0.4f).OnComplete(this, [bottle] {
                // The bottle's exit and the top slice's arrival start together; the slice comes
                // even if the bottle is gone.
                if (cc::Object* done = bottle.get()) Glide(*done, kBottleGone, 0.8f);
                if (SandwichMaking* s = SandwichMaking::instance.get()) s->UpperBreadCome();
            });
        });
    });
}

}  // namespace game
