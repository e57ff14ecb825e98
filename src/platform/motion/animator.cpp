/*
 * Reads, writes and plays keyframed states that drive an object and its children. Reading refuses
 * malformed data with a message that names the place. For playing, Start looks up the tracks'
 * objects and saves their starting pose; then each Advance takes a triggered transition, moves the
 * state's time in ticks, applies the pose, fires the events passed and hands over to the next
 * state when a one-shot has ended. An event can switch the state in the middle of this, so Enter
 * counts up serial_ and the playing code compares it before going on.
 */
#include "platform/motion/animator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/scene/world.h"

namespace cc {

// [SECTION] Scene data -------------------------------------------------------------------------------------

namespace {

struct PropertyName {
    const char* name;
    AnimProperty property;
};
// Both directions use this table: ReadTrack finds the property by name, NameOf the name by
// property. A new property needs a row here, a case in the switches of ReadKey, WriteKey, Reset,
// EnsureBound and ApplyPose, and its name in ReadTrack's error text. Without a row it could not be
// read, and NameOf would write it as "position".
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position}, {"scale", AnimProperty::Scale},
    {"rotation", AnimProperty::Rotation}, {"color", AnimProperty::Color},
    {"alpha", AnimProperty::Alpha},       {"sprite", AnimProperty::Sprite},
    {"active", AnimProperty::Active},     {"fill", AnimProperty::Fill},
};

const char* NameOf(AnimProperty p) {
    for (const auto& n : kProperties)
        if (n.property == p) return n.name;
    return "position";
}

// These values have nothing between two keys, so ApplyPose holds the earlier key until the next
// one's time is reached, whether or not the track sets step.
bool Discrete(AnimProperty p) {
    return p == AnimProperty::Sprite || p == AnimProperty::Active;
}

// The colour a colour or alpha track drives: the sprite's, else the image's, else the text's.
Color* ColourPart(Object& o) {
    // Null when the object has none of the three; callers test for it, so a colour track on such
    // an object changes nothing. With several parts the order decides: an object with a sprite and
    // a text has only its sprite coloured.
    return o.sprite ? &o.sprite->color : o.image ? &o.image->color : o.text ? &o.text->color : nullptr;
}

// Unknown keys are typos in hand-written data: name them rather than ignore them.
bool OnlyKeys(const Value& v, std::initializer_list<const char*> keys, FieldContext& ctx) {
    for (const auto& member : v.AsObject()) {
        const std::string& k = member.first;  // a named reference: clang 14 cannot capture bindings
        if (k == "comment") continue;
        if (std::none_of(keys.begin(), keys.end(), [&](const char* key) { return k == key; })) {
            ctx.error = "unknown key '" + k + "'";
            return false;
        }
    }
    return true;
}

template <class T>
bool Optional(const Value& v, const char* key, T& out, FieldContext& ctx) {
    const Value* x = v.Find(key);
    // An absent key is a success and leaves out at the value it came with. A required key is
    // therefore caught afterwards by its empty value, as with a state's name or an event's op.
    if (!x) return true;
    if (!FieldCodec<T>::Read(out, *x, ctx)) {
        ctx.error = std::string("'") + key + "': " + ctx.error;
        return false;
    }
    return true;
}

bool ReadKey(AnimKey& key, AnimProperty p, const Value& v, FieldContext& ctx) {
    if (!v.IsObject()) {
        ctx.error = "a key is {\"time\": seconds, \"value\": ...}";
        return false;
    }
    if (!OnlyKeys(v, {"time", "value"}, ctx) || !Optional(v, "time", key.time, ctx)) return false;
    const Value* value = v.Find("value");
    if (!value) {
        ctx.error = "key without a \"value\"";
        return false;
    }
    // The finite test is needed beside the sign test: a comparison with NaN is false, so a NaN
    // time would pass both this `< 0` and the time order check in ReadTrack.
    if (!std::isfinite(key.time) || key.time < 0) {
        ctx.error = "key time must be a number of seconds, 0 or more";
        return false;
    }
    bool ok = true;
    // Where the value lands depends on the property: three numbers in v for position and scale,
    // v[0] alone for rotation, alpha and fill, four numbers in v for colour, text for a sprite and
    // flag for active. WriteKey, EnsureBound, Reset and ApplyPose rely on the same slots.
    switch (p) {
        case AnimProperty::Position:
        case AnimProperty::Scale: {
            Vec3 x;
            ok = FieldCodec<Vec3>::Read(x, *value, ctx);
            key.v[0] = x.x, key.v[1] = x.y, key.v[2] = x.z;
            break;
        }
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
        case AnimProperty::Fill:
            ok = FieldCodec<float>::Read(key.v[0], *value, ctx);
            break;
        case AnimProperty::Color: {
            Color c;
            ok = FieldCodec<Color>::Read(c, *value, ctx);
            key.v[0] = c.r, key.v[1] = c.g, key.v[2] = c.b, key.v[3] = c.a;
            break;
        }
        case AnimProperty::Sprite:
            ok = FieldCodec<std::string>::Read(key.text, *value, ctx);
            break;
        case AnimProperty::Active:
            ok = FieldCodec<bool>::Read(key.flag, *value, ctx);
            break;
    }
    if (!ok) ctx.error = "key value: " + ctx.error;
    return ok;
}

Value WriteKey(const AnimKey& k, AnimProperty p) {
    Value value;
    switch (p) {
        case AnimProperty::Position:
        case AnimProperty::Scale:
            value = FieldCodec<Vec3>::Write({k.v[0], k.v[1], k.v[2]});
            break;
        case AnimProperty::Rotation:
        case AnimProperty::Alpha:
        case AnimProperty::Fill:
            value = Value(k.v[0]);
            break;
        case AnimProperty::Color:
            value = FieldCodec<Color>::Write({k.v[0], k.v[1], k.v[2], k.v[3]});
            break;
        case AnimProperty::Sprite:
            value = Value(k.text);
            break;
        case AnimProperty::Active:
            value = Value(k.flag);
            break;
    }
    return Value(Value::Object{{"time", Value(k.time)}, {"value", value}});
}

bool ReadTrack(AnimTrack& track, const Value& v, FieldContext& ctx) {
    if (!v.IsObject() || !OnlyKeys(v, {"path", "property", "step", "keys"}, ctx)) {
        if (ctx.error.empty()) ctx.error = "a track is an object";
        return false;
    }
    std::string property;
    if (!Optional(v, "path", track.path, ctx) || !Optional(v, "property", property, ctx) ||
        !Optional(v, "step", track.step, ctx))
        return false;
    // The property has to be settled before the keys, because ReadKey picks the kind of value by
    // it. A track without "property" leaves the string empty, which matches no row and fails here.
    auto it = std::find_if(std::begin(kProperties), std::end(kProperties),
                           [&](const PropertyName& n) { return property == n.name; });
    if (it == std::end(kProperties)) {
        ctx.error = "property '" + property +
                    "' is none of position, scale, rotation, color, alpha, sprite, active, fill";
        return false;
    }
    track.property = it->property;
    const Value* keys = v.Find("keys");
    if (!keys || !keys->IsArray() || keys->AsArray().empty()) {
        ctx.error = "a track needs a non-empty list of \"keys\"";
        return false;
    }
    for (std::size_t i = 0; i < keys->AsArray().size(); ++i) {
        AnimKey k;
        if (!ReadKey(k, track.property, keys->AsArray()[i], ctx)) {
            ctx.error = "key " + std::to_string(i) + ": " + ctx.error;
            return false;
        }
        // Only a step back in time is refused. Two keys at the same time make a jump: with values
        // 0 and 5 both at 1 s, ApplyPose shows 5 from 1 s on.
        if (!track.keys.empty() && k.time < track.keys.back().time) {
            ctx.error = "key " + std::to_string(i) + ": keys must be in time order";
            return false;
        }
        track.keys.push_back(std::move(k));
    }
    return true;
}

bool ReadEvent(AnimEvent& e, const Value& v, FieldContext& ctx) {
    if (!v.IsObject() || !OnlyKeys(v, {"time", "op", "component", "arg"}, ctx)) {
        if (ctx.error.empty()) ctx.error = "an event is an object";
        return false;
    }
    if (!Optional(v, "time", e.time, ctx) || !Optional(v, "op", e.op, ctx) ||
        !Optional(v, "component", e.component, ctx) || !Optional(v, "arg", e.argument, ctx))
        return false;
    if (e.op.empty()) {
        ctx.error = "an event needs an \"op\"";
        return false;
    }
    if (!std::isfinite(e.time) || e.time < 0) {
        ctx.error = "event time must be a number of seconds, 0 or more";
        return false;
    }
    return true;
}

/// Reads the optional list `key` of a state with `read`, naming the item that fails.
template <class T>
bool ReadList(const Value& state, const char* key, const char* item, std::vector<T>& out,
              bool (*read)(T&, const Value&, FieldContext&), const std::string& where, FieldContext& ctx) {
    const Value* list = state.Find(key);
    if (!list) return true;
    if (!list->IsArray()) {
        ctx.error = where + "\"" + key + "\" is a list";
        return false;
    }
    for (std::size_t i = 0; i < list->AsArray().size(); ++i) {
        T t;
        // Each level puts its own place in front of the message from below, so a bad time reads
        // like state 'walk': track 0: key 2: 'time': and then the reason. Items count from 0.
        if (!read(t, list->AsArray()[i], ctx)) {
            ctx.error = where + item + " " + std::to_string(i) + ": " + ctx.error;
            return false;
        }
        out.push_back(std::move(t));
    }
    return true;
}

}  // namespace

bool FieldCodec<AnimState>::Read(AnimState& out, const Value& v, FieldContext& ctx) {
    if (!v.IsObject()) {
        ctx.error = std::string("a state is an object, found ") + v.KindName();
        return false;
    }
    // Everything is read into a local and moved to out as the last step, so a failure halfway,
    // even after some tracks were read, leaves out as it was.
    AnimState s;
    if (!OnlyKeys(v, {"name", "loop", "length", "speed", "next", "tracks", "events"}, ctx) ||
        !Optional(v, "name", s.name, ctx) || !Optional(v, "loop", s.loop, ctx) ||
        !Optional(v, "length", s.length, ctx) || !Optional(v, "speed", s.speed, ctx) ||
        !Optional(v, "next", s.next, ctx))
        return false;
    if (s.name.empty()) {
        ctx.error = "a state needs a \"name\"";
        return false;
    }
    const std::string where = "state '" + s.name + "': ";
    // Zero is allowed for both. A length of 0 makes LengthTicks work the length out from the keys
    // and events, and a speed of 0 holds the state's time still while events at time 0 can still
    // fire.
    if (!std::isfinite(s.length) || s.length < 0 || !std::isfinite(s.speed) || s.speed < 0) {
        ctx.error = where + "length and speed must be numbers, 0 or more";
        return false;
    }
    if (!ReadList(v, "tracks", "track", s.tracks, ReadTrack, where, ctx) ||
        !ReadList(v, "events", "event", s.events, ReadEvent, where, ctx))
        return false;
    // Fired in time order within a pass, whatever order the file lists them in.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    out = std::move(s);
    return true;
}

Value FieldCodec<AnimState>::Write(const AnimState& s) {
    Value::Array tracks, events;
    for (const auto& t : s.tracks) {
        Value::Array keys;
        for (const auto& k : t.keys) keys.push_back(WriteKey(k, t.property));
        tracks.push_back(Value(Value::Object{{"path", Value(t.path)},
                                             {"property", Value(NameOf(t.property))},
                                             {"step", Value(t.step)},
                                             {"keys", Value(std::move(keys))}}));
    }
    for (const auto& e : s.events)
        events.push_back(Value(Value::Object{{"time", Value(e.time)},
                                             {"op", Value(e.op)},
                                             {"component", Value(e.component)},
                                             {"arg", Value(e.argument)}}));
    return Value(Value::Object{{"name", Value(s.name)},
                               {"loop", Value(s.loop)},
                               {"length", Value(s.length)},
                               {"speed", Value(s.speed)},
                               {"next", Value(s.next)},
                               {"tracks", Value(std::move(tracks))},
                               {"events", Value(std::move(events))}});
}

bool FieldCodec<AnimTransition>::Read(AnimTransition& out, const Value& v, FieldContext& ctx) {
    if (!v.IsObject()) {
        ctx.error = std::string("a transition is an object, found ") + v.KindName();
        return false;
    }
    AnimTransition t;
    if (!OnlyKeys(v, {"trigger", "from", "to"}, ctx) || !Optional(v, "trigger", t.trigger, ctx) ||
        !Optional(v, "from", t.from, ctx) || !Optional(v, "to", t.to, ctx))
        return false;
    if (t.trigger.empty() || t.to.empty()) {
        ctx.error = "a transition needs a \"trigger\" and a \"to\" state";
        return false;
    }
    out = std::move(t);
    return true;
}

Value FieldCodec<AnimTransition>::Write(const AnimTransition& t) {
    return Value(Value::Object{{"trigger", Value(t.trigger)}, {"from", Value(t.from)}, {"to", Value(t.to)}});
}

void RegisterAnimator(Registry& registry) {
    registry.Add<Animator>("Animator", [](Registrar<Animator>& r) {
        r.Field("states", &Animator::states)
            .Field("transitions", &Animator::transitions)
            .Field("initial", &Animator::initial)
            .Field("realtime", &Animator::realtime)
            .Field("speed", &Animator::speed)
            .Op("Reset", &Animator::Reset);
    });
}

// [SECTION] Playing ----------------------------------------------------------------------------------------

Animator::Animator(const Animator& o)
    : Component(o),
      states(o.states),
      transitions(o.transitions),
      initial(o.initial),
      realtime(o.realtime),
      speed(o.speed),
      current_(o.current_),
      time_(o.time_),
      carry_(o.carry_),
      fromStart_(o.fromStart_),
      triggers_(o.triggers_) {}

void Animator::OnEnable() {
    if (Motion* m = Motion::Current()) m->Track(id());
}

void Animator::Start() {
    EnsureBound();
    started_ = true;
    // A state already chosen by Play, or brought along by a copy, is kept. FindState gives -1 for
    // an empty or unknown initial, and max turns that into 0, the first state.
    if (current_ < 0 && !states.empty()) Enter(std::max(0, FindState(initial)));
}

int Animator::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view Animator::state() const {
    return current_ >= 0 && current_ < static_cast<int>(states.size())
               ? std::string_view(states[current_].name)
               : std::string_view();
}

// A length of 0 stands for the latest moment the state uses: tracks ending at 0.5 s and 0.7 s with
// an event at 0.9 s give 0.9 s. Taking back() as a track's end relies on its keys being in time
// order. A state without keys or events comes out as 0, so callers test the result before they
// divide by it.
Ticks Animator::LengthTicks(int i) const {
    const AnimState& s = states[i];
    float length = s.length;
    if (length <= 0) {
        for (const auto& t : s.tracks)
            if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
        for (const auto& e : s.events) length = std::max(length, e.time);
    }
    return Seconds(length).ToTicks();
}

float Animator::stateTime() const {
    if (current_ < 0) return 0;
    const Ticks len = LengthTicks(current_);
    Ticks t = time_;
    // time_ itself keeps counting; only the reported time is folded. With a length of 100 ticks
    // and time_ at 250, a loop is at 50 and a one-shot stays at 100.
    if (len > 0) t = states[current_].loop ? time_ % len : std::min(time_, len);
    return static_cast<float>(Seconds::FromTicks(t).value);
}

bool Animator::playing() const {
    if (current_ < 0) return false;
    return states[current_].loop || time_ < LengthTicks(current_);
}

// A restart of the current state comes through here too. Counting up serial_ tells FireEvents and
// Advance that an operation they called has switched the state, which comparing current_ would
// miss on a restart. fromStart_ lets events at time 0 fire on the first step, and carry_ is
// cleared because its fraction belongs to the state that was left.
void Animator::Enter(int index) {
    current_ = index;
    time_ = 0;
    carry_ = 0;
    fromStart_ = true;
    ++serial_;
}

void Animator::Play(std::string_view name, bool restart) {
    const int i = FindState(name);
    if (i < 0) {
        LogWarning("animation player on '" + object().Path() + "' has no state '" + std::string(name) + "'");
        return;
    }
    if (i == current_ && !restart) return;
    Enter(i);
}

void Animator::SetTrigger(std::string_view trigger) {
    // Setting a trigger twice before it is used still makes one transition. It stays set until a
    // transition uses it, ResetTrigger takes it away or Reset clears them all, so it can wait for
    // a state it may start from.
    if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Reset() {
    // A Reset before Start binds here, so there is a pose to put back. The entries cover the
    // properties of all states, not just the current one's, which also undoes what earlier states
    // left behind.
    EnsureBound();
    World& w = world();
    for (const PoseEntry& p : pose_) {
        Object* o = w.Get(p.target);
        if (!o) continue;
        switch (p.property) {
            case AnimProperty::Position:
                o->SetLocalPosition({p.value.v[0], p.value.v[1], p.value.v[2]});
                break;
            case AnimProperty::Scale:
                o->SetLocalScale({p.value.v[0], p.value.v[1], p.value.v[2]});
                break;
            case AnimProperty::Rotation: {
                Vec3 r = o->localRotation();
                r.z = p.value.v[0];
                o->SetLocalRotation(r);
                break;
            }
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                Color* c = ColourPart(*o);
                if (!c) break;
                if (p.property == AnimProperty::Alpha)
                    c->a = p.value.v[0];
                else
                    *c = {p.value.v[0], p.value.v[1], p.value.v[2], p.value.v[3]};
                break;
            }
            case AnimProperty::Sprite:
                if (o->sprite)
                    o->sprite->resource = p.value.text;
                else if (o->image)
                    o->image->resource = p.value.text;
                break;
            case AnimProperty::Active:
                o->SetActive(p.value.flag);
                break;
            case AnimProperty::Fill:
                if (o->image) o->image->fillAmount = p.value.v[0];
                break;
        }
    }
    triggers_.clear();
    if (!states.empty()) Enter(std::max(0, FindState(initial)));
}

// Resolves every track's object and takes the starting pose of every property any state animates.
void Animator::EnsureBound() {
    // States edited by code after start are bound afresh (their starting pose stays the first one taken).
    bool same = bound_ && bindings_.size() == states.size();
    for (std::size_t s = 0; same && s < states.size(); ++s)
        same = bindings_[s].size() == states[s].tracks.size();
    if (same) return;
    const bool firstTime = !bound_;
    bound_ = true;
    World& w = world();
    bindings_.assign(states.size(), {});
    if (firstTime) pose_.clear();
    for (std::size_t s = 0; s < states.size(); ++s) {
        for (const AnimTrack& t : states[s].tracks) {
            Bound b;
            // An empty path is the player's own object. found only records that the object was
            // there at binding; ApplyPose looks it up again each time, since it may be gone by
            // then.
            b.target = t.path.empty() ? objectId() : object().FindChild(t.path);
            b.found = static_cast<bool>(b.target) && w.Get(b.target);
            if (!b.found)
                LogWarning("animation player on '" + object().Path() + "': state '" + states[s].name +
                           "' animates '" + t.path + "', which is not a child of it");
            // Added even when nothing was found: ApplyPose uses the track's number as the index
            // into this row, so leaving one out would shift the later tracks to the wrong objects.
            bindings_[s].push_back(b);
            if (!b.found) continue;
            // Each pair of object and property is saved once, when first met. If two states move
            // the same child one entry is enough, and a later binding must not replace it with a
            // pose that playing has already changed.
            const bool seen = std::any_of(pose_.begin(), pose_.end(), [&](const PoseEntry& p) {
                return p.target == b.target && p.property == t.property;
            });
            if (seen) continue;
            Object& o = *w.Get(b.target);
            PoseEntry p{b.target, t.property, {}};
            switch (t.property) {
                case AnimProperty::Position: {
                    Vec3 v = o.localPosition();
                    p.value.v[0] = v.x, p.value.v[1] = v.y, p.value.v[2] = v.z;
                    break;
                }
                case AnimProperty::Scale: {
                    Vec3 v = o.localScale();
                    p.value.v[0] = v.x, p.value.v[1] = v.y, p.value.v[2] = v.z;
                    break;
                }
                case AnimProperty::Rotation:
                    p.value.v[0] = o.localRotation().z;
                    break;
                case AnimProperty::Color:
                case AnimProperty::Alpha: {
                    const Color* c = ColourPart(o);
                    if (c) p.value.v[0] = c->r, p.value.v[1] = c->g, p.value.v[2] = c->b, p.value.v[3] = c->a;
                    // An alpha track keeps its value in v[0], as its keys do, so this writes over
                    // the red stored just before. Colour (1, 0.5, 0, 0.8) is saved with 0.8 in
                    // v[0], where Reset looks for it.
                    if (c && t.property == AnimProperty::Alpha) p.value.v[0] = c->a;
                    break;
                }
                case AnimProperty::Sprite:
                    p.value.text = o.sprite  ? o.sprite->resource
                                   : o.image ? o.image->resource
                                             : std::string();
                    break;
                case AnimProperty::Active:
                    p.value.flag = o.activeSelf();
                    break;
                case AnimProperty::Fill:
                    p.value.v[0] = o.image ? o.image->fillAmount : 1.0f;
                    break;
            }
            pose_.push_back(std::move(p));
        }
    }
}

void Animator::TakeTransitions() {
    if (triggers_.empty()) return;
    // The first transition in list order that fits wins and ends the call, so one call enters at
    // most one state and other set triggers wait. A trigger that fits no transition from the
    // current state also stays set.
    for (const AnimTransition& t : transitions) {
        if (!IsTriggerSet(t.trigger)) continue;
        if (!t.from.empty() && t.from != state()) continue;
        const int to = FindState(t.to);
        ResetTrigger(t.trigger);  // used up, even when its state is missing (that is warned about once here)
        if (to < 0) {
            LogWarning("animation player on '" + object().Path() + "': trigger '" + t.trigger +
                       "' leads to unknown state '" + t.to + "'");
            continue;
        }
        Enter(to);
        return;
    }
}

void Animator::ApplyPose(int si, float seconds) {
    const AnimState& s = states[si];
    World& w = world();
    for (std::size_t ti = 0; ti < s.tracks.size(); ++ti) {
        const AnimTrack& t = s.tracks[ti];
        if (!bindings_[si][ti].found || t.keys.empty()) continue;
        Object* o = w.Get(bindings_[si][ti].target);
        if (!o) continue;
        // The key at or before `seconds`, and the blend towards the next one.
        std::size_t k = 0;
        while (k + 1 < t.keys.size() && t.keys[k + 1].time <= seconds) ++k;
        // Take keys with value 0 at 0.5 s and 10 at 1.5 s: at 1.0 s f is 0.5 and the result 5.
        // Before 0.5 s the first value holds because seconds > a.time fails, and from the last key
        // on b is a itself, so its value stays.
        const AnimKey& a = t.keys[k];
        const AnimKey& b = k + 1 < t.keys.size() ? t.keys[k + 1] : a;
        float f = 0;
        if (&a != &b && !t.step && !Discrete(t.property) && b.time > a.time && seconds > a.time)
            f = std::min(1.0f, (seconds - a.time) / (b.time - a.time));
        auto at = [&](int i) { return f == 0 ? a.v[i] : Lerp(a.v[i], b.v[i], f); };
        switch (t.property) {
            case AnimProperty::Position:
                o->SetLocalPosition({at(0), at(1), at(2)});
                break;
            case AnimProperty::Scale:
                o->SetLocalScale({at(0), at(1), at(2)});
                break;
            case AnimProperty::Rotation: {
                Vec3 r = o->localRotation();
                r.z = at(0);
                o->SetLocalRotation(r);
                break;
            }
            case AnimProperty::Color:
            case AnimProperty::Alpha: {
                Color* c = ColourPart(*o);
                if (!c) break;
                if (t.property == AnimProperty::Alpha)
                    c->a = at(0);
                else
                    *c = {at(0), at(1), at(2), at(3)};
                break;
            }
            case AnimProperty::Sprite: {
                std::string* res = o->sprite  ? &o->sprite->resource
                                   : o->image ? &o->image->resource
                                              : nullptr;
                if (res && *res != a.text) *res = a.text;
                break;
            }
            case AnimProperty::Active:
                if (o->activeSelf() != a.flag) o->SetActive(a.flag);
                break;
            case AnimProperty::Fill:
                if (o->image) o->image->fillAmount = at(0);
                break;
        }
    }
}

// Calls every event whose time falls in (from, to] of clip time, [from, to] when the state has just begun,
// once for each pass the span crosses. Stops as soon as a call switches state or switches the player off.
void Animator::FireEvents(int si, Ticks from, Ticks to, bool inclusiveStart) {
    const AnimState& s = states[si];
    // to < from happens once a one-shot has run past its end: with a length of 100 and time_ going
    // from 130 to 140, Advance passes from 130 and to 100, and nothing may fire again.
    if (s.events.empty() || to < from) return;
    const Ticks len = LengthTicks(si);
    const std::uint64_t serial = serial_;
    Registry& reg = Registry::Global();
    // A long frame may cross several passes of a loop. With length 100, from 90 and to 210 the
    // passes are 0 to 2: an event at tick 20 is due at 20, 120 and 220, and only 120 lies inside.
    // A one-shot, or a loop of length 0, has the single pass 0, which also avoids dividing by 0.
    const Ticks firstPass = s.loop && len > 0 ? from / len : 0;
    const Ticks lastPass = s.loop && len > 0 ? to / len : 0;
    for (Ticks pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimEvent& e : s.events) {
            const Ticks at = pass * len + Seconds(e.time).ToTicks();
            const bool inside = (at > from || (inclusiveStart && at == from)) && at <= to;
            if (!inside) continue;
            if (!s.loop && at > len) continue;
            Object& o = object();
            Component* target = nullptr;
            if (!e.component.empty()) {
                target = reg.FindOn(o, e.component);
            } else {
                // Without a component name, the first one in the object's order that has the
                // operation is taken. It is called after this loop, so an operation that adds or
                // removes components does not disturb the iteration.
                for (const auto& c : o.components()) {
                    const ComponentType* type = reg.TypeOf(*c);
                    if (type && type->Operation(e.op) && o.FindComponent(c->id().uid)) {
                        target = c.get();
                        break;
                    }
                }
            }
            std::string error;
            if (!target) {
                LogWarning("animation event '" + e.op + "' on '" + o.Path() + "': no component " +
                           (e.component.empty() ? "has that operation" : "'" + e.component + "'"));
            } else if (!reg.Call(*target, e.op, e.argument, &error)) {
                LogWarning("animation event on '" + o.Path() + "': " + error);
            }
            if (serial_ != serial || !IsActiveAndEnabled() || !bound_) return;
        }
    }
}

void Animator::Advance(Ticks gameTicks, Ticks realTicks) {
    if (!started_ || states.empty()) return;
    EnsureBound();
    // Done before time moves, so a state entered by a trigger plays this frame's step and shows
    // its pose at once.
    TakeTransitions();
    if (current_ < 0) return;
    const Ticks dt = realtime ? realTicks : gameTicks;
    // One-shots may hand over to their next state within the same frame; a chain of empty states cannot
    // keep this loop going for ever.
    Ticks budget = -1;
    for (int hops = 0; hops < 8; ++hops) {
        const int si = current_;
        const AnimState& s = states[si];
        Ticks step = 0;
        if (budget < 0) {
            // Whole ticks are played and the fraction is kept, so slow speeds lose no time. At 3
            // ticks a frame and a speed of 0.5 the scaled values are 1.5 and then 2.0: steps of 1
            // and 2, together the 3 ticks that two frames are worth.
            const double scaled = static_cast<double>(dt) * s.speed * speed + carry_;
            step = static_cast<Ticks>(std::floor(scaled));
            carry_ = scaled - static_cast<double>(step);
        } else {
            step = budget;
        }
        const Ticks before = time_;
        const bool fromStart = fromStart_;
        fromStart_ = false;
        time_ += step;
        const Ticks len = LengthTicks(si);
        Ticks clip = time_;
        if (len > 0) clip = s.loop ? time_ % len : std::min(time_, len);
        // The pose goes first, so an operation called by an event finds the objects already where
        // this moment puts them.
        ApplyPose(si, static_cast<float>(Seconds::FromTicks(clip).value));
        const std::uint64_t serial = serial_;
        // A loop passes its running time, since FireEvents works out the passes itself. A one-shot
        // stops at its length, so an event at the very end still fires and one beyond it does not.
        FireEvents(si, before, s.loop ? time_ : std::min(time_, len), fromStart);
        if (serial_ != serial || !IsActiveAndEnabled()) return;  // an event moved the player on
        if (s.loop || time_ < len || s.next.empty()) return;
        const int next = FindState(s.next);
        if (next < 0) {
            LogWarning("animation state '" + s.name + "' goes on to unknown state '" + s.next + "'");
            return;
        }
        // With a length of 100 and time_ at 115, 15 ticks are left. They were already scaled by
        // this state's speed, so the next state plays them as they are.
        budget = time_ - len;  // what is left of the frame plays in the next state
        Enter(next);
    }
}

// Checks the names against the states, children and components as they are now and returns a line
// for each mismatch, without logging, binding or changing the player. An empty initial or next is
// no mismatch: without an initial the first state is used, and without a next a one-shot stays at
// its end.
std::vector<std::string> Animator::Problems() const {
    std::vector<std::string> out;
    const std::string where = "animation player on '" + object().Path() + "': ";
    if (!initial.empty() && FindState(initial) < 0)
        out.push_back(where + "initial state '" + initial + "' is unknown");
    Registry& reg = Registry::Global();
    for (const AnimState& s : states) {
        if (!s.next.empty() && FindState(s.next) < 0)
            out.push_back(where + "state '" + s.name + "' goes on to unknown state '" + s.next + "'");
        for (const AnimTrack& t : s.tracks)
            if (!t.path.empty() && !object().FindChild(t.path))
                out.push_back(where + "state '" + s.name + "' animates missing child '" + t.path + "'");
        for (const AnimEvent& e : s.events) {
            bool found = false;
            for (const auto& c : object().components()) {
                const ComponentType* type = reg.TypeOf(*c);
                if (type && type->Operation(e.op) && (e.component.empty() || type->name == e.component))
                    found = true;
            }
            if (!found)
                out.push_back(where + "event '" + e.op + "' of state '" + s.name +
                              "' finds no component to call");
        }
    }
    for (const AnimTransition& t : transitions) {
        if (FindState(t.to) < 0)
            out.push_back(where + "trigger '" + t.trigger + "' leads to unknown state '" + t.to + "'");
        if (!t.from.empty() && FindState(t.from) < 0)
            out.push_back(where + "trigger '" + t.trigger + "' starts from unknown state '" + t.from + "'");
    }
    return out;
}

}  // namespace cc
