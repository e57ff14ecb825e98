#pragma once
// The animation player: named states whose clips are keyframed tracks on the object or its children, with
// triggers that switch state and events that call operations at clip times. Authored in scene files
// (docs/motion.md has the format):
//
//   {"type": "Animator", "initial": "Idle",
//    "states": [{"name": "Idle", "loop": true,
//                "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]},
//                                                          {"time": 0.5, "value": [1.1, 1.1, 1]},
//                                                          {"time": 1, "value": [1, 1, 1]}]}]},
//               {"name": "Happy", "loop": false, "next": "Idle",
//                "events": [{"time": 0.8, "op": "Celebrate"}]}],
//    "transitions": [{"trigger": "happy", "to": "Happy"}]}
//
// In code: `anim->Play("Happy")`, `anim->SetTrigger("happy")`, `anim->Reset()`, `anim->SetEnabled(false)`.
// A disabled player holds its pose. Motion::Advance moves every live player once per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/registry.h"
#include "platform/time/seconds.h"

namespace cc {

/// What a track animates on its object.
enum class AnimProperty : std::uint8_t {
    Position,  ///< local position, vec3
    Scale,     ///< local scale, vec3
    Rotation,  ///< local rotation about z, degrees
    Color,     ///< sprite colour, else image colour, else text colour
    Alpha,     ///< alpha of the same
    Sprite,    ///< sprite resource, else image resource (a swap at each key)
    Active,    ///< the object's active flag (a switch at each key)
    Fill,      ///< image fill amount
};

struct AnimKey {
    float time = 0;             ///< seconds into the clip
    float v[4] = {0, 0, 0, 0};  ///< number, vector or colour
    std::string text;           ///< sprite resource
    bool flag = false;          ///< active flag
};

struct AnimTrack {
    std::string path;  ///< child by relative path ("Arm/Hand"); empty for the player's own object
    AnimProperty property = AnimProperty::Position;
    bool step = false;  ///< hold each key until the next instead of blending (always for sprite, active)
    std::vector<AnimKey> keys;  ///< in time order
};

/// Calls an operation by name at a clip time, once per pass.
struct AnimEvent {
    float time = 0;
    std::string op;
    std::string component;  ///< registered type to call; empty: the first component that has `op`
    int argument = 0;
};

struct AnimState {
    std::string name;
    bool loop = true;
    float length = 0;  ///< seconds; 0 takes the last key or event time
    float speed = 1;
    std::string next;  ///< a one-shot goes on to this state when it ends; empty holds the last pose
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

/// Switches to `to` when `trigger` is set, from any state (empty `from`) or from the one named.
struct AnimTransition {
    std::string trigger;
    std::string from;
    std::string to;
};

template <>
struct FieldCodec<AnimState> {
    static constexpr const char* kName = "animation state";
    static bool Read(AnimState& out, const Value& v, FieldContext& ctx);
    static Value Write(const AnimState& s);
    static void Remap(AnimState&, const RefMap&) {}
};
template <>
struct FieldCodec<AnimTransition> {
    static constexpr const char* kName = "animation transition";
    static bool Read(AnimTransition& out, const Value& v, FieldContext& ctx);
    static Value Write(const AnimTransition& t);
    static void Remap(AnimTransition&, const RefMap&) {}
};

class Animator : public Component {
  public:
    // Scene data.
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string initial;    ///< state entered at start and by Reset(); empty: the first state
    bool realtime = false;  ///< follow real time instead of game time
    float speed = 1;        ///< multiplies every state's speed

    Animator() = default;
    /// A copy keeps the data, state and time, and binds afresh to its own object and children.
    Animator(const Animator& o);

    /// Enters `state` from its start; already in it, carries on unless `restart`. Unknown names warn.
    void Play(std::string_view state, bool restart = false);
    /// Sets a trigger; the next advance takes the first transition it allows. Triggers stay set until used.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;
    /// Puts every animated property back to the pose taken at start, clears triggers and enters the
    /// initial state from its beginning.
    void Reset();

    /// Name of the current state (empty before start or when there are no states).
    std::string_view state() const;
    /// Seconds into the current pass of the current state.
    float stateTime() const;
    /// True while a one-shot still runs or a looping state plays.
    bool playing() const;

    /// Everything in the data that cannot work (unknown states, missing children, events whose operation no
    /// component of the object has), one message each; empty when all is well. For the scene validator.
    std::vector<std::string> Problems() const override;

    /// One frame: Motion::Advance calls it with both clocks' deltas.
    void Advance(Ticks gameTicks, Ticks realTicks);

    void OnEnable() override;
    void Start() override;

  private:
    struct Bound {
        ObjectId target;
        bool found = false;
    };
    struct PoseEntry {
        ObjectId target;
        AnimProperty property;
        AnimKey value;
    };
    void EnsureBound();
    int FindState(std::string_view name) const;
    void Enter(int index);
    void TakeTransitions();
    void ApplyPose(int stateIndex, float seconds);
    void FireEvents(int stateIndex, Ticks from, Ticks to, bool inclusiveStart);
    Ticks LengthTicks(int stateIndex) const;

    int current_ = -1;
    Ticks time_ = 0;          // clip ticks since the state was entered (not wrapped)
    double carry_ = 0;        // fraction of a tick left by a speed other than 1
    bool fromStart_ = false;  // the next advance includes events at time 0
    bool started_ = false;
    bool bound_ = false;
    std::uint64_t serial_ = 0;  // bumped on every state change, so events stop when one switches state
    std::vector<std::string> triggers_;
    std::vector<std::vector<Bound>> bindings_;  // per state, per track
    std::vector<PoseEntry> pose_;
};

void RegisterAnimator(Registry& registry);

}  // namespace cc
