/*
 * Lets scene files describe tweens as plain data and plays them through the running Motion system.
 * The codecs turn JSON-like values into the enums and vectors of the components, and
 * RegisterTweenComponents ties field names to members, so loading a scene fills a Tween or
 * PathTween before it starts. Tween then chooses its moment from `replay` and `manual`, builds one
 * tween in Play, and keeps its id so that it can be killed or queried later. PathTween works out
 * one target at Start and hands the rest to Motion. Without a current Motion, starting either one
 * logs a warning and does nothing else.
 */
#include "platform/motion/tween_components.h"

#include <array>
#include <string_view>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace cc {

// Read by Motion's constructor, so a static link always keeps this file and its registrations.
extern const bool kSceneTweensRegistered;
// A const at namespace scope has internal linkage by default; the extern declaration just above is
// what lets another file refer to it.
const bool kSceneTweensRegistered = true;

// [SECTION] Names in scene files ---------------------------------------------------------------------------

namespace {

// Uses the position of the matching name as the enum value, so each table must list its names in
// the order of its enum. With kTweenProperties, "scale" is found at index 11, which is
// TweenProperty::Scale. Matching is exact and case-sensitive. On failure `out` keeps its old value
// and the error lists the accepted names, for example "expected one of restart, yoyo".
template <class E, std::size_t N>
bool ReadName(E& out, const Value& v, FieldContext& ctx, const std::array<std::string_view, N>& names) {
    if (v.IsString()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == v.AsString()) {
                out = static_cast<E>(i);
                return true;
            }
        }
    }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    ctx.error = "expected one of " + list;
    return false;
}

// These tables serve both directions: reading searches them and writing indexes them. Inserting or
// reordering an enumerator without the same change here would silently shift the meaning of the
// names after it.
constexpr std::array<std::string_view, 2> kLoopTypes = {"restart", "yoyo"};
constexpr std::array<std::string_view, 3> kPathLoops = {"none", "loop", "pingPong"};
constexpr std::array<std::string_view, 18> kTweenProperties = {
    "move",       "moveX",      "moveY",     "moveZ",      "worldMove",  "worldMoveX",
    "worldMoveY", "worldMoveZ", "anchorPos", "anchorPosX", "anchorPosY", "scale",
    "rotate",     "fade",       "colour",    "fill",       "shake",      "jump"};
constexpr std::array<std::string_view, 3> kPathProperties = {"move", "rotate", "scale"};

}  // namespace

// A value that isn't a string and a string that ParseEasing rejects end in the same error, which
// gives examples instead of the full list.
bool FieldCodec<Easing>::Read(Easing& out, const Value& v, FieldContext& ctx) {
    if (v.IsString() && ParseEasing(v.AsString(), out)) return true;
    ctx.error =
        "expected an ease such as \"linear\", \"outQuad\", \"inOutSine\", \"outBack\" or \"outBounce\"";
    return false;
}
Value FieldCodec<Easing>::Write(const Easing& e) {
    return Value(std::string(EasingName(e)));
}

bool FieldCodec<LoopType>::Read(LoopType& out, const Value& v, FieldContext& ctx) {
    return ReadName(out, v, ctx, kLoopTypes);
}
// Indexes the table without a range check, so the value must be a real enumerator; the other enum
// writers here rely on the same rule.
Value FieldCodec<LoopType>::Write(const LoopType& t) {
    return Value(std::string(kLoopTypes[static_cast<int>(t)]));
}

bool FieldCodec<PathLoop>::Read(PathLoop& out, const Value& v, FieldContext& ctx) {
    return ReadName(out, v, ctx, kPathLoops);
}
Value FieldCodec<PathLoop>::Write(const PathLoop& t) {
    return Value(std::string(kPathLoops[static_cast<int>(t)]));
}

// Null is a valid input that means "not given", which is how a file can clear a vector. `set`
// becomes true only after the vector has parsed, so a malformed one can't switch the option on.
bool FieldCodec<OptionalVec3>::Read(OptionalVec3& out, const Value& v, FieldContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return true;
    }
    if (!FieldCodec<Vec3>::Read(out.value, v, ctx)) return false;
    out.set = true;
    return true;
}
// An unset option is written as null, which Read turns back into an unset option, so the
// difference between "absent" and a given [0, 0, 0] survives a save and load.
Value FieldCodec<OptionalVec3>::Write(const OptionalVec3& o) {
    return o.set ? FieldCodec<Vec3>::Write(o.value) : Value(nullptr);
}

bool FieldCodec<TweenProperty>::Read(TweenProperty& out, const Value& v, FieldContext& ctx) {
    return ReadName(out, v, ctx, kTweenProperties);
}
Value FieldCodec<TweenProperty>::Write(const TweenProperty& p) {
    return Value(std::string(kTweenProperties[static_cast<int>(p)]));
}

bool FieldCodec<PathProperty>::Read(PathProperty& out, const Value& v, FieldContext& ctx) {
    return ReadName(out, v, ctx, kPathProperties);
}
Value FieldCodec<PathProperty>::Write(const PathProperty& p) {
    return Value(std::string(kPathProperties[static_cast<int>(p)]));
}

// [SECTION] Tween ------------------------------------------------------------------------------------------

void RegisterTweenComponents(Registry& registry) {
    registry.Add<Tween>("Tween", [](Registrar<Tween>& r) {
        r.Field("property", &Tween::property)
            .Field("to", &Tween::to)
            .Field("value", &Tween::value)
            .Field("color", &Tween::color)
            .Field("from", &Tween::from)
            .Field("duration", &Tween::duration)
            .Field("ease", &Tween::ease)
            .Field("delay", &Tween::delay)
            .Field("loops", &Tween::loops)
            .Field("loopType", &Tween::loopType)
            .Field("realtime", &Tween::realtime)
            .Field("replay", &Tween::replay)
            .Field("manual", &Tween::manual)
            .Field("strength", &Tween::strength)
            .Field("vibrato", &Tween::vibrato)
            .Field("randomness", &Tween::randomness)
            .Field("snapping", &Tween::snapping)
            .Field("fadeOut", &Tween::fadeOut)
            .Field("power", &Tween::power)
            .Field("jumps", &Tween::jumps)
            .Field("onComplete", &Tween::onComplete)
            .Field("onCompleteComponent", &Tween::onCompleteComponent)
            .Field("onCompleteArg", &Tween::onCompleteArg)
            .Op("Play", &Tween::Play)
            .Op("Stop", &Tween::Stop);
    });
    registry.Add<PathTween>("PathTween", [](Registrar<PathTween>& r) {
        r.Field("property", &PathTween::property)
            .Field("to", &PathTween::to)
            .Field("value", &PathTween::value)
            .Field("relative", &PathTween::relative)
            .Field("time", &PathTween::time)
            .Field("speed", &PathTween::speed)
            .Field("delay", &PathTween::delay)
            .Field("ease", &PathTween::ease)
            .Field("loop", &PathTween::loop)
            .Field("local", &PathTween::local)
            .Field("realtime", &PathTween::realtime);
    });
}

namespace {
// Calls `op` on this object as a scene binding would: on the named component, or the first that has it.
void CallOnObject(Object& o, const std::string& component, const std::string& op, int arg) {
    Registry& reg = Registry::Global();
    Component* target = nullptr;
    if (!component.empty()) {
        target = reg.FindOn(o, component);
    } else {
        for (const auto& c : o.components()) {
            const ComponentType* type = reg.TypeOf(*c);
            // A component qualifies only if its type is registered, that type has the operation,
            // and the object can find the component by its uid.
            if (type && type->Operation(op) && o.FindComponent(c->id().uid)) {
                target = c.get();
                break;
            }
        }
    }
    // For a named component the operation hasn't been checked yet, so an unknown one surfaces here
    // as the error from Call.
    std::string error;
    if (!target)
        LogWarning("tween completion '" + op + "' on '" + o.Path() + "': no component to call");
    else if (!reg.Call(*target, op, arg, &error))
        LogWarning("tween completion on '" + o.Path() + "': " + error);
}
}  // namespace

// Works in a fixed order: kill the previous run, put the object at `from`, build the tween, apply
// the shared settings, and store the new id.
void Tween::Play() {
    Motion* m = Motion::Current();
    if (!m) {
        LogWarning("Tween on '" + object().Path() + "': no motion system is running");
        return;
    }
    // The old run has to go before the object is repositioned, or it could keep driving the same
    // property alongside the new one.
    if (id_) m->Kill(id_);
    // This takes effect at once, before `delay` has passed, so the object waits at its starting
    // place. The whole vector is applied even for one axis: moveX with `from` [-5, 2, 0] also sets
    // y to 2 and z to 0.
    if (from.set) {
        // A slide-in that replays: put the object back where the slide begins, then tween from there.
        Object& o = object();
        switch (property) {
            case TweenProperty::WorldMove:
            case TweenProperty::WorldMoveX:
            case TweenProperty::WorldMoveY:
            case TweenProperty::WorldMoveZ:
            case TweenProperty::Jump:
                o.SetWorldPosition(from.value);
                break;
            case TweenProperty::Scale:
                o.SetLocalScale(from.value);
                break;
            case TweenProperty::Rotate:
            case TweenProperty::Fade:
            case TweenProperty::Colour:
            case TweenProperty::Fill:
                break;
            default:
                o.SetLocalPosition(from.value);
                break;
        }
    }
    // Each property has its own Motion call, and they differ in which fields they read: vector
    // targets use `to`, single numbers use `value`. All of them return a builder, so the settings
    // below are written once.
    auto make = [&]() -> TweenBuilder {
        Object& o = object();
        switch (property) {
            case TweenProperty::Move:
                return m->Move(o, to, duration);
            case TweenProperty::MoveX:
                return m->MoveX(o, value, duration);
            case TweenProperty::MoveY:
                return m->MoveY(o, value, duration);
            case TweenProperty::MoveZ:
                return m->MoveZ(o, value, duration);
            case TweenProperty::WorldMove:
                return m->WorldMove(o, to, duration);
            case TweenProperty::WorldMoveX:
                return m->WorldMoveX(o, value, duration);
            case TweenProperty::WorldMoveY:
                return m->WorldMoveY(o, value, duration);
            case TweenProperty::WorldMoveZ:
                return m->WorldMoveZ(o, value, duration);
            case TweenProperty::AnchorPos:
                return m->AnchorPos(o, to.xy(), duration);
            case TweenProperty::AnchorPosX:
                return m->AnchorPosX(o, value, duration);
            case TweenProperty::AnchorPosY:
                return m->AnchorPosY(o, value, duration);
            case TweenProperty::Scale:
                return m->Scale(o, to, duration);
            case TweenProperty::Rotate:
                return m->Rotate(o, value, duration);
            case TweenProperty::Fade:
                return m->Fade(o, value, duration);
            case TweenProperty::Colour:
                return m->Colour(o, color, duration);
            case TweenProperty::Fill:
                return m->Fill(o, value, duration);
            case TweenProperty::Shake:
                return m->Shake(o, duration, {strength, vibrato, randomness, snapping, fadeOut});
            case TweenProperty::Jump:
                return m->Jump(o, to, power, jumps, duration);
        }
        // Reached only when `property` holds a value outside the enum; it is then treated as a
        // plain move.
        return m->Move(o, to, duration);
    };
    TweenBuilder b = make();
    b.Ease(ease).Delay(delay).Loops(loops, loopType).Realtime(realtime);
    if (!onComplete.empty()) {
        // The callback captures the object's id and copies of the strings, then looks the object
        // up when the tween completes. If the object is gone by then, Get gives null and nothing
        // is called. Because of the copies, editing `onComplete` during a run affects only the
        // next Play.
        const ObjectId self = objectId();
        World* w = &world();
        b.OnComplete(this, [w, self, comp = onCompleteComponent, op = onComplete, arg = onCompleteArg] {
            if (Object* o = w->Get(self)) CallOnObject(*o, comp, op, arg);
        });
    }
    id_ = b.id();
}

// The id is cleared even when no Motion is running, so a second Stop has nothing to kill.
void Tween::Stop() {
    if (Motion* m = Motion::Current(); m && id_) m->Kill(id_);
    id_ = {};
}

// A stored id isn't proof of a running tween, since nothing here clears it on natural completion;
// Motion has to be asked.
bool Tween::playing() const {
    Motion* m = Motion::Current();
    return m && id_ && m->IsActive(id_);
}

// Together with OnDisable and Start this splits the modes: `replay` plays here on each activation,
// neither flag plays once from Start, and `manual` suppresses both.
void Tween::OnEnable() {
    if (replay && !manual) Play();
}
// `manual` isn't consulted, so a tween with both flags set still stops on deactivation even though
// it was started by hand. Without `replay`, deactivation leaves the tween to Motion.
void Tween::OnDisable() {
    if (replay) Stop();
}
void Tween::Start() {
    if (!replay && !manual) Play();
}

// [SECTION] PathTween --------------------------------------------------------------------------------------

void PathTween::Start() {
    Motion* m = Motion::Current();
    if (!m) {
        LogWarning("PathTween on '" + object().Path() + "': no motion system is running");
        return;
    }
    Object& o = object();
    PathArgs args{.time = time,
                  .speed = speed,
                  .delay = delay,
                  .ease = ease,
                  .loop = loop,
                  .local = local,
                  .clock = realtime ? TimeKind::Real : TimeKind::Game};
    switch (property) {
        case PathProperty::Move: {
            // The base must be in the same space as the motion, so `local` selects both the
            // position read here and the space passed in the arguments.
            const Vec3 base = local ? o.localPosition() : o.worldPosition();
            id_ = m->MoveTo(o, relative ? base + to : to, std::move(args));
            break;
        }
        case PathProperty::Rotate: {
            const float base = local ? o.localRotation().z : o.worldRotationZ();
            id_ = m->RotateTo(o, relative ? base + value : value, std::move(args));
            break;
        }
        case PathProperty::Scale:
            // Scale is read as local scale whatever `local` says.
            id_ = m->ScaleTo(o, relative ? o.localScale() + to : to, std::move(args));
            break;
    }
}

}  // namespace cc
