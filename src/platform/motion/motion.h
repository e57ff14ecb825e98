#pragma once
// Tweens, path tweens and the animation players' clock. Phase 6 of the frame (docs/frame.md) calls Advance().
//
//   motion.Move(obj, {0, 2, 0}, 0.5f).Ease(Easing::OutBack).Delay(0.2f).Loops(2, LoopType::Yoyo)
//         .OnComplete(this, [this] { Next(); });
//   motion.RotateTo(tire, -90, {.speed = 70, .ease = Easing::Linear, .loop = PathLoop::Loop});
//   motion.PausePaths(tool);   // held by the finger: its idle wobble waits
//
// A tween holds its target's ObjectId and looks it up on every step: when the object is removed (or marked
// for removal) the tween ends silently, without its completion. Timing is in whole clock ticks with the
// leftover of each frame carried on, so a 0.5 s tween lands exactly after 30 frames of 1/60 s. A tween made
// before phase 6 advances in the same frame; one made during Advance (in a completion or an animation
// event) first advances in the next frame. Tweens live in a pooled vector: no heap allocation per frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/motion/easing.h"
#include "platform/random.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/time/clock.h"

namespace cc {

class World;
class Object;
struct ObjectRef;

/// What a loop does at the end of a pass: start over, or play back the way it came.
enum class LoopType : std::uint8_t { Restart, Yoyo };

/// Path tweens loop for ever unless None: Loop starts over, PingPong goes back and forth.
enum class PathLoop : std::uint8_t { None, Loop, PingPong };

/// Accepts an object, a pointer to one, an id or a reference field alike.
struct TweenTarget {
    ObjectId id;
    TweenTarget(ObjectId i) : id(i) {}
    TweenTarget(const Object& o);
    TweenTarget(const Object* o);
    TweenTarget(const ObjectRef& r);
};

/// Identifies one tween; stale once it has ended.
struct TweenId {
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
    friend bool operator==(TweenId, TweenId) = default;
};

/// Optional arguments of a path tween, written with designated initialisers:
/// `{.time = 0.5f, .ease = Easing::OutSine, .loop = PathLoop::PingPong}`.
struct PathArgs {
    float time = 1.0f;   ///< seconds of one pass, unless speed is given
    float speed = 0.0f;  ///< > 0: units (or degrees) per second; the duration is distance / speed
    float delay = 0.0f;  ///< seconds before the first pass
    Easing ease = kDefaultEasing;
    PathLoop loop = PathLoop::None;
    bool local =
        false;  ///< move and rotate in the parent's space instead of the world's (scale is always local)
    TimeKind clock = TimeKind::Game;
    std::function<void()> onComplete;  ///< after the last pass (never for endless loops)
    ComponentId owner;                 ///< completion is skipped once this component is gone
};

class Motion;
struct TweenSlot;

/// Fluent settings of a tween just made. Every method returns the builder, so calls chain like a sentence.
/// It stays usable while the tween lives; on an ended tween its methods do nothing.
class TweenBuilder {
  public:
    /// `.Ease(Easing::OutBack)`: the curve of every pass (default out-quad).
    TweenBuilder& Ease(Easing e);
    /// `.Delay(0.2f)`: seconds before the tween starts; its start value is taken when the delay is over.
    TweenBuilder& Delay(float seconds);
    /// `.Loops(2, LoopType::Yoyo)`: passes in all (1 plays once, -1 for ever). A yoyo of two ends where it
    /// began.
    TweenBuilder& Loops(int count, LoopType type = LoopType::Restart);
    /// `.OnComplete([]{ ... })`: runs once after the last pass, during Motion::Advance.
    TweenBuilder& OnComplete(std::function<void()> fn);
    /// `.OnComplete(this, [this]{ Next(); })`: skipped when the owning component is gone by then.
    TweenBuilder& OnComplete(const Component* owner, std::function<void()> fn);
    TweenBuilder& OnComplete(ComponentId owner, std::function<void()> fn);
    /// `.Realtime()`: follows real time, unaffected by the time scale (a paused game still animates it).
    TweenBuilder& Realtime(bool on = true);
    /// `.On(TimeKind::Real)`: the same choice spelled as the clock's kind.
    TweenBuilder& On(TimeKind kind);
    /// `.From({0, -5, 0})`: starts from this value instead of the target's current one (vector tweens).
    TweenBuilder& From(Vec3 v);

    TweenId id() const { return id_; }
    operator TweenId() const { return id_; }

  private:
    friend class Motion;
    TweenBuilder(Motion* m, TweenId id, std::size_t index) : motion_(m), id_(id), index_(index) {}
    TweenSlot* Find() const;
    Motion* motion_;
    TweenId id_;
    std::size_t index_;
};

/// Parameters of a position shake, as the splash letters and camera jolts use them.
struct ShakeArgs {
    float strength = 1.0f;     ///< largest offset on x and y, in the parent's units
    int vibrato = 10;          ///< shakes per second
    float randomness = 90.0f;  ///< degrees each shake may turn away from straight back (0..180)
    bool snapping = false;     ///< round the position to whole units (pixels under a canvas)
    bool fadeOut = true;       ///< shakes shrink towards the end, which comes to rest at the start point
};

class Motion {
  public:
    /// `random` seeds the shakes, so a run with one seed shakes the same way every time.
    Motion(World& world, const cc::Clock& clock, Random& random);
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    /// The motion system of the running game (the last one made); animation players register with it.
    static Motion* Current();

    /// Phase 6: advances every tween, path tween and animation player by this frame's clock deltas.
    void Advance();

    // Tweens ------------------------------------------------------------------------------------------------
    // Each takes the target, the end value and the duration in seconds, and returns the builder.

    /// `Move(box, {0, 2, 0}, 0.5f)`: local position.
    TweenBuilder Move(TweenTarget t, Vec3 to, float seconds);
    /// `MoveX(box, 3, 1)`: one axis of the local position; the other axes stay free for others to change.
    TweenBuilder MoveX(TweenTarget t, float x, float seconds);
    TweenBuilder MoveY(TweenTarget t, float y, float seconds);
    TweenBuilder MoveZ(TweenTarget t, float z, float seconds);
    /// `WorldMove(box, {1, 1, 0}, 1)`: world position.
    TweenBuilder WorldMove(TweenTarget t, Vec3 to, float seconds);
    TweenBuilder WorldMoveX(TweenTarget t, float x, float seconds);
    TweenBuilder WorldMoveY(TweenTarget t, float y, float seconds);
    TweenBuilder WorldMoveZ(TweenTarget t, float z, float seconds);
    /// `AnchorPos(panel, {0, 209}, 1.5f)`: a UI object's position in reference pixels under its canvas.
    TweenBuilder AnchorPos(TweenTarget t, Vec2 to, float seconds);
    TweenBuilder AnchorPosX(TweenTarget t, float x, float seconds);
    TweenBuilder AnchorPosY(TweenTarget t, float y, float seconds);
    /// `Scale(pop, {0, 0, 0}, 0.4f)`: local scale.
    TweenBuilder Scale(TweenTarget t, Vec3 to, float seconds);
    /// `Scale(pop, 1.2f, 0.3f)`: the same factor on all three axes.
    TweenBuilder Scale(TweenTarget t, float uniform, float seconds);
    /// `TouchScale(button, {0.92f, 0.92f, 1}, 0.08f)`: the drawn-only factor of touch feedback
    /// (Object::touchScale). It belongs to the runtime: Kill(target) and CountOf pass it by.
    TweenBuilder TouchScale(TweenTarget t, Vec3 to, float seconds);
    /// `TouchShadow(tool, 1, 0.12f)`: the opacity of a lifted object's shadow, likewise.
    TweenBuilder TouchShadow(TweenTarget t, float alpha, float seconds);
    /// Ends the object's touch tweens where they stand; returns how many.
    int KillTouch(TweenTarget t);
    /// `Rotate(lid, 90, 0.5f)`: local rotation about z in degrees, turned through the plain difference
    /// (0 to 270 turns 270 degrees, not -90).
    TweenBuilder Rotate(TweenTarget t, float zDegrees, float seconds);
    /// `Fade(letter, 1, 0.3f)`: alpha of the sprite, else the image, else the text.
    TweenBuilder Fade(TweenTarget t, float alpha, float seconds);
    TweenBuilder FadeSprite(TweenTarget t, float alpha, float seconds);
    TweenBuilder FadeImage(TweenTarget t, float alpha, float seconds);
    /// `Colour(bubbles, {1, 1, 1, 0}, 1.29f)`: colour of the sprite, else the image, else the text.
    TweenBuilder Colour(TweenTarget t, Color to, float seconds);
    TweenBuilder ColourSprite(TweenTarget t, Color to, float seconds);
    TweenBuilder ColourImage(TweenTarget t, Color to, float seconds);
    /// `Fill(bar, 0.6f, 0.5f)`: the image's fill amount (0..1).
    TweenBuilder Fill(TweenTarget t, float amount, float seconds);
    /// `Shake(letter, 0.4f, {.strength = 1, .randomness = 70})`: shakes the local position around where it
    /// stood when the shake started, and comes back to it.
    TweenBuilder Shake(TweenTarget t, float seconds, ShakeArgs args = {});
    /// `Jump(frog, {3, 0, 0}, 1.5f, 2, 1)`: to a world position in `jumps` hops rising `power` units each.
    TweenBuilder Jump(TweenTarget t, Vec3 to, float power, int jumps, float seconds);
    /// `LocalJump(...)`: the same in the parent's space.
    TweenBuilder LocalJump(TweenTarget t, Vec3 to, float power, int jumps, float seconds);

    /// Ends every tween (not path tween, not touch feedback) of the object. With `complete`, each first jumps
    /// to its end value and runs its completion (as an endless tween's end: the target value); otherwise they
    /// stop where they are. Returns how many ended.
    int Kill(TweenTarget t, bool complete = false);
    /// Ends one tween; false when it had already ended.
    bool Kill(TweenId id, bool complete = false);
    bool IsActive(TweenId id) const;
    /// Live tweens of the object (path tweens included when `paths`).
    int CountOf(TweenTarget t, bool paths = false) const;

    // Path tweens -------------------------------------------------------------------------------------------

    /// `MoveTo(arrow, {x, y - 0.2f, 0}, {.time = 0.5f, .ease = Easing::OutSine, .loop =
    /// PathLoop::PingPong})`: world position (local with `.local = true`).
    TweenId MoveTo(TweenTarget t, Vec3 to, PathArgs args = {});
    /// `RotateTo(tire, -90, {.speed = 70, .ease = Easing::Linear, .loop = PathLoop::Loop})`: rotation about
    /// z, the short way round (at most 180 degrees). At a speed, the duration is the angle turned / speed.
    TweenId RotateTo(TweenTarget t, float zDegrees, PathArgs args = {});
    /// `ScaleTo(button, {1.1f, 1.1f, 1}, {.time = 0.5f, .ease = Easing::OutElastic, .loop =
    /// PathLoop::PingPong})`.
    TweenId ScaleTo(TweenTarget t, Vec3 to, PathArgs args = {});

    /// Holds every path tween of the object where it stands; Resume carries on from there.
    void PausePaths(TweenTarget t);
    void ResumePaths(TweenTarget t);
    /// Ends every path tween of the object where it stands, without completions.
    void StopPaths(TweenTarget t);

    /// Live tweens and path tweens in all (for tests and the benchmark).
    std::size_t LiveCount() const;

    // Animation players -------------------------------------------------------------------------------------

    /// An animation player asks to be advanced each frame; it is dropped once the component is gone.
    void Track(ComponentId animator);

  private:
    friend class TweenBuilder;
    TweenBuilder Make(ObjectId target, std::uint8_t prop, int width, const float* to, float seconds);
    TweenId MakePath(ObjectId target, std::uint8_t prop, Vec3 to, PathArgs&& args);
    TweenSlot* Lookup(TweenId id, std::size_t hint);
    bool Step(TweenSlot& tw, Ticks dt);
    void Finish(std::size_t index, bool runCompletion);
    bool Begin(TweenSlot& tw, Object& o);
    void Apply(TweenSlot& tw, Object& o, float progress);
    void AdvanceAnimators();
    void Compact();

    World& world_;
    const cc::Clock& clock_;
    Random& random_;
    std::vector<TweenSlot> tweens_;
    std::vector<ComponentId> animators_;
    std::uint64_t nextSerial_ = 0;
    std::uint64_t advanceSerial_ = 0;
    bool advancing_ = false;
    bool dirty_ = false;  // some tween has ended and waits to be swept out
};

}  // namespace cc
