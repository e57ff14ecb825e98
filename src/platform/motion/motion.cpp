/*
 * Keeps the tweens in one pool and steps them once per frame, then the animation players. The
 * making methods append a record through Make; start values are read when the tween begins, not
 * when it is made. Advance takes each live record through Step, which calls Begin once and Apply
 * per frame, and Finish ends it after its last pass. During a frame records are only marked dead,
 * and Compact erases them afterwards, so indexes hold while completions make or kill tweens.
 * Serials identify a tween for good; slot addresses and indexes do not.
 */
#include "platform/motion/motion.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/scene/world.h"

namespace cc {

// [SECTION] The pooled tween record ------------------------------------------------------------------------

namespace {
// The order matters: Begin treats the span from kSpriteAlpha to kTextColour as tweens that need a
// colour part, so a value of another sort must stay outside it. kAlpha and kColour are requests
// that Begin replaces with the sprite, image or text form.
enum Prop : std::uint8_t {
    kLocalPos,
    kLocalX,
    kLocalY,
    kLocalZ,
    kWorldPos,
    kWorldX,
    kWorldY,
    kWorldZ,
    kScale,
    kRotation,
    kWorldRotation,
    kAlpha,
    kSpriteAlpha,
    kImageAlpha,
    kTextAlpha,
    kColour,
    kSpriteColour,
    kImageColour,
    kTextColour,
    kFill,
    kShake,
    kJumpWorld,
    kJumpLocal,
    kTouchScale,  // the runtime's touch feedback: a scene's Kill and CountOf leave these alone
    kTouchShadow,
};

bool IsTouch(Prop p) {
    return p == kTouchScale || p == kTouchShadow;
}

Motion* g_motion = nullptr;

// Counter-based random numbers, so any shake point can be computed on its own (a yoyo plays them backwards).
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
// Shifting down by 40 leaves 24 bits, which a float holds exactly, so the result is at least 0 and
// cannot round up to 1.
float Unit(std::uint64_t seed, std::uint64_t k) {
    return static_cast<float>(Mix(seed ^ Mix(k)) >> 40) / static_cast<float>(1u << 24);
}

float ShortestTurn(float from, float to) {
    // fmod keeps the sign of the difference, so both corrections are needed: from 350 to 10 gives
    // -340 and then 20. The result is above -180 and at most 180, so an exact half turn goes the
    // positive way.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace

// One pooled tween. Only the first `width` numbers of `from` and `to` are used. `started` means
// Begin has filled in the start values, and `dead` means the record is finished with and waits for
// Compact.
struct TweenSlot {
    std::uint64_t serial = 0;
    std::uint64_t bornIn = 0;  // the Advance it was made in, or 0 when made outside one
    ObjectId target;
    ComponentId owner;
    std::function<void()> onComplete;
    float from[4] = {0, 0, 0, 0};
    float to[4] = {0, 0, 0, 0};
    // `delay` counts down to 0 before the tween begins; `elapsed` counts up within the current
    // pass and loses a whole duration each time a pass ends.
    Ticks duration = 0, delay = 0, elapsed = 0;
    int loops = 1;       // passes in all; negative: for ever
    int passesDone = 0;  // for endless loops only its parity counts
    float speed = 0;     // path tweens: > 0 turns the distance into the duration when they begin
    float a = 0, b = 0;  // shake: strength, randomness; jump: power
    int n = 0;           // shake: vibrato; jump: hops
    std::uint64_t seed = 0;
    Prop prop = kLocalPos;
    std::uint8_t width = 3;
    Easing ease = kDefaultEasing;
    LoopType loopType = LoopType::Restart;
    TimeKind kind = TimeKind::Game;
    bool path = false, paused = false, started = false, dead = false, hasFrom = false;
    bool snapping = false, fadeOut = true;
};

// [SECTION] Targets and builder ----------------------------------------------------------------------------

TweenTarget::TweenTarget(const Object& o) : id(o.id()) {}
TweenTarget::TweenTarget(const Object* o) : id(o ? o->id() : ObjectId{}) {}
TweenTarget::TweenTarget(const ObjectRef& r) : id(r.id) {}

// Each builder call looks the tween up again by serial, with the index as a mere hint, so a call
// on a tween that has already ended does nothing instead of changing another record.
TweenSlot* TweenBuilder::Find() const {
    return motion_ ? motion_->Lookup(id_, index_) : nullptr;
}

TweenBuilder& TweenBuilder::Ease(Easing e) {
    if (TweenSlot* t = Find()) t->ease = e;
    return *this;
}
TweenBuilder& TweenBuilder::Delay(float seconds) {
    // Ignored once the tween has begun; a negative delay counts as none.
    if (TweenSlot* t = Find(); t && !t->started) t->delay = std::max<Ticks>(0, Seconds(seconds).ToTicks());
    return *this;
}
TweenBuilder& TweenBuilder::Loops(int count, LoopType type) {
    if (TweenSlot* t = Find()) {
        // Any negative count is stored as -1, endless, and 0 becomes one pass. With Yoyo, 3 passes
        // end on the target and 2 end back at the start.
        t->loops = count < 0 ? -1 : std::max(1, count);
        t->loopType = type;
    }
    return *this;
}
TweenBuilder& TweenBuilder::OnComplete(std::function<void()> fn) {
    return OnComplete(ComponentId{}, std::move(fn));
}
TweenBuilder& TweenBuilder::OnComplete(const Component* owner, std::function<void()> fn) {
    return OnComplete(owner ? owner->id() : ComponentId{}, std::move(fn));
}
TweenBuilder& TweenBuilder::OnComplete(ComponentId owner, std::function<void()> fn) {
    if (TweenSlot* t = Find()) {
        t->owner = owner;
        t->onComplete = std::move(fn);
    }
    return *this;
}
TweenBuilder& TweenBuilder::Realtime(bool on) {
    return On(on ? TimeKind::Real : TimeKind::Game);
}
TweenBuilder& TweenBuilder::On(TimeKind kind) {
    if (TweenSlot* t = Find()) t->kind = kind;
    return *this;
}
TweenBuilder& TweenBuilder::From(Vec3 v) {
    // Applies to three-number tweens that have not begun; single-axis, fade and colour tweens
    // ignore it. The flag tells Begin to keep these values instead of reading the object's own.
    if (TweenSlot* t = Find(); t && !t->started && t->width == 3) {
        t->from[0] = v.x, t->from[1] = v.y, t->from[2] = v.z;
        t->hasFrom = true;
    }
    return *this;
}

// [SECTION] Making tweens ----------------------------------------------------------------------------------

// Defined beside the scene-file tween components; reading it here keeps them linked into every program.
extern const bool kSceneTweensRegistered;

Motion::Motion(World& world, const cc::Clock& clock, Random& random)
    : world_(world), clock_(clock), random_(random) {
    if (!kSceneTweensRegistered) LogWarning("scene-file tweens are not registered");
    tweens_.reserve(256);
    g_motion = this;
}

Motion::~Motion() {
    // Clears the pointer only if it is still this one, so destroying an older Motion leaves a
    // newer one current.
    if (g_motion == this) g_motion = nullptr;
}

Motion* Motion::Current() {
    return g_motion;
}

// Adds a record with the default ease, one pass and game time, which the returned builder can then
// change. `to` must hold `width` numbers, at most four. Prop is local to this file's unnamed
// namespace, so it is passed here as a byte.
TweenBuilder Motion::Make(ObjectId target, std::uint8_t prop, int width, const float* to, float seconds) {
    TweenSlot& t = tweens_.emplace_back();
    t.serial = ++nextSerial_;
    t.bornIn = advancing_ ? advanceSerial_ : 0;
    t.target = target;
    t.prop = static_cast<Prop>(prop);
    t.width = static_cast<std::uint8_t>(width);
    for (int i = 0; i < width; ++i) t.to[i] = to[i];
    t.duration = std::max<Ticks>(0, Seconds(seconds).ToTicks());
    // The record is made all the same, so the caller gets a working builder; the first Step finds
    // no object and drops it without running its completion.
    if (!world_.Get(target)) LogWarning("tween on an object that does not exist: it ends at once");
    return TweenBuilder(this, {t.serial}, tweens_.size() - 1);
}

TweenBuilder Motion::Move(TweenTarget t, Vec3 to, float s) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(t.id, kLocalPos, 3, v, s);
}
TweenBuilder Motion::MoveX(TweenTarget t, float x, float s) {
    return Make(t.id, kLocalX, 1, &x, s);
}
TweenBuilder Motion::MoveY(TweenTarget t, float y, float s) {
    return Make(t.id, kLocalY, 1, &y, s);
}
TweenBuilder Motion::MoveZ(TweenTarget t, float z, float s) {
    return Make(t.id, kLocalZ, 1, &z, s);
}
TweenBuilder Motion::WorldMove(TweenTarget t, Vec3 to, float s) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(t.id, kWorldPos, 3, v, s);
}
TweenBuilder Motion::WorldMoveX(TweenTarget t, float x, float s) {
    return Make(t.id, kWorldX, 1, &x, s);
}
TweenBuilder Motion::WorldMoveY(TweenTarget t, float y, float s) {
    return Make(t.id, kWorldY, 1, &y, s);
}
TweenBuilder Motion::WorldMoveZ(TweenTarget t, float z, float s) {
    return Make(t.id, kWorldZ, 1, &z, s);
}
// A UI object's anchored position is its local position in reference pixels under the canvas.
TweenBuilder Motion::AnchorPos(TweenTarget t, Vec2 to, float s) {
    // Two axes of a three-axis move: z stays as the object has it when the tween begins.
    const float v[3] = {to.x, to.y, 0};
    TweenBuilder b = Make(t.id, kLocalPos, 3, v, s);
    if (TweenSlot* slot = b.Find()) slot->n = 1;  // marks "keep z"
    return b;
}
TweenBuilder Motion::AnchorPosX(TweenTarget t, float x, float s) {
    return MoveX(t, x, s);
}
TweenBuilder Motion::AnchorPosY(TweenTarget t, float y, float s) {
    return MoveY(t, y, s);
}
TweenBuilder Motion::Scale(TweenTarget t, Vec3 to, float s) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(t.id, kScale, 3, v, s);
}
TweenBuilder Motion::TouchScale(TweenTarget t, Vec3 to, float s) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(t.id, kTouchScale, 3, v, s);
}
TweenBuilder Motion::TouchShadow(TweenTarget t, float alpha, float s) {
    return Make(t.id, kTouchShadow, 1, &alpha, s);
}
TweenBuilder Motion::Scale(TweenTarget t, float u, float s) {
    return Scale(t, Vec3{u, u, u}, s);
}
TweenBuilder Motion::Rotate(TweenTarget t, float z, float s) {
    return Make(t.id, kRotation, 1, &z, s);
}
TweenBuilder Motion::Fade(TweenTarget t, float a, float s) {
    return Make(t.id, kAlpha, 1, &a, s);
}
TweenBuilder Motion::FadeSprite(TweenTarget t, float a, float s) {
    return Make(t.id, kSpriteAlpha, 1, &a, s);
}
TweenBuilder Motion::FadeImage(TweenTarget t, float a, float s) {
    return Make(t.id, kImageAlpha, 1, &a, s);
}
TweenBuilder Motion::Colour(TweenTarget t, Color c, float s) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return Make(t.id, kColour, 4, v, s);
}
TweenBuilder Motion::ColourSprite(TweenTarget t, Color c, float s) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return Make(t.id, kSpriteColour, 4, v, s);
}
TweenBuilder Motion::ColourImage(TweenTarget t, Color c, float s) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return Make(t.id, kImageColour, 4, v, s);
}
TweenBuilder Motion::Fill(TweenTarget t, float amount, float s) {
    return Make(t.id, kFill, 1, &amount, s);
}

TweenBuilder Motion::Shake(TweenTarget t, float seconds, ShakeArgs args) {
    const float zero[3] = {0, 0, 0};
    TweenBuilder b = Make(t.id, kShake, 3, zero, seconds);
    if (TweenSlot* slot = b.Find()) {
        slot->a = std::fabs(args.strength);
        slot->b = std::clamp(args.randomness, 0.0f, 180.0f);
        // Vibrato counts points per second: 10 over 0.5 seconds gives 5. At least 2 are needed,
        // because the first and last points are the rest position and with fewer nothing would lie
        // between them to move to.
        slot->n = std::max(2, static_cast<int>(std::lround(std::max(0, args.vibrato) * seconds)));
        slot->snapping = args.snapping;
        slot->fadeOut = args.fadeOut;
        // Drawn once per tween, so repeated passes follow the same path and a backward pass
        // retraces it.
        slot->seed = random_.Next();
    }
    return b;
}

TweenBuilder Motion::Jump(TweenTarget t, Vec3 to, float power, int jumps, float seconds) {
    const float v[3] = {to.x, to.y, to.z};
    TweenBuilder b = Make(t.id, kJumpWorld, 3, v, seconds);
    if (TweenSlot* slot = b.Find()) {
        slot->a = power;
        slot->n = std::max(1, jumps);
    }
    return b;
}
TweenBuilder Motion::LocalJump(TweenTarget t, Vec3 to, float power, int jumps, float seconds) {
    TweenBuilder b = Jump(t, to, power, jumps, seconds);
    // Changing the property here is enough, because Begin has not run yet and will read the local
    // position as the start.
    if (TweenSlot* slot = b.Find()) slot->prop = kJumpLocal;
    return b;
}

TweenId Motion::MakePath(ObjectId target, std::uint8_t prop, Vec3 to, PathArgs&& args) {
    const float v[3] = {to.x, to.y, to.z};
    const int width = prop == kRotation || prop == kWorldRotation ? 1 : 3;
    TweenBuilder b = Make(target, prop, width, v, std::max(0.0f, args.time));
    // The record was added on the line before, so it is found. The pointer holds only until the
    // pool next grows or is compacted.
    TweenSlot* t = b.Find();
    t->path = true;
    // A zero, negative, infinite or NaN speed counts as not set, and the given time stays the
    // duration. A usable speed replaces that time in Begin, once the distance is known.
    t->speed = args.speed > 0 && std::isfinite(args.speed) ? args.speed : 0;
    t->delay = std::max<Ticks>(0, Seconds(args.delay).ToTicks());
    t->ease = args.ease;
    t->kind = args.clock;
    // Loop kinds other than None are endless, so Step never reports them finished and their
    // completion does not run in normal play.
    t->loops = args.loop == PathLoop::None ? 1 : -1;
    t->loopType = args.loop == PathLoop::PingPong ? LoopType::Yoyo : LoopType::Restart;
    t->owner = args.owner;
    t->onComplete = std::move(args.onComplete);
    return b.id();
}

TweenId Motion::MoveTo(TweenTarget t, Vec3 to, PathArgs args) {
    return MakePath(t.id, args.local ? kLocalPos : kWorldPos, to, std::move(args));
}
TweenId Motion::RotateTo(TweenTarget t, float z, PathArgs args) {
    // The angle travels in x, the only component read for a rotation because its width is 1.
    return MakePath(t.id, args.local ? kRotation : kWorldRotation, {z, 0, 0}, std::move(args));
}
TweenId Motion::ScaleTo(TweenTarget t, Vec3 to, PathArgs args) {
    return MakePath(t.id, kScale, to, std::move(args));
}

TweenSlot* Motion::Lookup(TweenId id, std::size_t hint) {
    if (!id) return nullptr;
    // Compact shifts slots, so the hint counts only if the serial there matches; otherwise the
    // whole pool is searched. A dead record is reported as not found even though it still sits in
    // the pool.
    if (hint < tweens_.size() && tweens_[hint].serial == id.serial)
        return tweens_[hint].dead ? nullptr : &tweens_[hint];
    for (TweenSlot& t : tweens_)
        if (t.serial == id.serial) return t.dead ? nullptr : &t;
    return nullptr;
}

// [SECTION] Reading and writing properties -----------------------------------------------------------------

namespace {
Color* ColourOf(Object& o, Prop p) {
    switch (p) {
        case kSpriteAlpha:
        case kSpriteColour:
            return o.sprite ? &o.sprite->color : nullptr;
        case kImageAlpha:
        case kImageColour:
            return o.image ? &o.image->color : nullptr;
        case kTextAlpha:
        case kTextColour:
            return o.text ? &o.text->color : nullptr;
        default:
            return nullptr;
    }
}
}  // namespace

// Takes the start value, settles which part a fade or colour acts on and turns a path speed into a duration.
// False when the object lacks what the tween animates.
bool Motion::Begin(TweenSlot& t, Object& o) {
    // The part is picked when the tween begins, sprite before image before text, and kept to the
    // end. An object with none of them leaves the general property in place, which is rejected
    // further down.
    if (t.prop == kAlpha || t.prop == kColour) {
        const bool alpha = t.prop == kAlpha;
        if (o.sprite)
            t.prop = alpha ? kSpriteAlpha : kSpriteColour;
        else if (o.image)
            t.prop = alpha ? kImageAlpha : kImageColour;
        else if (o.text)
            t.prop = alpha ? kTextAlpha : kTextColour;
    }
    auto set3 = [&](Vec3 v) {
        if (!t.hasFrom) t.from[0] = v.x, t.from[1] = v.y, t.from[2] = v.z;
    };
    switch (t.prop) {
        case kLocalPos:
            set3(o.localPosition());
            if (t.n == 1) t.to[2] = o.localPosition().z;
            break;
        case kShake:
        case kJumpLocal:
            set3(o.localPosition());
            break;
        case kWorldPos:
        case kJumpWorld:
            set3(o.worldPosition());
            break;
        case kLocalX:
            t.from[0] = o.localPosition().x;
            break;
        case kLocalY:
            t.from[0] = o.localPosition().y;
            break;
        case kLocalZ:
            t.from[0] = o.localPosition().z;
            break;
        case kWorldX:
            t.from[0] = o.worldPosition().x;
            break;
        case kWorldY:
            t.from[0] = o.worldPosition().y;
            break;
        case kWorldZ:
            t.from[0] = o.worldPosition().z;
            break;
        case kScale:
            set3(o.localScale());
            break;
        case kTouchScale:
            set3(o.touchScale());
            break;
        case kTouchShadow:
            t.from[0] = o.touchShadow;
            break;
        case kRotation:
        case kWorldRotation: {
            t.from[0] = t.prop == kRotation ? o.localRotation().z : o.worldRotationZ();
            // Path rotations take the short way by moving the end value: from 350 to 10 the end
            // becomes 370. Other rotations blend the plain numbers, so the same pair turns back
            // through 340 degrees.
            if (t.path) t.to[0] = t.from[0] + ShortestTurn(t.from[0], t.to[0]);
            break;
        }
        case kFill:
            if (!o.image) break;
            t.from[0] = o.image->fillAmount;
            break;
        case kSpriteAlpha:
        case kImageAlpha:
        case kTextAlpha:
        case kSpriteColour:
        case kImageColour:
        case kTextColour: {
            Color* c = ColourOf(o, t.prop);
            if (!c) break;
            if (t.width == 1)
                t.from[0] = c->a;
            else
                t.from[0] = c->r, t.from[1] = c->g, t.from[2] = c->b, t.from[3] = c->a;
            break;
        }
        default:
            break;
    }
    bool missing = false;
    if (t.prop == kAlpha || t.prop == kColour)
        missing = true;  // no part to choose from
    else if (t.prop == kFill)
        missing = !o.image;
    else if (t.prop >= kSpriteAlpha && t.prop <= kTextColour)
        missing = !ColourOf(o, t.prop);
    // On false, both callers end the tween without running its completion.
    if (missing) {
        LogWarning("tween on '" + o.Path() + "': the object has no " +
                   (t.prop == kFill ? std::string("image to fill")
                                    : std::string("sprite, image or text to colour")));
        return false;
    }
    // Distance depends on the start value, so the duration can be set only now: 6 units at speed 2
    // take 3 seconds. Already being at the target gives a duration of 0, which Step treats as
    // immediate arrival.
    if (t.path && t.speed > 0) {
        float distance = 0;
        if (t.width == 1) {
            distance = std::fabs(t.to[0] - t.from[0]);
        } else {
            distance = Length(Vec3{t.to[0] - t.from[0], t.to[1] - t.from[1], t.to[2] - t.from[2]});
        }
        t.duration = Seconds(distance / t.speed).ToTicks();
    }
    return true;
}

// Writes the tween's value at eased progress `e` (which may overshoot 0..1 for back and elastic curves).
void Motion::Apply(TweenSlot& t, Object& o, float e) {
    float v[4];
    // At exactly 1 the target is copied, since from + (to - from) can round to a neighbouring
    // float and miss it.
    for (int i = 0; i < t.width; ++i) v[i] = e == 1 ? t.to[i] : t.from[i] + (t.to[i] - t.from[i]) * e;
    switch (t.prop) {
        case kLocalPos:
            o.SetLocalPosition({v[0], v[1], v[2]});
            break;
        case kWorldPos:
            o.SetWorldPosition({v[0], v[1], v[2]});
            break;
        case kLocalX:
        case kLocalY:
        case kLocalZ: {
            // The position is read afresh on each write and one axis replaced, so separate X, Y
            // and Z tweens can run on one object together.
            Vec3 p = o.localPosition();
            (t.prop == kLocalX ? p.x : t.prop == kLocalY ? p.y : p.z) = v[0];
            o.SetLocalPosition(p);
            break;
        }
        case kWorldX:
        case kWorldY:
        case kWorldZ: {
            Vec3 p = o.worldPosition();
            (t.prop == kWorldX ? p.x : t.prop == kWorldY ? p.y : p.z) = v[0];
            o.SetWorldPosition(p);
            break;
        }
        case kScale:
            o.SetLocalScale({v[0], v[1], v[2]});
            break;
        case kTouchScale:
            o.SetTouchScale({v[0], v[1], v[2]});
            break;
        case kTouchShadow:
            o.touchShadow = v[0];
            break;
        case kRotation: {
            Vec3 r = o.localRotation();
            r.z = v[0];
            o.SetLocalRotation(r);
            break;
        }
        case kWorldRotation:
            o.SetWorldRotationZ(v[0]);
            break;
        case kFill:
            if (o.image) o.image->fillAmount = v[0];
            break;
        case kSpriteAlpha:
        case kImageAlpha:
        case kTextAlpha:
            // The part is looked up on each write, so one that disappears while the tween runs is
            // just skipped.
            if (Color* c = ColourOf(o, t.prop)) c->a = v[0];
            break;
        case kSpriteColour:
        case kImageColour:
        case kTextColour:
            if (Color* c = ColourOf(o, t.prop)) *c = {v[0], v[1], v[2], v[3]};
            break;
        case kShake: {
            // A zig-zag through n points, each roughly opposite the last, shrinking with fadeOut; point 0 and
            // point n are the start, so the shake comes to rest where it began.
            auto point = [&](int k) -> Vec3 {
                if (k <= 0 || k >= t.n) return {};
                const float size =
                    t.a * (t.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(t.n) : 1.0f);
                // Even points lie near the base direction and odd ones opposite, each turned by up
                // to `b` degrees either way. With b = 90, a random 0.75 turns the point by (1.5 -
                // 1) * 90 = 45 degrees.
                const float base = Unit(t.seed, 0) * 360.0f;
                const float turn = (Unit(t.seed, static_cast<std::uint64_t>(k)) * 2 - 1) * t.b;
                const float angle = (base + 180.0f * static_cast<float>(k) + turn) * kDegToRad;
                return {std::cos(angle) * size, std::sin(angle) * size, 0};
            };
            const float s = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(t.n);
            // With n = 5 and e = 0.5, s is 2.5, halfway between points 2 and 3. At e = 1 the
            // minimum keeps the last segment and the blend lands on its end, the rest position.
            const int k = std::min(static_cast<int>(s), t.n - 1);
            Vec3 off = Lerp(point(k), point(k + 1), s - static_cast<float>(k));
            Vec3 p{t.from[0] + off.x, t.from[1] + off.y, t.from[2] + off.z};
            if (t.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            o.SetLocalPosition(p);
            break;
        }
        case kJumpWorld:
        case kJumpLocal: {
            // Each hop is a parabola that peaks at the power: with n = 2 and e = 0.25, hops is
            // 0.5, q is 0.5 and the lift is a * 4 * 0.25 = a. Eases that overshoot get no lift
            // outside 0..1, so no extra hop appears at either end.
            const float hops = e * static_cast<float>(t.n);
            const float q = hops - std::floor(hops);
            const float lift = e >= 1 || e <= 0 ? 0.0f : t.a * 4 * q * (1 - q);
            Vec3 p{v[0], v[1] + lift, v[2]};
            if (t.prop == kJumpWorld)
                o.SetWorldPosition(p);
            else
                o.SetLocalPosition(p);
            break;
        }
        default:
            break;
    }
}

// [SECTION] Advancing --------------------------------------------------------------------------------------

namespace {
bool Backward(const TweenSlot& t, int pass) {
    // Passes count from 0, so the odd ones run backward.
    return t.loopType == LoopType::Yoyo && (pass & 1);
}
}  // namespace

// One frame of one tween. True when it has played its last pass (the caller runs its completion).
bool Motion::Step(TweenSlot& t, Ticks dt) {
    Object* o = world_.Get(t.target);
    if (!o || o->removing()) {
        t.dead = dirty_ = true;  // the target is gone: end silently
        return false;
    }
    // Pausing also holds the delay. The target check comes first, so a paused tween still ends
    // when its object goes.
    if (t.paused) return false;
    if (t.delay > 0) {
        // Time left over after the delay goes to the tween in the same frame: a delay of 10 ticks
        // in a frame of 16 leaves 6 to play.
        const Ticks take = std::min(t.delay, dt);
        t.delay -= take;
        dt -= take;
        if (t.delay > 0) return false;
    }
    // Placed after the delay and before Begin: the delay runs while the object is hidden, but the
    // start value is read once it shows. Tweens that are not path tweens run on hidden objects
    // too.
    if (t.path && !o->activeInHierarchy()) return false;  // a hidden object's idle motion waits for it
    if (!t.started) {
        if (!Begin(t, *o)) {
            t.dead = dirty_ = true;
            return false;
        }
        t.started = true;
    }
    auto apply = [&](int pass, float progress) {
        const float u = Backward(t, pass) ? 1 - progress : progress;
        Apply(t, *o, cc::Ease(t.ease, u));
    };
    // Without a duration there is nothing to divide by, so the end of the last pass is written at
    // once. A finite tween then completes, while an endless one stays alive and writes the same
    // value each frame.
    if (t.duration <= 0) {
        apply(t.loops < 0 ? 0 : t.loops - 1, 1);
        return t.loops >= 0;
    }
    t.elapsed += dt;
    if (t.elapsed >= t.duration) {
        // A long frame can end several passes: with a duration of 10, an elapsed time of 37 is
        // three passes with 7 ticks carried into the fourth. If three or fewer passes were left,
        // the tween ends instead.
        const Ticks passes = t.elapsed / t.duration;
        if (t.loops >= 0) {
            if (passes >= t.loops - t.passesDone) {
                // The last pass decides the resting value, so a Yoyo with an even number of passes
                // finishes where it began.
                apply(t.loops - 1, 1);
                return true;
            }
            t.passesDone += static_cast<int>(passes);
        } else {
            t.passesDone = static_cast<int>((t.passesDone + passes) & 1);
        }
        t.elapsed -= passes * t.duration;
    }
    apply(t.passesDone, static_cast<float>(static_cast<double>(t.elapsed) / static_cast<double>(t.duration)));
    return false;
}

void Motion::Finish(std::size_t index, bool runCompletion) {
    TweenSlot& t = tweens_[index];
    // Marked before the completion runs, so from inside it IsActive is false for this tween and
    // killing it again does nothing.
    t.dead = dirty_ = true;
    if (!runCompletion || !t.onComplete) return;
    if (t.owner && !world_.FindComponent(t.owner)) return;  // its owner is gone: nothing to tell
    // Moved out first: the completion may make tweens, which can move the pool.
    std::function<void()> fn = std::move(t.onComplete);
    t.onComplete = nullptr;
    fn();
}

void Motion::Advance() {
    ++advanceSerial_;
    advancing_ = true;
    const Ticks game = clock_.gameDelta(), real = clock_.realDelta();
    const std::size_t n = tweens_.size();  // tweens made from here on wait for the next frame
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched again for each index, because a completion run by Finish can grow the pool and
        // move the records.
        TweenSlot& t = tweens_[i];
        if (t.dead || t.bornIn == advanceSerial_) continue;
        if (Step(t, t.kind == TimeKind::Game ? game : real)) Finish(i, true);
    }
    // Players go after the tweens, so what a player writes stands over a tween's value for the
    // same property. advancing_ is still set here, so kills made by their events only mark
    // records.
    AdvanceAnimators();
    advancing_ = false;
    if (dirty_) Compact();
}

void Motion::Compact() {
    // Erasing shifts later records down, so this must not run while a loop is going through the
    // pool by index.
    std::erase_if(tweens_, [](const TweenSlot& t) { return t.dead; });
    dirty_ = false;
}

// [SECTION] Killing, pausing, counting ---------------------------------------------------------------------

bool Motion::Kill(TweenId id, bool complete) {
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenSlot& t = tweens_[i];
        if (t.serial != id.serial || t.dead) continue;
        if (complete) {
            if (Object* o = world_.Get(t.target); o && !o->removing()) {
                // A tween that has not begun is begun here, skipping any delay, so that a fade has
                // its part and a path rotation its adjusted end before the final value is written.
                if (t.started || Begin(t, *o)) {
                    t.started = true;
                    // Completes to where normal play would stop: the start for a Yoyo with an even
                    // number of passes, otherwise the target. An endless tween has no last pass
                    // and goes to the target.
                    const bool back = t.loops > 0 && Backward(t, t.loops - 1);
                    Apply(t, *o, cc::Ease(t.ease, back ? 0.0f : 1.0f));
                    Finish(i, true);
                    return true;
                }
            }
        }
        // Reached for a plain kill, and for a completing one whose object is gone or lacks the
        // animated part. The completion is skipped, but the result is still true because a live
        // tween was ended.
        Finish(i, false);
        return true;
    }
    return false;
}

int Motion::Kill(TweenTarget target, bool complete) {
    // Serials first: completions may add tweens while we go.
    std::vector<TweenId> ids;
    for (const TweenSlot& t : tweens_)
        if (!t.dead && !t.path && !IsTouch(t.prop) && t.target == target.id) ids.push_back({t.serial});
    int count = 0;
    // A completion can end a tween later in the list; Kill then returns false for that one and it
    // is not counted.
    for (TweenId id : ids) count += Kill(id, complete) ? 1 : 0;
    // During a frame the erasing is left to Advance, which still holds indexes into the pool.
    if (!advancing_ && dirty_) Compact();
    return count;
}

bool Motion::IsActive(TweenId id) const {
    // Delayed and paused tweens count as active.
    for (const TweenSlot& t : tweens_)
        if (t.serial == id.serial) return !t.dead;
    return false;
}

int Motion::CountOf(TweenTarget target, bool paths) const {
    int n = 0;
    for (const TweenSlot& t : tweens_)
        if (!t.dead && t.target == target.id && (paths || !t.path) && !IsTouch(t.prop)) ++n;
    return n;
}

int Motion::KillTouch(TweenTarget target) {
    int count = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (!tweens_[i].dead && IsTouch(tweens_[i].prop) && tweens_[i].target == target.id) {
            Finish(i, false);
            ++count;
        }
    if (!advancing_ && dirty_) Compact();
    return count;
}

void Motion::PausePaths(TweenTarget target) {
    // Marks only the path tweens that exist now; one made afterwards runs unless paused in turn.
    for (TweenSlot& t : tweens_)
        if (t.path && t.target == target.id) t.paused = true;
}
void Motion::ResumePaths(TweenTarget target) {
    for (TweenSlot& t : tweens_)
        if (t.path && t.target == target.id) t.paused = false;
}
void Motion::StopPaths(TweenTarget target) {
    // Leaves the object where it is and runs no completion.
    for (TweenSlot& t : tweens_)
        if (t.path && !t.dead && t.target == target.id) t.dead = dirty_ = true;
    if (!advancing_ && dirty_) Compact();
}

std::size_t Motion::LiveCount() const {
    // Dead records stay in the pool until Compact, so its size can be more than the live count.
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const TweenSlot& t) { return !t.dead; }));
}

// [SECTION] Animation players ------------------------------------------------------------------------------

void Motion::Track(ComponentId animator) {
    // A second entry would advance the same player twice per frame, so adding one already listed
    // does nothing.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void Motion::AdvanceAnimators() {
    const Ticks game = clock_.gameDelta(), real = clock_.realDelta();
    bool gone = false;
    const std::size_t n = animators_.size();
    // Goes by index up to the count taken at the start, so a player added during the loop cannot
    // upset it and waits for the next frame.
    for (std::size_t i = 0; i < n; ++i) {
        auto* a = dynamic_cast<Animator*>(world_.FindComponent(animators_[i]));
        if (!a) {
            // Blanked in place to keep the indexes steady, then erased after the loop.
            animators_[i] = {};
            gone = true;
            continue;
        }
        // A disabled or inactive player stays listed, so it goes on from where it was once active
        // again.
        if (a->IsActiveAndEnabled()) a->Advance(game, real);
    }
    if (gone) std::erase_if(animators_, [](ComponentId id) { return !id; });
}

}  // namespace cc
