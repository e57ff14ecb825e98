/*
 * Turns drags and contacts in the kitchen into steps of a dish. A held tool switches hints and
 * drawing orders by its object's name. A contact picks its step by name or tag, turns the touched
 * object's shape off so it counts once, and starts tweens, some of whose completions start the
 * next step. Fruit is cut either along guide lines, counted by Cutting2counter and Slice, or piece
 * by piece, counted by KnifeCollider's count for the apple and Cuttingcounter for berry and
 * banana. Finished cuts, placed slices and meals are reported to the running CookingScene. Nothing
 * here sets Slice, Cuttingcounter or AppleSlice back to zero, so they must be zero when a dish
 * begins.
 */
#include "activities/kitchen/cooking_tools.h"

#include <array>
#include <string>

#include "activities/kitchen/cooking_scene.h"
#include "activities/kitchen/kitchen_parts.h"
#include "activities/kitchen/milk_boiling.h"
#include "activities/kitchen/soup_making.h"
#include "core/game_manager.h"
#include "kit/arming.h"
#include "kit/contact.h"
#include "kit/drag_tool.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

cc::Handle<KnifeColl2> KnifeColl2::instnce;

CC_REGISTER_COMPONENT(CookingDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(SoupDrag2) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(KnifeDrag) {
    kit::RegisterToolFields(r);
}
// The Op names are what Invoke looks up, so "NextTrue" here runs ShowNextDot; it is not the
// scene's NextTrue. Renaming an Op means changing the Invoke string that uses it.
CC_REGISTER_COMPONENT(KnifeColl2) {
    r.Field("WhiteLine", &KnifeColl2::WhiteLine)
        .Op("Waiting", &KnifeColl2::Waiting)
        .Op("NextTrue", &KnifeColl2::ShowNextDot);
}
// Half calls KnifeReposition by this Op name after a delay, so the string has to match the one
// given to Invoke there.
CC_REGISTER_COMPONENT(KnifeCollider) {
    r.Field("count", &KnifeCollider::count).Op("KnifeReposition", &KnifeCollider::KnifeReposition);
}
CC_REGISTER_COMPONENT(FruitDrag) {
    kit::RegisterToolFields(r);
}
CC_REGISTER_COMPONENT(EatingColl) {
    r.Field("count", &EatingColl::count).Field("Mom", &EatingColl::Mom).Op("MomNorml", &EatingColl::MomNorml);
}

namespace {
using kit::Tint;
using kitchen::kHidden;
using kitchen::kShown;
using kitchen::Motion;
using kitchen::Named;
// White at half opacity: the look of a slice's place on the plate while that slice is held.
constexpr cc::Color kHint{1, 1, 1, 0.5f};
// Both the contact count and the scene check in Problems use this value. OnContactBegin compares
// with ==, so a line with fewer dots would never finish.
constexpr int kDotsPerLine = 3;
/// Where the glass is held under the mouth (the mouth's units): its straw's tip at her lips.
constexpr cc::Vec3 kGlassAtMouth{25, -164, 0};
constexpr cc::Vec3 kKnifeHome = CookingScene::kKnifeHome;
constexpr cc::Vec3 kKnifeGone = CookingScene::kKnifeGone;

void MaskOff(const std::string& name) {
    if (cc::Object* m = Named(name); m && m->mask) m->mask->enabled = false;
}
void ShapeOff(cc::Object& o) {
    kitchen::ShapeOn(&o, false);
}
void SetOrder(cc::Object& o, int order) {
    kitchen::SetOrder(&o, order);
}
using kit::At;
void RotateTo(const std::string& name, float z, float seconds) {
    if (cc::Object* o = Named(name)) kitchen::Turn(*o, z, seconds);
}
/// The knife's parts that make it a tool go; it is left where it is.
void DisarmKnife(cc::Object& knife) {
    // Both components are put back by KnifeReposition through AddOnce, so a knife disarmed for a
    // cut becomes a tool again only when that runs.
    knife.Remove<CookingDrag>();
    knife.Remove<ButtonEffect>();
    Motion().StopPaths(knife);
}
}  // namespace

std::string Numbered(const char* prefix, int n) {
    std::string name(prefix);
    name.append(std::to_string(n));
    return name;
}

bool TowelHint(const cc::Object& tool, bool held) {
    if (tool.name != "towel") return false;
    TintNamed("Arrow", held ? kShown : kHidden);
    return true;
}

namespace {
// Null until a milk dish is running; callers pass the result to helpers that accept null.
cc::Object* MilkPan() {
    MilkBoiling* milk = MilkBoiling::instance.get();
    return milk ? milk->Pan.get() : nullptr;
}
}  // namespace

// CookingDrag -----------------------------------------------------------------------------------------

void CookingDrag::NameRule(bool held) {
    cc::Object& o = object();
    // The towel has no other rule, so a true result ends the lookup here.
    if (TowelHint(o, held)) return;
    const std::string& n = o.name;
    if (n == "glass-front") {
        // While the glass is held, child 4 is hidden and children 1 and 3 are drawn at 399 and
        // 300, keeping their order to each other. On release they return to 17 and 16, the same
        // values DrinkMilk sets when it takes the glass away from the finger.
        kitchen::SetChildActive(&o, 4, !held);
        kitchen::SetChildOrder(&o, 1, held ? 399 : 17);
        kitchen::SetChildOrder(&o, 3, held ? 300 : 16);
    } else if (n == "S1a" || n == "S2a" || n == "S3a" || n == "S4a") {
        // These are the slices lying on the plate. The arrow pointing at the meal hides while one
        // is held and returns if it is let go.
        if (CookingScene* c = CookingScene::instance.get()) kit::SetActive(c->ArrowForEatFruit, !held);
    } else if (n == "sauce") {
        kitchen::SetChildActive(&o, 2, !held);
    } else if (n == "milk") {
        if (MilkBoiling* milk = MilkBoiling::instance.get())
            kitchen::SetChildActive(milk->Milk.get(), 1, !held);
    } else if (n == "pan") {
        // PanOfTheDish is virtual, so a subclass changes which pan reacts without repeating the
        // name rules.
        kitchen::SetChildActive(PanOfTheDish(), 4, !held);
    }
}

cc::Object* CookingDrag::PanOfTheDish() const {
    // The flag alone decides. If it is set but no soup controller is running, the result is null
    // and not the milk's pan.
    if (GameManager::Instance().SoupMakingIs) {
        SoupMaking* soup = SoupMaking::instance.get();
        return soup ? soup->Pan.get() : nullptr;
    }
    return MilkPan();
}

cc::Object* SoupDrag2::PanOfTheDish() const {
    return MilkPan();
}

// KnifeDrag -------------------------------------------------------------------------------------------

void KnifeDrag::Pressed(const cc::PointerEvent&) {
    TowelHint(object(), true);
}

void KnifeDrag::Released() {
    TowelHint(object(), false);
}

// KnifeColl2 ------------------------------------------------------------------------------------------

int KnifeColl2::LinesOf(int fruit) {
    // Three cuts make four slices of an apple or banana. The berry has two lines, and LastCut
    // shows its remaining slice together with the last cut. An unknown fruit gives 0, which makes
    // OnContactBegin stop before any cut.
    switch (fruit) {
        case CookingScene::kApple:
        case CookingScene::kBanana:
            return 3;
        case CookingScene::kBerry:
            return 2;
        default:
            return 0;
    }
}

void KnifeColl2::OnDestroy() {
    // Clears the handle only if it still points to this cutter, so one that started later keeps
    // its registration when an older one is destroyed.
    if (instnce.get() == this) instnce.reset();
}

// Each dot touched raises Cutting2counter, and the third one completes a line and raises Slice.
// For an apple, Slice 1 and 2 go to MiddleCut and Slice 3 to LastCut; for a berry, Slice 2 is
// already the last.
void KnifeColl2::OnContactBegin(cc::Object& other) {
    if (!kit::Guard(object(), "KnifeColl", other, "Bn")) return;
    CookingScene* kitchen = CookingScene::instance.get();
    GameManager& gm = GameManager::Instance();
    if (kitchen) kitchen->SoundsPlay();
    ShapeOff(other);  // a dot counts once
    ++gm.Cutting2counter;
    // The cutter is a child of the knife, so the parent's sprite is reordered. Slice is read
    // before it is raised below: the knife is drawn at 5 along the first line, 6 along the second
    // and 7 along the third.
    if (cc::Object* knife = object().world().Get(object().parent())) SetOrder(*knife, gm.Slice + 5);
    if (gm.Cutting2counter != kDotsPerLine) return;
    ++gm.Slice;
    // Without a running kitchen the fruit is -1, for which LinesOf gives 0, so neither cut runs.
    int fruit = kitchen ? kitchen->Fruitno : -1;
    int lines = LinesOf(fruit);
    if (lines == 0) return;
    if (gm.Slice >= lines)
        LastCut(fruit, gm.Slice);
    else
        MiddleCut(gm.Slice);
}

void KnifeColl2::MiddleCut(int slice) {
    MaskOff(Numbered("M", slice));
    TintNamed(Numbered("S", slice), kShown);
    kit::SetActive(At(WhiteLine, slice - 1), false);
    kit::SetActive(At(WhiteLine, slice), true);
    GameManager::Instance().Cutting2counter = 0;
    if (CookingScene* kitchen = CookingScene::instance.get()) {
        kit::PlaySound(kitchen->cutsound);
        kitchen->TaskPlay();
        kitchen->AppreciationPlay();
    }
}

// The last cut frees two neighbouring slices at once, since no line remains to separate them.
// Apple or banana, slice 3: masks "M3" and "M4" go off, "S3" turns to 0 and "S4" to 44. Berry,
// slice 2: masks "M2" and "M3" go off, "S2" turns to 0, and "S3" and "S4" both turn to 44.
void KnifeColl2::LastCut(int fruit, int slice) {
    const bool berry = fruit == CookingScene::kBerry;
    const std::string ma = berry ? "M3" : "M4", sa = berry ? "S3" : "S4";
    const std::string s = Numbered("S", slice);
    MaskOff(Numbered("M", slice));
    MaskOff(ma);
    TintNamed(s, kShown);
    TintNamed(sa, kShown);
    RotateTo(s, 0, 0.4f);
    if (berry) {
        RotateTo("S3", 44, 0.4f);
        // The berry has no third line that would show "S4", so it is shown here to make up the
        // four slices the plate step counts.
        TintNamed("S4", kShown);
    }
    RotateTo("S4", 44, 0.4f);
    kit::SetActive(At(WhiteLine, slice - 1), false);
    GameManager::Instance().Cutting2counter = 0;
    CookingScene* kitchen = CookingScene::instance.get();
    if (!kitchen) return;
    if (fruit == CookingScene::kApple) kit::PlaySound(kitchen->cutsound);
    kitchen->KnifeOut();
    kitchen->PlateComeToServe();
}

void KnifeColl2::Waiting() {
    Invoke("NextTrue", 0.01f);
}

void KnifeColl2::ShowNextDot() {
    const GameManager& gm = GameManager::Instance();
    // Slice picks the line and Cutting2counter the dot. With Slice 1 and two dots touched, this is
    // child 2 of WhiteLine[1], the third dot of the second line.
    cc::Object* line = At(WhiteLine, gm.Slice);
    if (!line) return;
    if (cc::Object* dot = line->world().Get(line->Child(static_cast<std::size_t>(gm.Cutting2counter))))
        dot->SetActive(true);
}

std::vector<std::string> KnifeColl2::Problems() const {
    std::vector<std::string> out;
    // Three lines are asked for whatever the fruit, because the apple and banana use indices 0 to
    // 2; the berry uses the first two.
    if (WhiteLine.size() < 3) out.push_back("WhiteLine needs three guide lines");
    for (std::size_t i = 0; i < WhiteLine.size(); ++i) {
        const cc::Object* line = WhiteLine[i].get();
        if (!line) {
            out.push_back(std::string("WhiteLine ").append(std::to_string(i)).append(" is missing"));
            continue;
        }
        int dots = 0;
        // A child counts only with both the tag and a shape, the two things the cutter needs to
        // register a dot.
        for (cc::ObjectId c : line->children())
            if (const cc::Object* d = line->world().Get(c); d && d->tag == "Bn" && d->shape) ++dots;
        if (dots != kDotsPerLine)
            out.push_back(std::string("guide line '")
                              .append(line->Path())
                              .append("' has ")
                              .append(std::to_string(dots)) +
                          " dots tagged \"Bn\" with a shape; a line needs 3");
    }
    return out;
}

// KnifeCollider ---------------------------------------------------------------------------------------

cc::TweenBuilder KnifeCollider::Land(int order, cc::Vec3 from, cc::Vec3 to, bool elastic) {
    // The shape goes off first, so the knife cannot start another cut while it drops and bounces.
    // The move is returned so that the caller can chain its next step; WholeApple waits for it,
    // the other cuts do not.
    cc::Object& knife = object();
    ShapeOff(knife);
    DisarmKnife(knife);
    SetOrder(knife, order);
    knife.SetLocalPosition(from);
    return Motion().Move(knife, to, 0.4f).Ease(elastic ? cc::Easing::OutElastic : cc::Easing::OutBounce);
}

void KnifeCollider::OnContactBegin(cc::Object& other) {
    // The tag chooses the step. An apple goes from "Object" to "pec" and then "pec2", each half
    // being enabled by KnifeReposition only when its turn comes.
    if (object().name != "knife") return;
    const std::string& tag = other.tag;
    if (tag == "Object")
        WholeApple(other);
    else if (tag == "pec")
        Half(other, 0);
    else if (tag == "pec2")
        Half(other, 1);
    else if (tag == "berry")
        Piece(other, false);
    else if (tag == "banana")
        Piece(other, true);
}

void KnifeCollider::WholeApple(cc::Object& apple) {
    ShapeOff(apple);
    // The callback runs after the landing, so it holds a reference and looks the apple up again
    // instead of trusting a pointer kept across frames.
    cc::ObjectRef ref(&apple);
    Land(5, {81, -57, 0}, {81, -165.6f, 0}, false).OnComplete(this, [this, ref] {
        cc::Object* whole = ref.get();
        CookingScene* kitchen = CookingScene::instance.get();
        if (!whole || !kitchen || kitchen->Fruitno != CookingScene::kApple) return;
        Tint(whole, kHidden);
        struct Split {
            cc::Vec3 to;
            float turn;
        };
        // Indexed like the apple's children: child 0 falls to the right and turns by -64.27, child
        // 1 to the left by the same angle the other way.
        const std::array<Split, 2> halves{Split{{0.92f, -0.2208775f, 1}, -64.27f},
                                          Split{{-0.99f, -0.3494161f, 1}, 64.27f}};
        for (std::size_t i = 0; i < halves.size(); ++i) {
            cc::Object* half = whole->world().Get(whole->Child(i));
            if (!half) continue;
            Tint(half, kShown);
            Motion().LocalJump(*half, halves[i].to, 0.5f, 1, 0.4f).Ease(cc::Easing::Linear);
            Motion().Rotate(*half, halves[i].turn, 0.5f).Ease(cc::Easing::OutElastic);
        }
        // This is the first call, which raises count to 1 and so makes the "pec" half touchable.
        KnifeReposition();
    });
}

void KnifeCollider::Half(cc::Object& half, int h) {
    ShapeOff(half);
    Land(7, {112, -26, 0}, {112, -132, 0}, false);
    Tint(&half, kHidden);
    // Target places of the half's two children, in the half's own local units; h says which half
    // was cut and so which pair applies.
    const std::array<cc::Vec3, 2> quarters =
        h == 0 ? std::array<cc::Vec3, 2>{cc::Vec3{0.42f, 0.11f, 1}, cc::Vec3{0.01f, -0.423f, 1}}
               : std::array<cc::Vec3, 2>{cc::Vec3{-0.11f, -0.25f, 1}, cc::Vec3{0.05f, -0.25f, 1}};
    for (std::size_t i = 0; i < quarters.size(); ++i) {
        cc::Object* q = half.world().Get(half.Child(i));
        if (!q) continue;
        Tint(q, kShown);
        Motion().LocalJump(*q, quarters[i], 0.5f, 1, 0.4f).Ease(cc::Easing::Linear);
    }
    // After half 0 the knife has to come back for half 1. The 1.2 s wait outlasts the 0.4 s
    // landing, so the knife returns only after it has settled. After half 1 nothing is left to
    // cut, so the knife leaves and the plate comes.
    if (h == 0) {
        Invoke("KnifeReposition", 1.2f);
        return;
    }
    Motion().Move(object(), kKnifeGone, 0.5f).Ease(cc::Easing::Linear).OnComplete(this, [] {
        if (CookingScene* kitchen = CookingScene::instance.get()) kitchen->PlateCome();
    });
}

void KnifeCollider::Piece(cc::Object& piece, bool banana) {
    GameManager& gm = GameManager::Instance();
    // Raised before use, so pieces count from 1 and n matches the names "S1", "S2" and so on.
    const int n = ++gm.Cuttingcounter;
    ShapeOff(piece);
    if (piece.mask) piece.mask->enabled = false;
    if (banana) {
        static constexpr std::array<cc::Vec3, 3> kFrom{cc::Vec3{128, -81, 0}, {64, -106, 0}, {-16, -92, 0}};
        static constexpr std::array<cc::Vec3, 3> kTo{cc::Vec3{128, -148, 0}, {64, -156, 0}, {-16, -139, 0}};
        object().RemoveShape();
        // There are landing places for three banana cuts, stored from index 0. A fourth piece only
        // disarms the knife and sets its order.
        if (n >= 1 && n <= 3) {
            Land(7, kFrom[n - 1], kTo[n - 1], true);
        } else {
            DisarmKnife(object());
            SetOrder(object(), 7);
        }
    }
    // The piece lifts off the fruit and lies down beside the last one.
    if (cc::Object* s = Named(Numbered("S", n))) {
        Tint(s, kShown);
        SetOrder(*s, n + 3);
        Motion().LocalJump(*s, {0.07f, 0.1f, 1}, 0.5f, 1, 1.0f).Ease(cc::Easing::Linear);
        Motion().Rotate(*s, 0, 0.8f).Ease(cc::Easing::Linear);
        // Each piece lies 0.4 further left than the one before: x is 0.59 for piece 1, 0.19 for
        // piece 2 and -0.21 for piece 3.
        Motion().Move(*s, {0.99f - 0.4f * static_cast<float>(n), 0.12f, 1}, 1.2f).Ease(cc::Easing::Linear);
    }
    CookingScene* kitchen = CookingScene::instance.get();
    if (!kitchen) return;
    // The banana ends with its fourth piece and the berry with its third; until then Waitfor
    // carries on.
    if (n == (banana ? 4 : 3))
        kitchen->KnifeOut();
    else
        kitchen->Waitfor();
}

void KnifeCollider::KnifeReposition() {
    ++count;
    // Copied so that the callback keeps the number of this cut even if count rises before the move
    // ends.
    const int cut = count;
    cc::ObjectRef self(&object());
    Motion().Move(object(), kKnifeHome, 0.5f).Ease(cc::Easing::Linear).OnComplete(this, [self, cut] {
        cc::Object* knife = self.get();
        if (!knife) return;
        // After the first cut half 0 is next, after the second half 1.
        if (cut == 1 || cut == 2)
            if (cc::Object* half = knife->world().FindWithTag(cut == 1 ? "pec" : "pec2"); half && half->shape)
                half->shape->enabled = true;
        // The knife is armed only once it is home and the next half can be touched. AddOnce keeps
        // a knife that still has these components from getting a second set.
        kit::AddOnce<CookingDrag>(*knife);
        kit::AddOnce<ButtonEffect>(*knife);
        if (knife->shape) knife->shape->enabled = true;
    });
}

// FruitDrag -------------------------------------------------------------------------------------------

void FruitDrag::Pressed(const cc::PointerEvent&) {
    Tint(kit::OutlineOf(object()), kHint);
    if (CookingScene* c = CookingScene::instance.get()) kit::SetActive(c->Arrowfruitserve, false);
}

void FruitDrag::Dragged() {
    cc::Object& slice = object();
    cc::Object* place = kit::OutlineOf(slice);
    // Runs on every drag step and leaves early until the slice is near enough to its own outline,
    // so the count below is reached only on a fit.
    if (!place || !kit::OnOutline(slice.worldPosition(), place->worldPosition())) return;
    kit::PlaceOnOutline<FruitDrag>(slice, *place, kit::ToolStyle::Order::Sprite, 0);
    CookingScene* kitchen = CookingScene::instance.get();
    if (!kitchen) return;
    kit::SetActive(kitchen->Arrowfruitserve, false);
    GameManager& gm = GameManager::Instance();
    ++gm.AppleSlice;
    kitchen->TaskPlay();
    kitchen->ParticlesPlay();
    kitchen->AppreciationPlay();
    // The fourth slice completes the plate and starts the eating step.
    if (gm.AppleSlice == CookingScene::kSlices) {
        // It stays active but shrunk to nothing, as the last line below makes it active again.
        if (cc::Object* arrow = kitchen->Arrowfruitserve.get()) {
            arrow->SetLocalScale({0, 0, 0});
            if (auto* anim = arrow->Get<cc::Animator>()) anim->SetEnabled(false);
        }
        kitchen->Eatingtime();
    }
    kit::SetActive(kitchen->Arrowfruitserve, true);
}

void FruitDrag::Released() {
    Tint(kit::OutlineOf(object()), kHidden);
    if (CookingScene* c = CookingScene::instance.get()) kit::SetActive(c->Arrowfruitserve, true);
}

// EatingColl ------------------------------------------------------------------------------------------

void EatingColl::MomPlays(const char* state) {
    if (cc::Object* mom = Mom.get())
        if (auto* anim = mom->Get<cc::Animator>()) anim->Play(state, true);
}

void EatingColl::MomNorml() {
    MomPlays("MomyMenuIdle");
}

void EatingColl::OnContactBegin(cc::Object& other) {
    // The script acts only on the object named "EatingColl"; on another object its contacts are
    // ignored.
    if (object().name != "EatingColl") return;
    if (other.tag == "Slice")
        EatSlice(other);
    else if (other.tag == "glass")
        DrinkMilk(other);
    else if (other.tag == "Soup")
        TakeSpoonful(other);
}

void EatingColl::EatSlice(cc::Object& other) {
    CookingScene* kitchen = CookingScene::instance.get();
    ShapeOff(other);
    other.Remove<CookingDrag>();
    if (kitchen) kit::SetActive(kitchen->ArrowForEatFruit, false);
    // Reparented first, so that the local zero below is the centre of the mouth, where the slice
    // shrinks away.
    other.SetParent(object().id(), true);
    other.SetLocalPosition({0, 0, 0});
    Motion().Scale(other, cc::Vec3{0, 0, 0}, 0.8f).Ease(cc::Easing::Linear);
    MomPlays("MomEating");
    if (kitchen) kit::PlaySound(kitchen->Eatsound);
    // Returns the mother to idle by the Op name "MomNorml", 2 s after the bite.
    Invoke("MomNorml", 2.0f);
    ++count;
    // Slices 1 to 3 bring the arrow back for the next one. The fourth puts the arrow away for good
    // and ends the dish through NextTrue.
    if (count < kSlices) {
        if (kitchen) kit::SetActive(kitchen->ArrowForEatFruit, true);
        return;
    }
    if (kitchen) {
        if (cc::Object* arrow = kitchen->ArrowForEatFruit.get()) {
            if (auto* anim = arrow->Get<cc::Animator>()) anim->SetEnabled(false);
            arrow->SetLocalScale({0, 0, 0});
            arrow->SetActive(false);
        }
    }
    MomPlays("MomyMenuIdle");
    if (kitchen) kitchen->NextTrue();
}

void EatingColl::DrinkMilk(cc::Object& glass) {
    ShapeOff(glass);
    glass.Remove<CookingDrag>();
    kitchen::SetChildActive(&glass, 4, false);
    SetOrder(glass, 18);
    kitchen::SetChildOrder(&glass, 1, 17);
    kitchen::SetChildOrder(&glass, 3, 16);
    TintNamed("Arrow3", kHidden);
    TintNamed("Arrow4", kHidden);
    // The glass joins the mouth before gliding because kGlassAtMouth is given in the mouth's
    // units.
    glass.SetParent(object().id(), true);
    kitchen::Glide(glass, kGlassAtMouth, 0.6f);
    MomPlays("MomDrinkMilk");
    if (CookingScene* kitchen = CookingScene::instance.get()) kitchen::Play(kitchen->Drinksound);
    cc::Object* milk = kitchen::ChildOf(&glass, 1);
    if (!milk) return;
    cc::ObjectRef ref(&glass);
    // Only the height goes to 0, so the milk sinks over 3 s while keeping its width. Its
    // completion ends the dish, so the glass must have the milk as child 1.
    kitchen::Grow(*milk, {0.88f, 0, 1}, 3.0f).OnComplete(this, [this, ref] {
        MomPlays("MomyMenuIdle");
        CookingScene* kitchen = CookingScene::instance.get();
        if (kitchen) kitchen::Stop(kitchen->Drinksound);
        // Back on the counter, where the dish's own objects are.
        if (cc::Object* g = ref.get()) {
            // The parent changes before the glide, as the counter position is in the milk dish's
            // units.
            if (MilkBoiling* dish = MilkBoiling::instance.get()) g->SetParent(dish->object().id(), true);
            kitchen::Glide(*g, {627, -31, 0}, 0.6f);
        }
        if (kitchen) kitchen->NextTrue();
    });
}

void EatingColl::TakeSpoonful(cc::Object& spoon) {
    ShapeOff(spoon);
    spoon.Remove<SoupDrag>();
    spoon.Remove<ButtonEffect>();
    Motion().StopPaths(spoon);
    SetOrder(spoon, 18);
    kitchen::SetChildOrder(&spoon, 0, 19);
    TintNamed("Arrow4", kHidden);
    TintNamed("Arrow11", kHidden);
    spoon.SetLocalRotation({0, 0, 0});
    if (cc::Object* chair = Named("chair"))
        spoon.SetLocalPosition(chair->localPosition() + cc::Vec3{135, 330, 0});
    MomPlays("MomDrinkMilk");
    CookingScene* kitchen = CookingScene::instance.get();
    if (kitchen) kitchen::Play(kitchen->Drinksound);
    SoupMaking* soup = SoupMaking::instance.get();
    cc::Object* spoonful = soup ? kitchen::ChildOf(soup->BowlSpoon.get(), 0) : nullptr;
    if (!spoonful) return;
    cc::ObjectRef ref(&spoon);
    // The soup waits 0.5 s and shrinks in 0.4 s. The spoon then waits 0.5 s more, glides back in
    // 0.4 s, and only then does SpoonAgain allow the next round, about 1.8 s after the contact.
    kitchen::Grow(*spoonful, {0, 0, 0}, 0.4f).Delay(0.5f).OnComplete(this, [this, ref] {
        if (CookingScene* k = CookingScene::instance.get()) kitchen::Stop(k->Drinksound);
        TintNamed("Arrow4", kHidden);
        MomPlays("MomyMenuIdle");
        cc::Object* s = ref.get();
        if (!s) return;
        kitchen::Glide(*s, {376, -25, 0}, 0.4f).Delay(0.5f).OnComplete(this, [] {
            if (SoupMaking* dish = SoupMaking::instance.get()) dish->SpoonAgain();
        });
    });
}

}  // namespace game
