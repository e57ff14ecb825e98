/*
 * Cooks the soup as a long chain in which a finished motion starts the next step. SoupMaking holds
 * the refs and counters and decides what comes next; StoveColl2 and BowlColl take what is carried
 * to them, pour it, and call back through SoupMaking::instance. The path runs from knob and pan to
 * oil, flour, vegetable bowls and shakers, then to stirring, the soup bowl and two spoonfuls.
 * Stirring works differently: SpoonDrag raises a sprite's alpha and Update polls it. SoupDrag
 * carries the ingredients, later the pan and the bowl's spoon.
 */
#include "activities/kitchen/soup_making.h"

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/cooking_tools.h"
#include "activities/kitchen/kitchen_parts.h"
#include "activities/kitchen/kitchen_stove.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "platform/input/input.h"
#include "platform/scene/registry.h"

namespace game {

using namespace kitchen;

cc::Handle<SoupMaking> SoupMaking::instance;

CC_REGISTER_COMPONENT(SoupMaking) {
    r.Field("Stove", &SoupMaking::Stove)
        .Field("Arrow1", &SoupMaking::Arrow1)
        .Field("Fire", &SoupMaking::Fire)
        .Field("btnoff", &SoupMaking::btnoff)
        .Field("btnon", &SoupMaking::btnon)
        .Field("Pan", &SoupMaking::Pan)
        .Field("OilLayer", &SoupMaking::OilLayer)
        .Field("flourLayer", &SoupMaking::flourLayer)
        .Field("SoupLayer", &SoupMaking::SoupLayer)
        .Field("SoupAnim", &SoupMaking::SoupAnim)
        .Field("Spoon", &SoupMaking::Spoon)
        .Field("ArrowZ", &SoupMaking::ArrowZ)
        .Field("StoveColl", &SoupMaking::StoveColl)
        .Field("SoupBowl", &SoupMaking::SoupBowl)
        .Field("SoupPouring", &SoupMaking::SoupPouring)
        .Field("BowlSpoon", &SoupMaking::BowlSpoon)
        .Field("BowlSpoon2", &SoupMaking::BowlSpoon2)
        .Field("SpoonLayer", &SoupMaking::SpoonLayer)
        .Field("Steam", &SoupMaking::Steam)
        .Field("Flourp", &SoupMaking::Flourp)
        .Field("Mixing", &SoupMaking::Mixing)
        .Field("Ingredients", &SoupMaking::Ingredients)
        .Field("Bowl", &SoupMaking::Bowl)
        .Field("PanLayers", &SoupMaking::PanLayers)
        .Field("firecount", &SoupMaking::firecount)
        .Field("count", &SoupMaking::count)
        .Field("saltcount", &SoupMaking::saltcount)
        .Field("spoontap", &SoupMaking::spoontap)
        .Field("check", &SoupMaking::check);
    r.Op("StoveBtn", &SoupMaking::StoveBtn)
        .Op("IngredientsCome", &SoupMaking::IngredientsCome)
        .Op("OilBack", &SoupMaking::OilBack)
        .Op("FlourBack", &SoupMaking::FlourBack)
        .Op("OtherIngreComes", &SoupMaking::OtherIngreComes)
        .Op("BowlReturn", &SoupMaking::BowlReturn)
        .Op("SaltPeper", &SoupMaking::SaltPeper)
        .Op("SpoonBack", &SoupMaking::SpoonBack)
        .Op("PanBack", &SoupMaking::PanBack)
        .Op("TapSpoon", &SoupMaking::TapSpoon)
        .Op("SpoonAgain", &SoupMaking::SpoonAgain);
}
CC_REGISTER_COMPONENT(SoupDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(SpoonDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(StoveColl2) {}
CC_REGISTER_COMPONENT(BowlColl) {
    r.Field("PanSoup", &BowlColl::PanSoup);
}

namespace {
constexpr cc::Vec3 kServed{64, -79, 0};      // where the oil and the flour wait
constexpr cc::Vec3 kBowlServed{2, -100, 0};  // where a bowl or a shaker waits
constexpr cc::Vec3 kIngredientGone{1032, 0, 0};
constexpr cc::Vec3 kBowlGone{1130, -30, 0};
constexpr cc::Vec3 kShakerGone{1146, -9, 0};
constexpr cc::Vec3 kPanOnStove{-390, -59, 0};
constexpr cc::Vec3 kSpoonIn{-264, -22, 0};
constexpr cc::Vec3 kSpoonGone{-1334, -7, 0};
constexpr cc::Vec3 kSoupBowlIn{20, -119, 0};
constexpr cc::Vec3 kSoupBowlServes{266, -119, 0};
constexpr cc::Vec3 kSoupBowlGone{2816, -71, 0};
constexpr cc::Vec3 kBowlSpoonIn{376, -25, 0};
constexpr cc::Vec3 kBowlSpoonGone{1577, -46, 0};
constexpr cc::Vec3 kPanPours{-190, 20, 0};
/// The stirring spoon stays inside the pan (world units).
const kit::DragBounds kInsidePan{"Spoon", -4.01f, -2.51f, -0.22f, 0.179f};
// Touch boxes, in the objects' own units.
constexpr cc::Vec3 kItemBox{130, 150, 1};
constexpr cc::Vec3 kSpoonBox{80, 190, 1};

// The alpha of this sprite is the stirring progress itself: SpoonDrag writes it and Update reads
// it. It is found by name on each call, so renaming the object in the scene would stop the
// stirring from ever finishing.
cc::Object* ProgressSprite() {
    return Named("layerfors");
}
}  // namespace

// Adds one step while opacity is below 1 and reports whether it did. The result is not clamped: a
// value just under 1 ends a little above it, so readers must test for "at least 1" rather than
// equality.
bool StirStep(float& opacity) {
    if (!(opacity < 1.0f)) return false;
    opacity += SoupMaking::kStirStep;
    return true;
}

// SoupMaking ----------------------------------------------------------------------------------------

void SoupMaking::Start() {
    check = false;
    firecount = 0;
    // Both counters are raised before they are used: -1 makes the first vegetable bowl Bowl[0],
    // and 4 makes the first shaker Bowl[5].
    count = -1;
    saltcount = 4;
    spoontap = 0;
    instance = this;
    // Cleared in OnDisable rather than OnDestroy, so the flag already drops when the dish is
    // switched off.
    GameManager::Instance().SoupMakingIs = true;
    StoveComes(*this, {Stove, Arrow1, Fire, btnoff, btnon, Pan, Steam});
}

void SoupMaking::OnDisable() {
    GameManager::Instance().SoupMakingIs = false;
}

void SoupMaking::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void SoupMaking::Update() {
    // Set at the end of the finishing step below. Without it that step, with SpoonBack in it,
    // would run again on every later frame, as the alpha stays full.
    if (check) return;
    cc::Object* progress = ProgressSprite();
    if (!progress || !progress->sprite || progress->sprite->color.a < 1.0f) return;
    kit::SetActive(ArrowZ, false);
    // The layers of the single ingredients go out of sight here, leaving the stirred soup in the
    // pan.
    HideRawLayers(kVegetables);
    kit::SetActive(SoupAnim, false);
    Stop(Mixing);
    SpoonBack();
    check = true;
}

void SoupMaking::HideRawLayers(int vegetables) {
    for (int i = 0; i < vegetables; ++i) Tint(At(PanLayers, i), kHidden);
    Tint(OilLayer.get(), kHidden);
    Tint(flourLayer.get(), kHidden);
}

// The count KnobUsed returns is not needed here. The first use is the player's; the second comes
// from PanBack, which calls this itself to put the fire out.
void SoupMaking::StoveBtn() {
    KnobUsed(*this, {Stove, Arrow1, Fire, btnoff, btnon, Pan, Steam}, firecount);
}

// Brings any ingredient in and makes it draggable on arrival, not before. `hint` is the child to
// show and has to agree with the child NameRule switches for that object: 2 for oil and shakers, 3
// for flour, 4 for vegetable bowls.
void SoupMaking::Comes(cc::Object& item, cc::Vec3 to, std::size_t hint) {
    cc::ObjectRef ref(&item);
    Glide(item, to, 0.4f).OnComplete(this, [ref, hint] {
        cc::Object* o = ref.get();
        if (!o) return;
        kit::MakeTool<SoupDrag>(*o, kItemBox);
        SetChildActive(o, hint, true);
    });
}

// Called when the pan has landed on the stove; the oil is Ingredients[0] and the flour
// Ingredients[1].
void SoupMaking::IngredientsCome() {
    Click();
    if (cc::Object* oil = At(Ingredients, 0)) Comes(*oil, kServed, 2);
}

void SoupMaking::OilBack() {
    cc::Object* oil = At(Ingredients, 0);
    if (!oil) return;
    cc::ObjectRef ref(oil);
    // The bottle tips back and leaves first; the flour is sent in from the last callback, so the
    // two are never at kServed together.
    Turn(*oil, -57, 0.4f).Delay(0.5f).OnComplete(this, [this, ref] {
        cc::Object* o = ref.get();
        if (!o) return;
        Glide(*o, kIngredientGone, 0.6f).OnComplete(this, [this] {
            Feedback();
            if (cc::Object* flour = At(Ingredients, 1)) Comes(*flour, kServed, 3);
        });
    });
}

void SoupMaking::FlourBack() {
    Feedback();
    cc::Object* flour = At(Ingredients, 1);
    if (!flour) return;
    cc::ObjectRef ref(flour);
    Turn(*flour, 0, 0.4f).Delay(0.5f).OnComplete(this, [this, ref] {
        if (cc::Object* o = ref.get())
            Glide(*o, kIngredientGone, 0.6f).OnComplete(this, [this] { OtherIngreComes(); });
    });
}

// Serves the next vegetable bowl. `count` then stays put until that bowl has left, because
// BowlReturn and StoveColl2 use it to find the bowl in play and its layer in the pan. When the
// bowls run out, the shakers take over.
void SoupMaking::OtherIngreComes() {
    ++count;
    if (count > kVegetables - 1) {
        SaltPeper();
        return;
    }
    if (cc::Object* bowl = At(Bowl, count)) Comes(*bowl, kBowlServed, 4);
}

void SoupMaking::BowlReturn() {
    Feedback();
    cc::Object* bowl = At(Bowl, count);
    if (!bowl) return;
    cc::ObjectRef ref(bowl);
    Turn(*bowl, 0, 0.4f).OnComplete(this, [this, ref] {
        if (cc::Object* o = ref.get())
            Glide(*o, kBowlGone, 0.4f).OnComplete(this, [this] { OtherIngreComes(); });
    });
}

void SoupMaking::SaltPeper() {
    // Shakers lie in the Bowl list behind the vegetable bowls. The first call raises 4 to 5 and
    // asks for Bowl[5]; each emptied shaker calls again for the next.
    ++saltcount;
    if (saltcount <= kVegetables + kShakers - 1) {
        if (cc::Object* shaker = At(Bowl, saltcount)) Comes(*shaker, kBowlServed, 2);
        return;
    }
    if (saltcount != kVegetables + kShakers) return;  // once: the spoon comes after the second shaker
    Feedback();
    cc::Object* spoon = Spoon.get();
    if (!spoon) return;
    Glide(*spoon, kSpoonIn, 0.4f).OnComplete(this, [this] {
        cc::Object* s = Spoon.get();
        if (!s) return;
        // The spoon gets its drag and its button effect only once it is in place. SpoonBack takes
        // both away again.
        kit::MakeTool<SpoonDrag>(*s, kSpoonBox);
        kit::AddOnce<ButtonEffect>(*s);
        kit::SetActive(ArrowZ, true);
    });
}

void SoupMaking::SpoonBack() {
    kit::SetActive(ArrowZ, false);
    Feedback();
    kit::SetActive(SoupAnim, false);
    // The pan is tagged "Bn" and is about to be carried again. If it could still touch the stove,
    // StoveColl2 would seat it once more and call the oil back in.
    if (cc::Object* stove = StoveColl.get()) stove->RemoveShape();
    Play(Steam);
    cc::Object* spoon = Spoon.get();
    if (!spoon) return;
    kit::RetireTool<SpoonDrag>(*spoon);
    spoon->Remove<ButtonEffect>();
    Glide(*spoon, kSpoonGone, 0.4f).OnComplete(this, [this] {
        cc::Object* bowl = SoupBowl.get();
        if (!bowl) return;
        // Not waited for: the pan is made ready while the bowl is still sliding in.
        Glide(*bowl, kSoupBowlIn, 0.4f);
        cc::Object* pan = Pan.get();
        if (!pan) return;
        SetChildActive(pan, 13, true);
        // StoveColl2 had taken the pan's drag and switched its shape off. It becomes draggable
        // again with SoupDrag, which shows child 13 whenever the pan is not held.
        kit::AddOnce<SoupDrag>(*pan);
        ShapeOn(pan, true);
    });
}

// Follows the pouring: the pan straightens and returns to the stove, the fire goes out, and the
// bowl and then its spoon move into place. The spoon's button comes on last, so it can't be tapped
// while things are still moving.
void SoupMaking::PanBack() {
    Feedback();
    cc::Object* pan = Pan.get();
    if (!pan) return;
    Turn(*pan, 0, 0.4f).OnComplete(this, [this] {
        cc::Object* p = Pan.get();
        if (!p) return;
        Glide(*p, kPanOnStove, 0.6f).OnComplete(this, [this] {
            // Counts as the knob's second use, which is the one that stops fire and steam.
            StoveBtn();
            cc::Object* bowl = SoupBowl.get();
            if (!bowl) return;
            Glide(*bowl, kSoupBowlServes, 0.4f).OnComplete(this, [this] {
                cc::Object* spoon = BowlSpoon.get();
                if (!spoon) return;
                Glide(*spoon, kBowlSpoonIn, 0.4f).OnComplete(this, [this] {
                    SetChildActive(BowlSpoon.get(), 3, true);
                    ButtonOn(BowlSpoon2.get(), true);
                });
            });
        });
    });
}

void SoupMaking::TapSpoon() {
    SetChildActive(BowlSpoon.get(), 3, false);
    // Off at once, so another tap during the dip isn't counted as the second spoonful; SpoonAgain
    // turns it back on.
    ButtonOn(BowlSpoon2.get(), false);
    ++spoontap;
    if (spoontap == 1)
        ServeSpoonful(-60, false);
    else if (spoontap == 2)
        ServeSpoonful(-75, true);
}

// Dips the spoon, lowers the soup, fills the spoon and lifts it. BowlColl filled the bowl to a
// scale of 0.4; the first spoonful leaves 0.25 and the last leaves nothing.
void SoupMaking::ServeSpoonful(float dipY, bool last) {
    cc::Object* spoon = BowlSpoon.get();
    if (!spoon) return;
    Turn(*spoon, 26, 0.4f);
    Motion().MoveY(*spoon, dipY, 0.5f).Ease(cc::Easing::Linear).OnComplete(this, [this, last] {
        cc::Object* s = BowlSpoon.get();
        if (!s) return;
        if (cc::Object* inBowl = ChildOf(SoupBowl.get(), 1)) {
            const float left = last ? 0.0f : 0.25f;
            Grow(*inBowl, {left, left, left}, 0.4f);
        }
        Tint(SpoonLayer.get(), kShown);
        if (last)
            if (cc::Object* spoonful = ChildOf(s, 0))
                Motion().Scale(*spoonful, cc::Vec3{0.23f, 0.23f, 0.23f}, 0.1f);
        // The soup takes 0.4 s to sink. The first lift starts after 0.3 s, while it is still
        // sinking; the last waits 0.5 s, so the bowl is empty before the spoon rises.
        Motion()
            .MoveY(*s, -15, 0.5f)
            .Ease(cc::Easing::Linear)
            .Delay(last ? 0.5f : 0.3f)
            .OnComplete(this, [this, last] {
                cc::Object* sp = BowlSpoon.get();
                if (!sp) return;
                SetChildActive(sp, 2, true);
                // The spoon passes here twice, hence AddOnce. Its shape is switched on explicitly
                // for the second spoonful only.
                kit::AddOnce<SoupDrag>(*sp);
                if (last) ShapeOn(sp, true);
            });
    });
}

void SoupMaking::SpoonAgain() {
    Feedback();
    // After the first spoonful spoontap is 1 and the spoon is offered again; at 2 the bowl and
    // spoon leave and the dish is reported done.
    if (spoontap < 2) {
        ButtonOn(BowlSpoon2.get(), true);
        SetChildActive(BowlSpoon.get(), 3, true);
        return;
    }
    SetChildActive(BowlSpoon.get(), 3, false);
    TintNamed("Arrow4", kHidden);
    if (cc::Object* bowl = SoupBowl.get()) Glide(*bowl, kSoupBowlGone, 0.4f);
    if (cc::Object* spoon = BowlSpoon.get()) Glide(*spoon, kBowlSpoonGone, 0.4f);
    Feedback();
    if (CookingScene* kitchen = CookingScene::instance.get()) kitchen->NextTrue();
}

std::vector<std::string> SoupMaking::Problems() const {
    std::vector<std::string> out;
    NeedSet(out, {{&Stove, "Stove"},
                  {&btnoff, "btnoff"},
                  {&Pan, "Pan"},
                  {&Spoon, "Spoon"},
                  {&SoupBowl, "SoupBowl"},
                  {&BowlSpoon, "BowlSpoon"},
                  {&BowlSpoon2, "BowlSpoon2"},
                  {&StoveColl, "StoveColl"}});
    NeedCount(out, Ingredients, 2, "Ingredients");
    // Vegetable bowls and shakers share this one list, so its size is the sum of both.
    NeedCount(out, Bowl, kVegetables + kShakers, "Bowl");
    NeedCount(out, PanLayers, kVegetables, "PanLayers");
    // The highest child index used on the pan is 13, so it needs 14.
    if (const cc::Object* pan = Pan.get(); pan && pan->children().size() < 14)
        out.push_back("the pan needs 14 children (its hints are children 4 and 13)");
    return out;
}

// SoupDrag ------------------------------------------------------------------------------------------

void SoupDrag::NameRule(bool held) {
    // One class carries many objects, so the name picks the rule, and an unlisted name changes
    // nothing. The spellings must match the scene exactly, "tomamto" and "peper" included. Case
    // counts too: "spoon" here is not the "Spoon" that SpoonDrag stirs with. Held parts are drawn
    // at 300 to 402, resting ones at 9 to 19, and a hint shows only while its object is not held.
    cc::Object* o = &object();
    const std::string& n = o->name;
    if (n == "oil" || n == "peper" || n == "salt") {
        SetChildActive(o, 2, !held);
    } else if (n == "flour") {
        SetChildOrder(o, 0, held ? 401 : 10);
        SetChildActive(o, 3, !held);
    } else if (n == "glass-front") {
        // Arrow3 goes off on both press and release; Arrow4 is what points the way while the glass
        // is not held.
        TintNamed("Arrow3", kHidden);
        TintNamed("Arrow4", held ? kHidden : kShown);
        SetChildOrder(o, 1, held ? 399 : 17);
        SetChildOrder(o, 3, held ? 300 : 16);
    } else if (n == "garlic1" || n == "greenchili" || n == "onion" || n == "parsley" || n == "tomamto") {
        SetChildActive(o, 4, !held);
        SetChildOrder(o, 0, held ? 401 : 9);
        SetChildOrder(o, 1, held ? 402 : 10);
    } else if (n == "pan") {
        SetChildOrder(o, 0, held ? 402 : 19);
        SetChildOrder(o, 11, held ? 401 : 15);
        SetChildActive(o, 13, !held);
    } else if (n == "spoon") {
        SetChildActive(o, 2, !held);
        SetChildOrder(o, 0, held ? 401 : 19);
    }
}

// SpoonDrag -----------------------------------------------------------------------------------------

SpoonDrag::SpoonDrag() : DragToolComponent(kit::ToolStyle{.onlyMoves = "Spoon", .clamp = kInsidePan}) {}

void SpoonDrag::Pressed(const cc::PointerEvent& e) {
    // Gives Dragged a starting point, so a press without movement adds no progress.
    lastPointer_ = e.world;
    SoupMaking* soup = SoupMaking::instance.get();
    if (soup) {
        for (int i = 0; i < 4; ++i) Tint(At(soup->PanLayers, i), kHidden);
        Tint(soup->OilLayer.get(), kHidden);
        Tint(soup->flourLayer.get(), kHidden);
    }
    cc::Object& o = object();
    if (o.name == "Spoon" && soup) {
        kit::SetActive(soup->ArrowZ, false);
        Play(soup->Mixing);
    }
    if (soup) Tint(soup->SoupLayer.get(), kShown);
    if (o.name == "pan") {
        SetChildOrder(&o, 0, 401);
        TintNamed("Arrow3", kShown);
    }
}

void SpoonDrag::Dragged() {
    if (object().name != "Spoon") return;
    // A drag step is a frame in which the finger moved: holding the spoon still stirs nothing.
    const cc::Vec3 pointer = Rt().input().worldPosition();
    if (pointer == lastPointer_) return;
    // Each moved frame is compared with the one before, so progress depends on the number of
    // frames with movement, not on how far the finger went.
    lastPointer_ = pointer;
    cc::Object* progress = ProgressSprite();
    if (!progress || !progress->sprite) return;
    // The step is written straight into the sprite's alpha. Once that is full, StirStep returns
    // false and SoupAnim is not switched on again after Update has put it away.
    if (StirStep(progress->sprite->color.a))
        if (SoupMaking* soup = SoupMaking::instance.get()) kit::SetActive(soup->SoupAnim, true);
}

void SpoonDrag::Released() {
    SoupMaking* soup = SoupMaking::instance.get();
    // Letting go pauses the animation and the sound, but the sprite's alpha is kept, so stirring
    // resumes where it stopped.
    if (soup) kit::SetActive(soup->SoupAnim, false);
    cc::Object& o = object();
    if (o.name == "pan") {
        SetChildOrder(&o, 0, 13);
        TintNamed("Arrow3", kHidden);
    }
    if (o.name == "Spoon" && soup) {
        kit::SetActive(soup->ArrowZ, true);
        Stop(soup->Mixing);
    }
}

// StoveColl2 ----------------------------------------------------------------------------------------

void StoveColl2::OnContactBegin(cc::Object& other) {
    if (object().name != "StoveColl") return;
    const std::string& tag = other.tag;
    // The tag chooses the handler. Each one first switches the object's shape off and removes its
    // drag, so it can't be pulled away mid-pour, then poses it and at the end calls the SoupMaking
    // step that follows.
    if (tag == "Bn")
        Pan(other);
    else if (tag == "milk")
        Oil(other);
    else if (tag == "flour")
        Flour(other);
    else if (tag == "bowls")
        VegetableBowl(other);
    else if (tag == "salts")
        Shaker(other);
}

void StoveColl2::Pan(cc::Object& pan) {
    ShapeOn(&pan, false);
    // CookingDrag came from KnobUsed when the pan slid in; the pan stays fixed here until
    // SpoonBack gives it SoupDrag.
    pan.Remove<CookingDrag>();
    SetOrder(&pan, 14);
    pan.SetLocalRotation({0, 0, 0});
    pan.SetLocalPosition(kPanOnStove);
    Feedback();
    if (SoupMaking* soup = SoupMaking::instance.get()) soup->IngredientsCome();
}

void StoveColl2::Oil(cc::Object& oil) {
    ShapeOn(&oil, false);
    oil.Remove<SoupDrag>();
    SetChildActive(&oil, 2, false);
    SetOrder(&oil, 20);
    cc::ObjectRef ref(&oil);
    Glide(oil, {-221, 73, 0}, 0.6f);
    // The turn ends at 0.5 + 0.4 = 0.9 s and the glide at 0.6 s, so pouring hangs on the turn,
    // when the oil is already above the pan.
    Turn(oil, 0, 0.4f).Delay(0.5f).OnComplete(this, [this, ref] {
        CookingScene* kitchen = CookingScene::instance.get();
        SoupMaking* soup = SoupMaking::instance.get();
        cc::Object* layer = soup ? soup->OilLayer.get() : nullptr;
        // With no kitchen or no oil layer OilBack is not called, and the flour doesn't come.
        if (!kitchen || !layer) return;
        Pour(*this, cc::ObjectRef(ChildOf(ref.get(), 3)), kitchen->MilkPour, *layer, {1, 1, 1}, 1.2f, 0.7f,
             [] {
                 if (SoupMaking* s = SoupMaking::instance.get()) s->OilBack();
             });
    });
}

void StoveColl2::Flour(cc::Object& flour) {
    ShapeOn(&flour, false);
    flour.Remove<SoupDrag>();
    SetOrder(&flour, 20);
    SetChildOrder(&flour, 0, 21);
    SetChildActive(&flour, 3, false);
    cc::ObjectRef ref(&flour);
    Glide(flour, {-191, 43, 0}, 0.6f);
    Turn(flour, 67, 0.4f).Delay(0.5f).OnComplete(this, [this, ref] {
        SoupMaking* soup = SoupMaking::instance.get();
        CookingScene* kitchen = CookingScene::instance.get();
        // The flour in the pack sinks to 0.45 of full height while the pan's layer is poured. It
        // comes before the check below, so it runs even when the pour can't.
        if (cc::Object* inPack = ChildOf(ref.get(), 0)) Grow(*inPack, {1, 0.45f, 1}, 1.9f);
        cc::Object* layer = soup ? soup->flourLayer.get() : nullptr;
        if (!kitchen || !layer) return;
        Pour(*this, soup->Flourp, kitchen->FlourPour, *layer, {1, 1, 1}, 1.5f, 0.7f, [] {
            if (SoupMaking* s = SoupMaking::instance.get()) s->FlourBack();
        });
    });
}

void StoveColl2::VegetableBowl(cc::Object& bowl) {
    ShapeOn(&bowl, false);
    bowl.Remove<SoupDrag>();
    TintNamed("Arrow1", kHidden);
    SetOrder(&bowl, 20);
    SetChildOrder(&bowl, 0, 21);
    SetChildOrder(&bowl, 1, 22);
    Tint(ChildOf(&bowl, 2), kHidden);
    cc::ObjectRef ref(&bowl);
    Turn(bowl, 62, 0.4f);
    // Here the 0.6 s glide outlasts the 0.4 s turn, so the next step hangs on the glide.
    Glide(bowl, {-211.2f, 30.3f, 0}, 0.6f).OnComplete(this, [this, ref] {
        cc::Object* b = ref.get();
        if (!b) return;
        Play(ChildOf(b, 3));
        if (CookingScene* kitchen = CookingScene::instance.get()) Play(kitchen->FlourPour);
        cc::Object* food = ChildOf(b, 0);
        if (!food) return;
        Tint(food, kHidden);
        cc::ObjectRef foodRef(food);
        Motion()
            .LocalJump(*food, {-0.531f, 0.723f, 1}, 0.5f, 1, 0.5f)
            .Ease(cc::Easing::Linear)
            .OnComplete(this, [this, ref, foodRef] {
                cc::Object* f = foodRef.get();
                if (!f) return;
                // This 2 s slide sets the length of the pouring: the bowl's child 3 and the sound
                // both run until it ends.
                Glide(*f, {-1.531f, 0.408f, 0}, 2.0f).OnComplete(this, [ref, foodRef] {
                    Stop(ChildOf(ref.get(), 3));
                    if (CookingScene* k = CookingScene::instance.get()) Stop(k->FlourPour);
                    SoupMaking* s = SoupMaking::instance.get();
                    if (!s) return;
                    // PanLayers has to be in the same order as Bowl: with count at 2, Bowl[2]
                    // shows PanLayers[2]. The layer is picked before BowlReturn, whose last step
                    // moves count on.
                    Tint(At(s->PanLayers, s->count), kShown);
                    Tint(foodRef.get(), kHidden);
                    s->BowlReturn();
                });
            });
    });
}

void StoveColl2::Shaker(cc::Object& shaker) {
    ShapeOn(&shaker, false);
    shaker.Remove<SoupDrag>();
    TintNamed("Arrow1", kHidden);
    SetOrder(&shaker, 20);
    Tint(ChildOf(&shaker, 0), kHidden);
    cc::ObjectRef ref(&shaker);
    Turn(shaker, 100.16f, 0.4f);
    Glide(shaker, {-171, 52, 0}, 0.6f).OnComplete(this, [this, ref] {
        cc::Object* s = ref.get();
        if (!s) return;
        Play(ChildOf(s, 1));
        if (CookingScene* kitchen = CookingScene::instance.get()) Play(kitchen->SaltSound);
        // Three shakes: there, back, there.
        Motion()
            .Move(*s, {-221, 52, 0}, 0.4f)
            .Ease(cc::Easing::OutElastic)
            .Loops(3, cc::LoopType::Yoyo)
            .OnComplete(this, [this, ref] {
                // Three legs of 0.4 s take 1.2 s and end at x = -221, the far side, where the
                // shaker is turned upright.
                cc::Object* sh = ref.get();
                if (!sh) return;
                Stop(ChildOf(sh, 1));
                if (CookingScene* k = CookingScene::instance.get()) Stop(k->SaltSound);
                Turn(*sh, 0, 0.4f).OnComplete(this, [ref] {
                    if (cc::Object* done = ref.get()) Glide(*done, kShakerGone, 0.8f);
                    // Called as the old shaker leaves, not after, so the next one comes in
                    // meanwhile. It also runs if the shaker is gone.
                    if (SoupMaking* soup = SoupMaking::instance.get()) soup->SaltPeper();
                });
            });
    });
}

// BowlColl ------------------------------------------------------------------------------------------

void BowlColl::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "bowl", other, "Bn")) return;
    ShapeOn(&other, false);
    other.Remove<SoupDrag>();
    // The pan is all this bowl takes, so its shape can go for good.
    object().RemoveShape();
    SetChildActive(&other, 13, false);
    SetOrder(&other, 14);
    // SoupDrag may be removed while the pan is held, with these parts still at 402 and 401. They
    // get the same 19 and 15 that NameRule gives on release.
    SetChildOrder(&other, 0, 19);
    SetChildOrder(&other, 11, 15);
    cc::ObjectRef pan(&other);
    // At 0.01 s this is practically a jump, so the pan is in place before it tips.
    Glide(other, kPanPours, 0.01f);
    Turn(other, -28.71f, 0.4f).OnComplete(this, [this] {
        SoupMaking* soup = SoupMaking::instance.get();
        CookingScene* kitchen = CookingScene::instance.get();
        if (soup) kit::SetActive(soup->SoupPouring, true);
        if (kitchen) Play(kitchen->MilkPour);
        // The bowl fills in 1.5 s and the pan empties in 1.9 s. The longer one carries the
        // callback, so sound and stream stop when the pan is empty.
        if (cc::Object* inBowl = ChildOf(&object(), 1)) Grow(*inBowl, {0.4f, 0.4f, 0.4f}, 1.5f);
        cc::Object* inPan = PanSoup.get();
        // Without PanSoup there is no callback to go on from, and PanBack is not called.
        if (!inPan) return;
        Grow(*inPan, {0, 0, 0}, 1.9f).OnComplete(this, [] {
            if (CookingScene* k = CookingScene::instance.get()) Stop(k->MilkPour);
            SoupMaking* s = SoupMaking::instance.get();
            if (!s) return;
            kit::SetActive(s->SoupPouring, false);
            s->PanBack();
        });
    });
    (void)pan;
}

}  // namespace game
