/*
 * Runs small scene effects in three ways: tweens handed to the runtime's motion system, endless
 * sequences that toggle visibility, and handlers that play animator states or switch objects.
 * Tweens reach the motion system through M(), which gives null when no runtime is current, and the
 * effect then does nothing. Work begun in OnEnable can begin again on the same object, so those
 * methods first end what an earlier showing left running; the Start methods have no such step.
 * Calm motion is tested when a bob, wobble or shake begins, not while it runs.
 */
#include "kit/effects.h"

#include "core/grown_ups.h"

#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

// An empty body registers the type with no fields or operations: scene data can place such a
// component but not tune it, as its distances and times are constants in the code.
CC_REGISTER_COMPONENT(DownArrowEffect) {}
CC_REGISTER_COMPONENT(LeftArrowEffect) {}
CC_REGISTER_COMPONENT(ButtonEffect) {}
CC_REGISTER_COMPONENT(buttoneffect2) {}
CC_REGISTER_COMPONENT(ScaleBtnEffect) {}
CC_REGISTER_COMPONENT(ScaleObject) {}
CC_REGISTER_COMPONENT(Blink2) {
    r.Field("time", &Blink2::time);
}
CC_REGISTER_COMPONENT(BlinkEffect) {
    r.Field("time", &BlinkEffect::time);
}
CC_REGISTER_COMPONENT(Eyeblink) {}
CC_REGISTER_COMPONENT(MoveObj) {}
CC_REGISTER_COMPONENT(MovingScript) {}
CC_REGISTER_COMPONENT(ObjMoveIndi) {
    r.Field("PositionObj", &ObjMoveIndi::PositionObj).Field("Pos", &ObjMoveIndi::Pos);
}
CC_REGISTER_COMPONENT(MoveAchiv) {}
CC_REGISTER_COMPONENT(MoveContnt) {}
CC_REGISTER_COMPONENT(GridMoveConent) {}
CC_REGISTER_COMPONENT(ScrollerMove) {
    r.Field("Pos", &ScrollerMove::Pos);
}
CC_REGISTER_COMPONENT(blackbgeffect) {
    r.Op("StartScene", &blackbgeffect::StartScene);
}
CC_REGISTER_COMPONENT(Shake) {
    r.Field("CamAnim", &Shake::CamAnim).Op("ShakeCam", &Shake::ShakeCam);
}
// Operations are reached by these strings, so a method can be renamed freely while its string has
// to stay as the scene data spells it.
CC_REGISTER_COMPONENT(UnicornExpression) {
    r.Op("UnicornIdle", &UnicornExpression::UnicornIdle)
        .Op("afterDrum", &UnicornExpression::afterDrum)
        .Op("BabyDressUpIdle", &UnicornExpression::BabyDressUpIdle);
}
CC_REGISTER_COMPONENT(MomExp) {
    r.Op("MomIdle", &MomExp::MomIdle);
}
CC_REGISTER_COMPONENT(momy) {
    r.Op("MomIdle", &momy::MomIdle);
}

namespace {
// Fetched on each use instead of being kept, because there may be no current runtime; callers test
// the result for null.
cc::Motion* M() {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt ? &rt->motion() : nullptr;
}
// Without a runtime the lower bound comes back, so a caller still gets a value inside its range.
float RandomIn(float a, float b) {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt ? rt->random().Range(a, b) : a;
}

void SetImageAlpha(cc::Object& o, float a) {
    if (o.image) o.image->color.a = a;
}

/// A slide of child 0, replayed from its start each time: earlier slides of the child end first.
void SlideChild(cc::Component& c, const cc::Vec3* from, cc::Vec3 to, float seconds) {
    cc::Object* child = c.world().Get(c.object().Child(0));
    cc::Motion* m = M();
    if (!child || !m) return;
    // A tween left from an earlier showing would go on writing the child's position against the
    // new one, so it ends before the position is reset.
    m->Kill(*child);
    // A null `from` leaves the child where it stands, and the slide then starts there;
    // ScrollerMove relies on this.
    if (from) child->SetLocalPosition(*from);
    m->Move(*child, to, seconds).Ease(cc::Easing::Linear);
}

// The state name goes to the animator unchanged. An object without an animator only produces a log
// line with its path.
void PlayState(cc::Component& c, std::string_view state) {
    if (auto* anim = c.object().Get<cc::Animator>())
        anim->Play(state);
    else
        cc::LogWarning(c.object().Path() + ": no animation player to play \"" + std::string(state) + "\"");
}
}  // namespace

// Path-tween loops --------------------------------------------------------------------------------------

// Calm motion (the grown-ups' corner) keeps bobbing hints, wobbles and shakes still; tweens, fades and
// pulses stay, since they carry what happens rather than call for attention.

void DownArrowEffect::Start() {
    if (grownups::CalmMotion()) return;
    // The end point is worked out once from the world position: an object at (4, 3) swings between
    // y = 3 and y = 2.8. The target's z is 0, whatever depth the object started at.
    cc::Vec3 p = object().worldPosition();
    if (cc::Motion* m = M())
        m->MoveTo(object(), {p.x, p.y - 0.2f, 0},
                  {.time = 0.5f, .ease = cc::Easing::OutSine, .loop = cc::PathLoop::PingPong});
}

void LeftArrowEffect::Start() {
    if (grownups::CalmMotion()) return;
    cc::Vec3 p = object().worldPosition();
    if (cc::Motion* m = M())
        m->MoveTo(object(), {p.x + 0.2f, p.y, 0},
                  {.time = 0.5f, .ease = cc::Easing::OutSine, .loop = cc::PathLoop::PingPong});
}

namespace {
// The kick sets one end of the swing and the fixed -5 the other. From rest at 0, a kick of 5 gives
// a 10 degree leg, about 0.22 s at speed 45; a kick of 2 gives 7 degrees, about 0.47 s at 15.
void Wobble(cc::Object& o, float kick, float speed) {
    if (grownups::CalmMotion()) return;
    cc::Vec3 r = o.localRotation();
    // The kick is added to the rotation the object already has, so only an object resting at 0
    // starts exactly at `kick`.
    o.SetLocalRotation({r.x, r.y, r.z + kick});
    if (cc::Motion* m = M())
        m->RotateTo(o, -5, {.speed = speed, .ease = cc::Easing::Linear, .loop = cc::PathLoop::PingPong});
}
}  // namespace

void ButtonEffect::Start() {
    Wobble(object(), 5, 45);
}
void buttoneffect2::Start() {
    Wobble(object(), 2, 15);
}

void ScaleBtnEffect::Start() {
    // Read only to keep z. The x and y targets are 1.1 whatever the object's own scale is, unlike
    // ScaleObject, which adds to it.
    cc::Vec3 s = object().localScale();
    if (cc::Motion* m = M())
        m->ScaleTo(object(), {1.1f, 1.1f, s.z},
                   {.time = 0.5f, .ease = cc::Easing::OutElastic, .loop = cc::PathLoop::PingPong});
}

void ScaleObject::Start() {
    // The same 0.1 is added to both axes, so a scale of 0.8 pulses up to 0.9 and one of 2 up to
    // 2.1.
    cc::Vec3 s = object().localScale();
    if (cc::Motion* m = M())
        m->ScaleTo(object(), {s.x + 0.1f, s.y + 0.1f, s.z},
                   {.time = 0.5f, .ease = cc::Easing::InBack, .loop = cc::PathLoop::PingPong});
}

// Blinkers ----------------------------------------------------------------------------------------------

void Blink2::OnEnable() {
    StopAllSequences();  // a re-enabled component starts one cycle, not a second
    StartSequence(Cycle());
}

// The loop has no exit of its own; OnEnable ends it through StopAllSequences before starting
// another. A full cycle takes 2.3 s and begins hidden.
cc::Sequence Blink2::Cycle() {
    for (;;) {
        SetImageAlpha(object(), 0);
        // Each phase overwrites the registered field, so `time` reports the current wait and a
        // value from scene data does not change the rhythm.
        time = 2.0f;
        co_await cc::Wait(time);
        SetImageAlpha(object(), 1);
        time = 0.3f;
        co_await cc::Wait(time);
    }
}

void BlinkEffect::Start() {
    StartSequence(Cycle());
}

// Both halves draw a fresh length, so several blinkers drift apart. The sprite is tested again
// after each wait because it may have gone in the meantime.
cc::Sequence BlinkEffect::Cycle() {
    for (;;) {
        if (object().sprite) object().sprite->color.a = 0;
        time = RandomIn(0, 1);
        co_await cc::Wait(time);
        if (object().sprite) object().sprite->color.a = 1;
        time = RandomIn(0, 1);
        co_await cc::Wait(time);
    }
}

void Eyeblink::OnEnable() {
    StopAllSequences();
    StartSequence(Cycle());
}

// Switches the image itself off instead of clearing its alpha as Blink2 does, so a tint on the
// eyes is left untouched.
cc::Sequence Eyeblink::Cycle() {
    for (;;) {
        if (object().image) object().image->enabled = false;
        co_await cc::Wait(RandomIn(0.1f, 1.0f));
        if (object().image) object().image->enabled = true;
        co_await cc::Wait(RandomIn(0.1f, 0.8f));
    }
}

// Slide-ins ---------------------------------------------------------------------------------------------

void MoveObj::OnEnable() {
    // No start point is set here: the slide runs from wherever the object stands when it is
    // enabled.
    if (cc::Motion* m = M()) {
        m->Kill(object());
        m->Move(object(), kit::kMoveObjTo, 0.5f).Ease(cc::Easing::Linear);
    }
}

void MovingScript::Start() {
    // The target is fixed from the starting local position: x = 2 ends at 3.5, y is kept and z
    // becomes 0.
    cc::Vec3 p = object().localPosition();
    if (cc::Motion* m = M()) m->Move(object(), {p.x + 1.5f, p.y, 0}, 1.0f).Ease(cc::Easing::Linear);
}

void ObjMoveIndi::OnEnable() {
    // Each showing slides again from where the hand first stood, not from wherever the last loop left it.
    if (!homeTaken_) {
        home_ = object().localPosition();
        homeTaken_ = true;
    }
    object().SetLocalPosition(home_);
    // Read again at each showing, so a target that moved while the hand was hidden is picked up.
    // Its local position is used as this object's local position, so the two agree only when their
    // parents share a frame. With no target, `Pos` keeps the value it had.
    if (cc::Object* target = PositionObj.get()) Pos = target->localPosition();
    if (cc::Motion* m = M()) {
        m->Kill(object());
        // Minus one loops without end, and Restart jumps back to the start instead of sliding
        // back. Nothing completes this tween, which is why OnDisable has to kill it.
        m->Move(object(), Pos, 1.0f).Ease(cc::Easing::Linear).Loops(-1, cc::LoopType::Restart);
    }
}

void ObjMoveIndi::OnDisable() {
    if (cc::Motion* m = M()) m->Kill(object());
}

void MoveAchiv::OnEnable() {
    SlideChild(*this, &kit::kAchivFrom, kit::kAchivTo, 0.5f);
}
void MoveContnt::OnEnable() {
    SlideChild(*this, &kit::kAchivFrom, kit::kAchivTo, 0.5f);
}
void GridMoveConent::OnEnable() {
    SlideChild(*this, &kit::kGridFrom, kit::kGridTo, 0.4f);
}
void ScrollerMove::OnEnable() {
    SlideChild(*this, nullptr, Pos, 0.6f);
}

// Handlers ----------------------------------------------------------------------------------------------

void blackbgeffect::StartScene() {
    // Deactivates the whole object, not just its picture, so its children go with it.
    object().SetActive(false);
}

void Shake::ShakeCam() {
    // Tested before the handle, so under calm motion a missing camera animator is not logged
    // either.
    if (grownups::CalmMotion()) return;
    if (cc::Animator* anim = CamAnim.get())
        anim->SetTrigger("shake");
    else
        cc::LogWarning(object().Path() + ": Shake has no camera animation player");
}

void UnicornExpression::UnicornIdle() {
    PlayState(*this, "UnicornIdle");
}
void UnicornExpression::BabyDressUpIdle() {
    PlayState(*this, "BabyDressUpIdel");
}

void UnicornExpression::afterDrum() {
    // The playroom controller lives in its own subsystem; reach it by its registered name.
    const cc::Registry& reg = cc::Registry::Global();
    cc::Component* controller = nullptr;
    world().ForEach([&](cc::Object& o) {
        // The first active object carrying the component wins; once it is found, the test on
        // `controller` skips the lookup for the remaining objects.
        if (!controller && o.activeInHierarchy()) controller = reg.FindOn(o, "PlayingScene");
    });
    std::string error;
    // With no controller the call is never made and `error` stays empty, so the bare message is
    // logged. A failed call adds its own reason, if it gave one.
    if (!controller || !reg.Call(*controller, "AfterDrumPlay", 0, &error))
        cc::LogWarning("afterDrum: no playroom controller to tell" + (error.empty() ? "" : ": " + error));
}

void MomExp::MomIdle() {
    PlayState(*this, "MomMenuIdle");
}
void momy::MomIdle() {
    PlayState(*this, "MomMenuIdle");
}

}  // namespace game
