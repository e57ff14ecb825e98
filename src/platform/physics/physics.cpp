#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/log.h"
#include "platform/physics/shape_geometry.h"
#include "platform/scene/world.h"

namespace cc {

// [SECTION] State ------------------------------------------------------------------------------------

namespace {

using geometry::kTouchTolerance;
using geometry::Placed;

std::uint64_t Pack(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

/// One side of a contact: the object and the serial of the shape it had, so a replaced shape is new.
struct Side {
    ObjectId object;
    std::uint32_t serial = 0;
};

struct Entry {
    Side side;
    Placed placed;
};

struct SweepItem {
    float minX, maxX, minY, maxY;
    std::uint32_t entry;
};

struct Pair {
    Side a, b;              // a sorts before b
    std::uint64_t key[3];   // a's object, b's object, both serials: one flat key to sort and merge by
    std::uint8_t told = 0;  // bit 0: a has heard the begin, bit 1: b has; only they hear stays and ends
    bool dropped = false;   // its begin reached neither side: forget it, so it can begin afresh
};

bool SideLess(const Side& x, const Side& y) {
    std::uint64_t px = Pack(x.object), py = Pack(y.object);
    return px != py ? px < py : x.serial < y.serial;
}

Pair MakePair(Side x, Side y) {
    Pair p;
    if (SideLess(y, x)) std::swap(x, y);
    p.a = x;
    p.b = y;
    p.key[0] = Pack(x.object);
    p.key[1] = Pack(y.object);
    p.key[2] = (std::uint64_t{x.serial} << 32) | y.serial;
    return p;
}

inline bool PairLess(const Pair& x, const Pair& y) {
    if (x.key[0] != y.key[0]) return x.key[0] < y.key[0];
    if (x.key[1] != y.key[1]) return x.key[1] < y.key[1];
    return x.key[2] < y.key[2];
}

enum class EventKind : std::uint8_t { Begin, Stay, End };

struct Event {
    EventKind kind;
    std::uint32_t index;  // Begin and Stay: into live; End: into ended
};

bool FiniteVec(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool SelfOrDescendant(const World& world, ObjectId x, ObjectId ancestor) {
    for (const Object* o = world.Get(x); o; o = world.Get(o->parent()))
        if (o->id() == ancestor) return true;
    return false;
}

}  // namespace

struct Physics::State {
    explicit State(World& w) : world(w) {}
    World& world;
    std::vector<Entry> entries;
    std::vector<Vec2> pool, scratch, footprintPool;
    std::vector<SweepItem> sweep;
    std::vector<ObjectId> walk, bodies;
    std::vector<Pair> live, next, ended;
    std::vector<Event> events;
    std::vector<std::uint32_t> warned;  // shape serials already reported as not finite
    bool delivering = false;

    /// Whether the side still takes part: the object exists, is active, is not being removed and
    /// carries the same enabled shape.
    bool SideValid(const Side& s) const {
        const Object* o = world.Get(s.object);
        return o && o->activeInHierarchy() && !o->removing() && o->shape && o->shape->enabled &&
               o->shape->serial == s.serial;
    }

    void WarnNotFinite(const Object& o) {
        if (std::find(warned.begin(), warned.end(), o.shape->serial) != warned.end()) return;
        warned.push_back(o.shape->serial);
        LogWarning("contacts: the shape of '" + o.Path() +
                   "' has a position, scale or size that is not a number; it takes part in no contact");
    }

    /// Calls `kind` on every active and enabled component of `self` with `other`. Both are looked up
    /// by id before each call: a callback may remove components, shapes or the objects themselves.
    void Notify(ObjectId self, ObjectId other, EventKind kind) {
        const Object* first = world.Get(self);
        if (!first) return;
        const std::size_t count = first->components().size();  // components added meanwhile wait
        for (std::size_t i = 0; i < count; ++i) {
            Object* me = world.Get(self);
            Object* them = world.Get(other);
            if (!me || !them || i >= me->components().size()) return;
            Component& c = *me->components()[i];
            if (!c.IsActiveAndEnabled()) continue;
            switch (kind) {
                case EventKind::Begin:
                    c.OnContactBegin(*them);
                    break;
                case EventKind::Stay:
                    c.OnContactStay(*them);
                    break;
                case EventKind::End:
                    c.OnContactEnd(*them);
                    break;
            }
        }
    }
};

Physics::Physics(World& world) : s_(std::make_unique<State>(world)) {}
Physics::~Physics() = default;

// [SECTION] Step -------------------------------------------------------------------------------------

void Physics::FixedStep(Ticks stepTicks) {
    if (s_->delivering) {
        LogWarning("contacts: a fixed step was asked for from inside a contact callback; refused");
        return;
    }
    if (stepTicks <= 0) {
        LogWarning("contacts: a fixed step needs a positive length; refused");
        return;
    }
    const float dt = static_cast<float>(Seconds::FromTicks(stepTicks).value);
    Collect(true);
    if (!s_->bodies.empty()) {
        MoveBodies(dt);
        Collect(false);  // bodies and whatever hangs under them have moved
    }
    FindPairs();
    Compare();
    Deliver();
}

void Physics::Collect(bool withBodies) {
    State& s = *s_;
    s.entries.clear();
    s.pool.clear();
    if (withBodies) s.bodies.clear();
    s.walk.clear();
    const auto& roots = s.world.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) s.walk.push_back(*it);
    while (!s.walk.empty()) {
        ObjectId id = s.walk.back();
        s.walk.pop_back();
        Object* o = s.world.Get(id);
        // An inactive object's descendants are inactive; a removed one's go with it.
        if (!o || !o->activeInHierarchy() || o->removing()) continue;
        if (o->shape && o->shape->enabled) {
            if (o->shape->serial == 0) o->shape->serial = s.world.NextShapeSerial();  // set without AddShape
            Entry e{{id, o->shape->serial}, {}};
            if (geometry::Place(*o->shape, o->localToWorld(), s.pool, s.scratch, e.placed))
                s.entries.push_back(e);
            else
                s.WarnNotFinite(*o);
        }
        if (withBodies && o->body && !o->body->kinematic) s.bodies.push_back(id);
        const auto& kids = o->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) s.walk.push_back(*it);
    }
}

// [SECTION] Rigid bodies -----------------------------------------------------------------------------

void Physics::MoveBodies(float dt) {
    State& s = *s_;
    for (ObjectId id : s.bodies) {
        Object* o = s.world.Get(id);
        if (!o || !o->body) continue;
        RigidBody& rb = *o->body;
        if (!FiniteVec(rb.velocity)) {
            LogWarning("rigid body of '" + o->Path() + "': velocity is not a number; set to zero");
            rb.velocity = {};
        }
        if (rb.useGravity) rb.velocity = rb.velocity + gravity * (rb.gravityScale * dt);
        Vec3 delta = rb.velocity * dt;
        rb.grounded = false;

        // A body stands with its own solid shape on the highest solid shape of its family that lies
        // under it: one whose top the body's bottom reaches this step while the body's middle is still
        // above it (so a body placed partly sunk is lifted onto the ground, and one jumping up through
        // a platform is not caught by it).
        Placed foot;
        s.footprintPool.clear();
        if (rb.velocity.y <= 0 && o->shape && o->shape->enabled && !o->shape->trigger &&
            geometry::Place(*o->shape, o->localToWorld(), s.footprintPool, s.scratch, foot) && !foot.empty) {
            const float bottom = foot.minY, middle = (foot.minY + foot.maxY) / 2;
            bool found = false;
            float top = 0;
            for (const Entry& e : s.entries) {
                const Placed& g = e.placed;
                if (!g.solid || g.empty || g.is3D != foot.is3D) continue;
                if (std::min(g.maxX, foot.maxX) - std::max(g.minX, foot.minX) <= kTouchTolerance) continue;
                if (foot.is3D && std::min(g.maxZ, foot.maxZ) - std::max(g.minZ, foot.minZ) <= kTouchTolerance)
                    continue;
                if (g.maxY > middle || g.maxY < bottom + delta.y) continue;
                if (found && g.maxY <= top) continue;
                if (SelfOrDescendant(s.world, e.side.object, id)) continue;  // its own parts move with it
                found = true;
                top = g.maxY;
            }
            if (found) {
                delta.y = top - bottom;
                rb.velocity.y = 0;
                rb.grounded = true;
            }
        }
        if (delta.x != 0 || delta.y != 0 || delta.z != 0) o->SetWorldPosition(o->worldPosition() + delta);
    }
}

void Physics::AddForce(Object& o, Vec3 impulse) {
    if (!o.body) {
        LogWarning("AddForce on '" + o.Path() + "', which has no rigid body; ignored");
        return;
    }
    RigidBody& rb = *o.body;
    if (rb.kinematic) {
        LogWarning("AddForce on the kinematic body of '" + o.Path() + "'; ignored (the game moves it)");
        return;
    }
    if (!(rb.mass > 0) || !std::isfinite(rb.mass)) {
        LogWarning("AddForce on '" + o.Path() + "': its mass must be a positive number; ignored");
        return;
    }
    if (!FiniteVec(impulse)) {
        LogWarning("AddForce on '" + o.Path() + "': the force is not a number; ignored");
        return;
    }
    rb.velocity = rb.velocity + impulse * (1.0f / rb.mass);
}

// [SECTION] Pairs ------------------------------------------------------------------------------------

void Physics::FindPairs() {
    State& s = *s_;
    s.next.clear();
    s.sweep.clear();
    for (std::uint32_t i = 0; i < s.entries.size(); ++i) {
        const Placed& p = s.entries[i].placed;
        if (!p.empty) s.sweep.push_back({p.minX, p.maxX, p.minY, p.maxY, i});
    }
    // Sort and sweep on x: only shapes whose x ranges overlap are looked at further, and a compact
    // array keeps that walk in cache. The index breaks ties so the order is the same on every run.
    std::sort(s.sweep.begin(), s.sweep.end(), [](const SweepItem& l, const SweepItem& r) {
        return l.minX != r.minX ? l.minX < r.minX : l.entry < r.entry;
    });
    const Vec2* pool = s.pool.data();
    const std::size_t n = s.sweep.size();
    for (std::size_t i = 0; i < n; ++i) {
        const SweepItem& si = s.sweep[i];
        const float reach = si.maxX - kTouchTolerance;
        for (std::size_t j = i + 1; j < n; ++j) {
            const SweepItem& sj = s.sweep[j];
            if (sj.minX >= reach) break;
            if (std::min(si.maxY, sj.maxY) - std::max(si.minY, sj.minY) <= kTouchTolerance) continue;
            const Entry& ei = s.entries[si.entry];
            const Entry& ej = s.entries[sj.entry];
            if (ei.placed.is3D != ej.placed.is3D || ei.side.object == ej.side.object) continue;
            if (!geometry::Overlap(ei.placed, pool + ei.placed.first, ej.placed, pool + ej.placed.first))
                continue;
            s.next.push_back(MakePair(ei.side, ej.side));
        }
    }
    std::sort(s.next.begin(), s.next.end(), [](const Pair& l, const Pair& r) { return PairLess(l, r); });
}

void Physics::Compare() {
    State& s = *s_;
    s.ended.clear();
    s.events.clear();
    // Both lists are sorted: one merge tells pairs that ended, continued and began.
    std::size_t i = 0, j = 0;
    while (i < s.live.size() || j < s.next.size()) {
        if (j == s.next.size() || (i < s.live.size() && PairLess(s.live[i], s.next[j]))) {
            s.ended.push_back(s.live[i++]);
        } else if (i == s.live.size() || PairLess(s.next[j], s.live[i])) {
            s.events.push_back({EventKind::Begin, static_cast<std::uint32_t>(j++)});
        } else {
            s.next[j].told = s.live[i].told;
            s.events.push_back({EventKind::Stay, static_cast<std::uint32_t>(j++)});
            ++i;
        }
    }
    std::swap(s.live, s.next);  // queries made from callbacks see this step's contacts
}

void Physics::Deliver() {
    State& s = *s_;
    s.delivering = true;
    // Ends first, so a tool that slides from one target onto the next leaves before it arrives.
    for (const Pair& p : s.ended) {
        if (p.told & 1) s.Notify(p.a.object, p.b.object, EventKind::End);
        if (p.told & 2) s.Notify(p.b.object, p.a.object, EventKind::End);
    }
    for (const Event& ev : s.events) {
        Pair& p = s.live[ev.index];
        if (ev.kind == EventKind::Begin) {
            // A callback may already have disabled or removed one of the shapes (a target that used
            // the tool up): a side reached after that does not hear of a contact that is over.
            for (int side = 0; side < 2; ++side) {
                if (!s.SideValid(p.a) || !s.SideValid(p.b)) break;
                p.told = static_cast<std::uint8_t>(p.told | (1 << side));
                if (side == 0)
                    s.Notify(p.a.object, p.b.object, EventKind::Begin);
                else
                    s.Notify(p.b.object, p.a.object, EventKind::Begin);
            }
            if (p.told == 0) p.dropped = true;
        } else {
            for (int side = 0; side < 2; ++side) {
                if (!(p.told & (1 << side))) continue;
                if (!s.SideValid(p.a) || !s.SideValid(p.b)) break;
                if (side == 0)
                    s.Notify(p.a.object, p.b.object, EventKind::Stay);
                else
                    s.Notify(p.b.object, p.a.object, EventKind::Stay);
            }
        }
    }
    s.live.erase(std::remove_if(s.live.begin(), s.live.end(), [](const Pair& p) { return p.dropped; }),
                 s.live.end());
    s.delivering = false;
}

// [SECTION] Queries ----------------------------------------------------------------------------------

bool Physics::Overlaps(const Object& a, const Object& b) const {
    if (&a == &b) return false;
    auto usable = [](const Object& o) {
        return o.activeInHierarchy() && !o.removing() && o.shape && o.shape->enabled;
    };
    if (!usable(a) || !usable(b)) return false;
    std::vector<Vec2> pool, scratch;
    Placed pa, pb;
    if (!geometry::Place(*a.shape, a.localToWorld(), pool, scratch, pa)) return false;
    if (!geometry::Place(*b.shape, b.localToWorld(), pool, scratch, pb)) return false;
    return geometry::Overlap(pa, pool.data() + pa.first, pb, pool.data() + pb.first);
}

bool Physics::InContact(const Object& a, const Object& b) const {
    for (const Pair& p : s_->live)
        if (!p.dropped && ((p.a.object == a.id() && p.b.object == b.id()) ||
                           (p.a.object == b.id() && p.b.object == a.id())))
            return true;
    return false;
}

std::size_t Physics::ContactCount() const {
    return static_cast<std::size_t>(
        std::count_if(s_->live.begin(), s_->live.end(), [](const Pair& p) { return !p.dropped; }));
}

std::optional<WorldShape> Physics::ShapeInWorld(const Object& o) const {
    if (!o.shape) return std::nullopt;
    std::vector<Vec2> pool, scratch;
    Placed p;
    if (!geometry::Place(*o.shape, o.localToWorld(), pool, scratch, p)) return std::nullopt;
    WorldShape w;
    w.kind = o.shape->kind;
    w.trigger = o.shape->trigger;
    w.min = {p.minX, p.minY};
    w.max = {p.maxX, p.maxY};
    w.minZ = p.minZ;
    w.maxZ = p.maxZ;
    if (p.circle) {
        w.center = p.center;
        w.radius = p.radius;
        constexpr int kSegments = 24;
        for (int i = 0; i < kSegments; ++i) {
            float t = static_cast<float>(i) * (360.0f / kSegments) * kDegToRad;
            w.outline.push_back({p.center.x + p.radius * std::cos(t), p.center.y + p.radius * std::sin(t)});
        }
    } else {
        w.outline.assign(pool.begin() + p.first, pool.begin() + p.first + p.count);
        w.center = {(p.minX + p.maxX) / 2, (p.minY + p.maxY) / 2};
    }
    return w;
}

}  // namespace cc
