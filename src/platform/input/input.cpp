#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/input/touch_feedback.h"
#include "platform/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace cc {
namespace {

constexpr float kScrollSlopPixels = 20.0f;  // a press that moves further scrolls instead of clicking

template <class Fn>
void ForEachLiveComponent(World& world, ObjectId id, Fn fn) {
    Object* o = world.Get(id);
    if (!o) return;
    for (std::size_t i = 0; i < o->components().size(); ++i) {
        o = world.Get(id);  // a callback may have removed it (removal waits for the frame's end, but be safe)
        if (!o || i >= o->components().size()) return;
        Component& c = *o->components()[i];
        if (c.IsActiveAndEnabled()) fn(c);
    }
}

bool PointInShape(const Shape& s, Vec2 p) {
    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Box3D:
            return std::fabs(p.x - s.center.x) <= s.size.x / 2 && std::fabs(p.y - s.center.y) <= s.size.y / 2;
        case ShapeKind::Circle: {
            float dx = p.x - s.center.x, dy = p.y - s.center.y;
            return dx * dx + dy * dy <= s.radius * s.radius;
        }
        case ShapeKind::Polygon: {
            if (s.points.size() < 3) return false;
            // Inside a convex polygon: on the same side of every edge (either winding).
            int sign = 0;
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                Vec2 a = s.points[i] + s.center.xy(), b = s.points[(i + 1) % s.points.size()] + s.center.xy();
                float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                int sg = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
                if (sg == 0) continue;
                if (sign == 0) sign = sg;
                if (sg != sign) return false;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

bool Input::Covers(const Object& o, Vec2 px) const {
    const Affine& m = o.localToWorld();
    // An object scaled to nothing (a pop-up shrunk away) covers no point at all.
    float det = m.a * m.d - m.b * m.c;
    if (!(std::fabs(det) > 1e-12f)) return false;
    Vec3 local = m.Inverse().Apply(ScreenToWorld(px));
    if (o.shape && o.shape->enabled) return PointInShape(*o.shape, local.xy());
    return std::fabs(local.x) <= o.size.x / 2 && std::fabs(local.y) <= o.size.y / 2;
}

ObjectId Input::HitTest(Vec2 px) const {
    // Rank: UI above the world; canvases by sorting order; world objects by sprite order; then drawing
    // order of the hierarchy walk (later draws on top).
    using Rank = std::tuple<int, int, int>;
    ObjectId best;
    Rank bestRank{-1, 0, 0};
    int walk = 0;
    auto visit = [&](auto& self, const Object& o, const Object* canvas) -> void {
        if (!o.activeInHierarchy()) return;
        const Object* cv = o.canvas ? &o : canvas;
        ++walk;
        bool hittable = false;
        if (o.shape && o.shape->enabled) hittable = true;
        if (cv && o.image && o.image->enabled && o.image->raycastTarget && o.size.x > 0) hittable = true;
        if (cv && o.button && o.size.x > 0) hittable = true;
        if (hittable) {
            Rank r = cv ? Rank{1, cv->canvas->sortingOrder, walk}
                        : Rank{0, o.sprite ? o.sprite->sortingOrder : 0, walk};
            if (r > bestRank && Covers(o, px)) {
                bestRank = r;
                best = o.id();
            }
        }
        for (ObjectId c : o.children())
            if (const Object* child = world_.Get(c)) self(self, *child, cv);
    };
    for (ObjectId r : world_.roots())
        if (const Object* o = world_.Get(r)) visit(visit, *o, nullptr);
    return best;
}

void Input::Process() {
    wentDown_ = wentUp_ = back_ = false;
    auto events = std::exchange(queue_, {});
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Down:
                if (held_) Release();  // one finger: a second press first lifts the first
                position_ = e.px;
                Press(e.px);
                break;
            case Kind::Move:
                position_ = e.px;
                if (held_ && scrollView_) DragScroll(e.px);
                break;
            case Kind::Up:
                if (held_) Release();
                break;
            case Kind::Back:
                back_ = true;
                break;
        }
    }
    if (held_ && pressed_) {
        PointerEvent ev{position_, ScreenToWorld(position_)};
        ForEachLiveComponent(world_, pressed_, [&](Component& c) { c.OnDrag(ev); });
    }
}

void Input::Press(Vec2 px) {
    held_ = wentDown_ = true;
    scrolling_ = false;
    pressAt_ = lastDrag_ = px;
    pressed_ = HitTest(px);
    scrollView_ = {};
    pressedButton_ = pressSounded_ = false;
    Object* o = world_.Get(pressed_);
    if (!o) return;
    if (o->button) selected_ = pressed_;
    pressedButton_ = o->button.has_value();
    if (pressedButton_ && feedback_) feedback_->ButtonDown(*o);
    const std::uint64_t mark = feedback_ ? feedback_->SoundMark() : 0;
    // A press on a plain widget (no game component takes the drag) may scroll the view around it.
    if (o->components().empty())
        for (Object* at = o; at; at = world_.Get(at->parent()))
            if (at->scroll) {
                scrollView_ = at->id();
                break;
            }
    PointerEvent ev{px, ScreenToWorld(px)};
    ForEachLiveComponent(world_, pressed_, [&](Component& c) { c.OnPointerDown(ev); });
    pressSounded_ = feedback_ && feedback_->SoundedSince(mark);
}

void Input::DragScroll(Vec2 px) {
    Object* view = world_.Get(scrollView_);
    if (!view || !view->scroll || !view->scroll->enabled) {
        lastDrag_ = px;
        return;
    }
    if (!scrolling_) {
        Vec2 d = px - pressAt_;
        if (std::hypot(d.x, d.y) < kScrollSlopPixels) return;
        scrolling_ = true;
        if (feedback_) feedback_->ScrollStarted();
    }
    Object* content = world_.Get(view->scroll->content);
    Vec2 delta = px - lastDrag_;
    lastDrag_ = px;
    if (!content) return;
    Vec3 p = content->localPosition();
    const ScrollView& s = *view->scroll;
    if (s.horizontal) p.x += delta.x;
    if (s.vertical) p.y -= delta.y;  // screen y runs down, local y up
    if (s.contentMax.x > s.contentMin.x) p.x = std::clamp(p.x, s.contentMin.x, s.contentMax.x);
    if (s.contentMax.y > s.contentMin.y) p.y = std::clamp(p.y, s.contentMin.y, s.contentMax.y);
    content->SetLocalPosition(p);
}

void Input::Release() {
    held_ = false;
    wentUp_ = true;
    ObjectId was = std::exchange(pressed_, {});
    const std::uint64_t mark = feedback_ ? feedback_->SoundMark() : 0;
    PointerEvent ev{position_, ScreenToWorld(position_)};
    ForEachLiveComponent(world_, was, [&](Component& c) { c.OnPointerUp(ev); });
    Object* o = world_.Get(was);
    bool click = o && o->button && !scrolling_ && o->activeInHierarchy() && o->button->enabled &&
                 o->button->interactable && Covers(*o, position_);
    scrolling_ = false;
    scrollView_ = {};
    if (click) {
        // Copy: a bound operation may change the button's own bindings or remove it.
        std::vector<Binding> bindings = o->button->onClick;
        for (const Binding& b : bindings) {
            std::string error;
            if (!Registry::Global().Run(b, &error)) LogWarning("button '" + b.path + "': " + error);
        }
    }
    // A scene that plays its own sound on the press or the click gets no second one.
    if (pressedButton_ && feedback_)
        if (Object* button = world_.Get(was))
            feedback_->ButtonUp(*button, click, pressSounded_ || feedback_->SoundedSince(mark));
    pressedButton_ = false;
}

}  // namespace cc
