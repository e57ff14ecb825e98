#pragma once
// Tweens and path tweens authored in scene files, for idle motions and slide-ins that need no code:
//
//   {"type": "Tween", "property": "move", "to": [3, 2, 0], "duration": 0.5, "ease": "linear"}
//   {"type": "Tween", "property": "fade", "value": 1, "duration": 0.3, "replay": true}
//   {"type": "PathTween", "property": "move", "to": [0, -0.2, 0], "relative": true, "time": 0.5,
//    "ease": "outSine", "loop": "pingPong"}
//
// docs/motion.md lists every field.
#include <string>

#include "platform/math.h"
#include "platform/motion/motion.h"
#include "platform/scene/registry.h"

namespace cc {

/// What a scene-file tween animates.
enum class TweenProperty : std::uint8_t {
    Move,
    MoveX,
    MoveY,
    MoveZ,
    WorldMove,
    WorldMoveX,
    WorldMoveY,
    WorldMoveZ,
    AnchorPos,
    AnchorPosX,
    AnchorPosY,
    Scale,
    Rotate,
    Fade,
    Colour,
    Fill,
    Shake,
    Jump,
};
/// A vector a scene file may leave out.
struct OptionalVec3 {
    bool set = false;
    Vec3 value;
};

/// What a scene-file path tween animates.
enum class PathProperty : std::uint8_t { Move, Rotate, Scale };

// Scene files name these as strings ("outBack", "yoyo", "pingPong", "moveX"); a bad name fails the load.
template <>
struct FieldCodec<Easing> {
    static constexpr const char* kName = "ease";
    static bool Read(Easing& out, const Value& v, FieldContext& ctx);
    static Value Write(const Easing& e);
    static void Remap(Easing&, const RefMap&) {}
};
template <>
struct FieldCodec<LoopType> {
    static constexpr const char* kName = "loop type";
    static bool Read(LoopType& out, const Value& v, FieldContext& ctx);
    static Value Write(const LoopType& t);
    static void Remap(LoopType&, const RefMap&) {}
};
template <>
struct FieldCodec<PathLoop> {
    static constexpr const char* kName = "path loop";
    static bool Read(PathLoop& out, const Value& v, FieldContext& ctx);
    static Value Write(const PathLoop& t);
    static void Remap(PathLoop&, const RefMap&) {}
};
template <>
struct FieldCodec<OptionalVec3> {
    static constexpr const char* kName = "vec3";
    static bool Read(OptionalVec3& out, const Value& v, FieldContext& ctx);
    static Value Write(const OptionalVec3& o);
    static void Remap(OptionalVec3&, const RefMap&) {}
};
template <>
struct FieldCodec<TweenProperty> {
    static constexpr const char* kName = "tween property";
    static bool Read(TweenProperty& out, const Value& v, FieldContext& ctx);
    static Value Write(const TweenProperty& p);
    static void Remap(TweenProperty&, const RefMap&) {}
};
template <>
struct FieldCodec<PathProperty> {
    static constexpr const char* kName = "path property";
    static bool Read(PathProperty& out, const Value& v, FieldContext& ctx);
    static Value Write(const PathProperty& p);
    static void Remap(PathProperty&, const RefMap&) {}
};

/// Plays one tween on its own object: once when it starts, or each time the object becomes active (`replay`).
class Tween : public Component {
  public:
    TweenProperty property = TweenProperty::Move;
    Vec3 to;            ///< vector targets (move, scale, jump); anchorPos uses x and y
    float value = 0;    ///< single-number targets (one axis, rotate, fade, fill)
    Color color;        ///< colour target
    OptionalVec3 from;  ///< when given, each play first puts the object there: the local position (world
                        ///< for worldMove and jump) or the scale; ignored for rotate, fade, colour, fill
    float duration = 1;
    Easing ease = kDefaultEasing;
    float delay = 0;
    int loops = 1;  ///< -1 for ever
    LoopType loopType = LoopType::Restart;
    bool realtime = false;
    bool replay = false;  ///< play on every activation (stopping when deactivated) instead of once at start
    bool manual = false;  ///< play only when asked (the "Play" operation, a button or an animation event)
    float strength = 1;   ///< shake: see ShakeArgs
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    float power = 1;  ///< jump height
    int jumps = 1;
    std::string onComplete;  ///< operation on this object to call when the tween completes
    std::string onCompleteComponent;
    int onCompleteArg = 0;

    /// Starts (or restarts) the tween now. Bindable as "Play".
    void Play();
    /// Stops it where it stands. Bindable as "Stop".
    void Stop();
    bool playing() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

  private:
    TweenId id_;
};

/// Plays one path tween on its own object when it starts, for as long as the object lives.
class PathTween : public Component {
  public:
    PathProperty property = PathProperty::Move;
    Vec3 to;                ///< move and scale targets
    float value = 0;        ///< rotate: the z angle in degrees
    bool relative = false;  ///< the target is an offset from where the object stands at start
    float time = 1;
    float speed = 0;  ///< > 0: units or degrees per second instead of `time`
    float delay = 0;
    Easing ease = kDefaultEasing;
    PathLoop loop = PathLoop::None;
    bool local = false;
    bool realtime = false;

    void Start() override;

  private:
    TweenId id_;
};

/// Tween and PathTween.
void RegisterTweenComponents(Registry& registry);

}  // namespace cc
